// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/tracesetup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbit {

namespace {

// R is the anomaly rate over sqrt((1 - e^2)^3), divided in extended precision. Squaring sqrt(R)(1
// + e cos phi) then gives the step that anomalyStep computes as a*a*rate/root3.
Extended rootOfRate(const ExtendedKernel& exact, const TraceInput& in) {
    return exact.anomalyRate() / Extended(in.SqrtOneMinusE2Cubed);
}

} // namespace

// The members are initialised in declaration order, and that order matters. exact_ is needed by
// sqrtRate_, the scales use the rates, and the row constants use exact_. rowBase_ + rowPixels_
// cos(phi + omega) restates baseline - pixels * K * (e cos omega + cos(phi + omega)).
FastSetup::FastSetup(const TraceInput& in)
    : in_(in), exact_(in), sqrtRate_(static_cast<double>(std::sqrt(rootOfRate(exact_, in)))),
      stepScale_(sqrtRate_ * in.Eccentricity),
      racingRate_(static_cast<double>(std::sqrt(rootOfRate(exact_, in) / Extended(H)))),
      racingScale_(racingRate_ * in.Eccentricity), rootH_(std::sqrt(H) * (1 + 0x1p-50)),
      rowPixels_(static_cast<double>(-(Extended(in.Calibration.PixelsPerKmS) * exact_.kmPerS()))),
      rowBase_(static_cast<double>(Extended(in.Calibration.BaselineY) -
                                   (Extended(in.Calibration.PixelsPerKmS) * exact_.kmPerS()) *
                                       exact_.cosOmegaTimesE())),
      steps_(sqrtRate_, stepScale_),
      rows_(rowBase_, rowPixels_, static_cast<double>(ModelCos(Extended(in.OmegaRad))),
            static_cast<double>(ModelSin(Extended(in.OmegaRad)))),
      columnsPerPass_(static_cast<double>(
          (Extended(in.Calibration.PixelsPerDay) * Extended(in.TimeStep)) / model::SecondsPerDay)) {
    stepError_[0] = bounds::StepError(std::fabs(sqrtRate_), std::fabs(stepScale_), MaxRemainder,
                                      SmallStepAnomalyError, 1);
    // Racing, the series of sqrt(R / H) (1 + e cos phi) and its square times H: in the units
    // of the step's root, its constants times sqrt(H), and two roundings.
    const double racingAlpha = std::fabs(racingRate_) * rootH_;
    const double racingBeta = std::fabs(racingScale_) * rootH_;
    stepError_[1] =
        bounds::StepError(racingAlpha, racingBeta, RacingRemainder, RacingAnomalyError, 2);
    // Because |cos| is at most 1, alpha + beta bounds |sqrt(R)(1 + e cos phi)|.
    racingRoot_ = racingAlpha + racingBeta;
    rowTolerance_[0] =
        bounds::RowTolerance(rowBase_, rowPixels_, MaxRemainder,
                             SmallStepAnomalyError + NarrowShift(narrowReach(), in.OmegaRad));
    rowTolerance_[1] = bounds::RowTolerance(rowBase_, rowPixels_, MaxRemainder,
                                            TurnReduction::Error + RacingShiftRounding);
    roughMargin_ = bounds::RoughMargin(rowBase_, rowPixels_, RacingRowRemainder,
                                       TurnReduction::Error + RacingShiftRounding);
}

// The shift is 2^(ilogb(top) - 64), half a 64-bit unit of top's binade. For example, top 5 has
// exponent 2 and gives 2^-62. A non-finite top gives HUGE_VAL.
double FastSetup::NarrowShift(double reach, double omega) {
    const double top = reach + std::fabs(omega);
    return std::isfinite(top) ? std::ldexp(1.0, std::ilogb(top) - 64) : HUGE_VAL;
}

// Without a positive, finite column rate the pass count cannot be bounded, so the cap is returned.
double FastSetup::narrowReach() const {
    // The trace ends at the first pass whose column, rounded from k columnsPerPass (within
    // 2^-51 of it), lies beyond the chart.
    const double origin = static_cast<double>(in_.TimeOffsetPx) + LeftMarginPx;
    // The extra half column allows for rounding: a column can round down onto the last one from up
    // to half a column beyond it.
    const double span = std::max(LastColumnPx + 1.5 - origin, 0.0);
    if (!(columnsPerPass_ > 0))
        return 0x1p20;
    const double passes = span / columnsPerPass_ * (1 + 0x1p-40) + 2;
    // The 4 covers the start at -pi. For example, a span of 600.5 at one column per pass and a
    // largest step of 0.1 give about 602.5 passes and a reach near 64.3.
    const double reach = 4 + passes * (MaxAnomalyStep(in_) * (1 + 0x1p-40) + 0x1p-32);
    return std::min(reach, 0x1p20);
}

// A whole TimeStep of at most 2^20 keeps k * TimeStep exact in a double.
bool FastSetup::applies() const {
    const double maxStep = MaxAnomalyStep(in_);
    return HasExtendedPrecision && std::isfinite(sqrtRate_) && sqrtRate_ >= 0 &&
           std::isfinite(stepScale_) && std::isfinite(racingRate_) && std::isfinite(racingScale_) &&
           std::isfinite(rowPixels_) && std::isfinite(rowBase_) && std::isfinite(in_.OmegaRad) &&
           std::isfinite(columnsPerPass_) && maxStep >= 0 && maxStep < 0x1p23 && in_.TimeStep > 0 &&
           in_.TimeStep <= 0x1p20 && in_.TimeStep == std::floor(in_.TimeStep);
}

bool FastSetup::smallSteps() const {
    return MaxAnomalyStep(in_) < SmallStepLimit;
}

void FastSetup::setUpRacing(RacingBinades& binades) const {
    const double omega = in_.OmegaRad;
    const Extended w = std::fabs(Extended(omega));
    // For each binade e, grid 2^(e-63) is its 64-bit unit, and rowEdge is |omega| in the binade's
    // double units, plus one. For example, with e = 3 and omega = 0.5, rowEdge is 2^48 + 1 and
    // rowSpan is 2^52 - 2^49 - 2. The shift is 0, since 0.5 lies on the grid.
    for (int i = 0; i < TurnReduction::BinadeCount; ++i) {
        const int e = TurnReduction::FirstBinade + i;
        RacingBinade& r = binades[static_cast<std::size_t>(i)];
        r.turn = TurnReduction::binade(i);
        r.nextSlack = bounds::RacingSlack(stepError_[1], racingRoot_, MaxAnomalyStep(in_), e);
        // Beyond 2^19 omega would not fit the grid arithmetic; no fast rows then.
        r.rowShift = std::numeric_limits<double>::quiet_NaN();
        r.rowEdge = std::uint64_t{1} << 52;
        r.rowSpan = 0;
        if (w < 0x1p19L) {
            const Extended grid = std::ldexp(Extended(1), e - 63);
            r.rowShift =
                static_cast<double>(RoundHalfEven(Extended(omega) / grid) * grid - Extended(omega));
            r.rowEdge = static_cast<std::uint64_t>(std::floor(std::ldexp(w, 52 - e))) + 1;
            r.rowSpan = (std::uint64_t{1} << 52) - 2 * r.rowEdge;
        }
    }
}

} // namespace orbit
