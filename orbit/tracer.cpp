// SPDX-License-Identifier: GPL-2.0-or-later
// The curve tracer: one pass per time step, each deciding the next true anomaly, the row
// and the column of a sample exactly as the extended model (ExtendedKernel) does, and
// drawing the line to it.
//
// Where the time went, first round (Release, this machine): a pass cost about 27 ns for the
// slowest redraw (216,273 passes of a racing orbit) and 21 ns for the Sagittarius best fit,
// most of it the anomaly chain: a cosine from a table of 256 nodes, two polynomials, a
// square, a multiply and an add, one after the other, and for anomalies beyond 2^20 a
// five-piece reduction of the argument. Node series of degree 6 on 512 nodes, a remainder
// carried from pass to pass and certified roundings brought the slowest redraw to about 18 ns
// a pass, some 250 instructions.
//
// Second round, the slowest redraw (callgrind, instructions per pass of the racing loop;
// wall times swing with this machine's phases, so both): 218 instructions. Its time went to
// three things. The chain's latency (the series, the square, the step's nodes taken to a
// table row through an integer, the row's load): about 36 cycles, where the anomaly's own
// reduction, waited for by the next link, added some 7 more. The number of floating-point
// operations queued behind that chain, some 70 a pass, of which the row alone (a series of
// degree 6, its rounding and its tests, for a sample that lies, nearly always, hundreds of
// thousands of pixels off the chart) took a quarter. And the 418,000 pixels of the column
// runs, written one cache line each in the middle of the loop, whose lines pushed the node
// tables out of the first-level cache: 12% of the redraw. Now 154 instructions a pass.
//
// The floor, estimated: no pass is quicker than its anomaly chain, some 36 cycles, about
// 12 ns at 3 GHz, 7.8 million cycles for the slowest redraw; the 418,000 pixels it must
// write cost, at a store a cycle, another 0.4 million. Measured after the third round:
// 14 to 21 ns a pass for the slowest redraw, 12 to 14 ns for the Sagittarius best fit,
// depending on this machine's phase; in its fast phase the slowest redraw runs at the
// chain's latency.
//
// The program's arithmetic, pass by pass:
// - The anomaly step is the square of u = sqrt(R) (1 + e cos phi), R the anomaly rate over
//   (1 - e^2)^(3/2), evaluated as a Taylor series of degree 6 at a node of a grid of 512 per
//   turn (NodeSeries, its error bound proved and tested in tracemath). Its argument is a node
//   J and a remainder r carried from pass to pass: with small steps (all below 0.0065, about
//   h/2) the node of the previous anomaly and r = (next - J H1) - J H2, exact to 2^-57; with
//   larger steps below 2^20 the next anomaly's own remainder (the same formula with its own
//   node). Racing (beyond 2^20) the series is of w = sqrt(R / H) (1 + e cos phi), so that w^2
//   is the step in nodes and w^2 H the step; k = round(w^2) comes from the bits of w^2 plus
//   RoundingShift plus a node, which are the next node's index, and the next remainder is
//   (d - k H1) + (r' - k H2) with d = next - phi (exact as phi >= step) and r' the remainder
//   of phi itself as the previous pass left it, re-anchored on phi's exact reduction (below)
//   one pass late, so that the chain never waits for it: within 2^-52 and 0.0195.
// - The next anomaly fl53(fl64(phi + step)) of the model is next = phi + step when the exact
//   sum, known to within the step's bound B, stays more than half a 64-bit unit away from the
//   midpoints around next: |sumError| + B <= 2^e (2^-53 - 2^-63) for next in [2^e, 2^(e+1)),
//   not a power of two (fl64 is monotone and keeps those midpoints, so fl53 then returns
//   next). B bounds |step - the model's step| by a multiple of the step, one of |u| and a
//   constant (FastSetup::stepConstants); racing, by a line in the step whose value at the
//   largest step of each binade is taken off that binade's slack beforehand. Where it cannot
//   tell, the interval of the model's step is rounded at both ends as the model rounds, and
//   only where the ends differ does the model's own cosine decide.
// - The row is baseline - PixelsPerKmS * K (e cos omega + cos(phi + omega)), taken at phi +
//   delta: delta = fl64(phi + omega) - (phi + omega) is where the model's extended sum puts
//   the cosine's argument. With small steps |phi| stays below 2^20, where delta is under
//   2^-44 and left to the bound, and the row takes the chain's remainder. Racing, the
//   anomaly's exact remainder comes from its reduction by turns of 2^-64 (TurnReduction), and
//   delta, which within a binade depends on the binade alone, from a table. Two values per
//   node turned by short polynomials (NodeCosine) give the row; its rounding is trusted when
//   the value lies farther than its tolerance from a half; otherwise the model's row is
//   taken. On the run canvas without samples, a racing row whose first-order value lies
//   beyond the chart by more than its bound is taken as just beyond the edge (see
//   runPasses).
// - The column changes once per 1/columnsPerPass passes and never goes back, so it is looked
//   up once per column (FastTrace::columnFrom), each lookup vouched for by the bound of
//   FastTrace::columnAt; the passes in between draw only vertical segments.
// - On a LineCanvas, the vertical segments of one column are painted as one span, and the
//   spans together, row by row, at the end (ColumnRunCanvas); any other sink gets every call.
// None of this keeps a buffer that grows with the passes: per redraw a table of 512 cache
// lines (two for racing orbits), one of 512 pairs, 21 lines of racing constants and a span
// slot for each of the canvas's first 2048 columns.

#include "orbit/tracer.h"

#include "orbit/extendedmath.h"
#include "orbit/tracemath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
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

constexpr Extended kMoveToFactor = 0.00027376L;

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

// The model as written: every cosine by ExtendedCos, every operation in extended precision, a
// double wherever the model stores one. The bounds above take each cosine within 2^-63 of the
// truth; ExtendedCos is proved within 2^-65 + 2^-122 (orbit/EXTENDED-MATH.md, S7).
class ExtendedKernel {
public:
    explicit ExtendedKernel(const TraceInput& in)
        : eccentricity_(in.Eccentricity), omega_(in.OmegaRad),
          cosOmegaTimesE_(ExtendedCos(Extended(in.OmegaRad)) * eccentricity_),
          kmPerS_(model::KmPerM * Extended(in.Amplitude)),
          anomalyRate_((model::TwoPi / Extended(in.PeriodSec)) * Extended(in.TimeStep)),
          root3_(in.SqrtOneMinusE2Cubed), baseline_(in.Calibration.BaselineY),
          pixelsPerKmS_(in.Calibration.PixelsPerKmS), pixelsPerDay_(in.Calibration.PixelsPerDay) {}

    // km/s; the cosine of the sum stays extended until it is added.
    double velocity(double phi) const {
        return static_cast<double>((cosOmegaTimesE_ + ExtendedCos(Extended(phi) + omega_)) *
                                   kmPerS_);
    }
    std::int32_t rowOfVelocity(double velocity) const {
        return checkedCoordinate(roundToPixel(baseline_ - Extended(velocity) * pixelsPerKmS_));
    }
    std::int32_t row(double phi) const { return rowOfVelocity(velocity(phi)); }

    // Forward Euler step of Kepler's second law from phi.
    double anomalyStep(double phi) const {
        const Extended a = ExtendedCos(Extended(phi)) * eccentricity_ + 1;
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
          racingRate_(static_cast<double>(
              std::sqrt(exact_.anomalyRate() / Extended(in.SqrtOneMinusE2Cubed) / Extended(H)))),
          racingScale_(racingRate_ * in.Eccentricity),
          rowPixels_(
              static_cast<double>(-(Extended(in.Calibration.PixelsPerKmS) * exact_.kmPerS()))),
          rowBase_(static_cast<double>(Extended(in.Calibration.BaselineY) -
                                       (Extended(in.Calibration.PixelsPerKmS) * exact_.kmPerS()) *
                                           exact_.cosOmegaTimesE())),
          steps_(sqrtRate_, stepScale_),
          rows_(rowBase_, rowPixels_, static_cast<double>(ExtendedCos(Extended(in.OmegaRad))),
                static_cast<double>(ExtendedSin(Extended(in.OmegaRad)))),
          columnsPerPass_(
              static_cast<double>((Extended(in.Calibration.PixelsPerDay) * Extended(in.TimeStep)) /
                                  model::SecondsPerDay)) {
        const double alpha = std::fabs(sqrtRate_);
        const double beta = std::fabs(stepScale_);
        stepError_[0] = stepConstants(alpha, beta, MaxRemainder, SmallStepAnomalyError, 1);
        // Racing, the series of sqrt(R / H) (1 + e cos phi) and its square times H: in the
        // units of the step's root, its constants times sqrt(H), and two roundings.
        rootH_ = std::sqrt(H) * (1 + 0x1p-50);
        const double racingAlpha = std::fabs(racingRate_) * rootH_;
        const double racingBeta = std::fabs(racingScale_) * rootH_;
        stepError_[1] =
            stepConstants(racingAlpha, racingBeta, RacingRemainder, RacingAnomalyError, 2);
        // The row: |y| stays below yMax; the model's own roundings (velocity to double,
        // the extended product and difference) and the two constants add the first line;
        // the series, the error of r and the shift delta of the extended sum the rest.
        const double a = std::fabs(rowPixels_);
        const double yMax = std::fabs(rowBase_) + 1.01 * a + 1;
        const double modelAndSeries = 0x1p-53 * (3.03 * a + 6 * yMax) + 0x1p-64 * yMax;
        const double series = NodeCosine::absoluteError(MaxRemainder, NodeSeries::NodeGammaShifted);
        // Small steps keep |phi| < 2^20, where |delta| <= 2^-44 is left to the bound; beyond,
        // delta (<= 2^-23 below 2^41) moves the remainder, whose sum rounds by <= 2^-60.
        rowTolerance_[0] =
            0.5 - 1.01 * (modelAndSeries + a * (series + SmallStepAnomalyError + 0x1p-44));
        rowTolerance_[1] =
            0.5 - 1.01 * (modelAndSeries + a * (series + TurnReduction::Error + 0x1p-60));
        // Racing rows' remainders stay below h/2 (1 + 2^-40) plus the shift (<= 2^-24).
        const double roughSeries =
            NodeCosine::roughError(NodeSpacing / 2 + 0x1p-23, NodeSeries::NodeGammaShifted);
        roughMargin_ =
            1.01 * (modelAndSeries + a * (roughSeries + TurnReduction::Error + 0x1p-60)) + 0x1p-20;
        racingRoot_ = racingAlpha + racingBeta;
    }

    // Whether the program's arithmetic applies: finite inputs, a step that the racing
    // reduction handles, and an elapsed time of whole seconds, so that pass k lies at
    // exactly k * TimeStep.
    bool applies() const {
        const double maxStep = MaxAnomalyStep(in_);
        return HasExtendedPrecision && std::isfinite(sqrtRate_) && sqrtRate_ >= 0 &&
               std::isfinite(stepScale_) && std::isfinite(racingRate_) &&
               std::isfinite(racingScale_) && std::isfinite(rowPixels_) &&
               std::isfinite(rowBase_) && std::isfinite(in_.OmegaRad) &&
               std::isfinite(columnsPerPass_) && maxStep >= 0 && maxStep < 0x1p23 &&
               in_.TimeStep > 0 && in_.TimeStep <= 0x1p20 &&
               in_.TimeStep == std::floor(in_.TimeStep);
    }
    // Whether every step is small enough for a remainder near the previous anomaly's node.
    bool smallSteps() const { return MaxAnomalyStep(in_) < MaxRemainder - 0.0067; }

    // The remainders of the small and near steps' modes stay below this, the racing step's
    // chain below the other; the series are held to them.
    static constexpr double MaxRemainder = 0.0132;
    static constexpr double RacingRemainder = 0.0195;
    static constexpr double SmallStepAnomalyError = 0x1p-57;
    static constexpr double RacingAnomalyError = 0x1p-52;
    // The node spacing as a double, the racing step's unit.
    static constexpr double H = NodeSpacing;

    struct StepBound {
        double perStep;
        double perRoot;
        double constant;
    };

    // The racing passes' constants for each binade [2^e, 2^(e+1)) of the next anomaly, one
    // cache line each.
    struct alignas(64) RacingBinade {
        TurnReduction::Binade turn;
        // delta: fl64(phi + omega) - (phi + omega) for phi in the binade, as long as the sum
        // stays inside it, which it does for mantissas m with m - rowEdge <= rowSpan
        // (unsigned): m >= rowEdge > |omega| / 2^(e-52), and as much room below 2^52.
        double rowShift;
        std::uint64_t rowEdge;
        std::uint64_t rowSpan;
        // 2^(e-53) - 2^(e-63), the midpoints' distance less a 64-bit unit, less the step's
        // bound for the largest step this binade can take (below phi, next and the trace's
        // largest step).
        double nextSlack;
    };
    using RacingBinades = std::array<RacingBinade, TurnReduction::BinadeCount>;

    const TraceInput& in_;
    ExtendedKernel exact_;
    double sqrtRate_;    // sqrt(R), R = anomaly rate / (1 - e^2)^(3/2)
    double stepScale_;   // sqrt(R) e
    double racingRate_;  // sqrt(R / H)
    double racingScale_; // sqrt(R / H) e
    double rootH_ = 0.0; // sqrt(H), rounded up
    double rowPixels_;   // -PixelsPerKmS * K
    double rowBase_;     // BaselineY - PixelsPerKmS * K * e cos(omega)
    NodeSeries steps_;   // sqrt(R) (1 + e cos phi): its square is the anomaly step
    NodeCosine rows_;    // the row of the sample at phi, before its rounding
    double columnsPerPass_;
    StepBound stepError_[2];
    double rowTolerance_[2];
    double roughMargin_; // how far a racing row's rough value may lie from the model's
    double racingRoot_;  // about the largest |u| racing

    // The racing passes take the step's bound as a line in the step: for any s > 0,
    // |u| <= (u^2 / s + s) / 2 and u^2 <= step (1 + 2^-51), so with s = sqrt(R) (1 + e), about
    // the largest |u|, perRoot |u| <= perRoot (step (1 + 2^-51) / (2 s) + s / 2). In binade e
    // the step stays below 2^(e+1) (it is at most phi) and below the largest the trace takes
    // (the model's largest plus the bound, which the line's slope of about 2^-50 keeps below
    // 2^-40 of it), so the line's value there goes into the binade's slack, rounded as it
    // may: the test then tolerates roundings of 2^-51 of the slack, far below the half 64-bit
    // unit it keeps back.
    void setUpRacing(RacingBinades& binades) const {
        const double omega = in_.OmegaRad;
        const double s = racingRoot_;
        const StepBound& b = stepError_[1];
        const Extended slope = Extended(b.perStep) + Extended(b.perRoot) * (1 + 0x1p-51L) / (2 * s);
        const Extended constant = Extended(b.perRoot) * s / 2 + Extended(b.constant);
        const Extended largest = (Extended(MaxAnomalyStep(in_)) + constant) * (1 + 0x1p-40L);
        const Extended w = std::fabs(Extended(omega));
        for (int i = 0; i < TurnReduction::BinadeCount; ++i) {
            const int e = TurnReduction::FirstBinade + i;
            RacingBinade& r = binades[static_cast<std::size_t>(i)];
            r.turn = TurnReduction::binade(i);
            const Extended step = std::min(largest, std::ldexp(Extended(1), e + 1));
            const Extended slack = std::ldexp(Extended(1), e - 53) -
                                   std::ldexp(Extended(1), e - 63) -
                                   (slope * step + constant) * 1.01L;
            r.nextSlack = slack > 0 ? static_cast<double>(slack) : -1.0;
            // Beyond 2^19 omega would not fit the grid arithmetic; no fast rows then.
            r.rowShift = std::numeric_limits<double>::quiet_NaN();
            r.rowEdge = std::uint64_t{1} << 52;
            r.rowSpan = 0;
            if (w < 0x1p19L) {
                const Extended grid = std::ldexp(Extended(1), e - 63);
                r.rowShift = static_cast<double>(RoundHalfEven(Extended(omega) / grid) * grid -
                                                 Extended(omega));
                r.rowEdge = static_cast<std::uint64_t>(std::floor(std::ldexp(w, 52 - e))) + 1;
                r.rowSpan = (std::uint64_t{1} << 52) - 2 * r.rowEdge;
            }
        }
    }

private:
    // |u - sqrt(R)(1 + e cos phi)| <= E = k1 |u| + k0 (the series, the rounding of sqrt(R)
    // and of sqrt(R) e, the error of r), and the model's step is fl53 of an extended value
    // within 2^-53 (0.0025 T + 0.0031 beta sqrt(T)) of T = R (1 + e cos phi)^2. With
    // t = |u| + E >= sqrt(T) and n roundings from u to the step (fl(u^2), or racing
    // fl(fl(w^2) H) with u = w sqrt(H)):
    //   |step - model| <= 2^-53 n u^2 + E (2|u| + E) + 2^-53 (1.0026 t^2 + 0.0031 beta t),
    // which expands into a multiple of the step (u^2 <= step (1 + 2^-52 n)), one of |u| and a
    // constant; 1% to spare covers the roundings of evaluating the bound itself.
    static StepBound stepConstants(double alpha, double beta, double remainder, double anomalyError,
                                   int roundings) {
        const double k1 = 4 * 0x1p-53;
        const double k0 = 0x1p-53 * (1.002 * alpha + 2.02 * beta) +
                          beta * (NodeSeries::absoluteError(remainder, NodeSeries::NodeGammaExact) +
                                  anomalyError);
        const double n = roundings;
        const double perStep =
            0x1p-53 * (n * (1 + 0x1p-53) + 1.0026 * (1 + k1) * (1 + k1)) + 2 * k1 + k1 * k1;
        const double perRoot =
            2 * k0 * (1 + k1) + 0x1p-53 * (2.006 * (1 + k1) * k0 + 0.0031 * beta * (1 + k1));
        const double constant = k0 * k0 * (1 + 1.0026 * 0x1p-53) + 0x1p-53 * 0.0031 * beta * k0;
        return {1.01 * perStep * (1 + 0x1p-52 * n), 1.01 * perRoot, 1.01 * constant};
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
// follows. One colour, so the order of painting does not matter: the spans, clipped to the
// canvas, wait in one slot per column (of the first SpanColumns) and are painted together,
// row by row where they are dense, when the pen changes, a column's slot is taken again or
// the trace ends.
class ColumnRunCanvas {
public:
    explicit ColumnRunCanvas(LineCanvas& canvas)
        : canvas_(canvas), solid_(canvas.penSolid()), x_(canvas.penX()), y_(canvas.penY()),
          width_(std::max(canvas.buffer().width, 0)), height_(std::max(canvas.buffer().height, 0)) {
    }
    ~ColumnRunCanvas() { // also when a coordinate overflow ends the trace
        flush();
        paintSpans();
    }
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
            paintSpans();
            canvas_.setPenSolid(solid);
            solid_ = solid;
        }
    }
    void lineTo(std::int32_t x, std::int32_t y) {
        if (!solid_ || x == x_) {
            // A segment of no length and a clear pen paint nothing. The canvas learns where
            // the pen is when it next draws.
            if (solid_ && y != y_)
                extend(runLo_, runHi_, y_, y);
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

    // What vertical segments in the pen's column change, for a caller that draws many in a
    // row and holds it in registers meanwhile; handed back before any other call.
    struct Run {
        std::int64_t lo;
        std::int64_t hi;
        std::int32_t y;
        bool solid;
        bool moved;
    };
    Run run() const { return {runLo_, runHi_, y_, solid_, moved_}; }
    // Rows of the canvas: a run's rows outside 0 .. height - 1 paint nothing.
    std::int32_t height() const { return height_; }
    void setRun(const Run& run) {
        runLo_ = run.lo;
        runHi_ = run.hi;
        y_ = run.y;
        moved_ = run.moved;
    }
    // lineTo(x_, y) with y != run.y.
    static void lineDown(Run& run, std::int32_t y) {
        if (run.solid)
            extend(run.lo, run.hi, run.y, y);
        run.y = y;
        run.moved = true;
    }

private:
    // Rows from up to to without to, whichever the direction, with no branch on it: a racing
    // orbit goes up and down at random.
    static void extend(std::int64_t& lo, std::int64_t& hi, std::int32_t from, std::int32_t to) {
        lo = std::min(lo, std::min<std::int64_t>(from, std::int64_t{to} + 1));
        hi = std::max(hi, std::max<std::int64_t>(from, std::int64_t{to} - 1));
    }

    void flush() {
        if (runLo_ <= runHi_) {
            const std::int64_t from = std::max<std::int64_t>(runLo_, 0);
            const std::int64_t to = std::min<std::int64_t>(runHi_, height_ - 1);
            if (x_ >= SpanColumns && x_ < width_) {
                canvas_.fillColumn(x_, from, to);
            } else if (x_ >= 0 && x_ < width_ && from <= to) {
                // Slots first_ .. last_ are in use, those of columns passed over empty.
                if (x_ < first_ || (x_ <= last_ && from_[slot(x_)] <= to_[slot(x_)]))
                    paintSpans();
                if (first_ > last_)
                    first_ = last_ = x_;
                for (; last_ < x_; ++last_) {
                    from_[slot(last_ + 1)] = 0;
                    to_[slot(last_ + 1)] = -1;
                }
                from_[slot(x_)] = static_cast<std::int32_t>(from);
                to_[slot(x_)] = static_cast<std::int32_t>(to);
            }
            runLo_ = NoRun;
            runHi_ = -NoRun;
        }
        if (moved_) {
            canvas_.moveTo(x_, y_);
            moved_ = false;
        }
    }

    void paintSpans() {
        if (first_ <= last_)
            canvas_.fillColumns(first_, &from_[slot(first_)], &to_[slot(first_)],
                                last_ - first_ + 1);
        first_ = 0;
        last_ = -1;
    }
    static std::size_t slot(std::int32_t x) { return static_cast<std::size_t>(x); }

    LineCanvas& canvas_;
    bool solid_;
    std::int32_t x_;
    std::int32_t y_;
    bool moved_ = false; // the canvas's pen is not yet at (x_, y_)
    // The waiting spans, rows from_ .. to_ per column (none: from > to) of the slots in use,
    // first_ .. last_; columns from SpanColumns on are painted at once.
    static constexpr std::int32_t SpanColumns = 2048;
    std::int32_t width_;
    std::int32_t height_;
    std::array<std::int32_t, SpanColumns> from_;
    std::array<std::int32_t, SpanColumns> to_;
    std::int32_t first_ = 0;
    std::int32_t last_ = -1;
    // The span of the run so far, empty (lo > hi) when there is none.
    static constexpr std::int64_t NoRun = std::numeric_limits<std::int64_t>::max();
    std::int64_t runLo_ = NoRun;
    std::int64_t runHi_ = -NoRun;
};

// What a pass draws when the sample before it lies in the same column at another row: the
// model's setPenSolid and lineTo, a vertical segment. Any sink gets both calls; the run
// canvas's run stays in registers (`take` after other drawing calls, `give` before them).
template <class Sink> class ColumnPen {
public:
    explicit ColumnPen(Sink& sink) : sink_(sink) {}
    DB_INLINE_ALWAYS void take(std::int32_t x) {
        x_ = x;
        solid_ = x >= LeftMarginPx;
    }
    DB_INLINE_ALWAYS void give() {}
    DB_INLINE_ALWAYS void down(std::int32_t y) {
        sink_.setPenSolid(solid_);
        sink_.lineTo(x_, y);
    }

private:
    Sink& sink_;
    std::int32_t x_ = 0;
    bool solid_ = false;
};

template <> class ColumnPen<ColumnRunCanvas> {
public:
    explicit ColumnPen(ColumnRunCanvas& canvas) : canvas_(canvas), run_(canvas.run()) {}
    DB_INLINE_ALWAYS void take(std::int32_t /*x*/) { run_ = canvas_.run(); }
    DB_INLINE_ALWAYS void give() { canvas_.setRun(run_); }
    DB_INLINE_ALWAYS void down(std::int32_t y) { ColumnRunCanvas::lineDown(run_, y); }
    // The pen to row y of the run's column, without painting.
    DB_INLINE_ALWAYS void moveWithin(std::int32_t y) {
        run_.y = y;
        run_.moved = true;
    }

private:
    ColumnRunCanvas& canvas_;
    ColumnRunCanvas::Run run_;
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
                                                    ((kMoveToFactor * Extended(in_.Amplitude)) *
                                                     Extended(in_.Calibration.PixelsPerKmS)))));
        phi_ = StartAnomaly;
        if (s_.smallSteps())
            runPasses<Mode::SmallSteps>();
        if (!done_)
            runPasses<Mode::Near>();
        if (!done_) {
            // Without samples the run canvas needs no exact row for a sample far off the
            // chart in the middle of a column's run.
            if constexpr (std::is_same_v<Sink, ColumnRunCanvas>) {
                if (!samples_)
                    runPasses<Mode::Racing, true>();
                else
                    runPasses<Mode::Racing>();
            } else {
                runPasses<Mode::Racing>();
            }
        }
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
    // 2^20 or a step outgrows the remainder; Near: |phi| reaches 2^20; Racing: phi reaches
    // the reduction's limit).
    //
    // Rough (racing on the run canvas, no samples): the vertical segments within a column's
    // run paint the same pixels when a row beyond the canvas, y < 0 or y >= height, is taken
    // as -1 or height: a segment then paints the same rows inside the canvas, and one with
    // both ends beyond the same edge none either way. Where the first-order row (NodeCosine::
    // rough) lies farther beyond an edge than its bound, the row is so taken. The pen's row,
    // what the canvas is left with and the first pass of each run, whose segment may cross
    // columns, stay exact: the run's last row is made exact before the next run's first
    // pass, before the model may throw, and when the loop is left.
    template <Mode M, bool Rough = false> DB_OWN_FUNCTION void runPasses() {
        constexpr int Index = M == Mode::Racing ? 1 : 0;
        constexpr double Limit =
            M == Mode::Racing ? AngleReduction::ReductionLimit : AngleReduction::NarrowLimit;
        if (M == Mode::Racing ? !(phi_ >= AngleReduction::NarrowLimit && phi_ < Limit)
                              : !(std::fabs(phi_) < Limit))
            return;
        if constexpr (M == Mode::Racing) {
            if (!racing_)
                racing_.emplace(s_);
        }
        const NodeSeries& steps = M == Mode::Racing ? racing_->steps : s_.steps_;
        // The remainder of this pass's anomaly, at node j (racing, given as the byte offset of
        // its row in the step's series); it carries the anomaly chain.
        ReducedAngle at;
        // Racing: the anomaly's own remainder (`here`) and the shift of the model's extended
        // sum phi + omega, from the reduction by turns each pass anew; and the remainder r'
        // the chain takes the next one from, with RoundingShift plus its node.
        Anchor anchor{};
        double anchorR = 0.0;
        double anchorShift = 0.0;
        if constexpr (M == Mode::Racing) {
            anchor = anchorOf(phi_);
            at = asOffset(anchor.here);
            anchorR = anchor.here.r;
            anchorShift = anchor.shiftedNode;
        } else {
            at = AngleReduction::narrow(phi_);
        }
        const FastSetup::StepBound bound = s_.stepError_[Index];
        const double rowTolerance = s_.rowTolerance_[Index];
        std::vector<TraceSample>* const samples = samples_;
        double phi = phi_;
        Progress progress = progress_; // in registers while the loop runs
        ColumnPen<Sink> pen(sink_);
        pen.take(progress.x);
        // Rough rows: the window beyond which a row is taken as -1 or height, and whether
        // the previous pass's row is exact (else its anomaly to make it so).
        double roughCentre = 0.0;
        double roughNear = 0.0;
        double roughFar = 0.0;
        std::int32_t roughHeight = 0;
        bool previousExact = true;
        double previousPhi = phi;
        if constexpr (Rough) {
            roughHeight = std::max(sink_.height(), 0);
            roughCentre = (roughHeight - 1) / 2.0;
            roughNear = roughHeight / 2.0 + s_.roughMargin_;
            roughFar = 0x1p31 - 2 - std::fabs(roughCentre) - s_.roughMargin_;
        }
        // The previous pass's row made exact, with the pen there.
        auto exactPrevious = [&] {
            if constexpr (Rough) {
                if (!previousExact) {
                    const std::int32_t y = exactRow(previousPhi);
                    progress.prevY = y;
                    pen.moveWithin(y);
                    previousExact = true;
                }
            }
        };
        for (;;) {
            // The row, from the chain's remainder or, racing, from phi's own; then the rest
            // of the pass. Done first, so that the anomaly chain below is not held across
            // the drawing. A NaN shift fails the tests below.
            bool last;
            if constexpr (Rough) {
                const bool lookUp = progress.passes == progress.nextColumnPass;
                const double rowR = anchor.here.r + anchor.rowShift;
                const double rough = s_.rows_.rough(anchor.here.node, rowR);
                const double off = std::fabs(rough - roughCentre);
                std::int32_t y = rough > roughCentre ? roughHeight : -1;
                bool exact = true;
                if (off > roughNear) [[likely]]
                    exact = !(off < roughFar) || lookUp;
                if (exact) [[unlikely]] {
                    const double rowValue = s_.rows_(anchor.here.node, rowR);
                    const double row = RoundHalfEven(rowValue);
                    if (std::fabs(rowValue - row) < rowTolerance &&
                        std::fabs(rowValue) < 0x1p31 - 1) {
                        y = static_cast<std::int32_t>(row);
                    } else {
                        exactPrevious();
                        pen.give(); // the model may throw
                        y = extendedRow(phi);
                        pen.take(progress.x);
                    }
                }
                if (lookUp) [[unlikely]] {
                    exactPrevious();
                    last = emitLookingUp(progress, pen, phi, y);
                } else {
                    last = false;
                    ++progress.passes;
                    // A row taken beyond the edge may repeat the one before, at random: then
                    // the segment of no length would only add that row beyond the edge to
                    // the run, so it is drawn without asking, and without a branch to guess.
                    if (!exact || y != progress.prevY) {
                        pen.down(y);
                        progress.prevY = y;
                    }
                }
                previousExact = exact;
                previousPhi = phi;
            } else {
                const double rowValue =
                    M == Mode::Racing ? s_.rows_(anchor.here.node, anchor.here.r + anchor.rowShift)
                                      : s_.rows_(at.node, at.r);
                std::int32_t y;
                const double row = RoundHalfEven(rowValue);
                if (std::fabs(rowValue - row) < rowTolerance && std::fabs(rowValue) < 0x1p31 - 1)
                    [[likely]] {
                    y = static_cast<std::int32_t>(row); // within the 32-bit range by the test
                } else {
                    pen.give(); // the model may throw
                    y = extendedRow(phi);
                    pen.take(progress.x);
                }
                last = emit(progress, pen, samples, phi, y);
            }

            // The anomaly step: the square of sqrt(R) (1 + e cos phi), or, racing, of
            // w = sqrt(R / H) (1 + e cos phi), which is the step in nodes, times H.
            // Racing, the node comes as the byte offset of its row.
            const double root = M == Mode::Racing
                                    ? steps.atOffset(static_cast<std::uint64_t>(at.node), at.r)
                                    : steps(at.node, at.r);
            const double square = root * root;
            const double step = M == Mode::Racing ? square * FastSetup::H : square;
            double next = phi + step;

            // The remainder of the next anomaly: from this one's node (small steps), or its
            // own (near). Racing, next - phi is exact (phi >= step is required below), and
            // next's remainder is this anomaly's plus (next - phi) - k h, with k = round(w^2)
            // whole nodes taken from the square's bits once RoundingShift plus the node was
            // added. It is taken twice: from the chain's remainder r', which the chain waits
            // for, and from this anomaly's exact one, which is the chain's r' a pass later.
            // Each rounds by 2^-53.3 (k H2 and the difference before it by 2^-55 each, H1 + H2
            // misses h by 2^-84 per node, the sum by 2^-59), so the chain's remainder stays
            // within 2 * 2^-53.3 plus the reduction's 2^-58 of the truth: below
            // RacingAnomalyError. (next - phi) - k h stays below h/2 + 2^-13 (the rounding of
            // next below 2^41), the anchor's remainder below that plus h/2 (1 + 2^-40), 0.0124,
            // and the chain's below 0.0187 < RacingRemainder; k < 2^29.4 keeps k H1 exact.
            ReducedAngle following;
            double followingR = 0.0;     // racing: the anchor's remainder for the next pass
            double followingShift = 0.0; // and RoundingShift plus its node
            if constexpr (M == Mode::SmallSteps) {
                const double j = RoundHalfEven(phi * AngleReduction::InvH);
                following = {static_cast<std::int64_t>(j),
                             (next - j * AngleReduction::H1) - j * AngleReduction::H2};
            } else if constexpr (M == Mode::Near) {
                following = AngleReduction::narrow(next); // left unused unless |next| < 2^20
            } else {
                const double d = next - phi;
                const double shifted = square + anchorShift;
                const double k = shifted - anchorShift;
                const double dk = d - k * RacingH1;
                const double kH2 = k * RacingH2;
                following = {
                    static_cast<std::int64_t>((std::bit_cast<std::uint64_t>(shifted) << 6) &
                                              ((NodesPerTurn - 1) * NodeSeries::RowBytes)),
                    dk + (anchorR - kH2)};
                followingR = dk + (anchor.here.r - kH2);
                followingShift = anchor.shiftedNode + k;
            }

            // Vouch for the next anomaly: fl53(fl64(phi + step)) of the model's step is
            // `next` when the exact sum lies farther from the midpoints around `next` than
            // the step's bound, by more than half a 64-bit unit.
            bool nextKnown;
            if constexpr (M == Mode::Racing) {
                // Fast2Sum, as phi >= step; the rest from the table of next's binade: the
                // midpoints' distance less the step's bound, and the mantissas far enough
                // from the binade's ends (no power of two, and phi + omega stays inside).
                const double sumError = step - (next - phi);
                const auto bits = std::bit_cast<std::uint64_t>(next);
                const std::uint64_t binade = TurnReduction::indexOf(bits);
                nextKnown = binade < TurnReduction::BinadeCount && phi >= step;
                if (nextKnown) [[likely]] {
                    const FastSetup::RacingBinade& b = racing_->binades[binade];
                    nextKnown = (bits & MantissaBits) - b.rowEdge <= b.rowSpan &&
                                std::fabs(sumError) <= b.nextSlack;
                    const ReducedAngle here = TurnReduction::reduce(b.turn, next, bits);
                    anchor = {here, shiftedNode(here.node), b.rowShift};
                }
            } else {
                // TwoSum for the rounding error of next = phi + step.
                const double sumBack = next - phi;
                const double sumError = (phi - (next - sumBack)) + (step - sumBack);
                const double stepBound =
                    (bound.perStep * step + bound.perRoot * std::fabs(root)) + bound.constant;
                const std::uint64_t bits = std::bit_cast<std::uint64_t>(next);
                const double binade = std::bit_cast<double>(bits & ExponentBits);
                nextKnown = std::fabs(sumError) + stepBound <= binade * (0x1p-53 - 0x1p-63) &&
                            (bits & MantissaBits) != 0;
            }
            bool leave = last;
            if (!nextKnown) [[unlikely]] {
                if constexpr (M == Mode::Racing) {
                    // The bound with |u| = |w| sqrt(H): tighter than the line for small steps.
                    next = settleNext(
                        phi, step,
                        (bound.perStep * step + bound.perRoot * std::fabs(root) * s_.rootH_) +
                            bound.constant);
                    leave = leave || !(next >= AngleReduction::NarrowLimit && next < Limit);
                    if (!leave) {
                        anchor = anchorOf(next);
                        following = asOffset(anchor.here);
                        followingR = anchor.here.r;
                        followingShift = anchor.shiftedNode;
                    }
                } else {
                    next = settleNext(phi, step,
                                      (bound.perStep * step + bound.perRoot * std::fabs(root)) +
                                          bound.constant);
                    following = reduceFollowing<M>(phi, next);
                }
            }
            if constexpr (M == Mode::SmallSteps)
                leave = leave || !(std::fabs(next) < Limit) ||
                        !(std::fabs(following.r) <= FastSetup::MaxRemainder);
            if constexpr (M == Mode::Near)
                leave = leave || !(std::fabs(next) < Limit);

            if (leave) {
                if constexpr (Rough)
                    exactPrevious();
                pen.give();
                lastPhi_ = phi;
                phi_ = next;
                progress_ = progress;
                done_ = last;
                return;
            }
            phi = next;
            at = following;
            anchorR = followingR;
            anchorShift = followingShift;
        }
    }

    template <Mode M> static ReducedAngle reduceFollowing(double phi, double next) {
        if constexpr (M == Mode::SmallSteps) {
            const double j = RoundHalfEven(phi * AngleReduction::InvH);
            return {static_cast<std::int64_t>(j),
                    (next - j * AngleReduction::H1) - j * AngleReduction::H2};
        } else {
            (void)phi;
            return AngleReduction::narrow(next);
        }
    }

    // A racing anomaly's own remainder, for its row and the step after it, and the shift
    // delta = fl64(phi + omega) - (phi + omega) of the model's extended sum: within phi's
    // binade, fl64 rounds omega to that binade's 64-bit grid, so delta depends on the binade
    // alone (FastSetup::RacingBinade). NaN where the sum may leave the binade: the row then
    // falls back. For 2^20 <= phi < 2^41.
    struct Anchor {
        ReducedAngle here;
        double shiftedNode; // RoundingShift + here.node
        double rowShift;
    };
    Anchor anchorOf(double phi) const {
        const auto bits = std::bit_cast<std::uint64_t>(phi);
        const FastSetup::RacingBinade& b = racing_->binades[TurnReduction::indexOf(bits)];
        const bool inside = (bits & MantissaBits) - b.rowEdge <= b.rowSpan;
        const ReducedAngle here = TurnReduction::reduce(b.turn, phi, bits);
        return {here, shiftedNode(here.node),
                inside ? b.rowShift : std::numeric_limits<double>::quiet_NaN()};
    }

    // RoundingShift + node for a node of 0 .. 511: its last bits.
    static double shiftedNode(std::int64_t node) {
        return std::bit_cast<double>(std::bit_cast<std::int64_t>(RoundingShift) + node);
    }

    // A racing remainder with its node as the offset of its row in the step's series.
    static ReducedAngle asOffset(ReducedAngle a) {
        return {a.node * static_cast<std::int64_t>(NodeSeries::RowBytes), a.r};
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

    // The row of a racing anomaly as the fast path takes it, or the model's.
    std::int32_t exactRow(double phi) {
        const Anchor anchor = anchorOf(phi);
        const double rowValue = s_.rows_(anchor.here.node, anchor.here.r + anchor.rowShift);
        const double row = RoundHalfEven(rowValue);
        if (std::fabs(rowValue - row) < s_.rowTolerance_[1] && std::fabs(rowValue) < 0x1p31 - 1)
            return static_cast<std::int32_t>(row);
        return extendedRow(phi);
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
        ColumnPen<Sink> pen(sink_);
        pen.take(progress_.x);
        done_ = emit(progress_, pen, samples_, phi, y);
        pen.give();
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

    // The rest of a pass, as the model does it; true after the last pass. The passes up to
    // the next lookup share the first one's column, which then is the previous sample's, so
    // they draw only where the row changes, a vertical segment.
    DB_INLINE_ALWAYS bool emit(Progress& p, ColumnPen<Sink>& pen, std::vector<TraceSample>* samples,
                               double phi, std::int32_t y) {
        if (p.passes == p.nextColumnPass) [[unlikely]]
            return emitLookingUp(p, pen, phi, y);
        ++p.passes;
        if (samples)
            samples->push_back({phi, p.x, y});
        if (y != p.prevY) {
            pen.down(y);
            p.prevY = y;
        }
        return false;
    }
    DB_INLINE_ALWAYS bool emitLookingUp(Progress& p, ColumnPen<Sink>& pen, double phi,
                                        std::int32_t y) {
        pen.give();
        const ColumnRun run = columnFrom(p.passes);
        const std::int32_t x = run.x;
        p.x = x;
        p.nextColumnPass = run.until;
        ++p.passes;
        if (samples_)
            samples_->push_back({phi, x, y});
        if (x != p.prevX || y != p.prevY) {
            sink_.setPenSolid(x >= LeftMarginPx);
            sink_.lineTo(x, y);
            p.prevX = x;
            p.prevY = y;
        }
        pen.take(x);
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
    // The racing passes' tables, made when the trace first races.
    struct RacingTables {
        explicit RacingTables(const FastSetup& s) : steps(s.racingRate_, s.racingScale_) {
            s.setUpRacing(binades);
        }
        NodeSeries steps; // sqrt(R / H) (1 + e cos phi)
        FastSetup::RacingBinades binades;
    };
    std::optional<RacingTables> racing_;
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
                                           ((kMoveToFactor * Extended(in.Amplitude)) *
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
