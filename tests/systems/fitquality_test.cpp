// SPDX-License-Identifier: GPL-2.0-or-later
// The fit quality of each system's stored best fit, against the figures the data's own
// generator, systems/rvdata/make_rvdata.py, prints for it (rounded in its README).
#include "orbit/fitquality.h"
#include "orbit/orbitsetup.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"
#include "systems/rvdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Traced {
    orbit::TraceInput input;
    std::vector<orbit::TraceSample> samples;
};

Traced traceOf(int system, const orbit::SliderPositions& sliders) {
    const systems::ReferenceSystem& row = systems::SystemAt(system);
    Traced t;
    t.input = orbit::SetUpOrbit(sliders, row.Constants, row.Calibration).Trace;
    struct Nothing : orbit::TraceSink {
        void moveTo(std::int32_t, std::int32_t) override {}
        void setPenSolid(bool) override {}
        void lineTo(std::int32_t, std::int32_t) override {}
    } sink;
    orbit::TraceCurve(t.input, sink, orbit::TraceArithmetic::Fast, &t.samples);
    return t;
}

struct GeneratorFigures {
    int system;
    double rmsKmS;
    double rmsTolerance; // 0.01 km/s, or 1 % for S2
    int touched;
};

// clang-format off
constexpr GeneratorFigures kBestFits[] = {
    {systems::GaiaBH1,     2.927,   0.01, 35},
    {systems::GaiaNS1,     0.238,   0.01, 59},
    {systems::GaiaBH2,     0.082,   0.01, 37},
    {systems::GaiaBH3,     1.503,   0.01, 15},
    {systems::Sagittarius, 169.968, 1.70, 44},
    {systems::J1655,       11.383,  0.01, 37},
};
// clang-format on

TEST(BestFitQuality, AgreesWithTheDataGeneratorsFigures) {
    for (const GeneratorFigures& g : kBestFits) {
        SCOPED_TRACE(systems::SystemAt(g.system).Caption);
        const Traced t = traceOf(g.system, systems::SystemAt(g.system).Fit);
        const std::span<const orbit::FitPoint> points = systems::fitPoints(g.system);
        const double radius = systems::dotRadius(g.system);
        std::vector<orbit::PointFit> perPoint;
        const orbit::FitQuality q =
            orbit::EvaluateFit(t.input, t.samples, points, radius, &perPoint);
        EXPECT_EQ(q.Points, static_cast<int>(points.size()));
        EXPECT_EQ(q.Inside, q.Points);
        EXPECT_NEAR(q.RmsKmS, g.rmsKmS, g.rmsTolerance);
        // The count exactly, but for a dot whose distance lies within 0.05 px of its radius:
        // the generator traces in double precision, this program in extended.
        int borderline = 0;
        for (const orbit::PointFit& f : perPoint)
            borderline += std::fabs(f.DistancePx - radius) <= 0.05 ? 1 : 0;
        EXPECT_LE(std::abs(q.Touched - g.touched), borderline) << "touched " << q.Touched;
    }
}

} // namespace
