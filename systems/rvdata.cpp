// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/rvdata.h"

#include "systems/referencesystems.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace systems {

namespace {

// Pairs a table's name with its points; DataTables from the generated include has one entry per
// reference system.
struct NamedTable {
    std::string_view name;
    std::span<const DataPoint> points;
};

// gaia_bh1 ... j1655 and DataTables, generated at build time from the csv files.
#include "rvdata_tables.inc"

static_assert(DataTables.size() == SystemCount, "one data table per reference system");
// Entry i's name must equal ReferenceSystems[i].DataTable, so indexing DataTables by system index
// gives that system's dots.
static_assert(
    [] {
        for (std::size_t i = 0; i < DataTables.size(); ++i)
            if (DataTables[i].name != ReferenceSystems[i].DataTable)
                return false;
        return true;
    }(),
    "the data tables are embedded in the order of the reference systems");

bool validIndex(int systemIndex) {
    return systemIndex >= 0 && systemIndex < SystemCount;
}

} // namespace

std::span<const DataPoint> dataPoints(int systemIndex) {
    if (!validIndex(systemIndex))
        return {};
    return DataTables[static_cast<std::size_t>(systemIndex)].points;
}

// True only when the system has at least one point and every point is flagged measured; an empty
// table or invalid index gives false.
bool systemDataMeasured(int systemIndex) {
    const auto points = dataPoints(systemIndex);
    return !points.empty() &&
           std::all_of(points.begin(), points.end(), [](const DataPoint& p) { return p.measured; });
}

} // namespace systems
