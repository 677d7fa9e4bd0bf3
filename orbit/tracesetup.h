// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The per-trace constants and tables of the fast tracer and the bounds it holds them to
// (orbit/TRACER-BOUNDS.md). Internal to the tracer; tests and the guard search read them
// to build the cases where a decision is close.

#include "orbit/tracebounds.h"
#include "orbit/tracemath.h"
#include "orbit/tracer.h"
#include "orbit/tracereference.h"

#include <array>
#include <cstdint>

namespace orbit {

struct FastSetup {
    explicit FastSetup(const TraceInput& in);

    // Whether the fast arithmetic applies: finite inputs, a step that the racing reduction
    // handles, and an elapsed time of whole seconds, so that pass k lies at exactly
    // k * TimeStep.
    bool applies() const;
    // Whether every step is small enough for a remainder near the previous anomaly's node.
    bool smallSteps() const;

    // The remainders of the small and near steps' modes stay below this, the racing step's
    // chain below the other; the series are held to them (Lemmas 3, 6).
    static constexpr double MaxRemainder = 0.0132;
    // Every step below this keeps the small steps' remainder at the previous node, at most
    // h/2 and a hair from the node to the anomaly plus the step, within MaxRemainder
    // (Lemma 12).
    static constexpr double SmallStepLimit = MaxRemainder - 0.0067;
    static_assert(NodeSpacing / 2 * (1 + 0x1p-20) + SmallStepLimit * (1 + 0x1p-40) + 0x1p-50 <
                  MaxRemainder);
    static constexpr double RacingRemainder = 0.0195;
    static constexpr double SmallStepAnomalyError = 0x1p-57;
    static constexpr double RacingAnomalyError = 0x1p-52;
    // The node spacing as a double, the racing step's unit.
    static constexpr double H = NodeSpacing;
    // Below 2^20 the model's sum phi + omega lies below the trace's reach there plus |omega|
    // and rounds by at most half a 64-bit unit of that binade, which the small and near rows
    // leave to their bound; racing rows follow that shift, whose sum with the remainder
    // rounds by at most 2^-60 (Lemma 8).
    static double NarrowShift(double reach, double omega);
    // The largest |phi| below 2^20 the trace can reach: from -pi, at most its largest step
    // (and a unit of the sum's rounding) a pass, until a column lies beyond the chart.
    double narrowReach() const;
    static constexpr double RacingShiftRounding = 0x1p-60;
    // Racing rows' remainders stay below h/2 (1 + 2^-40) plus the shift, 2^-24 (Lemma 9).
    static constexpr double RacingRowRemainder = NodeSpacing / 2 + 0x1p-23;

    // The racing passes' constants for each binade [2^e, 2^(e+1)) of the next anomaly, one
    // cache line each.
    struct alignas(64) RacingBinade {
        TurnReduction::Binade turn;
        // delta: fl64(phi + omega) - (phi + omega) for phi in the binade, as long as the sum
        // stays inside it, which it does for mantissas m with m - rowEdge <= rowSpan
        // (unsigned): m >= rowEdge > |omega| / 2^(e-52), and as much room below 2^52. Also
        // keeps next off the binade's power of two (m >= rowEdge >= 1).
        double rowShift;
        std::uint64_t rowEdge;
        std::uint64_t rowSpan;
        // Lemma 7: the midpoints' distance less half a 64-bit unit less the step's bound.
        double nextSlack;
    };
    using RacingBinades = std::array<RacingBinade, TurnReduction::BinadeCount>;
    void setUpRacing(RacingBinades& binades) const;

    const TraceInput& in_;
    ExtendedKernel exact_;
    double sqrtRate_;    // sqrt(R), R = anomaly rate / (1 - e^2)^(3/2)
    double stepScale_;   // sqrt(R) e
    double racingRate_;  // sqrt(R / H)
    double racingScale_; // sqrt(R / H) e
    double rootH_;       // sqrt(H), rounded up
    double rowPixels_;   // -PixelsPerKmS * K
    double rowBase_;     // BaselineY - PixelsPerKmS * K * e cos(omega)
    NodeSeries steps_;   // sqrt(R) (1 + e cos phi): its square is the anomaly step
    NodeCosine rows_;    // the row of the sample at phi, before its rounding
    double columnsPerPass_;
    bounds::StepBound stepError_[2]; // small and near steps; racing (Lemma 4)
    double rowTolerance_[2];         // small and near steps; racing (Lemma 8)
    double roughMargin_;             // Lemma 9
    double racingRoot_;              // about the largest |u| racing
};

// The racing passes' tables, made when a trace first races.
struct RacingTables {
    explicit RacingTables(const FastSetup& s) : steps(s.racingRate_, s.racingScale_) {
        s.setUpRacing(binades);
    }
    NodeSeries steps; // sqrt(R / H) (1 + e cos phi)
    FastSetup::RacingBinades binades;
};

} // namespace orbit
