// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The fast tracer against the extended model, bit for bit, over random slider settings and
// calibrations drawn from a seed: every recorded call and sample, and the picture on a
// canvas without samples (where racing rows are taken roughly). Counts the close decisions
// (fallbacks by cause) and the model's evaluations. Run by the test suite with a few
// settings and by bench/tracer_differential.cpp with as many as asked.

#include "orbit/tracer.h"

#include "orbit_test_support.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orbit_test {

struct DifferentialReport {
    int settings = 0;
    std::int64_t passes = 0;
    orbit::TraceFallbacks close; // decisions the bounds could not vouch for
    std::int64_t extendedEvaluations = 0;
    int mismatches = 0;
    std::string firstMismatch;
};

inline bool sameSamples(const std::vector<orbit::TraceSample>& a,
                        const std::vector<orbit::TraceSample>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const orbit::TraceSample& x, const orbit::TraceSample& y) {
                          return std::bit_cast<std::uint64_t>(x.TrueAnomaly) ==
                                     std::bit_cast<std::uint64_t>(y.TrueAnomaly) &&
                                 x.X == y.X && x.Y == y.Y;
                      });
}

// One random setting: a system, sliders over their whole ranges (the period log-uniform, a
// third of them racing), and the calibration scaled and shifted.
inline orbit::TraceInput randomSetting(std::mt19937_64& rng, std::string& description) {
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const int system = uniform(0, systems::SystemCount - 1);
    orbit::SliderPositions s;
    for (const orbit::Slider which : orbit::AllSliders)
        if (which != orbit::Slider::Period)
            orbit::PositionRef(s, which) = anyPosition(rng, which, system);
    const double logMax = std::log(static_cast<double>(systemAt(system).PeriodMax));
    s.Period = uniform(0, 2) == 0 ? uniform(1, 3)
                                  : std::clamp(static_cast<int>(std::exp(real(0, logMax))), 1,
                                               systemAt(system).PeriodMax);
    orbit::TraceInput in = makeInput(system, s);
    in.Calibration.BaselineY += uniform(-300, 300);
    in.Calibration.PixelsPerDay *= std::exp(real(std::log(0.5), std::log(8.0)));
    in.Calibration.PixelsPerKmS *= std::exp(real(std::log(0.5), std::log(50.0)));
    std::ostringstream os;
    os << systemAt(system).Caption << " sliders " << s.Period << " " << s.Eccentricity << " "
       << s.Omega << " " << s.CompactMass << " " << s.TimeOffset << " " << s.Inclination
       << " calibration " << in.Calibration.BaselineY << " " << in.Calibration.PixelsPerDay << " "
       << in.Calibration.PixelsPerKmS;
    description = os.str();
    return in;
}

inline void addFallbacks(orbit::TraceFallbacks& to, const orbit::TraceFallbacks& f) {
    to.Step += f.Step;
    to.Row += f.Row;
    to.RoughRow += f.RoughRow;
    to.Column += f.Column;
    to.Racing += f.Racing;
}

inline DifferentialReport RunDifferential(std::uint64_t seed, int settings) {
    std::mt19937_64 rng(seed);
    DifferentialReport report;
    for (int i = 0; i < settings; ++i) {
        std::string what;
        const orbit::TraceInput in = randomSetting(rng, what);
        Recorder fast;
        Recorder model;
        std::vector<orbit::TraceSample> fastSamples;
        std::vector<orbit::TraceSample> modelSamples;
        const orbit::TraceResult f =
            orbit::TraceCurve(in, fast, orbit::TraceArithmetic::Fast, &fastSamples);
        const orbit::TraceResult m =
            orbit::TraceCurve(in, model, orbit::TraceArithmetic::ExtendedPrecision, &modelSamples);
        Picture fastPicture;
        Picture modelPicture;
        const orbit::TraceResult fp = orbit::TraceCurve(in, fastPicture.canvas);
        orbit::TraceCurve(in, modelPicture.canvas, orbit::TraceArithmetic::ExtendedPrecision);
        ++report.settings;
        report.passes += f.Passes;
        addFallbacks(report.close, f.Fallbacks);
        addFallbacks(report.close, fp.Fallbacks);
        report.extendedEvaluations += f.ExtendedEvaluations + fp.ExtendedEvaluations;
        const bool same = f.Passes == m.Passes && fast.calls == model.calls &&
                          sameSamples(fastSamples, modelSamples) &&
                          std::bit_cast<std::uint64_t>(f.TrueAnomaly) ==
                              std::bit_cast<std::uint64_t>(m.TrueAnomaly) &&
                          f.RadialVelocity == m.RadialVelocity &&
                          fastPicture.pixels == modelPicture.pixels;
        if (!same && report.mismatches++ == 0)
            report.firstMismatch = what;
    }
    return report;
}

} // namespace orbit_test
