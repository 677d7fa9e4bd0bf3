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
    SCOPED_TRACE(testing::Message() << systemAt(system).Caption << " sliders " << s.ScrollBar1
                                    << " " << s.ScrollBar2 << " " << s.ScrollBar3 << " "
                                    << s.ScrollBar4 << " " << s.ScrollBar5 << " " << s.ScrollBar6);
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
        for (int corner = 0; corner < 64; ++corner) {
            auto pick = [corner](int bit, int lo, int hi) { return corner & (1 << bit) ? hi : lo; };
            const orbit::SliderPositions s{pick(0, 1, systemAt(system).PeriodMax),
                                           pick(1, 0, 999),
                                           pick(2, 0, 36000),
                                           pick(3, 1, 4000),
                                           pick(4, -800, 200),
                                           pick(5, 0, 1800)};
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
        const int period = k % 2 ? uniform(1, systemAt(system).PeriodMax) : uniform(1, 50);
        traceAndCheck(system, {period, uniform(0, 999), uniform(0, 36000), uniform(1, 4000),
                               uniform(-800, 200), uniform(0, 1800)});
    }
}

} // namespace
