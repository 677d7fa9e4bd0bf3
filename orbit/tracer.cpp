// SPDX-License-Identifier: GPL-2.0-or-later
// The curve tracer: one pass per time step, each deciding the next true anomaly, the row
// and the column of a sample exactly as the extended model (ExtendedKernel, in
// tracereference.h) does, and drawing the line to it. The fast arithmetic vouches for each
// decision with a proven bound and hands the close ones to the model; the bounds are the
// lemmas of TRACER-BOUNDS.md, cited by number where they are used.
//
// The pieces, pass by pass:
// - the anomaly chain (anomalychain.h): the step is the square of a Taylor series of
//   sqrt(R) (1 + e cos phi) at a node of a grid of 512 per turn, taken at a remainder carried
//   from pass to pass, in three modes: small steps, near (|phi| < 2^20) and racing (beyond,
//   reduced by turns of 2^-64). Each mode gives the next anomaly, the remainder the next pass
//   starts from and whether the bound vouches for the next anomaly;
// - the row (tracerows.h): baseline - PixelsPerKmS * K (e cos omega + cos(phi + omega)) from
//   two values per node turned by short polynomials, rounded where the value lies farther
//   than its tolerance from a half; racing on the run canvas without samples, a row far off
//   the chart is taken as just beyond the edge;
// - the column changes once per 1/columnsPerPass passes and never goes back, so it is looked
//   up once per column (columnFrom), each lookup vouched for by Lemma 10; the passes in
//   between draw only vertical segments;
// - on a LineCanvas, the vertical segments of one column are painted as one span, and the
//   spans together, row by row, at the end (columnruncanvas.h); any other sink gets every
//   call.
// None of this keeps a buffer that grows with the passes: per redraw a table of 512 cache
// lines (two for racing orbits), one of 512 pairs, 21 lines of racing constants and a span
// slot for each of the canvas's first 2048 columns. How the time per pass came down, and
// where its floor lies, is told in bench/README.md.

#include "orbit/tracer.h"

#include "orbit/anomalychain.h"
#include "orbit/columnruncanvas.h"
#include "orbit/tracemath.h"
#include "orbit/tracereference.h"
#include "orbit/tracerows.h"
#include "orbit/tracesetup.h"

#include <cmath>
#include <optional>
#include <type_traits>

// The pass loop keeps its anomaly chain in registers only when it is a function of its own
// and the rest of a pass is inlined into it.
#if defined(__GNUC__)
#define DB_OWN_FUNCTION [[gnu::noinline]]
#else
#define DB_OWN_FUNCTION
#endif

namespace orbit {

namespace {

template <class Sink> class FastTrace {
public:
    FastTrace(const FastSetup& setup, Sink& sink, std::vector<TraceSample>* samples)
        : s_(setup), in_(setup.in_), sink_(sink), samples_(samples), axis_(AxisOf(setup.in_)),
          fallback_(setup.exact_) {}

    TraceResult run() {
        if (samples_)
            ReserveSamples(in_, *samples_);
        const TracePoint start = TraceStart(in_);
        sink_.moveTo(start.X, start.Y);
        phi_ = StartAnomaly;
        if (s_.smallSteps())
            runPasses<SmallStepChain, ExactRows<FastTrace>>();
        if (!done_)
            runPasses<NearChain, ExactRows<FastTrace>>();
        if (!done_) {
            // Without samples the run canvas needs no exact row for a sample far off the
            // chart in the middle of a column's run.
            if constexpr (std::is_same_v<Sink, ColumnRunCanvas>) {
                if (!samples_)
                    runPasses<RacingChain, RoughRows<FastTrace>>();
                else
                    runPasses<RacingChain, ExactRows<FastTrace>>();
            } else {
                runPasses<RacingChain, ExactRows<FastTrace>>();
            }
        }
        while (!done_)
            extendedPass();
        TraceResult result;
        result.Passes = progress_.passes;
        result.RadialVelocity = s_.exact_.velocity(lastPhi_);
        result.TrueAnomaly = phi_;
        result.ExtendedEvaluations = fallback_.evaluations;
        result.Fallbacks = fallback_.counts;
        return result;
    }

    // What the row policies use.
    const FastSetup& setup() const { return s_; }
    std::vector<TraceSample>* samples() const { return samples_; }
    ModelFallback& fallback() { return fallback_; }
    std::int32_t canvasHeight() const {
        if constexpr (std::is_same_v<Sink, ColumnRunCanvas>)
            return sink_.height();
        else
            return 0;
    }
    std::int32_t fallbackRow(double phi) {
        ++fallback_.counts.Row;
        return fallback_.row(phi);
    }
    // The row of a racing anomaly as the fast path takes it, or the model's.
    std::int32_t exactRow(double phi) {
        const RowAngle a = RacingChain::anchorOf(*racing_, phi).rowAngle();
        const double rowValue = s_.rows_(a.node, a.r);
        const double row = RoundHalfEven(rowValue);
        if (ExactRows<FastTrace>::vouched(rowValue, row, s_.rowTolerance_[1]))
            return static_cast<std::int32_t>(row);
        return fallbackRow(phi);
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
            sink_.setPenSolid(TimeAxis::penSolid(x));
            sink_.lineTo(x, y);
            p.prevX = x;
            p.prevY = y;
        }
        pen.take(x);
        return x > LastColumnPx;
    }

private:
    // Passes until the trace ends or the chain's mode no longer holds: each pass takes its
    // row, then the chain's next link, settled another way where the bound cannot vouch for
    // it.
    template <class Chain, class Rows> DB_OWN_FUNCTION void runPasses() {
        if (!Chain::covers(phi_))
            return;
        Chain chain = makeChain<Chain>();
        Rows rows(*this, s_.rowTolerance_[Chain::BoundIndex]);
        double phi = phi_;
        Progress progress = progress_; // in registers while the loop runs
        ColumnPen<Sink> pen(sink_);
        pen.take(progress.x);
        for (;;) {
            // The row first, so that the anomaly chain below is not held across the drawing.
            const bool last = rows.pass(progress, pen, phi, chain.rowAngle());
            typename Chain::Link link = chain.link(phi);
            bool leave = last;
            if (!link.known) [[unlikely]]
                leave = !chain.settle(phi, link, fallback_) || leave;
            leave = leave || !Chain::holds(link);
            if (leave) {
                rows.leave(progress, pen);
                pen.give();
                lastPhi_ = phi;
                phi_ = link.next;
                progress_ = progress;
                done_ = last;
                return;
            }
            phi = link.next;
            chain.advance(link);
        }
    }

    template <class Chain> DB_INLINE_ALWAYS Chain makeChain() {
        if constexpr (std::is_same_v<Chain, RacingChain>) {
            if (!racing_)
                racing_.emplace(s_);
            return RacingChain(s_, *racing_, phi_);
        } else {
            return Chain(s_, phi_);
        }
    }

    // What is left for anomalies beyond the reduction's reach: the model itself.
    void extendedPass() {
        const double phi = phi_;
        const std::int32_t y = fallback_.row(phi);
        const double next = s_.exact_.nextAnomaly(phi);
        ++fallback_.evaluations;
        ColumnPen<Sink> pen(sink_);
        pen.take(progress_.x);
        done_ = emit(progress_, pen, samples_, phi, y);
        pen.give();
        lastPhi_ = phi;
        phi_ = next;
    }

    // The column of pass k, as the model rounds it: the double product k * columnsPerPass
    // is within 2^-51 |v| of the extended value, which settles the rounding unless v lies
    // within that of a half (Lemma 10).
    std::int64_t columnAt(std::int64_t k) {
        const double v = static_cast<double>(k) * s_.columnsPerPass_;
        const double n = RoundHalfEven(v);
        if (bounds::ColumnVouched(v, n))
            return static_cast<std::int64_t>(n);
        ++fallback_.counts.Column;
        return fallback_.column(k) - axis_.OriginColumn;
    }

    // The model's column never decreases from pass to pass when it advances (each rounding
    // is monotone), so a column that pass k and pass K - 1 share is that of every pass
    // between them (Lemma 11). The column of pass k, and the first pass after it whose
    // column is looked up again: the guess K where k * columnsPerPass passes the next half,
    // confirmed at K - 1, or else the next pass.
    struct ColumnRun {
        std::int32_t x;
        std::int64_t until;
    };
    ColumnRun columnFrom(std::int64_t k) {
        const std::int64_t column = columnAt(k);
        ColumnRun run{CheckedCoordinate(axis_.OriginColumn + column), k + 1};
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

    const FastSetup& s_;
    const TraceInput& in_;
    Sink& sink_;
    std::vector<TraceSample>* samples_;
    const TimeAxis axis_;
    double phi_ = StartAnomaly;
    double lastPhi_ = StartAnomaly;
    bool done_ = false;
    Progress progress_;
    ModelFallback fallback_;
    std::optional<RacingTables> racing_; // made when the trace first races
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
    return TraceAsWritten(input, sink, samples);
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
