// SPDX-License-Identifier: GPL-2.0-or-later
// Searches out inputs where one of the fast tracer's guarded decisions is close: where the
// fast arithmetic, had its guard not sent the decision to the model, would draw another
// pixel or call than the extended model. Prints them as rows of the table in
// tests/orbit/tracer_guards_test.cpp.
//
//   dunkle-guard-search <guard> [count] [seed]
//   guard: row-small | row-near | row-shift | row-racing | rough | column | pow2 | step | racing
//
// Each search starts from a slider setting and tunes one calibration or the period by
// units in the last place until the model's decision lies at a rounding boundary; the fast
// value is then computed as the tracer would (FastSetup's tables) without the guard.
#include "orbit/orbitsetup.h"
#include "orbit/tracemath.h"
#include "orbit/tracereference.h"
#include "orbit/tracesetup.h"
#include "systems/referencesystems.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using orbit::Extended;

struct Candidate {
    int system;
    orbit::SliderPositions sliders;
    orbit::TraceInput input;
    std::int64_t pass;
    const char* note;
};

orbit::TraceInput inputOf(int system, const orbit::SliderPositions& s) {
    const auto& sys = systems::SystemAt(system);
    return orbit::SetUpOrbit(s, sys.Constants, sys.Calibration).Trace;
}

void print(const Candidate& c) {
    const auto& s = c.sliders;
    std::printf("    {%d, {%d, %d, %d, %d, %d, %d}, %a, %d, %a, %a}, // pass %lld: %s\n", c.system,
                s.Period, s.Eccentricity, s.Omega, s.CompactMass, s.TimeOffset, s.Inclination,
                c.input.PeriodSec, c.input.Calibration.BaselineY, c.input.Calibration.PixelsPerDay,
                c.input.Calibration.PixelsPerKmS, static_cast<long long>(c.pass), c.note);
    std::fflush(stdout);
}

std::vector<orbit::TraceSample> extendedSamples(const orbit::TraceInput& in) {
    struct Null : orbit::TraceSink {
        void moveTo(std::int32_t, std::int32_t) override {}
        void setPenSolid(bool) override {}
        void lineTo(std::int32_t, std::int32_t) override {}
    } sink;
    std::vector<orbit::TraceSample> samples;
    orbit::TraceCurve(in, sink, orbit::TraceArithmetic::ExtendedPrecision, &samples);
    return samples;
}

// The remainder the row of sample k is taken at, as the mode of its pass gives it.
enum class Mode { Small, Near, Racing };
orbit::ReducedAngle rowAngle(const orbit::FastSetup& s, const orbit::FastSetup::RacingBinades& b,
                             Mode mode, double prevPhi, double phi) {
    using orbit::AngleReduction;
    if (mode == Mode::Small) {
        const double j = orbit::RoundHalfEven(prevPhi * AngleReduction::InvH);
        return {static_cast<std::int64_t>(j),
                (phi - j * AngleReduction::H1) - j * AngleReduction::H2};
    }
    if (mode == Mode::Near)
        return AngleReduction::narrow(phi);
    (void)s;
    const auto bits = std::bit_cast<std::uint64_t>(phi);
    const auto& bin = b[orbit::TurnReduction::indexOf(bits)];
    const orbit::ReducedAngle here = orbit::TurnReduction::reduce(bin.turn, phi, bits);
    return {here.node, here.r + bin.rowShift};
}

Mode modeOf(const orbit::FastSetup& s, double phi) {
    if (std::fabs(phi) < orbit::AngleReduction::NarrowLimit)
        return s.smallSteps() ? Mode::Small : Mode::Near;
    return Mode::Racing;
}

// Rows: tune PixelsPerKmS until sample k's model row value lies at a half, then keep the
// case when the fast value rounds the other way (and, `wide`, lies farther from the model's
// value than the tolerance without its series and remainder term).
bool rowCase(int system, const orbit::SliderPositions& sl, Mode want, std::mt19937_64& rng,
             Candidate& out, bool beyondShiftlessTolerance = false) {
    orbit::TraceInput in = inputOf(system, sl);
    const auto samples = extendedSamples(in);
    std::vector<std::size_t> ks;
    orbit::FastSetup s0(in);
    if (!s0.applies())
        return false;
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const double phi = samples[k].TrueAnomaly;
        if (modeOf(s0, phi) != want)
            continue;
        if (want == Mode::Near && std::fabs(phi) < 0x1p18)
            continue;
        ks.push_back(k);
    }
    if (ks.empty())
        return false;
    const std::size_t k = ks[std::uniform_int_distribution<std::size_t>(0, ks.size() - 1)(rng)];
    const double phi = samples[k].TrueAnomaly;
    const orbit::ExtendedKernel model(in);
    const double v = model.velocity(phi);
    if (std::fabs(v) < 1e-3)
        return false;
    const Extended baseline = in.Calibration.BaselineY;
    const Extended target = orbit::RoundHalfEven(model.rowValue(phi)) + 0.5L;
    const double p = static_cast<double>((baseline - target) / Extended(v));
    // The ulp of p, within 200 either way, whose row value lies nearest the half.
    const double ulp = std::ldexp(1.0, std::ilogb(p) - 52);
    double best = p;
    Extended bestDistance = 1;
    for (int i = -200; i <= 200; ++i) {
        in.Calibration.PixelsPerKmS = p + i * ulp;
        const Extended d = std::fabs(orbit::ExtendedKernel(in).rowValue(phi) - target);
        if (d < bestDistance) {
            bestDistance = d;
            best = in.Calibration.PixelsPerKmS;
        }
    }
    in.Calibration.PixelsPerKmS = best;
    const orbit::FastSetup s(in);
    orbit::FastSetup::RacingBinades binades{};
    s.setUpRacing(binades);
    const orbit::ReducedAngle a = rowAngle(s, binades, want, samples[k - 1].TrueAnomaly, phi);
    const double fast = s.rows_(a.node, a.r);
    const Extended exact = orbit::ExtendedKernel(in).rowValue(phi);
    const int modelRow = static_cast<int>(orbit::RoundHalfEven(exact));
    if (static_cast<int>(orbit::RoundHalfEven(fast)) == modelRow)
        return false;
    const double a1 = std::fabs(s.rowPixels_);
    const double yMax = std::fabs(s.rowBase_) + 1.01 * a1 + 1;
    const double modelOnly = 1.01 * (0x1p-53 * (3.03 * a1 + 6 * yMax) + 0x1p-64 * yMax);
    const bool wide = std::fabs(static_cast<Extended>(fast) - exact) > modelOnly;
    // Off by more than the tolerance leaves room for when the shift of the model's sum
    // phi + omega below 2^20 is not counted.
    const double shiftless =
        0.5 - orbit::bounds::RowTolerance(s.rowBase_, s.rowPixels_, orbit::FastSetup::MaxRemainder,
                                          orbit::FastSetup::SmallStepAnomalyError);
    if (beyondShiftlessTolerance && !(std::fabs(static_cast<Extended>(fast) - exact) > shiftless))
        return false;
    out = {system, sl, in, static_cast<std::int64_t>(k),
           wide ? "fast row off by more than the model's own roundings"
                : "fast row rounds the other way"};
    return true;
}

// Columns: PixelsPerDay tuned so that pass k's column value lies at a half.
bool columnCase(int system, const orbit::SliderPositions& sl, std::mt19937_64& rng,
                Candidate& out) {
    orbit::TraceInput in = inputOf(system, sl);
    const auto samples = extendedSamples(in);
    const auto n = static_cast<std::int64_t>(samples.size());
    if (n < 4)
        return false;
    const std::int64_t k = std::uniform_int_distribution<std::int64_t>(1, n - 2)(rng);
    const Extended elapsed = Extended(static_cast<double>(k) * in.TimeStep);
    const Extended now = (Extended(in.Calibration.PixelsPerDay) * elapsed) / 86400;
    const Extended target = std::floor(now) + 0.5L;
    double ppd = static_cast<double>(target * 86400 / elapsed);
    for (int i = -200; i < 200; ++i) {
        const double p = ppd + i * std::ldexp(1.0, std::ilogb(ppd) - 52);
        in.Calibration.PixelsPerDay = p;
        const orbit::FastSetup s(in);
        const double vfast = static_cast<double>(k) * s.columnsPerPass_;
        const Extended ext = (Extended(p) * elapsed) / 86400;
        if (orbit::RoundHalfEven(vfast) != static_cast<double>(orbit::RoundHalfEven(ext)) &&
            std::fabs(vfast) < 0x1p40) {
            out = {system, sl, in, k, "double column product rounds the other way"};
            return true;
        }
    }
    return false;
}

// The fast step and next of pass k as the small or near chain takes them.
struct FastNext {
    double root, step, next, sumError;
};
FastNext fastNext(const orbit::FastSetup& s, Mode mode, double prevPhi, double phi) {
    orbit::FastSetup::RacingBinades none{};
    const orbit::ReducedAngle a = mode == Mode::Small ? rowAngle(s, none, mode, prevPhi, phi)
                                                      : orbit::AngleReduction::narrow(phi);
    const double root = s.steps_(a.node, a.r);
    const double step = root * root;
    const double next = phi + step;
    const double back = next - phi;
    return {root, step, next, (phi - (next - back)) + (step - back)};
}

// Steps: passes where the fast next differs from the model's, with the bound's check
// passing at `scale` times the bound (0: the rounding error alone).
bool stepCase(int system, const orbit::SliderPositions& sl, double scale, Candidate& out) {
    const orbit::TraceInput in = inputOf(system, sl);
    const orbit::FastSetup s(in);
    if (!s.applies())
        return false;
    const auto samples = extendedSamples(in);
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
        const double phi = samples[k].TrueAnomaly;
        const Mode mode = modeOf(s, phi);
        if (mode == Mode::Racing)
            break;
        const FastNext f = fastNext(s, mode, samples[k - 1].TrueAnomaly, phi);
        if (f.next == samples[k + 1].TrueAnomaly)
            continue;
        if (orbit::bounds::NextVouched(f.next, f.sumError,
                                       scale * s.stepError_[0].at(f.step, f.root))) {
            out = {system, sl, in, static_cast<std::int64_t>(k),
                   scale == 0 ? "vouched without the step bound"
                              : "vouched with a quarter of the step bound"};
            return true;
        }
    }
    return false;
}

// Powers of two: the period tuned until a pass's next lands on +-2^e, where the binade below
// is finer; kept when the fast next is the power of two and the model's is not.
bool pow2Case(int system, orbit::SliderPositions sl, std::mt19937_64& rng, Candidate& out) {
    orbit::TraceInput in = inputOf(system, sl);
    const orbit::FastSetup s0(in);
    if (!s0.applies() || s0.smallSteps())
        return false;
    auto samples = extendedSamples(in);
    // The first crossing of a power of two in magnitude, in the near mode.
    std::vector<std::size_t> ks;
    for (std::size_t k = 0; k + 1 < samples.size() && k < 2000; ++k) {
        const double a = samples[k].TrueAnomaly, b = samples[k + 1].TrueAnomaly;
        if (std::fabs(b) >= 0x1p20 || std::fabs(a) >= 0x1p20)
            break;
        if (a != 0 && b != 0 && (a > 0) == (b > 0) && std::ilogb(a) != std::ilogb(b))
            ks.push_back(k);
    }
    if (ks.empty())
        return false;
    const std::size_t k = ks[std::uniform_int_distribution<std::size_t>(0, ks.size() - 1)(rng)];
    const double a = samples[k].TrueAnomaly;
    const double b = samples[k + 1].TrueAnomaly;
    const double power = std::copysign(std::ldexp(1.0, std::max(std::ilogb(a), std::ilogb(b))), a);
    // Bisect the period for the pass whose next crosses the power.
    auto nextAt = [&](double period) {
        orbit::TraceInput t = in;
        t.PeriodSec = period;
        const orbit::ExtendedKernel m(t);
        double phi = orbit::StartAnomaly;
        for (std::size_t i = 0; i < k; ++i)
            phi = m.nextAnomaly(phi);
        return std::pair{phi, m.nextAnomaly(phi)};
    };
    double lo = in.PeriodSec * 0.999, hi = in.PeriodSec * 1.001;
    auto side = [&](double period) { return std::fabs(nextAt(period).second) >= std::fabs(power); };
    if (side(lo) == side(hi))
        return false;
    for (int i = 0; i < 80 && std::nextafter(lo, hi) != hi; ++i) {
        const double mid = lo + (hi - lo) / 2;
        (side(mid) == side(lo) ? lo : hi) = mid;
    }
    for (int i = -300; i < 300; ++i) {
        double period = lo;
        for (int j = 0; j < std::abs(i); ++j)
            period = std::nextafter(period, i < 0 ? 0.0 : 1e300);
        const auto [phi, modelNext] = nextAt(period);
        orbit::TraceInput t = in;
        t.PeriodSec = period;
        const orbit::FastSetup s(t);
        const FastNext f = fastNext(s, Mode::Near, 0, phi);
        if (f.next != power || modelNext == power)
            continue;
        // Vouched for when the power-of-two check is left out.
        const auto bits = std::bit_cast<std::uint64_t>(f.next);
        const double binade = std::bit_cast<double>(bits & 0x7ff0000000000000u);
        if (std::fabs(f.sumError) + s.stepError_[0].at(f.step, f.root) <=
            binade * (0x1p-53 - 0x1p-63)) {
            out = {system, sl, t, static_cast<std::int64_t>(k), "fast next is the power of two"};
            return true;
        }
    }
    return false;
}

// Rough rows: racing samples whose model row is an edge row of the canvas while the
// first-order value lies beyond that edge; BaselineY shifts the row onto the edge.
bool roughCase(int system, const orbit::SliderPositions& sl, std::mt19937_64& rng, Candidate& out) {
    constexpr int Height = 470;
    orbit::TraceInput in = inputOf(system, sl);
    in.Calibration.PixelsPerDay = std::uniform_real_distribution<double>(1.0, 4.0)(rng);
    in.Calibration.PixelsPerKmS *= std::uniform_real_distribution<double>(1.0, 30.0)(rng);
    const orbit::FastSetup s0(in);
    if (!s0.applies())
        return false;
    const auto samples = extendedSamples(in);
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
        const double phi = samples[k].TrueAnomaly;
        // Neither the first nor the last pass of its column: a rough row is taken there only.
        if (modeOf(s0, phi) != Mode::Racing || samples[k - 1].X != samples[k].X ||
            samples[k + 1].X != samples[k].X)
            continue;
        orbit::FastSetup::RacingBinades binades{};
        s0.setUpRacing(binades);
        const orbit::ReducedAngle a = rowAngle(s0, binades, Mode::Racing, 0, phi);
        const double rough = s0.rows_.rough(a.node, a.r);
        const Extended exact = orbit::ExtendedKernel(in).rowValue(phi);
        // Shift the baseline so that the model's row is 0 (or the last), rough beyond.
        for (const bool top : {true, false}) {
            const Extended edge = top ? 0 : Height - 1;
            const Extended shift = edge - orbit::RoundHalfEven(exact);
            const double r = rough + static_cast<double>(shift);
            const bool beyond = top ? r < -0.5 - 0x1p-20 : r > Height - 0.5 + 0x1p-20;
            if (!beyond)
                continue;
            orbit::TraceInput t = in;
            t.Calibration.BaselineY += static_cast<std::int32_t>(shift);
            out = {system, sl, t, static_cast<std::int64_t>(k),
                   "rough row beyond the edge, model row on it"};
            return true;
        }
    }
    return false;
}

// Racing: passes whose fast next differs from the model's although the slack without the
// step's line (or without half a 64-bit unit) would pass it.
bool racingCase(int system, const orbit::SliderPositions& sl, Candidate& out) {
    const orbit::TraceInput in = inputOf(system, sl);
    const orbit::FastSetup s(in);
    if (!s.applies())
        return false;
    const orbit::RacingTables tables(s);
    const auto samples = extendedSamples(in);
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
        const double phi = samples[k].TrueAnomaly;
        if (modeOf(s, phi) != Mode::Racing)
            continue;
        const auto bits = std::bit_cast<std::uint64_t>(phi);
        const orbit::ReducedAngle here = orbit::TurnReduction::reduce(
            tables.binades[orbit::TurnReduction::indexOf(bits)].turn, phi, bits);
        const double w = tables.steps(here.node, here.r);
        const double step = w * w * orbit::FastSetup::H;
        const double next = phi + step;
        if (next == samples[k + 1].TrueAnomaly || !(next >= 0x1p20 && next < 0x1p41))
            continue;
        const int e = std::ilogb(next);
        const double slack = std::ldexp(1.0, e - 53) - std::ldexp(1.0, e - 63);
        if (std::fabs(step - (next - phi)) <= slack) {
            out = {system, sl, in, static_cast<std::int64_t>(k),
                   "racing next vouched without the step's line"};
            return true;
        }
    }
    return false;
}

orbit::SliderPositions randomSliders(std::mt19937_64& rng, int system, int periodMax) {
    orbit::SliderPositions s;
    auto u = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    s.Period = u(1, std::min(periodMax, systems::SystemAt(system).PeriodMax));
    s.Eccentricity = u(0, 999);
    s.Omega = u(0, 36000);
    s.CompactMass = u(1, 4000);
    s.TimeOffset = u(-800, 200);
    s.Inclination = u(1, 1800);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: %s row-small|row-near|row-shift|row-racing|rough|column|pow2|step|racing "
            "[count] [seed]\n",
            argv[0]);
        return 2;
    }
    const std::string guard = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 4;
    std::mt19937_64 rng(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    int found = 0;
    for (long attempt = 0; found < count && attempt < 200000; ++attempt) {
        const int system = static_cast<int>(attempt % systems::SystemCount);
        Candidate c;
        bool ok = false;
        if (guard == "row-small") {
            orbit::SliderPositions s = randomSliders(rng, system, 1000000);
            s.Eccentricity = std::uniform_int_distribution<int>(0, 300)(rng);
            ok = rowCase(system, s, Mode::Small, rng, c);
        } else if (guard == "row-near") {
            ok = rowCase(system, randomSliders(rng, system, 3), Mode::Near, rng, c);
        } else if (guard == "row-shift") {
            ok = rowCase(system, randomSliders(rng, system, 3), Mode::Near, rng, c, true);
        } else if (guard == "row-racing") {
            ok = rowCase(system, randomSliders(rng, system, 3), Mode::Racing, rng, c);
        } else if (guard == "column") {
            ok = columnCase(system, randomSliders(rng, system, 1000000), rng, c);
        } else if (guard == "step") {
            ok = stepCase(system, randomSliders(rng, system, 300), 0.25, c);
        } else if (guard == "pow2") {
            ok = pow2Case(system, randomSliders(rng, system, 300), rng, c);
        } else if (guard == "rough") {
            ok = roughCase(system, randomSliders(rng, system, 3), rng, c);
        } else if (guard == "racing") {
            ok = racingCase(system, randomSliders(rng, system, 3), c);
        } else {
            std::fprintf(stderr, "unknown guard %s\n", guard.c_str());
            return 2;
        }
        if (ok) {
            print(c);
            ++found;
        }
    }
    return found == count ? 0 : 1;
}
