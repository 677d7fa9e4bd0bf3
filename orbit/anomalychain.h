// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The fast tracer's anomaly chain in its three modes. Each mode carries the remainder of the
// current anomaly at a node of the step's series and gives, pass by pass, a Link: the next
// anomaly, the remainder the pass after it starts from, and whether the bounds vouch that
// the next anomaly is the model's. Where they do not, `settle` takes it another way.
// Internal to the tracer (orbit/tracer.cpp); the lemmas are those of TRACER-BOUNDS.md.

#include "orbit/columnruncanvas.h"
#include "orbit/tracesetup.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orbit {

// Where the fast arithmetic hands a decision to the model, counting why.
class ModelFallback {
public:
    explicit ModelFallback(const ExtendedKernel& model) : model_(model) {}

    // Lemma 6: the interval of the model's step, each end rounded as the model rounds (both
    // roundings are monotone), and only where the ends differ the model itself.
    double next(double phi, double step, double stepBound) {
        const Extended margin = Extended(stepBound) * 1.01L;
        const double lo = static_cast<double>(Extended(phi) + (Extended(step) - margin));
        const double hi = static_cast<double>(Extended(phi) + (Extended(step) + margin));
        if (lo == hi)
            return lo;
        ++evaluations;
        return model_.nextAnomaly(phi);
    }
    std::int32_t row(double phi) {
        ++evaluations;
        return model_.row(phi);
    }
    std::int64_t column(std::int64_t pass) {
        ++evaluations;
        return model_.column(pass);
    }

    TraceFallbacks counts;
    std::int64_t evaluations = 0;

private:
    const ExtendedKernel& model_;
};

// An anomaly's remainder as the row takes it.
using RowAngle = ReducedAngle;

// |phi| < 2^20 and every step below 0.0065: the next anomaly's remainder is taken at this
// anomaly's node, so the chain never waits for a reduction.
class SmallStepChain {
public:
    static constexpr int BoundIndex = 0; // of the step's bound and the row's tolerance
    static constexpr double Limit = AngleReduction::NarrowLimit;
    static bool covers(double phi) { return std::fabs(phi) < Limit; }

    DB_INLINE_ALWAYS SmallStepChain(const FastSetup& s, double phi)
        : steps_(s.steps_), bound_(s.stepError_[0]), at_(AngleReduction::narrow(phi)) {}

    struct Link {
        double root;
        double step;
        double next;
        ReducedAngle following;
        bool known;
    };

    DB_INLINE_ALWAYS RowAngle rowAngle() const { return at_; }

    // The step is the square of sqrt(R) (1 + e cos phi) (Lemma 4); TwoSum gives the rounding
    // error of next = phi + step (Lemma 5).
    DB_INLINE_ALWAYS Link link(double phi) const {
        Link l;
        l.root = steps_(at_.node, at_.r);
        l.step = l.root * l.root;
        l.next = phi + l.step;
        l.following = following(phi, l.next);
        const double sumBack = l.next - phi;
        const double sumError = (phi - (l.next - sumBack)) + (l.step - sumBack);
        l.known = bounds::NextVouched(l.next, sumError, bound_.at(l.step, l.root));
        return l;
    }
    // False when the chain must leave this mode.
    DB_INLINE_ALWAYS bool settle(double phi, Link& l, ModelFallback& model) const {
        ++model.counts.Step;
        l.next = model.next(phi, l.step, bound_.at(l.step, l.root));
        l.following = following(phi, l.next);
        return true;
    }
    // The mode holds while the anomaly stays below 2^20; its remainder at the previous node
    // stays within the series' reach by the steps' limit (Lemma 12).
    DB_INLINE_ALWAYS static bool holds(const Link& l) { return std::fabs(l.next) < Limit; }
    DB_INLINE_ALWAYS void advance(const Link& l) { at_ = l.following; }

private:
    // next's remainder at phi's node, exact to 2^-57 (Lemma 2).
    DB_INLINE_ALWAYS static ReducedAngle following(double phi, double next) {
        const double j = RoundHalfEven(phi * AngleReduction::InvH);
        return {static_cast<std::int64_t>(j),
                (next - j * AngleReduction::H1) - j * AngleReduction::H2};
    }

    const NodeSeries& steps_;
    const bounds::StepBound bound_;
    ReducedAngle at_;
};

// |phi| < 2^20 with larger steps: each anomaly's own remainder.
class NearChain {
public:
    static constexpr int BoundIndex = 0;
    static constexpr double Limit = AngleReduction::NarrowLimit;
    static bool covers(double phi) { return std::fabs(phi) < Limit; }

    DB_INLINE_ALWAYS NearChain(const FastSetup& s, double phi)
        : steps_(s.steps_), bound_(s.stepError_[0]), at_(AngleReduction::narrow(phi)) {}

    using Link = SmallStepChain::Link;

    DB_INLINE_ALWAYS RowAngle rowAngle() const { return at_; }
    DB_INLINE_ALWAYS Link link(double phi) const {
        Link l;
        l.root = steps_(at_.node, at_.r);
        l.step = l.root * l.root;
        l.next = phi + l.step;
        l.following = AngleReduction::narrow(l.next); // left unused unless |next| < 2^20
        const double sumBack = l.next - phi;
        const double sumError = (phi - (l.next - sumBack)) + (l.step - sumBack);
        l.known = bounds::NextVouched(l.next, sumError, bound_.at(l.step, l.root));
        return l;
    }
    DB_INLINE_ALWAYS bool settle(double phi, Link& l, ModelFallback& model) const {
        ++model.counts.Step;
        l.next = model.next(phi, l.step, bound_.at(l.step, l.root));
        l.following = AngleReduction::narrow(l.next);
        return true;
    }
    DB_INLINE_ALWAYS static bool holds(const Link& l) { return std::fabs(l.next) < Limit; }
    DB_INLINE_ALWAYS void advance(const Link& l) { at_ = l.following; }

private:
    const NodeSeries& steps_;
    const bounds::StepBound bound_;
    ReducedAngle at_;
};

// 2^20 <= phi < 2^41, where the samples jump around the orbit: the series is of
// w = sqrt(R / H) (1 + e cos phi), so that w^2 is the step in nodes and w^2 H the step, and
// the node comes as the byte offset of its row. Each anomaly is also reduced exactly by
// turns (TurnReduction), for its row and to re-anchor the chain a pass late (Lemma 7).
class RacingChain {
public:
    static constexpr int BoundIndex = 1;
    static constexpr double Limit = AngleReduction::ReductionLimit;
    static bool covers(double phi) { return phi >= AngleReduction::NarrowLimit && phi < Limit; }

    // A racing anomaly's own remainder, for its row and the step after it, and the shift
    // delta = fl64(phi + omega) - (phi + omega) of the model's extended sum: within phi's
    // binade, fl64 rounds omega to that binade's 64-bit grid, so delta depends on the binade
    // alone (FastSetup::RacingBinade). NaN where the sum may leave the binade: the row then
    // falls back.
    struct Anchor {
        ReducedAngle here;
        double shiftedNode; // RoundingShift + here.node
        double rowShift;
        RowAngle rowAngle() const { return {here.node, here.r + rowShift}; }
    };
    static Anchor anchorOf(const RacingTables& t, double phi) {
        const auto bits = std::bit_cast<std::uint64_t>(phi);
        const FastSetup::RacingBinade& b = t.binades[TurnReduction::indexOf(bits)];
        const bool inside = (bits & MantissaBits) - b.rowEdge <= b.rowSpan;
        const ReducedAngle here = TurnReduction::reduce(b.turn, phi, bits);
        return {here, shiftedNode(here.node),
                inside ? b.rowShift : std::numeric_limits<double>::quiet_NaN()};
    }

    DB_INLINE_ALWAYS RacingChain(const FastSetup& s, const RacingTables& t, double phi)
        : tables_(t), bound_(s.stepError_[1]), rootH_(s.rootH_), anchor_(anchorOf(t, phi)),
          at_(asOffset(anchor_.here)), anchorR_(anchor_.here.r), anchorShift_(anchor_.shiftedNode) {
    }

    struct Link {
        double root;
        double step;
        double next;
        ReducedAngle following;
        double followingR;     // the anchor's remainder for the next pass
        double followingShift; // and RoundingShift plus its node
        bool known;
    };

    DB_INLINE_ALWAYS RowAngle rowAngle() const { return anchor_.rowAngle(); }

    // next - phi is exact where phi >= step, and next's remainder is this anomaly's plus
    // (next - phi) - k h, with k = round(w^2) whole nodes taken from the square's bits once
    // RoundingShift plus the node was added. It is taken twice: from the chain's remainder
    // r', which the chain waits for, and from this anomaly's exact one, which is the chain's
    // r' a pass later (Lemma 7). The anchor moves on to next's exact reduction. A pass with
    // phi < step is never vouched for (Lemma 7 (d)): settle replaces all of this then.
    DB_INLINE_ALWAYS Link link(double phi) {
        Link l;
        l.root = tables_.steps.atOffset(static_cast<std::uint64_t>(at_.node), at_.r);
        const double square = l.root * l.root;
        l.step = square * FastSetup::H;
        l.next = phi + l.step;
        const double d = l.next - phi;
        const double shifted = square + anchorShift_;
        const double k = shifted - anchorShift_;
        const double dk = d - k * RacingH1;
        const double kH2 = k * RacingH2;
        l.following = {static_cast<std::int64_t>((std::bit_cast<std::uint64_t>(shifted) << 6) &
                                                 ((NodesPerTurn - 1) * NodeSeries::RowBytes)),
                       dk + (anchorR_ - kH2)};
        l.followingR = dk + (anchor_.here.r - kH2);
        l.followingShift = anchor_.shiftedNode + k;

        // Fast2Sum (exact where vouched for, as phi >= step there); the rest from the table
        // of next's binade: its slack (Lemma 7), and the mantissas far enough from the
        // binade's ends (no power of two, and phi + omega stays inside).
        const double sumError = l.step - d;
        const auto bits = std::bit_cast<std::uint64_t>(l.next);
        const std::uint64_t binade = TurnReduction::indexOf(bits);
        l.known = binade < TurnReduction::BinadeCount;
        if (l.known) [[likely]] {
            const FastSetup::RacingBinade& b = tables_.binades[binade];
            l.known = (bits & MantissaBits) - b.rowEdge <= b.rowSpan &&
                      std::fabs(sumError) <= b.nextSlack;
            const ReducedAngle here = TurnReduction::reduce(b.turn, l.next, bits);
            anchor_ = {here, shiftedNode(here.node), b.rowShift};
        }
        return l;
    }
    // The bound with |u| = |w| sqrt(H), tighter than the slack's line for small steps
    // (Lemma 4); false when next leaves the racing range.
    DB_INLINE_ALWAYS bool settle(double phi, Link& l, ModelFallback& model) {
        ++model.counts.Racing;
        l.next =
            model.next(phi, l.step,
                       (bound_.perStep * l.step + bound_.perRoot * std::fabs(l.root) * rootH_) +
                           bound_.constant);
        if (!covers(l.next))
            return false;
        anchor_ = anchorOf(tables_, l.next);
        l.following = asOffset(anchor_.here);
        l.followingR = anchor_.here.r;
        l.followingShift = anchor_.shiftedNode;
        return true;
    }
    DB_INLINE_ALWAYS static bool holds(const Link&) { return true; }
    DB_INLINE_ALWAYS void advance(const Link& l) {
        at_ = l.following;
        anchorR_ = l.followingR;
        anchorShift_ = l.followingShift;
    }

private:
    static constexpr double RoundingShift = 0x1.8p52; // as in RoundHalfEven
    static constexpr std::uint64_t MantissaBits = 0x000fffffffffffffu;
    // h in 23 bits and the rest: k H1 is exact for the |k| < 2^29.4 of steps below 2^23.
    static constexpr double RacingH1 = 0x1.921fb4p-7;
    static constexpr double RacingH2 = 0x1.4442d18469899p-31;

    // RoundingShift + node for a node of 0 .. 511: its last bits.
    static double shiftedNode(std::int64_t node) {
        return std::bit_cast<double>(std::bit_cast<std::int64_t>(RoundingShift) + node);
    }
    // A racing remainder with its node as the offset of its row in the step's series.
    static ReducedAngle asOffset(ReducedAngle a) {
        return {a.node * static_cast<std::int64_t>(NodeSeries::RowBytes), a.r};
    }

    const RacingTables& tables_;
    const bounds::StepBound bound_;
    const double rootH_;
    // This anomaly's exact remainder and the shift of its row (`here`), the remainder at
    // node j the chain takes the step from (as a row offset), and the remainder r' the chain
    // takes the next one from, with RoundingShift plus its node.
    Anchor anchor_;
    ReducedAngle at_;
    double anchorR_;
    double anchorShift_;
};

} // namespace orbit
