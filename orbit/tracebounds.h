// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The error bounds that let the fast tracer vouch for a decision (the next anomaly, a row,
// a column) without the extended model. Each is proved once, as a numbered lemma, in
// orbit/TRACER-BOUNDS.md; the functions here cite the lemma they compute.

#include "orbit/tracemath.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace orbit::bounds {

// Lemma 4: |step - the model's step| <= perStep * step + perRoot * |u| + constant, u the root
// whose square (times H when racing) is the step.
struct StepBound {
    double perStep;
    double perRoot;
    double constant;
    double at(double step, double root) const {
        return (perStep * step + perRoot * std::fabs(root)) + constant;
    }
};
// The bound for a root series alpha + beta cos(phi) (both >= 0) evaluated with remainders up
// to `remainder`, each within `anomalyError` of the truth, and `roundings` roundings from the
// root to the step.
StepBound StepError(double alpha, double beta, double remainder, double anomalyError,
                    int roundings);

// Lemma 5: the model's fl53(fl64(phi + step')) is `next` when the exact sum phi + step,
// `sumError` away from next, lies with the step's bound farther than half a 64-bit unit from
// the midpoints around next, and next is no power of two (below one, the midpoint lies
// nearer). For the small and near steps.
inline bool NextVouched(double next, double sumError, double stepBound) {
    constexpr std::uint64_t ExponentBits = 0x7ff0000000000000u;
    constexpr std::uint64_t MantissaBits = 0x000fffffffffffffu;
    const auto bits = std::bit_cast<std::uint64_t>(next);
    const double binade = std::bit_cast<double>(bits & ExponentBits);
    return std::fabs(sumError) + stepBound <= binade * (0x1p-53 - 0x1p-63) &&
           (bits & MantissaBits) != 0;
}

// Lemma 7: the racing passes' slack for next in the binade [2^e, 2^(e+1)): the midpoints'
// distance less half a 64-bit unit, less the step's bound for the largest step the binade can
// take, as a line in the step. Negative where nothing is left: never vouched.
double RacingSlack(const StepBound& racing, double racingRoot, double maxAnomalyStep, int e);

// Lemma 8: a row value within `tolerance` of its nearest integer rounds as the model's row.
// `rowBase` and `rowPixels` the row's constants (alpha and beta), `remainderError` how far the
// cosine's argument may lie from the model's (reduction, and the shift of the model's
// extended sum that is not followed), `rho` the largest remainder.
double RowTolerance(double rowBase, double rowPixels, double rho, double remainderError);

// Lemma 9: how far a racing row's first-order value may lie from the model's row value.
double RoughMargin(double rowBase, double rowPixels, double rho, double remainderError);

// Lemma 10: the column of pass k rounds as the model's when the double product v =
// k * columnsPerPass lies farther than 2^-50 |v| from a half. That leaves |v| < 2^49, where
// the rounding and its conversion are exact; a column so far off throws as the model's does
// at the same pass (Lemma 10 (b)).
inline bool ColumnVouched(double v, double rounded) {
    return std::fabs(v - rounded) < 0.5 - 0x1p-50 * std::fabs(v);
}

} // namespace orbit::bounds
