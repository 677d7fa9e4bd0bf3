// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/referencesystems.h"
#include "systems/rvdata.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One parsed CSV line; sourceEpoch keeps the raw fifth field, empty when the line ends in a comma.
struct CsvRow {
    double t, rv, err;
    std::string kind;
    std::string sourceEpoch;
};

// The whole string must be consumed, so a leading space, a plus sign or trailing text records a
// failure. The function then returns 0, since from_chars leaves v untouched on error.
double parseNumber(const std::string& s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    EXPECT_TRUE(ec == std::errc() && end == s.data() + s.size()) << "'" << s << "'";
    return v;
}

// A reader of its own, so that the table compiled into the program is compared with
// the files rather than with itself.
std::vector<CsvRow> readCsv(const std::string& name) {
    std::ifstream in(std::string(DB_RVDATA_DIR) + "/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<CsvRow> rows;
    std::string line;
    // The header is read first and must match exactly, which pins the column order that the
    // indices f[0] to f[4] rely on.
    std::getline(in, line);
    EXPECT_EQ(line, "t,rv_kms,err_kms,kind,source_epoch");
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        // Splits on every comma with no quoting. The text after the last comma is pushed
        // separately, so "1,2,3,measured," yields five fields with an empty epoch.
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
             start = comma + 1)
            f.push_back(line.substr(start, comma - start));
        f.push_back(line.substr(start));
        // A line with the wrong field count is reported and skipped. The row-count assertion in
        // the test then also fails.
        EXPECT_EQ(f.size(), 5u) << line;
        if (f.size() == 5)
            rows.push_back({parseNumber(f[0]), parseNumber(f[1]), parseNumber(f[2]), f[3], f[4]});
    }
    return rows;
}

// Expected shape of one system's data. The system index is checked against file, row count,
// whether the data is measured, and the axis bounds.
struct SystemTable {
    int system;
    const char* file;
    std::size_t points;
    bool measured;
    // The labelled ranges of the chart's axes, in the table's own time unit (days; decimal
    // years for S2; hours for J1655-40) and in km/s.
    double tFrom, tTo, rvFrom, rvTo;
};

constexpr std::array Tables{
    SystemTable{systems::GaiaBH1, "gaia_bh1.csv", 41, true, 0, 500, -50, 110},
    SystemTable{systems::GaiaNS1, "gaia_ns1.csv", 59, true, 0, 1100, -30, 30},
    SystemTable{systems::GaiaBH2, "gaia_bh2.csv", 37, false, 0, 1500, -35, 20},
    SystemTable{systems::GaiaBH3, "gaia_bh3.csv", 17, true, 0, 4500, -60, 80},
    SystemTable{systems::Sagittarius, "s2.csv", 44, true, 1995, 2026, -3000, 5000},
    SystemTable{systems::J1655, "j1655.csv", 50, false, 0, 90, -300, 300},
};

TEST(RvData, CompiledTablesEqualTheCsvFilesValueForValue) {
    for (const SystemTable& table : Tables) {
        SCOPED_TRACE(table.file);
        const auto rows = readCsv(table.file);
        const auto points = systems::dataPoints(table.system);
        ASSERT_EQ(rows.size(), table.points);
        ASSERT_EQ(points.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(points[i].t, rows[i].t) << "row " << i + 2;
            EXPECT_EQ(points[i].rvKmS, rows[i].rv) << "row " << i + 2;
            EXPECT_EQ(points[i].errKmS, rows[i].err) << "row " << i + 2;
            EXPECT_EQ(points[i].measured, rows[i].kind == "measured") << "row " << i + 2;
            // A measured row names the epoch it was observed at, a simulated one has none:
            // a row whose kind was mislabelled shows here.
            EXPECT_EQ(rows[i].sourceEpoch.empty(), rows[i].kind == "simulated")
                << "row " << i + 2 << ": kind " << rows[i].kind << ", epoch '"
                << rows[i].sourceEpoch << "'";
        }
    }
}

TEST(RvData, GaiaBH2AndJ1655AreSimulatedTheOtherFourMeasured) {
    for (const SystemTable& table : Tables)
        EXPECT_EQ(systems::systemDataMeasured(table.system), table.measured) << table.file;
}

// Times may repeat, as only non-decreasing order is required. Every point must lie inside the
// labelled ranges, inclusive at both ends.
TEST(RvData, RowsFollowTimeAndStayWithinTheLabelledAxes) {
    for (const SystemTable& table : Tables) {
        SCOPED_TRACE(table.file);
        const auto points = systems::dataPoints(table.system);
        ASSERT_FALSE(points.empty());
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0) {
                EXPECT_LE(points[i - 1].t, points[i].t) << "row " << i + 2;
            }
            EXPECT_GE(points[i].t, table.tFrom) << "row " << i + 2;
            EXPECT_LE(points[i].t, table.tTo) << "row " << i + 2;
            EXPECT_GE(points[i].rvKmS, table.rvFrom) << "row " << i + 2;
            EXPECT_LE(points[i].rvKmS, table.rvTo) << "row " << i + 2;
        }
    }
}

// Indices below 0, equal to SystemCount, or far beyond it must yield an empty table and count as
// not measured, rather than reading outside the table.
TEST(RvData, IndexOutsideTheTableHasNoPoints) {
    for (const int index : {-1, systems::SystemCount, 100}) {
        EXPECT_TRUE(systems::dataPoints(index).empty()) << index;
        EXPECT_FALSE(systems::systemDataMeasured(index)) << index;
    }
}

} // namespace
