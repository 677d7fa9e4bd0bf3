// The curve tracer: one pass per time step, each deciding the next true anomaly, the row
// and the column of a sample exactly as the extended model (ExtendedKernel) does, and
// drawing the line to it.
//
// Where the time went (Release, this machine, before the arithmetic below): a pass cost
// about 27 ns for the slowest redraw (216,273 passes of a racing orbit) and 21 ns for the
// Sagittarius best fit. Taking the loop apart piece by piece (best of 25 redraws, ns per pass,
// Worst / Sagittarius): the anomaly chain 23.8 / 19.0, the rows 4.4 / 3.9, the drawing
// 3.3 / 0.1, the columns below the noise, the fallbacks to cosl (about 270 ns each; 185 /
// 236 per redraw, but 163 of the 5,995 passes of the start-up curve, where they were a
// quarter of its time) 0.25 / 0.55. The chain was a cosine from a table of 256 nodes with
// two polynomials, a square, a multiply and an add, strictly one after the other: measured
// alone 73 cycles for anomalies beyond 2^20 (28 of them the five-piece reduction of the
// argument, 27 the polynomials and the table, 14 the step) and 59 below. The rows paid for
// x87 arithmetic (the shift of the extended sum phi + omega, taken through memory), the
// drawing for a lineTo per pass and the 1.29 million pixels that 3,658 segments across the
// chart painted, column by column, where the union of those segments is at most 418,000.
//
// The floor: with a multiply or an add costing three cycles and a chain of depth d, a pass
// takes at least 3d cycles (about 3.3 GHz here). The shortest chain found: the remainder of
// the next anomaly from the step (five operations), one addition, the Taylor series at a node
// (Estrin's scheme, five levels) and the square: about 35 cycles, 11 ns, for racing orbits;
// for small steps the remainder takes two subtractions after the sum, 26 cycles, 8 ns. Add
// the pixels that must be written, at most 418,000 for the slowest redraw, and the copy of the
// background every redraw starts with (1.8 MB): about 2.6 ms for the slowest redraw and 1.0
// ms for the Sagittarius best fit.
//
// The program's arithmetic, pass by pass:
// - The anomaly step is the square of u = sqrt(R) (1 + e cos phi), R the anomaly rate over
//   (1 - e^2)^(3/2), evaluated as a Taylor series of degree 6 at the nearest node of a grid
//   of 512 per turn (NodeSeries, its error bound proved and tested in tracemath). Its argument
//   is a node J and a remainder r carried from pass to pass: with small steps (all below
//   0.0065, about h/2) the node of the previous anomaly and r = (next - J H1) - J H2, exact
//   to 2^-57; with larger steps below 2^20 the next anomaly's own remainder (the same
//   formula with its own node); beyond, for racing orbits, this anomaly's exact remainder
//   plus the step's own, (d - k H1) + (r - k H2) with k = round(step / h) and d = next - phi
//   (exact as |phi| >= step), within 2^-52, where the anomaly's unit is 2^-32 or more. The next
//   chain link thus never waits for a full reduction of a large anomaly.
// - The next anomaly fl53(fl64(phi + step)) of the model is next = phi + step when the exact
//   sum, known to within the step's bound B, stays more than a 64-bit unit away from the
//   midpoints around next: |sumError| + B <= 2^e (2^-53 - 2^-61) for next in [2^e, 2^(e+1)),
//   not a power of two (fl64 is monotone and keeps those midpoints, so fl53 then returns
//   next). B bounds |fl(u^2) - the model's step| by a multiple of the step, one of |u| and a
//   constant (FastSetup::stepConstants). Where it cannot tell, the interval of the model's
//   step is rounded at both ends as the model rounds, and only where the ends differ does
//   the model's own cosl decide.
// - The row is a second series, of baseline - PixelsPerKmS * K (e cos omega + cos(phi +
//   omega)), taken at phi + delta: delta = fl64(phi + omega) - (phi + omega) is where the
//   model's extended sum puts the cosine's argument (for racing orbits computed exactly in
//   doubles and added to the remainder; with small steps |phi| stays below 2^20, where it is
//   under 2^-44 and left to the bound). Its rounding is trusted when the value lies farther
//   than its tolerance from a half; otherwise the model's row is taken.
// - The column changes once per 1/columnsPerPass passes and never goes back, so it is looked
//   up once per column (FastTrace::columnFrom), each lookup vouched for by the bound of
//   FastTrace::columnAt.
// - On a LineCanvas, the vertical segments of one column are painted as one span
//   (ColumnRunCanvas); any other sink gets every call.
// None of this keeps a buffer that grows with the passes; the tables are two arrays of 512
// cache lines per redraw.

#include "orbit/tracer.h"

#include "orbit/tracemath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

// The pass loop keeps its anomaly chain in registers only when it is a function of its own
// and the rest of a pass is inlined into it; GCC and Clang are told so.
#if defined(__GNUC__)
#define DB_OWN_FUNCTION [[gnu::noinline]]
#define DB_INLINE_ALWAYS [[gnu::always_inline]] inline
#else
#define DB_OWN_FUNCTION
#define DB_INLINE_ALWAYS inline
#endif

namespace orbit {

namespace {

constexpr Extended MoveToFactor = 0.00027376L;

[[noreturn]] void coordinateOverflow() {
    throw std::overflow_error("pixel coordinate outside the 32-bit range");
}

// The real value rounded to a 64-bit integer. Beyond 2^40 no 32-bit origin can bring the
// coordinate back into the 32-bit range, so those values are reported at once.
std::int64_t roundToPixel(Extended v) {
    constexpr Extended Bound = 0x1p40L;
    if (!(v > -Bound && v < Bound))
        coordinateOverflow();
    return static_cast<std::int64_t>(static_cast<double>(RoundHalfEven(v)));
}

std::int32_t checkedCoordinate(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        coordinateOverflow();
    return static_cast<std::int32_t>(v);
}

// The model as written: every cosine by cosl, every operation in extended precision, a
// double wherever the model stores one.
class ExtendedKernel {
public:
    explicit ExtendedKernel(const TraceInput& in)
        : eccentricity_(in.Eccentricity), omega_(in.OmegaRad),
          cosOmegaTimesE_(std::cos(Extended(in.OmegaRad)) * eccentricity_),
          kmPerS_(model::KmPerM * Extended(in.Amplitude)),
          anomalyRate_((model::TwoPi / Extended(in.PeriodSec)) * Extended(in.TimeStep)),
          root3_(in.SqrtOneMinusE2Cubed), baseline_(in.Calibration.BaselineY),
          pixelsPerKmS_(in.Calibration.PixelsPerKmS), pixelsPerDay_(in.Calibration.PixelsPerDay) {}

    // km/s; the cosine of the sum stays extended until it is added.
    double velocity(double phi) const {
        return static_cast<double>((cosOmegaTimesE_ + std::cos(Extended(phi) + omega_)) * kmPerS_);
    }
    std::int32_t rowOfVelocity(double velocity) const {
        return checkedCoordinate(roundToPixel(baseline_ - Extended(velocity) * pixelsPerKmS_));
    }
    std::int32_t row(double phi) const { return rowOfVelocity(velocity(phi)); }

    // Forward Euler step of Kepler's second law from phi.
    double anomalyStep(double phi) const {
        const Extended a = std::cos(Extended(phi)) * eccentricity_ + 1;
        return static_cast<double>(((a * a) * anomalyRate_) / root3_);
    }

    double nextAnomaly(double phi) const {
        return static_cast<double>(Extended(phi) + anomalyStep(phi));
    }

    struct Pass {
        std::int32_t row;
        double nextAnomaly;
    };
    // The row of the sample at phi and the anomaly of the next sample.
    Pass pass(double phi) const { return {row(phi), nextAnomaly(phi)}; }

    // Columns right of the origin at the time `elapsed` (pass `pass`), rounded.
    std::int64_t column(std::int64_t /*pass*/, double elapsed) const {
        return roundToPixel((pixelsPerDay_ * Extended(elapsed)) / model::SecondsPerDay);
    }

    Extended cosOmegaTimesE() const { return cosOmegaTimesE_; }
    Extended kmPerS() const { return kmPerS_; }
    Extended anomalyRate() const { return anomalyRate_; }

private:
    Extended eccentricity_;
    Extended omega_;
    Extended cosOmegaTimesE_;
    Extended kmPerS_;
    Extended anomalyRate_;
    Extended root3_;
    Extended baseline_;
    Extended pixelsPerKmS_;
    Extended pixelsPerDay_;
};

// The per-trace constants of the program's arithmetic and the error bounds that let it vouch
// for a decision; see the top of this file for how they are used.
class FastSetup {
public:
    explicit FastSetup(const TraceInput& in)
        : in_(in), exact_(in), sqrtRate_(static_cast<double>(std::sqrt(
                                   exact_.anomalyRate() / Extended(in.SqrtOneMinusE2Cubed)))),
          stepScale_(sqrtRate_ * in.Eccentricity),
          rowPixels_(
              static_cast<double>(-(Extended(in.Calibration.PixelsPerKmS) * exact_.kmPerS()))),
          rowBase_(static_cast<double>(Extended(in.Calibration.BaselineY) -
                                       (Extended(in.Calibration.PixelsPerKmS) * exact_.kmPerS()) *
                                           exact_.cosOmegaTimesE())),
          steps_(sqrtRate_, stepScale_),
          rows_(rowBase_, rowPixels_, static_cast<double>(std::cos(Extended(in.OmegaRad))),
                static_cast<double>(std::sin(Extended(in.OmegaRad)))),
          columnsPerPass_(
              static_cast<double>((Extended(in.Calibration.PixelsPerDay) * Extended(in.TimeStep)) /
                                  model::SecondsPerDay)) {
        const double alpha = std::fabs(sqrtRate_);
        const double beta = std::fabs(stepScale_);
        stepError_[0] = stepConstants(alpha, beta, SmallStepAnomalyError);
        stepError_[1] = stepConstants(alpha, beta, RacingAnomalyError);
        // The row: |y| stays below yMax; the model's own roundings (velocity to double,
        // the extended product and difference) and the two constants add the first line;
        // the series, the error of r and the shift delta of the extended sum the rest.
        const double a = std::fabs(rowPixels_);
        const double yMax = std::fabs(rowBase_) + 1.01 * a + 1;
        const double modelAndSeries = 0x1p-53 * (3.03 * a + 6 * yMax) + 0x1p-64 * yMax;
        const double series = NodeSeries::absoluteError(MaxRemainder, NodeSeries::NodeGammaShifted);
        // Small steps keep |phi| < 2^20, where |delta| <= 2^-44 is left to the bound; beyond,
        // delta (<= 2^-23 below 2^41) moves the remainder, whose sum rounds by <= 2^-60.
        rowTolerance_[0] =
            0.5 - 1.01 * (modelAndSeries + a * (series + SmallStepAnomalyError + 0x1p-44));
        rowTolerance_[1] =
            0.5 - 1.01 * (modelAndSeries + a * (series + AngleReduction::ReductionError + 0x1p-60));
    }

    // Whether the program's arithmetic applies: finite inputs, a step that the racing
    // reduction handles, and an elapsed time of whole seconds, so that pass k lies at
    // exactly k * TimeStep.
    bool applies() const {
        const double maxStep = MaxAnomalyStep(in_);
        return HasExtendedPrecision && std::isfinite(sqrtRate_) && sqrtRate_ >= 0 &&
               std::isfinite(stepScale_) && std::isfinite(rowPixels_) && std::isfinite(rowBase_) &&
               std::isfinite(in_.OmegaRad) && std::isfinite(columnsPerPass_) && maxStep >= 0 &&
               maxStep < 0x1p23 && in_.TimeStep > 0 && in_.TimeStep <= 0x1p20 &&
               in_.TimeStep == std::floor(in_.TimeStep);
    }
    // Whether every step is small enough for a remainder near the previous anomaly's node.
    bool smallSteps() const { return MaxAnomalyStep(in_) < MaxRemainder - 0.0067; }

    // The remainders of both modes stay below this; the series are held to it.
    static constexpr double MaxRemainder = 0.0132;
    static constexpr double SmallStepAnomalyError = 0x1p-57;
    static constexpr double RacingAnomalyError = 0x1p-52;

    struct StepBound {
        double perStep;
        double perRoot;
        double constant;
    };

    const TraceInput& in_;
    ExtendedKernel exact_;
    double sqrtRate_;  // sqrt(R), R = anomaly rate / (1 - e^2)^(3/2)
    double stepScale_; // sqrt(R) e
    double rowPixels_; // -PixelsPerKmS * K
    double rowBase_;   // BaselineY - PixelsPerKmS * K * e cos(omega)
    NodeSeries steps_; // sqrt(R) (1 + e cos phi): its square is the anomaly step
    NodeSeries rows_;  // the row of the sample at phi, before its rounding
    double columnsPerPass_;
    StepBound stepError_[2];
    double rowTolerance_[2];

private:
    // |u - sqrt(R)(1 + e cos phi)| <= E = k1 |u| + k0 (the series, the rounding of sqrt(R)
    // and of sqrt(R) e, the error of r), and the model's step is fl53 of an extended value
    // within 2^-53 (0.0025 T + 0.0031 beta sqrt(T)) of T = R (1 + e cos phi)^2. With
    // t = |u| + E >= sqrt(T):
    //   |fl(u^2) - step| <= 2^-53 u^2 + E (2|u| + E) + 2^-53 (1.0026 t^2 + 0.0031 beta t),
    // which expands into a multiple of the step, one of |u| and a constant; 1% to spare
    // covers the roundings of evaluating the bound itself.
    static StepBound stepConstants(double alpha, double beta, double anomalyError) {
        const double k1 = 4 * 0x1p-53;
        const double k0 =
            0x1p-53 * (1.002 * alpha + 2.02 * beta) +
            beta * (NodeSeries::absoluteError(MaxRemainder, NodeSeries::NodeGammaExact) +
                    anomalyError);
        const double perStep = 0x1p-53 * (1 + 1.0026 * (1 + k1) * (1 + k1)) + 2 * k1 + k1 * k1;
        const double perRoot =
            2 * k0 * (1 + k1) + 0x1p-53 * (2.006 * (1 + k1) * k0 + 0.0031 * beta * (1 + k1));
        const double constant = k0 * k0 * (1 + 1.0026 * 0x1p-53) + 0x1p-53 * 0.0031 * beta * k0;
        return {1.01 * perStep * (1 + 0x1p-52), 1.01 * perRoot, 1.01 * constant};
    }
};

// Room for every sample of a trace, as far as that can be told before it runs: the column
// advances by a fixed amount per pass.
void reserveSamples(const TraceInput& in, std::int64_t origin, std::vector<TraceSample>& samples) {
    samples.clear();
    const double columnsPerPass = in.Calibration.PixelsPerDay * in.TimeStep / 86400.0;
    const double span = static_cast<double>(LastColumnPx + 1 - origin);
    double expected = 1.0;
    if (span > 0 && columnsPerPass > 0)
        expected = span / columnsPerPass + 2;
    // Beyond this an absurd calibration, not a slider setting, is at work; let it grow.
    constexpr double Cap = 1 << 20;
    samples.reserve(static_cast<std::size_t>(std::min(expected, Cap)));
}

// The model's loop, pass by pass in extended precision: the reference the program's
// arithmetic is held to.
template <class Sink>
TraceResult traceAsWritten(const TraceInput& in, Sink& sink, std::vector<TraceSample>* samples) {
    ExtendedKernel kernel(in);
    const std::int64_t origin = std::int64_t{in.TimeOffsetPx} + LeftMarginPx;
    const Extended timeStep = in.TimeStep;
    if (samples)
        reserveSamples(in, origin, *samples);

    const TracePoint start = TraceStart(in);
    sink.moveTo(start.X, start.Y);

    TraceResult result;
    double phi = StartAnomaly;
    double elapsed = 0.0;
    double lastPhi = phi;
    bool first = true;
    std::int32_t prevX = 0;
    std::int32_t prevY = 0;
    for (;;) {
        const auto [y, next] = kernel.pass(phi);
        const std::int32_t x = checkedCoordinate(origin + kernel.column(result.Passes, elapsed));
        ++result.Passes;
        if (samples)
            samples->push_back({phi, x, y});
        if (first || x != prevX || y != prevY) {
            sink.setPenSolid(x >= LeftMarginPx);
            sink.lineTo(x, y);
        }
        first = false;
        prevX = x;
        prevY = y;
        lastPhi = phi;
        phi = next;
        elapsed = static_cast<double>(Extended(elapsed) + timeStep);
        if (x > LastColumnPx)
            break;
    }
    result.RadialVelocity = ExtendedKernel(in).velocity(lastPhi);
    result.TrueAnomaly = phi;
    return result;
}

// Draws on a LineCanvas what the same calls would draw, but collects the vertical segments
// of one column into one run: a racing orbit sends a hundred segments through the chart
// per column, and their union is one span of that column. The segments from y0 to y1 paint
// y0 up to y1 without y1; joined end to start they paint every row between the first and
// the last end, and the last end only where an earlier segment covers it, which the span
// follows. One colour, so the order of painting does not matter.
class ColumnRunCanvas {
public:
    explicit ColumnRunCanvas(LineCanvas& canvas)
        : canvas_(canvas), solid_(canvas.penSolid()), x_(canvas.penX()), y_(canvas.penY()) {}
    ~ColumnRunCanvas() { flush(); } // also when a coordinate overflow ends the trace
    ColumnRunCanvas(const ColumnRunCanvas&) = delete;
    ColumnRunCanvas& operator=(const ColumnRunCanvas&) = delete;

    void moveTo(std::int32_t x, std::int32_t y) {
        flush();
        canvas_.moveTo(x, y);
        x_ = x;
        y_ = y;
    }
    void setPenSolid(bool solid) {
        if (solid != solid_) {
            flush();
            canvas_.setPenSolid(solid);
            solid_ = solid;
        }
    }
    void lineTo(std::int32_t x, std::int32_t y) {
        if (!solid_ || x == x_) {
            // Rows y_ up to y without y, whichever the direction, with no branch on it: a
            // racing orbit goes up and down at random. A segment of no length and a clear
            // pen paint nothing. The canvas learns where the pen is when it next draws.
            if (solid_ && y != y_) {
                runLo_ = std::min(runLo_, std::min<std::int64_t>(y_, std::int64_t{y} + 1));
                runHi_ = std::max(runHi_, std::max<std::int64_t>(y_, std::int64_t{y} - 1));
            }
            x_ = x;
            y_ = y;
            moved_ = true;
            return;
        }
        flush();
        canvas_.lineTo(x, y);
        x_ = x;
        y_ = y;
    }

private:
    void flush() {
        if (runLo_ <= runHi_) {
            canvas_.fillColumn(x_, runLo_, runHi_);
            runLo_ = NoRun;
            runHi_ = -NoRun;
        }
        if (moved_) {
            canvas_.moveTo(x_, y_);
            moved_ = false;
        }
    }

    LineCanvas& canvas_;
    bool solid_;
    std::int32_t x_;
    std::int32_t y_;
    bool moved_ = false; // the canvas's pen is not yet at (x_, y_)
    // The span of the run so far, empty (lo > hi) when there is none.
    static constexpr std::int64_t NoRun = std::numeric_limits<std::int64_t>::max();
    std::int64_t runLo_ = NoRun;
    std::int64_t runHi_ = -NoRun;
};

// SmallSteps: |phi| < 2^20 and every step below 0.0065; Near: |phi| < 2^20; Racing: the
// rest below the reduction's reach.
enum class Mode { SmallSteps, Near, Racing };

// The program's arithmetic, see the top of this file.
template <class Sink> class FastTrace {
public:
    FastTrace(const FastSetup& setup, Sink& sink, std::vector<TraceSample>* samples)
        : s_(setup), in_(setup.in_), sink_(sink), samples_(samples),
          origin_(std::int64_t{in_.TimeOffsetPx} + LeftMarginPx) {}

    TraceResult run() {
        if (samples_)
            reserveSamples(in_, origin_, *samples_);
        sink_.moveTo(checkedCoordinate(origin_),
                     checkedCoordinate(roundToPixel(Extended(in_.Calibration.BaselineY) +
                                                    ((MoveToFactor * Extended(in_.Amplitude)) *
                                                     Extended(in_.Calibration.PixelsPerKmS)))));
        phi_ = StartAnomaly;
        if (s_.smallSteps())
            runPasses<Mode::SmallSteps>();
        if (!done_)
            runPasses<Mode::Near>();
        if (!done_)
            runPasses<Mode::Racing>();
        while (!done_)
            extendedPass();
        result_.Passes = progress_.passes;
        result_.RadialVelocity = ExtendedKernel(in_).velocity(lastPhi_);
        result_.TrueAnomaly = phi_;
        result_.ExtendedEvaluations = extendedEvaluations_;
        return result_;
    }

private:
    // Passes until the trace ends or the mode no longer holds (SmallSteps: |phi| reaches
    // 2^20 or a step outgrows the remainder; Near: |phi| reaches 2^20; Racing: |phi| reaches
    // the reduction's limit).
    template <Mode M> DB_OWN_FUNCTION void runPasses() {
        constexpr int Index = M == Mode::Racing ? 1 : 0;
        constexpr double Limit =
            M == Mode::Racing ? AngleReduction::ReductionLimit : AngleReduction::NarrowLimit;
        if (!(std::fabs(phi_) < Limit) ||
            (M == Mode::Racing && !(std::fabs(phi_) >= AngleReduction::NarrowLimit)))
            return;
        // The remainder of this pass's anomaly, at node j; it carries the anomaly chain.
        ReducedAngle at =
            M == Mode::Racing ? AngleReduction::reduce(phi_) : AngleReduction::narrow(phi_);
        const FastSetup::StepBound bound = s_.stepError_[Index];
        const double rowTolerance = s_.rowTolerance_[Index];
        double phi = phi_;
        Progress progress = progress_; // in registers while the loop runs
        for (;;) {
            // The row, from the chain's remainder or, racing, from phi's own; then the rest
            // of the pass. Done first, so that the anomaly chain below is not held across
            // the drawing.
            ReducedAngle here = at;
            if constexpr (M == Mode::Racing)
                here = AngleReduction::wide(phi);
            double rowRemainder = here.r;
            bool rowKnown = true;
            if constexpr (M == Mode::Racing) {
                const ExtendedShift shift = extendedShift(phi, in_.OmegaRad);
                rowRemainder += shift.delta;
                rowKnown = shift.known;
            }
            const double rowValue = s_.rows_(here.node, rowRemainder);
            std::int32_t y;
            const double row = RoundHalfEven(rowValue);
            if (rowKnown && std::fabs(rowValue - row) < rowTolerance &&
                std::fabs(rowValue) < 0x1p31 - 1) [[likely]]
                y = static_cast<std::int32_t>(row); // within the 32-bit range by the test

            else
                y = extendedRow(phi);
            const bool last = emit(progress, phi, y);

            // The anomaly step, the square of sqrt(R) (1 + e cos phi).
            const double u = s_.steps_(at.node, at.r);
            const double step = u * u;
            double next = phi + step;

            // The remainder of the next anomaly: from this one's node (small steps), its own
            // (near), or this one's exact remainder and the step's (racing).
            ReducedAngle following;
            if constexpr (M == Mode::SmallSteps) {
                const double j = RoundHalfEven(phi * AngleReduction::InvH);
                following = {static_cast<std::int64_t>(j),
                             (next - j * AngleReduction::H1) - j * AngleReduction::H2};
            } else if constexpr (M == Mode::Near) {
                following = AngleReduction::narrow(next); // left unused unless |next| < 2^20
            } else {
                // k = round(step / h); its bits give the integer without a conversion.
                const double shifted = step * AngleReduction::InvH + RoundingShift;
                const double k = shifted - RoundingShift;
                const auto kBits = std::bit_cast<std::int64_t>(shifted) -
                                   std::bit_cast<std::int64_t>(RoundingShift);
                following = {here.node + kBits,
                             ((next - phi) - k * RacingH1) + (here.r - k * RacingH2)};
            }

            // Vouch for the next anomaly: fl53(fl64(phi + step)) of the model's step is
            // `next` when the exact sum lies farther from the midpoints around `next` than
            // the step's bound, by more than a 64-bit unit.
            // The rounding error of next = phi + step: TwoSum, or, racing, where |phi| >= step
            // is required anyway, the shorter Fast2Sum.
            const double sumBack = next - phi;
            const double sumError =
                M == Mode::Racing ? step - sumBack : (phi - (next - sumBack)) + (step - sumBack);
            const double stepBound =
                (bound.perStep * step + bound.perRoot * std::fabs(u)) + bound.constant;
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(next);
            const double binade = std::bit_cast<double>(bits & ExponentBits);
            bool nextKnown = std::fabs(sumError) + stepBound <= binade * (0x1p-53 - 0x1p-61) &&
                             (bits & MantissaBits) != 0 && binade <= 0x1p40;
            // Racing, the step's remainder needs next - phi exact, which |phi| >= step makes
            // it. Then |next - phi - k h| <= h/2 (1 + 2^-22) + 2^-13 (the rounding of next
            // below 2^41) and |r| <= RemainderLimit, so the remainder stays below
            // MaxRemainder; as next < 2^41 it stays within the reduction's reach too.
            if constexpr (M == Mode::Racing)
                nextKnown = nextKnown && std::fabs(phi) >= step;
            bool leave = last;
            if (!nextKnown) [[unlikely]] {
                next = settleNext(phi, step, stepBound);
                following = reduceFollowing<M>(phi, next);
                leave = leave || !(std::fabs(next) < Limit);
            }
            if constexpr (M == Mode::SmallSteps)
                leave = leave || !(std::fabs(next) < Limit) ||
                        !(std::fabs(following.r) <= FastSetup::MaxRemainder);
            if constexpr (M == Mode::Near)
                leave = leave || !(std::fabs(next) < Limit);

            if (leave) {
                lastPhi_ = phi;
                phi_ = next;
                progress_ = progress;
                done_ = last;
                return;
            }
            phi = next;
            at = following;
        }
    }

    template <Mode M> static ReducedAngle reduceFollowing(double phi, double next) {
        if constexpr (M == Mode::SmallSteps) {
            const double j = RoundHalfEven(phi * AngleReduction::InvH);
            return {static_cast<std::int64_t>(j),
                    (next - j * AngleReduction::H1) - j * AngleReduction::H2};
        } else if constexpr (M == Mode::Near) {
            (void)phi;
            return AngleReduction::narrow(next);
        } else {
            (void)phi;
            return std::fabs(next) < AngleReduction::ReductionLimit ? AngleReduction::reduce(next)
                                                                    : ReducedAngle{0, 0.0};
        }
    }

    // The shift delta = fl64(phi + omega) - (phi + omega) of the model's extended sum, for
    // racing anomalies (|phi| >= 2^20 > |omega|): the exact sum is sigma + e (Fast2Sum), and
    // fl64 rounds e to the 64-bit grid of sigma's binade, ties to even, as adding and
    // subtracting 1.5 * 2^52 units of that grid does. Not known when sigma is a power of two,
    // where the sum may fall into the finer binade below.
    struct ExtendedShift {
        double delta;
        bool known;
    };
    static ExtendedShift extendedShift(double phi, double omega) {
        const double sigma = phi + omega;
        const double e = omega - (sigma - phi);
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(sigma);
        const double shift = std::bit_cast<double>(bits & ExponentBits) * 0x1.8p-11;
        return {((e + shift) - shift) - e, (bits & MantissaBits) != 0};
    }

    // When the bound cannot tell: the interval of the model's step, each end rounded as the
    // model rounds (both roundings are monotone), and where the ends differ the model itself.
    double settleNext(double phi, double step, double stepBound) {
        const Extended margin = Extended(stepBound) * 1.01L;
        const double lo = static_cast<double>(Extended(phi) + (Extended(step) - margin));
        const double hi = static_cast<double>(Extended(phi) + (Extended(step) + margin));
        if (lo == hi)
            return lo;
        ++extendedEvaluations_;
        return s_.exact_.nextAnomaly(phi);
    }

    std::int32_t extendedRow(double phi) {
        ++extendedEvaluations_;
        return s_.exact_.row(phi);
    }

    // What is left for anomalies beyond the reduction's reach: the model itself.
    void extendedPass() {
        const double phi = phi_;
        const auto [y, next] = s_.exact_.pass(phi);
        extendedEvaluations_ += 2;
        done_ = emit(progress_, phi, y);
        lastPhi_ = phi;
        phi_ = next;
    }

    // The column of pass k, as the model rounds it: the double product k * columnsPerPass
    // is within 2^-51 |v| of the extended (PixelsPerDay * k TimeStep) / 86400, which settles
    // the rounding unless v lies within that of a half.
    std::int64_t columnAt(std::int64_t k) {
        const double v = static_cast<double>(k) * s_.columnsPerPass_;
        if (std::fabs(v) < 0x1p40) {
            const double n = RoundHalfEven(v);
            if (std::fabs(v - n) < 0.5 - 0x1p-50 * std::fabs(v))
                return static_cast<std::int64_t>(n);
        }
        ++extendedEvaluations_;
        return s_.exact_.column(k, static_cast<double>(k) * in_.TimeStep);
    }

    // The model's column never decreases from pass to pass when it advances (each rounding
    // is monotone), so a column that pass k and pass K - 1 share is that of every pass
    // between them. The column of pass k, and the first pass after it whose column is
    // looked up again: the guess K where k * columnsPerPass passes the next half, confirmed
    // at K - 1, or else the next pass.
    struct ColumnRun {
        std::int32_t x;
        std::int64_t until;
    };
    ColumnRun columnFrom(std::int64_t k) {
        const std::int64_t column = columnAt(k);
        ColumnRun run{checkedCoordinate(origin_ + column), k + 1};
        if (s_.columnsPerPass_ > 0) {
            const double guess =
                std::ceil((static_cast<double>(column) + 0.5) / s_.columnsPerPass_);
            if (guess > static_cast<double>(k + 1) && guess < 0x1p52) {
                const auto candidate = static_cast<std::int64_t>(guess);
                if (columnAt(candidate - 1) == column)
                    run.until = candidate;
            }
        }
        return run;
    }

    // What the model keeps from pass to pass besides the anomaly. The previous pixel starts
    // outside the 32-bit range, so that the first pass always draws.
    struct Progress {
        std::int64_t passes = 0;
        std::int64_t nextColumnPass = 0; // the pass whose column is looked up next
        std::int32_t x = 0;              // the column of the passes before it
        std::int64_t prevX = std::int64_t{1} << 40;
        std::int64_t prevY = std::int64_t{1} << 40;
    };

    // The rest of a pass, as the model does it; true after the last pass.
    DB_INLINE_ALWAYS bool emit(Progress& p, double phi, std::int32_t y) {
        if (p.passes == p.nextColumnPass) [[unlikely]] {
            const ColumnRun run = columnFrom(p.passes);
            p.x = run.x;
            p.nextColumnPass = run.until;
        }
        const std::int32_t x = p.x;
        ++p.passes;
        if (samples_)
            samples_->push_back({phi, x, y});
        if (x != p.prevX || y != p.prevY) {
            sink_.setPenSolid(x >= LeftMarginPx);
            sink_.lineTo(x, y);
            p.prevX = x;
            p.prevY = y;
        }
        return x > LastColumnPx;
    }

    static constexpr double RoundingShift = 0x1.8p52; // as in RoundHalfEven
    static constexpr std::uint64_t ExponentBits = 0x7ff0000000000000u;
    static constexpr std::uint64_t MantissaBits = 0x000fffffffffffffu;
    // h in 23 bits and the rest: k H1 is exact for the |k| < 2^29.4 of steps below 2^23.
    static constexpr double RacingH1 = 0x1.921fb4p-7;
    static constexpr double RacingH2 = 0x1.4442d18469899p-31;

    const FastSetup& s_;
    const TraceInput& in_;
    Sink& sink_;
    std::vector<TraceSample>* samples_;
    const std::int64_t origin_;
    TraceResult result_;
    double phi_ = StartAnomaly;
    double lastPhi_ = StartAnomaly;
    bool done_ = false;
    Progress progress_;
    std::int64_t extendedEvaluations_ = 0;
};

template <class Sink>
TraceResult traceWith(const TraceInput& input, Sink& sink, TraceArithmetic arithmetic,
                      std::vector<TraceSample>* samples) {
    if (arithmetic == TraceArithmetic::Fast) {
        const FastSetup setup(input);
        if (setup.applies()) {
            if constexpr (std::is_same_v<Sink, LineCanvas>) {
                ColumnRunCanvas runs(sink);
                return FastTrace<ColumnRunCanvas>(setup, runs, samples).run();
            } else {
                return FastTrace<Sink>(setup, sink, samples).run();
            }
        }
    }
    return traceAsWritten(input, sink, samples);
}
} // namespace

TraceInput MakeTraceInput(const OrbitElements& elements, const DerivedQuantities& derived,
                          const SystemConstants& system, const ChartCalibration& calibration) {
    TraceInput in;
    in.PeriodSec = elements.PeriodSec;
    in.Eccentricity = elements.Eccentricity;
    in.OmegaRad = elements.OmegaRad;
    in.Amplitude = derived.Amplitude;
    in.SqrtOneMinusE2Cubed = derived.SqrtOneMinusE2Cubed;
    in.TimeOffsetPx = elements.TimeOffsetPx;
    in.TimeStep = system.TimeStep;
    in.Calibration = calibration;
    return in;
}

TraceResult TraceCurve(const TraceInput& input, LineCanvas& canvas, TraceArithmetic arithmetic,
                       std::vector<TraceSample>* samples) {
    return traceWith(input, canvas, arithmetic, samples);
}

TraceResult TraceCurve(const TraceInput& input, TraceSink& sink, TraceArithmetic arithmetic,
                       std::vector<TraceSample>* samples) {
    return traceWith(input, sink, arithmetic, samples);
}

TracePoint TraceStart(const TraceInput& in) {
    const std::int64_t origin = std::int64_t{in.TimeOffsetPx} + LeftMarginPx;
    return {checkedCoordinate(origin),
            checkedCoordinate(roundToPixel(Extended(in.Calibration.BaselineY) +
                                           ((MoveToFactor * Extended(in.Amplitude)) *
                                            Extended(in.Calibration.PixelsPerKmS))))};
}

double SampleVelocity(const TraceInput& input, double phi) {
    return ExtendedKernel(input).velocity(phi);
}

double MaxAnomalyStep(const TraceInput& input) {
    const Extended a = Extended(input.Eccentricity) + 1;
    return static_cast<double>(
        ((a * a) * ((model::TwoPi / Extended(input.PeriodSec)) * Extended(input.TimeStep))) /
        Extended(input.SqrtOneMinusE2Cubed));
}

} // namespace orbit
