// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/timeaxis.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace orbit_test;

orbit::TimeAxis axisOf(int system, std::int32_t offset) {
    const auto& sys = systemAt(system);
    return orbit::TimeAxis::of(sys.Calibration, sys.Constants.TimeStep, offset);
}

// The axis must put every pass on the column where the model as written draws it: the
// samples of an extended-precision trace carry those columns.
TEST(TimeAxis, ColumnsAreThoseOfTheModelForEverySystemAndOffset) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        for (const std::int32_t offset : {-800, -150, 0, 200}) {
            orbit::SliderPositions sliders = bestFit(system);
            sliders.TimeOffset = offset;
            std::vector<orbit::TraceSample> samples;
            Recorder sink;
            orbit::TraceCurve(makeInput(system, sliders), sink,
                              orbit::TraceArithmetic::ExtendedPrecision, &samples);
            const orbit::TimeAxis axis = axisOf(system, offset);
            ASSERT_FALSE(samples.empty());
            for (std::size_t k = 0; k < samples.size(); ++k)
                ASSERT_EQ(axis.column(static_cast<std::int64_t>(k)), samples[k].X)
                    << "system " << system << ", offset " << offset << ", pass " << k;
        }
    }
}

TEST(TimeAxis, ChartTimeAndCurveTimeMeetAtTheOrigin) {
    const orbit::TimeAxis axis = axisOf(systems::GaiaBH1, -84);
    EXPECT_EQ(axis.OriginColumn, orbit::LeftMarginPx - 84);
    // The curve starts 84 columns left of the chart's day 0.
    EXPECT_DOUBLE_EQ(axis.curveStartDays(), -84 / 1.736);
    EXPECT_DOUBLE_EQ(axis.secondsAtChartDays(axis.curveStartDays()), 0.0);
    EXPECT_DOUBLE_EQ(axis.secondsAt(axis.OriginColumn), 0.0);
    // One day after the chart's day 0 is 84 / 1.736 + 1 days after the curve's start.
    EXPECT_NEAR(axis.secondsAtChartDays(1.0), (84 / 1.736 + 1) * 86400, 1e-6);
    EXPECT_NEAR(axis.chartDaysAt(axis.secondsAtChartDays(123.25)), 123.25, 1e-9);
    // Column 50 is the chart's day 0.
    EXPECT_NEAR(axis.chartDaysAt(axis.secondsAt(orbit::LeftMarginPx)), 0.0, 1e-9);
}

TEST(TimeAxis, PassAtCountsWholeStepsAndThePenStartsAtTheMargin) {
    const orbit::TimeAxis axis = axisOf(systems::J1655, 0);
    EXPECT_EQ(axis.passAt(0.0), 0.0);
    EXPECT_EQ(axis.passAt(863.9), 0.0);
    EXPECT_EQ(axis.passAt(864.0), 1.0);
    EXPECT_EQ(axis.passAt(-1.0), -1.0);
    EXPECT_FALSE(orbit::TimeAxis::penSolid(orbit::LeftMarginPx - 1));
    EXPECT_TRUE(orbit::TimeAxis::penSolid(orbit::LeftMarginPx));
}

} // namespace
