// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/chartscale.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using systems::ChartScale;
using systems::Pixel;
using systems::TimeUnit;

// Traced from the expectations below, the calibration {319, 1.736, 2.52} puts zero velocity on row
// 319 and day 0 on column 50. Days advance 1.736 pixels each, so 100 days lie 173.6 columns right.
// Velocities rise 2.52 pixels per km/s, so 50 km/s lies 126 rows above the zero line.
TEST(ChartScale, CalibrationPutsDayZeroOnColumn50AndVelocityUpwards) {
    const auto s = ChartScale::fromCalibration({319, 1.736, 2.52});
    EXPECT_EQ(s.pixel(0.0, 0.0), (Pixel{50, 319}));
    EXPECT_LT(s.row(10.0), s.row(0.0)) << "positive velocities lie above the zero line";
    EXPECT_GT(s.row(-10.0), s.row(0.0));
    EXPECT_DOUBLE_EQ(s.column(100.0), 50.0 + 173.6);
    EXPECT_DOUBLE_EQ(s.row(50.0), 319.0 - 126.0);
}

// Column origin 50 and row origin 100, at half a pixel per unit. Odd units land on .5, and the
// expected pixels show ties going to the even neighbour rather than away from zero.
TEST(ChartScale, RoundsHalfwayPixelsToEven) {
    // Half a pixel per unit puts every odd unit exactly between two pixels.
    const ChartScale s{50.0, 100.0, 0.5, 0.5};
    struct Case {
        double days, kmS;
        Pixel expected;
    };
    constexpr std::array cases{
        Case{1.0, 1.0, {50, 100}},   // 50.5 -> 50, 99.5 -> 100
        Case{3.0, 3.0, {52, 98}},    // 51.5 -> 52, 98.5 -> 98
        Case{-1.0, -1.0, {50, 100}}, // 49.5 -> 50, 100.5 -> 100
        Case{-3.0, -3.0, {48, 102}}, // 48.5 -> 48, 101.5 -> 102
        Case{2.2, 2.2, {51, 99}},    // 51.1 -> 51, 98.9 -> 99
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.pixel(c.days, c.kmS), c.expected) << c.days << " d, " << c.kmS << " km/s";
}

// Round trip through both axes for negative, zero, fractional and large inputs; d / 50 reuses the
// same loop for velocities from -0.6 to 22 km/s.
TEST(ChartScale, InverseMappingReturnsDaysAndVelocity) {
    const auto s = ChartScale::fromCalibration({237, 0.789, 6.766666666666667});
    for (const double d : {-30.0, 0.0, 342.686, 1100.0}) {
        EXPECT_NEAR(s.days(s.column(d)), d, 1e-9);
        EXPECT_NEAR(s.kmS(s.row(d / 50.0)), d / 50.0, 1e-9);
    }
}

// Compared with EXPECT_EQ, so chartDays must give the very double these expressions give: (t -
// 1995) * 365.25 for years, and t / 24 for hours.
TEST(ChartScale, TableTimesBecomeChartDays) {
    struct Case {
        TimeUnit unit;
        double t, days;
    };
    const std::array cases{
        Case{TimeUnit::Days, 466.514, 466.514},
        Case{TimeUnit::YearsFrom1995, 1995.0, 0.0},
        Case{TimeUnit::YearsFrom1995, 2000.4870, (2000.4870 - 1995.0) * 365.25},
        Case{TimeUnit::YearsFrom1995, 1994.0, -365.25},
        Case{TimeUnit::HoursFromChartZero, 36.0, 1.5},
        Case{TimeUnit::HoursFromChartZero, 87.80, 87.80 / 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(systems::chartDays(c.unit, c.t), c.days) << c.t;
}

} // namespace
