// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/tracer.h"

#include <span>
#include <vector>

namespace orbit {

// One dot of a chart, as the fit quality sees it.
struct FitPoint {
    double Days = 0.0;   // chart time: days since the chart's time zero
    double RvKmS = 0.0;  // measured (or simulated) radial velocity
    double ErrKmS = 0.0; // 1-sigma uncertainty
};

// How far a dot lies from the curve, measured in its own uncertainty sigma: a student reads
// a dot within 2 sigma as one the curve agrees with, whatever the chart's pixels show.
enum class ResidualBand {
    Within1Sigma, // |residual| <= sigma
    Within2Sigma, // sigma < |residual| <= 2 sigma
    Beyond,       // further, or not to be judged (a NaN residual)
};

// The band of a residual; both bounds belong to the inner band. An uncertainty of zero (or
// less) puts every residual but an exact 0 beyond.
ResidualBand BandOf(double residualKmS, double sigmaKmS);

// Whether a dot of that band counts as agreeing with the curve.
constexpr bool CountsAsHit(ResidualBand band) {
    return band != ResidualBand::Beyond;
}

// How one dot relates to the curve.
struct PointFit {
    bool Inside = false;      // the curve covers the dot's time
    double ResidualKmS = 0.0; // measured minus curve, when inside
    ResidualBand Band = ResidualBand::Beyond;
};

// The figures of the "Auswertung" panel.
struct FitQuality {
    int Points = 0;                 // dots of the chart
    int Inside = 0;                 // of which the curve covers the time
    int Within1Sigma = 0;           // of those, residual at most sigma
    int Within2Sigma = 0;           // of those, residual at most 2 sigma (Within1Sigma included)
    double RmsKmS = 0.0;            // over the covered dots
    double ChiSquarePerPoint = 0.0; // sum of (residual / sigma)^2 over the covered dots, / Inside
};

// Compares a traced curve with the chart's dots. The curve is what the tracer drew: its
// samples, one per pass, pass k at k * TimeStep after the curve's start.
//
// - Residual: the dot's velocity minus the curve's at the dot's time, the velocities of
//   the two samples around that time interpolated linearly. A dot before the curve's
//   start (or after its last sample) is not covered and counts in no figure but Points.
// - Band: the residual against the dot's uncertainty (BandOf).
//
// `perPoint`, when given, receives one entry per dot, in the dots' order. The work is two
// velocity evaluations per dot: no pass over the orbit.
FitQuality EvaluateFit(const TraceInput& input, std::span<const TraceSample> samples,
                       std::span<const FitPoint> points, std::vector<PointFit>* perPoint = nullptr);

// A symmetric velocity axis for the residuals: from -HalfRange to +HalfRange km/s, with
// ticks every TickStep (1, 2 or 5 times a power of ten), so that HalfRange = 2 TickStep.
struct ResidualScale {
    double HalfRangeKmS = 2.0;
    double TickStepKmS = 1.0;
};

// Wide enough that the typical residuals of the covered dots (all but the largest tenth)
// are readable; the few beyond it (S2's dots at periastron) are shown at the edge rather
// than squashing the rest.
ResidualScale ChooseResidualScale(std::span<const PointFit> fits);

} // namespace orbit
