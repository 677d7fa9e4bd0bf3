// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/tracer.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace orbit_test;
using orbit::TraceArithmetic;
using systems::GaiaBH1;
using systems::J1655;
using systems::Sagittarius;

const orbit::SliderPositions GaiaBH1Start = orbit::StartPositions;
// The slowest redraw the sliders allow: the shortest period, the largest eccentricity and
// mass, the offset furthest left.
const orbit::SliderPositions Worst{1, 999, 0, 4000, -800, 900};

TEST(Tracer, PassCountFollowsCalibrationStepAndOffset) {
    struct Case {
        int system;
        orbit::SliderPositions sliders;
        std::int64_t passes;
        bool alsoExtended; // the extended arithmetic is slow; skip it for the longest
    };
    orbit::SliderPositions j1655 = bestFit(J1655);
    j1655.TimeOffset = 200;
    const Case cases[] = {
        {J1655, j1655, 316, true},
        {GaiaBH1, GaiaBH1Start, 5995, true},
        {Sagittarius, Worst, 216273, false},
    };
    for (const Case& c : cases) {
        Recorder fast;
        const orbit::TraceResult r = orbit::TraceCurve(makeInput(c.system, c.sliders), fast);
        EXPECT_EQ(r.Passes, c.passes) << systemAt(c.system).Caption;
        // The sample that ends the trace lies right of the last column and is drawn.
        ASSERT_FALSE(fast.calls.empty());
        EXPECT_EQ(fast.calls.back().kind, Call::Line);
        EXPECT_GT(fast.calls.back().x, orbit::LastColumnPx);
        EXPECT_LE(fast.calls.back().x, orbit::LastColumnPx + 3);
        if (c.alsoExtended) {
            Recorder extended;
            EXPECT_EQ(orbit::TraceCurve(makeInput(c.system, c.sliders), extended,
                                        TraceArithmetic::ExtendedPrecision)
                          .Passes,
                      c.passes);
        }
    }
}

TEST(Tracer, InclinationZeroIsOneFlatLineOnTheBaseline) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        for (int offset : {-800, -150, 0, 123, 200}) {
            orbit::SliderPositions sliders = bestFit(system);
            sliders.Inclination = 0;
            sliders.TimeOffset = offset;
            Picture picture;
            orbit::TraceCurve(makeInput(system, sliders), picture.canvas);

            const int baseline = systemAt(system).Calibration.BaselineY;
            SCOPED_TRACE(testing::Message() << systemAt(system).Caption << " offset " << offset);
            int first = -1;
            for (int y = 0; y < Picture::Height; ++y)
                for (int x = 0; x < Picture::Width; ++x)
                    if (picture.inked(x, y)) {
                        ASSERT_EQ(y, baseline) << "x " << x;
                        if (first < 0)
                            first = x;
                    }
            ASSERT_GE(first, 0);
            if (offset >= 0) {
                EXPECT_EQ(first, 50 + offset);
            } else {
                // The segment that reaches column 50 starts at the sample before it.
                EXPECT_GE(first, 47);
                EXPECT_LE(first, 50);
            }
            for (int x = first; x < Picture::Width; ++x)
                ASSERT_TRUE(picture.inked(x, baseline)) << "gap at x " << x;
        }
    }
}

TEST(Tracer, NonNegativeOffsetStartsWithTheVerticalSegmentFromTheMoveToRow) {
    struct Case {
        int system;
        int offset;
    };
    const Case cases[] = {
        {GaiaBH1, 0}, {GaiaBH1, 200}, {systems::GaiaNS1, 37}, {J1655, 0}, {J1655, 150}};
    for (const Case& c : cases) {
        orbit::SliderPositions sliders = bestFit(c.system);
        sliders.TimeOffset = c.offset;
        Recorder recorder;
        orbit::TraceCurve(makeInput(c.system, sliders), recorder);
        SCOPED_TRACE(testing::Message() << systemAt(c.system).Caption << " offset " << c.offset);
        ASSERT_GE(recorder.calls.size(), 3u);
        const int column = 50 + c.offset;
        const Call move = recorder.calls[0];
        EXPECT_EQ(move.kind, Call::Move);
        EXPECT_EQ(move.x, column);
        EXPECT_EQ(recorder.calls[1], (Call{Call::Pen, 0, 0, true}));
        const Call first = recorder.calls[2];
        EXPECT_EQ(first.kind, Call::Line);
        EXPECT_EQ(first.x, column);
        EXPECT_NE(first.y, move.y); // the move-to row is not a sample's row

        Picture picture;
        orbit::TraceCurve(makeInput(c.system, sliders), picture.canvas);
        const int lo = std::clamp(std::min(move.y, first.y + 1), 0, Picture::Height - 1);
        const int hi = std::clamp(std::max(move.y, first.y - 1), 0, Picture::Height - 1);
        for (int y = lo; y <= hi; ++y)
            EXPECT_TRUE(picture.inked(column, y)) << "row " << y;
    }
}

TEST(Tracer, RepeatedRedrawGivesTheIdenticalPicture) {
    for (int system : {GaiaBH1, Sagittarius, J1655}) {
        const orbit::TraceInput input = makeInput(system, bestFit(system));
        Picture once;
        orbit::TraceCurve(input, once.canvas);
        Picture twice;
        orbit::TraceCurve(input, twice.canvas);
        std::fill(twice.pixels.begin(), twice.pixels.end(), Picture::Background);
        orbit::TraceCurve(input, twice.canvas);
        EXPECT_EQ(once.pixels, twice.pixels) << systemAt(system).Caption;
        EXPECT_NE(std::count(once.pixels.begin(), once.pixels.end(), Picture::Ink), 0);
    }
}

TEST(Tracer, CanvasReceivesWhatTheRecordedCallsDraw) {
    // The tracer is instantiated for LineCanvas directly, where it gathers the vertical
    // segments of one column into one run, and for the TraceSink interface, which gets every
    // call. The best fits draw few segments per column; the racing orbits send hundreds
    // through the chart in every column, up and down, with the pen clear left of column 50.
    struct Case {
        int system;
        orbit::SliderPositions sliders;
    };
    std::vector<Case> cases;
    for (int system = 0; system < systems::SystemCount; ++system)
        cases.push_back({system, bestFit(system)});
    cases.push_back({Sagittarius, Worst});
    cases.push_back({GaiaBH1, {1, 500, 9000, 4000, -300, 450}});
    cases.push_back({J1655, {1, 999, 27000, 4000, 0, 1800}});
    cases.push_back({systems::GaiaBH3, {3, 0, 0, 1, 200, 900}});
    cases.push_back({systems::GaiaNS1, {40, 980, 18000, 2500, -800, 600}});
    for (const Case& c : cases) {
        const orbit::TraceInput input = makeInput(c.system, c.sliders);
        Picture direct;
        orbit::TraceCurve(input, direct.canvas);
        Recorder recorder;
        orbit::TraceCurve(input, recorder);
        Picture replayed;
        for (const Call& call : recorder.calls) {
            if (call.kind == Call::Move)
                replayed.canvas.moveTo(call.x, call.y);
            else if (call.kind == Call::Pen)
                replayed.canvas.setPenSolid(call.solid);
            else
                replayed.canvas.lineTo(call.x, call.y);
        }
        EXPECT_EQ(direct.pixels, replayed.pixels)
            << systemAt(c.system).Caption << " period " << c.sliders.Period;
        EXPECT_NE(std::count(direct.pixels.begin(), direct.pixels.end(), Picture::Ink), 0);
        // The canvas is left where the last call left its pen.
        EXPECT_EQ(direct.canvas.penX(), recorder.calls.back().x);
        EXPECT_EQ(direct.canvas.penY(), recorder.calls.back().y);
    }
}

// The run canvas takes a racing row far off the canvas as just beyond its edge, which
// depends on the canvas's height, and keeps one span per column, which depends on its
// width: racing orbits drawn on canvases from one pixel to twice the chart, against the
// recorded calls replayed, and the canvas's pen where the last call left it.
TEST(Tracer, RacingOrbitsPaintTheRecordedCallsOnCanvasesOfAnySize) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1, 1}, {940, 1}, {3, 470}, {940, 470}, {1880, 940}, {700, 5}};
    struct Case {
        int system;
        orbit::SliderPositions sliders;
    };
    const Case cases[] = {
        {Sagittarius, Worst},
        {J1655, {1, 999, 27000, 4000, 0, 1800}},
        {GaiaBH1, {2, 700, 12345, 3000, 120, 300}},
        {systems::GaiaNS1, {1, 300, 33000, 500, -400, 50}},
    };
    constexpr std::uint32_t Background = 0xffeeddccu;
    for (const Case& c : cases) {
        const orbit::TraceInput input = makeInput(c.system, c.sliders);
        ASSERT_GE(orbit::MaxAnomalyStep(input), 0.5) << systemAt(c.system).Caption;
        Recorder recorder;
        orbit::TraceCurve(input, recorder);
        for (const Size& size : sizes) {
            SCOPED_TRACE(testing::Message() << systemAt(c.system).Caption << " on " << size.width
                                            << " x " << size.height);
            const auto count = static_cast<std::size_t>(size.width) * size.height;
            std::vector<std::uint32_t> direct(count, Background);
            std::vector<std::uint32_t> replayed(count, Background);
            orbit::LineCanvas canvas({direct.data(), size.width, size.height, size.width});
            orbit::LineCanvas reference({replayed.data(), size.width, size.height, size.width});
            canvas.setPenColor(Picture::Ink);
            reference.setPenColor(Picture::Ink);
            orbit::TraceCurve(input, canvas);
            for (const Call& call : recorder.calls) {
                if (call.kind == Call::Move)
                    reference.moveTo(call.x, call.y);
                else if (call.kind == Call::Pen)
                    reference.setPenSolid(call.solid);
                else
                    reference.lineTo(call.x, call.y);
            }
            EXPECT_EQ(direct, replayed);
            // The chart and larger show the curve (narrower ones only the clear pen's
            // columns left of 50, flat ones perhaps none of its rows).
            if (size.width >= 940 && size.height >= 470) {
                EXPECT_NE(std::count(direct.begin(), direct.end(), Picture::Ink), 0);
            }
            EXPECT_EQ(canvas.penX(), reference.penX());
            EXPECT_EQ(canvas.penY(), reference.penY());
            EXPECT_EQ(canvas.penSolid(), reference.penSolid());
        }
    }
}

TEST(Tracer, CoordinatesOutsideThe32BitRangeThrow) {
    orbit::TraceInput rowTooFar = makeInput(GaiaBH1, GaiaBH1Start);
    rowTooFar.Amplitude = 1e15; // m/s: rows of some 1e12 pixels
    orbit::TraceInput columnTooFar = makeInput(GaiaBH1, GaiaBH1Start);
    columnTooFar.TimeOffsetPx = std::numeric_limits<std::int32_t>::max() - 10;
    for (TraceArithmetic arithmetic : {TraceArithmetic::Fast, TraceArithmetic::ExtendedPrecision}) {
        Recorder recorder;
        EXPECT_THROW(orbit::TraceCurve(rowTooFar, recorder, arithmetic), std::overflow_error);
        EXPECT_THROW(orbit::TraceCurve(columnTooFar, recorder, arithmetic), std::overflow_error);
    }
}

// Traces with both arithmetics and compares them to the bit; returns how often the fast
// arithmetic fell back.
std::int64_t expectSameTrace(int system, const orbit::SliderPositions& s) {
    SCOPED_TRACE(testing::Message() << systemAt(system).Caption << " sliders " << s.Period << " "
                                    << s.Eccentricity << " " << s.Omega << " " << s.CompactMass
                                    << " " << s.TimeOffset << " " << s.Inclination);
    return orbit_test::expectSameTrace(makeInput(system, s)).ExtendedEvaluations;
}

// Random slider settings on every calibration and mass unit, restricted to orbits that
// the trace follows (no pass moves the anomaly by half a radian or more), and a share of
// settings picked where a difference would show first: large pixel amplitudes, high
// eccentricity, long traces, steps close to the limit.
TEST(Tracer, FastArithmeticDrawsExactlyWhatTheExtendedModelDraws) {
    std::mt19937 rng(7031);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto full = [&](orbit::Slider slider) {
        return uniform(orbit::SliderOf(slider).Minimum, orbit::SliderOf(slider).Maximum);
    };
    auto logUniform = [&](int lo, int hi) {
        const double v = std::exp(std::uniform_real_distribution<double>(
            std::log(double(lo)), std::log(double(hi) + 1))(rng));
        return std::clamp(static_cast<int>(v), lo, hi);
    };
    int compared = 0;
    std::int64_t extendedEvaluations = 0;
    for (int attempt = 0; compared < 150 && attempt < 100000; ++attempt) {
        const int system = attempt % systems::SystemCount;
        orbit::SliderPositions s;
        s.Period = logUniform(orbit::Sliders[0].Minimum, systemAt(system).PeriodMax);
        s.Eccentricity = full(orbit::Slider::Eccentricity);
        s.Omega = full(orbit::Slider::Omega);
        s.CompactMass = full(orbit::Slider::CompactMass);
        s.TimeOffset = full(orbit::Slider::TimeOffset);
        s.Inclination = full(orbit::Slider::Inclination);
        if (compared % 3 == 2) { // the risky corner
            s.Eccentricity = uniform(800, 999);
            s.CompactMass = uniform(3000, 4000);
            s.TimeOffset = uniform(-800, -600);
            s.Inclination = uniform(700, 1100);
        }
        const double maxStep = orbit::MaxAnomalyStep(makeInput(system, s));
        if (maxStep >= 0.5 || (compared % 3 == 2 && maxStep < 0.1))
            continue;
        ++compared;
        extendedEvaluations += expectSameTrace(system, s);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(compared, 150);
    // Both ways through the fast tracer were taken and compared.
    EXPECT_GT(extendedEvaluations, 0);
}

// Nothing in the fast arithmetic depends on small steps, so it matches where the samples
// jump around the orbit at random too, the slowest redraw among them.
TEST(Tracer, FastArithmeticMatchesTheExtendedModelForRacingOrbitsToo) {
    std::mt19937 rng(90210);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto full = [&](orbit::Slider slider) {
        return uniform(orbit::SliderOf(slider).Minimum, orbit::SliderOf(slider).Maximum);
    };
    expectSameTrace(systems::Sagittarius, Worst);
    int compared = 0;
    for (int attempt = 0; compared < 30 && attempt < 100000; ++attempt) {
        const int system = attempt % systems::SystemCount;
        const int period = uniform(orbit::Sliders[0].Minimum, 30);
        const orbit::SliderPositions s{period,
                                       full(orbit::Slider::Eccentricity),
                                       full(orbit::Slider::Omega),
                                       full(orbit::Slider::CompactMass),
                                       full(orbit::Slider::TimeOffset),
                                       full(orbit::Slider::Inclination)};
        if (orbit::MaxAnomalyStep(makeInput(system, s)) < 0.5)
            continue;
        ++compared;
        expectSameTrace(system, s);
        if (HasFailure())
            return;
    }
    EXPECT_EQ(compared, 30);
}

} // namespace
