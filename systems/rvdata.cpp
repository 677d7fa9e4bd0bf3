#include "systems/rvdata.h"

#include "systems/referencesystems.h"

#include <algorithm>
#include <array>

namespace systems {

namespace {

// gaia_bh1 ... j1655, generated at build time from the csv files.
#include "rvdata_tables.inc"

constexpr std::array<std::span<const DataPoint>, SystemCount> Tables{{
    gaia_bh1,
    gaia_ns1,
    gaia_bh2,
    gaia_bh3,
    s2,
    j1655,
}};

bool validIndex(int systemIndex) {
    return systemIndex >= 0 && systemIndex < SystemCount;
}

} // namespace

std::span<const DataPoint> dataPoints(int systemIndex) {
    if (!validIndex(systemIndex))
        return {};
    return Tables[static_cast<std::size_t>(systemIndex)];
}

bool systemDataMeasured(int systemIndex) {
    const auto points = dataPoints(systemIndex);
    return !points.empty() &&
           std::all_of(points.begin(), points.end(), [](const DataPoint& p) { return p.measured; });
}

} // namespace systems
