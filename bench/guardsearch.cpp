// SPDX-License-Identifier: GPL-2.0-or-later
// Searches out inputs where one of the fast tracer's guarded decisions is close: where the
// fast arithmetic, had its guard not sent the decision to the model, would draw another
// pixel or call than the extended model. Prints them as rows of the table in
// tests/orbit/tracer_guards_test.cpp.
//
//   dunkle-guard-search <guard> [count] [seed]
//   guard: row-small | row-near | row-shift | row-racing | row-series | row-omega |
//          row-edge | rough | column | column-run | pow2 | step | racing
//
// Each search starts from a slider setting, or from a TraceInput beyond the sliders' reach
// (any the tracer accepts), and tunes one calibration or the period by units in the last
// place until the model's decision lies at a rounding boundary; the fast value is then
// computed as the tracer would (FastSetup's tables) without the guard. The searches of
// inputs beyond the sliders print whole TraceInputs.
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

// A whole TraceInput, for the cases beyond the sliders: period, eccentricity, omega,
// amplitude, (1 - e^2)^(3/2), offset, time step, and the calibration.
void printInput(const orbit::TraceInput& in, std::int64_t pass, const char* note) {
    const auto& c = in.Calibration;
    std::printf("    {%a, %a, %a, %a, %a, %d, %a, %d, %a, %a}, // pass %lld: %s\n", in.PeriodSec,
                in.Eccentricity, in.OmegaRad, in.Amplitude, in.SqrtOneMinusE2Cubed, in.TimeOffsetPx,
                in.TimeStep, c.BaselineY, c.PixelsPerDay, c.PixelsPerKmS,
                static_cast<long long>(pass), note);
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

// The model's anomalies of passes 0 .. count.
std::vector<double> modelAnomalies(const orbit::TraceInput& in, std::size_t count) {
    const orbit::ExtendedKernel model(in);
    std::vector<double> phi{orbit::StartAnomaly};
    phi.reserve(count + 1);
    while (phi.size() <= count)
        phi.push_back(model.nextAnomaly(phi.back()));
    return phi;
}

// Powers of two: next = +-2^e, whose midpoint towards zero lies half as far as the other
// (2^(e-54)): a pass whose exact sum phi + step lies just on the power's side of that
// midpoint while the model's lies on the other. Constructed, not hoped for: a random slider
// setting, a pass whose next crosses +-2^e with a step of 2^e / 64 .. 2^e / 15 (where the
// step's bound leaves the check room to pass), the period bisected until that next lies at
// the power, then tried unit by unit in the last place around it. Kept where the check
// without its power-of-two test vouches for the fast next and the model's differs.
bool pow2Case(int system, const orbit::SliderPositions& sl, std::mt19937_64& rng, Candidate& out) {
    const orbit::TraceInput in = inputOf(system, sl);
    const orbit::FastSetup s0(in);
    if (!s0.applies())
        return false;
    struct Crossing {
        std::size_t k;
        double power;
    };
    std::vector<Crossing> crossings;
    const orbit::ExtendedKernel m0(in);
    double phi = orbit::StartAnomaly;
    for (std::size_t k = 0; k < 4000; ++k) {
        const double next = m0.nextAnomaly(phi);
        if (!(std::fabs(next) < 0x1p20))
            break;
        double power = 0; // upwards past 2^e, or towards zero past -2^e
        if (next > 0 && (phi <= 0 || std::ilogb(next) > std::ilogb(phi)))
            power = std::ldexp(1.0, std::ilogb(next));
        else if (phi < 0 && next < 0 && std::ilogb(next) < std::ilogb(phi))
            power = -std::ldexp(1.0, std::ilogb(phi));
        const double step = next - phi;
        if (k >= 1 && power != 0 && step >= std::fabs(power) / 64 && step <= std::fabs(power) / 15)
            crossings.push_back({k, power});
        phi = next;
    }
    if (crossings.empty())
        return false;
    const Crossing c =
        crossings[std::uniform_int_distribution<std::size_t>(0, crossings.size() - 1)(rng)];
    const double magnitude = std::fabs(c.power);
    auto chainAt = [&](double period) {
        orbit::TraceInput t = in;
        t.PeriodSec = period;
        return modelAnomalies(t, c.k + 1);
    };
    auto beyond = [&](double period) { return std::fabs(chainAt(period)[c.k + 1]) >= magnitude; };
    const auto chain0 = chainAt(in.PeriodSec);
    // A longer period shortens every step: the next of pass k moves by about the relative
    // change times the way the chain has come.
    const double travelled = chain0[c.k] - orbit::StartAnomaly;
    const double spread = 2 * (chain0[c.k + 1] - chain0[c.k]) / travelled;
    double lo = in.PeriodSec * (1 - spread);
    double hi = in.PeriodSec * (1 + spread);
    const bool loBeyond = beyond(lo);
    if (loBeyond == beyond(hi))
        return false;
    while (std::nextafter(lo, hi) != hi) {
        const double mid = lo + (hi - lo) / 2;
        (beyond(mid) == loBeyond ? lo : hi) = mid;
    }
    for (int i = -8; i <= 8; ++i) {
        double period = hi;
        for (int j = 0; j < std::abs(i); ++j)
            period = std::nextafter(period, i < 0 ? 0.0 : HUGE_VAL);
        orbit::TraceInput t = in;
        t.PeriodSec = period;
        const orbit::FastSetup s(t);
        const auto chain = chainAt(period);
        const double modelNext = chain[c.k + 1];
        const FastNext f =
            fastNext(s, s.smallSteps() ? Mode::Small : Mode::Near, chain[c.k - 1], chain[c.k]);
        if (f.next != c.power || modelNext == f.next)
            continue;
        const double bound = s.stepError_[0].at(f.step, f.root);
        if (std::fabs(f.sumError) + bound <= magnitude * (0x1p-53 - 0x1p-63)) {
            out = {system, sl, t, static_cast<std::int64_t>(c.k),
                   "fast next the power of two, the model's not"};
            return true;
        }
    }
    return false;
}

// PixelsPerKmS tuned, unit by unit in the last place, until the model's row value of the
// sample at phi lies next to a half and the fast value, taken at `angle`, beyond it by more
// than `tolerance` leaves: a row the tolerance would vouch for, which is not the model's.
// `guarded` is the tolerance the tracer holds the row to, which must refuse it (none, -1,
// where another guard refuses the row).
template <class Angle, class Tolerance>
bool tuneRowAcross(orbit::TraceInput& in, double phi, Angle angle, Tolerance tolerance,
                   int guarded) {
    const orbit::ExtendedKernel model0(in);
    const orbit::FastSetup s0(in);
    const orbit::ReducedAngle a0 = angle(s0);
    const Extended exact0 = model0.rowValue(phi);
    const Extended delta = Extended(s0.rows_(a0.node, a0.r)) - exact0;
    const Extended room = std::fabs(delta) - (0.5 - tolerance(s0));
    const double v = model0.velocity(phi);
    if (!(room > 0) || std::fabs(v) < 1e-6)
        return false;
    const Extended half = std::floor(exact0) + 0.5L;
    const Extended target = half - (delta > 0 ? room : -room) / 2;
    const double p = static_cast<double>((Extended(in.Calibration.BaselineY) - target) / v);
    const double ulp = std::ldexp(1.0, std::ilogb(p) - 52);
    const double original = in.Calibration.PixelsPerKmS;
    for (int i = 0; i <= 600; ++i) {
        in.Calibration.PixelsPerKmS = p + (i % 2 ? -1 : 1) * ((i + 1) / 2) * ulp;
        const orbit::FastSetup s(in);
        const orbit::ReducedAngle a = angle(s);
        const double fast = s.rows_(a.node, a.r);
        const double row = orbit::RoundHalfEven(fast);
        const Extended exact = orbit::ExtendedKernel(in).rowValue(phi);
        if (row != static_cast<double>(orbit::RoundHalfEven(exact)) &&
            std::fabs(fast - row) < tolerance(s) &&
            (guarded < 0 || !(std::fabs(fast - row) < s.rowTolerance_[guarded])))
            return true;
    }
    in.Calibration.PixelsPerKmS = original;
    return false;
}

// The bound of the model's own roundings of a row (Lemma 8's M, with its 1%).
double modelRowMargin(const orbit::FastSetup& s) {
    const double a = std::fabs(s.rowPixels_);
    const double yMax = std::fabs(s.rowBase_) + 1.01 * a + 1;
    return 1.01 * (0x1p-53 * (3.03 * a + 6 * yMax) + 0x1p-64 * yMax);
}

// Rows where the series' own error decides: small steps just below their limit, so that the
// remainder at the previous node reaches 0.0125, on traces whose anomalies stay small, so
// that the model's sum phi + omega rounds by far less, and rows far larger than the baseline,
// so that the model's own roundings stay below the series' error. Each pass's fast row is
// compared with the model's; the one farthest beyond the tolerance without its series term
// has its row tuned to a half. Kept where that tolerance would vouch for it.
bool rowSeriesCase(int system, const orbit::SliderPositions& sl, std::mt19937_64& rng,
                   Candidate& out) {
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    orbit::TraceInput in = inputOf(system, sl);
    in.PeriodSec *= orbit::MaxAnomalyStep(in) / real(0.0062, 0.00649);
    in.Calibration.BaselineY = 0;
    in.Calibration.PixelsPerKmS *= real(20, 200);
    const orbit::FastSetup s0(in);
    if (!s0.applies() || !s0.smallSteps())
        return false;
    const auto samples = extendedSamples(in);
    const orbit::ExtendedKernel model(in);
    auto withoutSeries = [](const orbit::FastSetup& s) {
        return 0.5 - (modelRowMargin(s) +
                      1.01 * std::fabs(s.rowPixels_) *
                          (orbit::FastSetup::SmallStepAnomalyError +
                           orbit::FastSetup::NarrowShift(s.narrowReach(), s.in_.OmegaRad)));
    };
    std::size_t best = 0;
    Extended bestRoom = 0;
    orbit::FastSetup::RacingBinades none{};
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const orbit::ReducedAngle a =
            rowAngle(s0, none, Mode::Small, samples[k - 1].TrueAnomaly, samples[k].TrueAnomaly);
        const Extended room =
            std::fabs(Extended(s0.rows_(a.node, a.r)) - model.rowValue(samples[k].TrueAnomaly)) -
            (0.5 - withoutSeries(s0));
        if (room > bestRoom) {
            bestRoom = room;
            best = k;
        }
    }
    if (best == 0)
        return false;
    const double prev = samples[best - 1].TrueAnomaly;
    const double phi = samples[best].TrueAnomaly;
    auto angle = [&](const orbit::FastSetup& s) {
        return rowAngle(s, none, Mode::Small, prev, phi);
    };
    if (!tuneRowAcross(in, phi, angle, withoutSeries, 0))
        return false;
    out = {system, sl, in, static_cast<std::int64_t>(best),
           "vouched without the series term, rounds the other way"};
    return true;
}

// Rows with omega far beyond the sliders' (2^29 .. 2^31), where the model's sum phi + omega
// rounds by up to 2^-34: the shift of a sum with the sliders' omega (2^-44) is no bound
// there. Kept where a tolerance with that shift would vouch for a row the model rounds the
// other way.
bool rowOmegaCase(int system, const orbit::SliderPositions& sl, std::mt19937_64& rng,
                  Candidate& out) {
    orbit::TraceInput in = inputOf(system, sl);
    in.OmegaRad = std::uniform_real_distribution<double>(0x1p29, 0x1p31)(rng);
    const orbit::FastSetup s0(in);
    if (!s0.applies())
        return false;
    const Mode mode = s0.smallSteps() ? Mode::Small : Mode::Near;
    const auto samples = extendedSamples(in);
    const orbit::ExtendedKernel model(in);
    auto sliderShift = [](const orbit::FastSetup& s) {
        return 0.5 - (modelRowMargin(s) +
                      1.01 * std::fabs(s.rowPixels_) *
                          (orbit::NodeCosine::absoluteError(orbit::FastSetup::MaxRemainder,
                                                            orbit::NodeSeries::NodeGammaShifted) +
                           orbit::FastSetup::SmallStepAnomalyError + 0x1p-44));
    };
    orbit::FastSetup::RacingBinades none{};
    for (std::size_t k = 1; k < samples.size(); ++k) {
        if (modeOf(s0, samples[k].TrueAnomaly) == Mode::Racing)
            break;
        const double prev = samples[k - 1].TrueAnomaly;
        const double phi = samples[k].TrueAnomaly;
        auto angle = [&](const orbit::FastSetup& s) { return rowAngle(s, none, mode, prev, phi); };
        const orbit::ReducedAngle a = angle(s0);
        const Extended room = std::fabs(Extended(s0.rows_(a.node, a.r)) - model.rowValue(phi)) -
                              (0.5 - sliderShift(s0));
        if (room > 0 && tuneRowAcross(in, phi, angle, sliderShift, 0)) {
            out = {system, sl, in, static_cast<std::int64_t>(k),
                   "vouched with the sliders' shift, rounds the other way"};
            return true;
        }
    }
    return false;
}

// Racing rows whose sum phi + omega leaves phi's binade, where the binade's shift is not the
// model's: a circular orbit with steps of 4 .. 32, so that several passes fall into the top
// omega of the binade [2^20, 2^21), and omega in [128, 256), fine enough for its 64-bit
// roundings in the two binades to differ. Kept where the row with the binade's shift would
// be vouched for and rounds the other way (the mantissa window refuses those anomalies).
bool rowEdgeCase(int system, const orbit::SliderPositions& sl, std::mt19937_64& rng,
                 Candidate& out) {
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    orbit::TraceInput in = inputOf(system, sl);
    in.Eccentricity = 0;
    in.SqrtOneMinusE2Cubed = 1;
    in.OmegaRad = real(128, 256);
    const double step = real(4, 32);
    in.PeriodSec = 2 * std::acos(-1.0) * in.TimeStep / step;
    const double passes = 0x1p21 / step * 1.05;
    const orbit::TimeAxis axis = orbit::AxisOf(in);
    in.Calibration.PixelsPerDay = (orbit::LastColumnPx + 1 - axis.OriginColumn) / passes *
                                  orbit::TimeAxis::SecondsPerDay / in.TimeStep;
    const orbit::FastSetup s0(in);
    if (!s0.applies())
        return false;
    orbit::FastSetup::RacingBinades binades{};
    s0.setUpRacing(binades);
    const auto samples = extendedSamples(in);
    const double omega = in.OmegaRad;
    const double binadeShift = binades[0].rowShift;
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const double phi = samples[k].TrueAnomaly;
        if (!(phi >= 0x1p21 - omega && phi < 0x1p21))
            continue;
        // The model's shift: fl64(phi + omega) - (phi + omega), by TwoSum in extended.
        const Extended sum = Extended(phi) + Extended(omega);
        const Extended back = sum - Extended(phi);
        const Extended shift = -((Extended(phi) - (sum - back)) + (Extended(omega) - back));
        if (shift == Extended(binadeShift))
            continue;
        auto angle = [&](const orbit::FastSetup&) {
            const orbit::ReducedAngle here = orbit::TurnReduction::reduce(phi);
            return orbit::ReducedAngle{here.node, here.r + binadeShift};
        };
        auto racing = [](const orbit::FastSetup& s) { return s.rowTolerance_[1]; };
        if (tuneRowAcross(in, phi, angle, racing, -1)) {
            out = {system, sl, in, static_cast<std::int64_t>(k),
                   "the binade's shift is not the model's, rounds the other way"};
            return true;
        }
    }
    return false;
}

// Column runs: the guess K = ceil((column + 1/2) / columnsPerPass) one pass too far. Where
// the model's column value of pass K - 1 is exactly c + 1/2 with c odd, the model rounds it
// up to c + 1 (ties to even), while columnsPerPass, rounded down, puts the quotient above
// K - 1. Whole PixelsPerDay and time steps give such ties; each lookup is simulated with the
// model's columns. Kept where the run, unconfirmed, would draw pass K - 1 in column c.
bool columnRunCase(int system, const orbit::SliderPositions& sl, std::mt19937_64& rng,
                   Candidate& out) {
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    orbit::TraceInput in = inputOf(system, sl);
    in.TimeStep = whole(1, 86400);
    in.Calibration.PixelsPerDay = whole(1, 400);
    const orbit::FastSetup s(in);
    if (!s.applies() || !(s.columnsPerPass_ > 0))
        return false;
    const orbit::ExtendedKernel model(in);
    const std::int64_t origin = orbit::AxisOf(in).OriginColumn;
    std::int64_t k = 0;
    for (;;) {
        const std::int64_t column = model.column(k) - origin;
        if (origin + column > orbit::LastColumnPx)
            return false;
        const double guess = std::ceil((static_cast<double>(column) + 0.5) / s.columnsPerPass_);
        if (!(guess > static_cast<double>(k + 1) && guess < 0x1p52)) {
            ++k;
            continue;
        }
        const auto until = static_cast<std::int64_t>(guess);
        if (model.column(until - 1) - origin != column) {
            out = {system, sl, in, until - 1, "the run's guess one pass too far"};
            return true;
        }
        k = until;
    }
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
            "usage: %s row-small|row-near|row-shift|row-racing|row-series|row-omega|row-edge|"
            "rough|column|column-run|pow2|step|racing [count] [seed]\n",
            argv[0]);
        return 2;
    }
    const std::string guard = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 4;
    std::mt19937_64 rng(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    // Cases beyond the sliders are printed as whole inputs.
    const bool whole = guard == "row-series" || guard == "row-omega" || guard == "row-edge" ||
                       guard == "column-run";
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
        } else if (guard == "row-series") {
            ok = rowSeriesCase(system, randomSliders(rng, system, 1000000), rng, c);
        } else if (guard == "row-omega") {
            ok = rowOmegaCase(system, randomSliders(rng, system, 300), rng, c);
        } else if (guard == "row-edge") {
            ok = rowEdgeCase(system, randomSliders(rng, system, 300), rng, c);
        } else if (guard == "column-run") {
            ok = columnRunCase(system, randomSliders(rng, system, 1000000), rng, c);
        } else if (guard == "rough") {
            ok = roughCase(system, randomSliders(rng, system, 3), rng, c);
        } else if (guard == "racing") {
            ok = racingCase(system, randomSliders(rng, system, 3), c);
        } else {
            std::fprintf(stderr, "unknown guard %s\n", guard.c_str());
            return 2;
        }
        if (ok) {
            if (whole)
                printInput(c.input, c.pass, c.note);
            else
                print(c);
            ++found;
        }
    }
    return found == count ? 0 : 1;
}
