// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/drawcurve.h"

#include "orbit/orbitmodel.h"
#include "orbit/tracer.h"
#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orbit_test;

// The window as DrawCurve sees it: the input it reads off its controls, and its effects,
// logged in order.
class FakeWindow : public orbit::DrawCurveEffects {
public:
    orbit::SliderPositions sliders = orbit::StartPositions;
    int system = systems::GaiaBH1;
    std::string separator = ",";
    bool hasBitmap = true;
    std::optional<orbit::ChartCalibration> calibrationOverride;
    std::function<void()> onProcessPendingMessages;

    std::vector<std::string> log;
    std::string readout[8];
    Picture picture;
    orbit::TracedCurve curve;
    std::vector<std::vector<std::uint32_t>> presented;

    orbit::RedrawInput input() const {
        return {sliders, systemAt(system).Constants,
                calibrationOverride ? *calibrationOverride : systemAt(system).Calibration,
                separator};
    }
    orbit::OrbitSetup draw() { return orbit::DrawCurve(input(), *this); }

    void setReadout(int edit, const std::string& text) override {
        log.push_back(std::string("Edit").append(1, static_cast<char>('0' + edit)));
        readout[edit] = text;
    }
    orbit::TraceTarget resetTraceBitmap() override {
        log.push_back("reset");
        std::fill(picture.pixels.begin(), picture.pixels.end(), Picture::Background);
        curve.clear();
        if (!hasBitmap)
            return {};
        return {&picture.canvas, &curve};
    }
    void processPendingMessages() override {
        log.push_back("process");
        if (onProcessPendingMessages) {
            auto nested = std::move(onProcessPendingMessages);
            onProcessPendingMessages = nullptr;
            nested();
        }
    }
    void presentTraceBitmap() override {
        log.push_back("present");
        presented.push_back(picture.pixels);
    }
};

const std::vector<std::string> OneRun{"Edit1", "Edit2", "Edit3", "Edit4",   "Edit5",
                                      "Edit6", "Edit7", "reset", "process", "present"};

std::vector<std::uint32_t> tracedAlone(int system, const orbit::SliderPositions& sliders) {
    Picture p;
    orbit::TraceCurve(makeInput(system, sliders), p.canvas);
    return p.pixels;
}

TEST(DrawCurve, WorkedExampleInTheOrderOfTheWindow) {
    FakeWindow host;
    host.draw();
    EXPECT_EQ(host.log, OneRun);
    const std::string expected[] = {"",  "200",      "0,000", "0\u00b0",
                                    "1", "90\u00b0", "23,49", "0,83"};
    for (int edit = 1; edit <= 7; ++edit)
        EXPECT_EQ(host.readout[edit], expected[edit]) << "Edit" << edit;
    ASSERT_EQ(host.presented.size(), 1u);
    EXPECT_EQ(host.presented[0], tracedAlone(systems::GaiaBH1, host.sliders));

    // The orbit state keeps this run's values.
    EXPECT_EQ(orbit::PeriodSec, 17280000.0);
    EXPECT_EQ(orbit::Eccentricity, 0.0003);
    EXPECT_EQ(orbit::OmegaRad, 0.0);
    EXPECT_EQ(orbit::MassBH, 1.989e30);
    EXPECT_EQ(orbit::MassStar, 1.84977e30);
    EXPECT_NEAR(orbit::SemiMajorAxis / 149597870700.0, 0.83, 0.005);
    const orbit::TraceResult alone =
        orbit::TraceCurve(makeInput(systems::GaiaBH1, host.sliders), host.picture.canvas);
    EXPECT_EQ(orbit::RadialVelocity, alone.RadialVelocity);
}

TEST(DrawCurve, FollowsTheCheckedSystemAndTheSeparator) {
    FakeWindow host;
    host.system = systems::Sagittarius;
    host.sliders = bestFit(systems::Sagittarius);
    host.separator.assign(1, '.'); // (assigning a literal trips a GCC 12 -Wrestrict false alarm)
    host.draw();
    EXPECT_EQ(host.readout[4], "4000000");
    EXPECT_EQ(host.readout[6], "2893.90");
    EXPECT_EQ(orbit::MassStar, 2.70504e31);
    ASSERT_EQ(host.presented.size(), 1u);
    EXPECT_EQ(host.presented[0], tracedAlone(systems::Sagittarius, host.sliders));
}

TEST(DrawCurve, WithoutABitmapTheReadoutsStillFillAndTheHostStillPresents) {
    FakeWindow host;
    host.hasBitmap = false;
    host.draw();
    EXPECT_EQ(host.log, OneRun);
    EXPECT_EQ(host.readout[7], "0,83");
}

TEST(DrawCurve, NestedRunInsidePendingMessagesCompletesAndTheOuterRunPresentsAfterIt) {
    FakeWindow host;
    const orbit::SliderPositions outer = host.sliders;
    orbit::SliderPositions inner = outer;
    inner.Eccentricity = 500; // a slider change queued while the outer run traced
    host.onProcessPendingMessages = [&] {
        host.sliders = inner;
        host.draw();
    };
    host.draw();

    std::vector<std::string> expected(OneRun.begin(), OneRun.end() - 1); // up to "process"
    expected.insert(expected.end(), OneRun.begin(), OneRun.end());       // the nested run
    expected.push_back("present");                                       // the outer run ends
    EXPECT_EQ(host.log, expected);
    ASSERT_EQ(host.presented.size(), 2u);
    // Both presentations show the nested run's curve: the outer one presents whatever the
    // trace bitmap holds when it gets there.
    const std::vector<std::uint32_t> innerCurve = tracedAlone(systems::GaiaBH1, inner);
    EXPECT_EQ(host.presented[0], innerCurve);
    EXPECT_EQ(host.presented[1], innerCurve);
    EXPECT_NE(innerCurve, tracedAlone(systems::GaiaBH1, outer));
    // The curve record beside the bitmap describes what was presented: the nested run.
    EXPECT_TRUE(host.curve.Traced);
    EXPECT_EQ(host.curve.Setup.Elements.Eccentricity, 0.5003);
    EXPECT_EQ(host.readout[2], "0,500");
    EXPECT_EQ(orbit::Eccentricity, 0.5003);
}

// Every pass leaves a sample beside the bitmap: its anomaly, the pixel it was drawn at, and
// through SampleVelocity the velocity that gave its row.
TEST(DrawCurve, TheCurveRecordHoldsOneSamplePerPassOfThePresentedCurve) {
    for (int system : {systems::GaiaBH1, systems::J1655}) {
        FakeWindow host;
        host.system = system;
        host.sliders = bestFit(system);
        const orbit::OrbitSetup setup = host.draw();
        SCOPED_TRACE(systemAt(system).Caption);
        ASSERT_TRUE(host.curve.Traced);
        EXPECT_EQ(host.curve.Setup.Trace.PeriodSec, setup.Trace.PeriodSec);

        Recorder recorder;
        const orbit::TraceResult alone = orbit::TraceCurve(setup.Trace, recorder);
        const auto& samples = host.curve.Samples;
        ASSERT_EQ(static_cast<std::int64_t>(samples.size()), alone.Passes);
        EXPECT_EQ(samples.front().TrueAnomaly, orbit::StartAnomaly);
        EXPECT_EQ(samples.back().X, recorder.calls.back().x);
        EXPECT_EQ(samples.back().Y, recorder.calls.back().y);
        EXPECT_EQ(orbit::SampleVelocity(setup.Trace, samples.back().TrueAnomaly),
                  alone.RadialVelocity);
        // Consecutive distinct samples are exactly the line calls, in order.
        std::vector<Call> lines;
        for (const Call& c : recorder.calls)
            if (c.kind == Call::Line)
                lines.push_back(c);
        std::vector<Call> fromSamples;
        for (const orbit::TraceSample& t : samples)
            if (fromSamples.empty() || fromSamples.back().x != t.X || fromSamples.back().y != t.Y)
                fromSamples.push_back({Call::Line, t.X, t.Y});
        EXPECT_EQ(fromSamples, lines);
    }
    // A reset without a trace leaves no samples behind.
    FakeWindow host;
    host.draw();
    host.resetTraceBitmap();
    EXPECT_FALSE(host.curve.Traced);
    EXPECT_TRUE(host.curve.Samples.empty());
}

TEST(DrawCurve, CoordinateOverflowEndsTheRunBeforeAnythingIsPresented) {
    FakeWindow host;
    // No slider position gets here; a calibration with absurd scale does.
    host.calibrationOverride = orbit::ChartCalibration{319, 1.736, 1e12};
    EXPECT_THROW(host.draw(), std::overflow_error);
    const std::vector<std::string> upToTheTrace(OneRun.begin(), OneRun.end() - 2);
    EXPECT_EQ(host.log, upToTheTrace);
    EXPECT_TRUE(host.presented.empty());
}

} // namespace
