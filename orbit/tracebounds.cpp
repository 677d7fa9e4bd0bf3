// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/tracebounds.h"

#include "orbit/orbitmodel.h"

#include <algorithm>

namespace orbit::bounds {

namespace {

// The model's own roundings of a row (velocity to double, the extended product and
// difference) and those of the row's two constants, for rows below yMax (Lemma 8).
double modelRowError(double rowBase, double a) {
    const double yMax = std::fabs(rowBase) + 1.01 * a + 1;
    return 0x1p-53 * (3.03 * a + 6 * yMax) + 0x1p-64 * yMax;
}

} // namespace

StepBound StepError(double alpha, double beta, double remainder, double anomalyError,
                    int roundings) {
    // Lemma 4: |u - sqrt(R)(1 + e cos phi)| <= E = k1 |u| + k0, and with t = |u| + E and n
    // roundings from u to the step, |step - model| <= 2^-53 n u^2 + E (2|u| + E) +
    // 2^-53 (1.0026 t^2 + 0.0031 beta t), expanded into the three terms; 1% to spare.
    const double k1 = 4 * 0x1p-53;
    const double k0 =
        0x1p-53 * (1.002 * alpha + 2.02 * beta) +
        beta * (NodeSeries::absoluteError(remainder, NodeSeries::NodeGammaExact) + anomalyError);
    const double n = roundings;
    const double perStep =
        0x1p-53 * (n * (1 + 0x1p-53) + 1.0026 * (1 + k1) * (1 + k1)) + 2 * k1 + k1 * k1;
    const double perRoot =
        2 * k0 * (1 + k1) + 0x1p-53 * (2.006 * (1 + k1) * k0 + 0.0031 * beta * (1 + k1));
    const double constant = k0 * k0 * (1 + 1.0026 * 0x1p-53) + 0x1p-53 * 0.0031 * beta * k0;
    return {1.01 * perStep * (1 + 0x1p-52 * n), 1.01 * perRoot, 1.01 * constant};
}

double RacingSlack(const StepBound& racing, double racingRoot, double maxAnomalyStep, int e) {
    // Lemma 7: perRoot |u| <= perRoot (step (1 + 2^-51) / (2 s) + s / 2) for s about the
    // largest |u|; the step stays below 2^(e+1) and the trace's largest (plus the bound).
    const double s = racingRoot;
    const Extended slope =
        Extended(racing.perStep) + Extended(racing.perRoot) * (1 + 0x1p-51L) / (2 * s);
    const Extended constant = Extended(racing.perRoot) * s / 2 + Extended(racing.constant);
    const Extended largest = (Extended(maxAnomalyStep) + constant) * (1 + 0x1p-40L);
    const Extended step = std::min(largest, std::ldexp(Extended(1), e + 1));
    const Extended slack = std::ldexp(Extended(1), e - 53) - std::ldexp(Extended(1), e - 63) -
                           (slope * step + constant) * 1.01L;
    return slack > 0 ? static_cast<double>(slack) : -1.0;
}

double RowTolerance(double rowBase, double rowPixels, double rho, double remainderError) {
    const double a = std::fabs(rowPixels);
    const double series = NodeCosine::absoluteError(rho, NodeSeries::NodeGammaShifted);
    return 0.5 - 1.01 * (modelRowError(rowBase, a) + a * (series + remainderError));
}

double RoughMargin(double rowBase, double rowPixels, double rho, double remainderError) {
    const double a = std::fabs(rowPixels);
    const double series = NodeCosine::roughError(rho, NodeSeries::NodeGammaShifted);
    return 1.01 * (modelRowError(rowBase, a) + a * (series + remainderError)) + 0x1p-20;
}

} // namespace orbit::bounds
