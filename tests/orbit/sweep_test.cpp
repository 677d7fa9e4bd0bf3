// SPDX-License-Identifier: GPL-2.0-or-later
// Every system, every corner of the slider ranges and random settings between them,
// traced as the program traces them. Meant to run under the sanitizers as well: no throw,
// no crash, nothing painted where no segment can reach.
#include "orbit/tracer.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace orbit_test;

void traceAndCheck(int system, const orbit::SliderPositions& s) {
    SCOPED_TRACE(testing::Message() << systemAt(system).Caption << " sliders " << s.Period << " "
                                    << s.Eccentricity << " " << s.Omega << " " << s.CompactMass
                                    << " " << s.TimeOffset << " " << s.Inclination);
    Picture picture;
    orbit::TraceResult result;
    ASSERT_NO_THROW(result = orbit::TraceCurve(makeInput(system, s), picture.canvas));
    EXPECT_GT(result.Passes, 0);
    // The pen is clear until a sample reaches column 50, and samples are at most three
    // columns apart, so nothing lies left of column 47.
    for (int y = 0; y < Picture::Height; ++y)
        for (int x = 0; x < 47; ++x)
            ASSERT_EQ(picture.at(x, y), Picture::Background) << "x " << x << " y " << y;
}

TEST(Sweep, EveryCornerOfTheSliderRanges) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        for (int corner = 0; corner < 1 << orbit::SliderCount; ++corner) {
            orbit::SliderPositions s;
            for (const orbit::Slider which : orbit::AllSliders) {
                const orbit::SliderInfo& slider = orbit::SliderOf(which);
                const int hi =
                    which == orbit::Slider::Period ? systemAt(system).PeriodMax : slider.Maximum;
                orbit::PositionRef(s, which) =
                    corner & (1 << orbit::IndexOf(which)) ? hi : slider.Minimum;
            }
            traceAndCheck(system, s);
        }
    }
}

TEST(Sweep, RandomSettingsOnEverySystem) {
    std::mt19937 rng(424242);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 0; k < 120; ++k) {
        const int system = k % systems::SystemCount;
        // Short periods more often than a uniform draw would give them: that is where the
        // anomaly races and the rows run far off the chart.
        orbit::SliderPositions s;
        for (const orbit::Slider which : orbit::AllSliders)
            orbit::PositionRef(s, which) = anyPosition(rng, which, system);
        if (k % 2 == 0)
            s.Period = uniform(orbit::Sliders[0].Minimum, 50);
        traceAndCheck(system, s);
    }
}

} // namespace
