// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/fitquality.h"

#include <algorithm>
#include <cmath>

namespace orbit {

ResidualBand BandOf(double residualKmS, double sigmaKmS) {
    const double size = std::fabs(residualKmS);
    // Zero, negative or NaN sigma cannot scale the residual, so only an exact 0 is judged inside;
    // a NaN residual fails both tests below and lands in Beyond.
    if (!(sigmaKmS > 0))
        return size == 0 ? ResidualBand::Within1Sigma : ResidualBand::Beyond;
    // Compared as products, not as a quotient: a residual of exactly 2 sigma stays inside
    // however sigma rounds.
    if (size <= sigmaKmS)
        return ResidualBand::Within1Sigma;
    if (size <= 2 * sigmaKmS)
        return ResidualBand::Within2Sigma;
    return ResidualBand::Beyond;
}

FitQuality EvaluateFit(const TraceInput& input, std::span<const TraceSample> samples,
                       std::span<const FitPoint> points, std::vector<PointFit>* perPoint) {
    FitQuality q;
    q.Points = static_cast<int>(points.size());
    // Filled before the empty-samples return, so the caller always gets one not-covered entry per
    // dot.
    if (perPoint)
        perPoint->assign(points.size(), PointFit{});
    if (samples.empty())
        return q;

    const TimeAxis axis = TimeAxis::of(input.Calibration, input.TimeStep, input.TimeOffsetPx);
    const double step = axis.TimeStep;
    double sumSquares = 0.0;
    double sumChi = 0.0;
    for (std::size_t n = 0; n < points.size(); ++n) {
        const FitPoint& p = points[n];
        PointFit fit;
        const double tau = axis.secondsAtChartDays(p.Days);
        const double k = axis.passAt(tau);
        // The dot needs samples i and i + 1, with i = k truncated; with 10 samples, k = 8.5 uses
        // samples 8 and 9, but k = 9 is not covered.
        if (k >= 0 && k + 1 < static_cast<double>(samples.size())) {
            const auto i = static_cast<std::size_t>(k);
            const double v0 = SampleVelocity(input, samples[i].TrueAnomaly);
            const double v1 = SampleVelocity(input, samples[i + 1].TrueAnomaly);
            // The curve's velocity at the dot's time, interpolated between the two samples; v0 =
            // 10, v1 = 14 and an offset of a quarter step give 11.
            const double curve = v0 + (v1 - v0) * (tau - k * step) / step;
            fit.Inside = true;
            fit.ResidualKmS = p.RvKmS - curve;
            fit.Band = BandOf(fit.ResidualKmS, p.ErrKmS);
            ++q.Inside;
            q.Within1Sigma += fit.Band == ResidualBand::Within1Sigma ? 1 : 0;
            q.Within2Sigma += CountsAsHit(fit.Band) ? 1 : 0;
            sumSquares += fit.ResidualKmS * fit.ResidualKmS;
            // A dot without a positive sigma still counts in Inside and the RMS but adds nothing
            // to chi-square, which is still divided by Inside.
            if (p.ErrKmS > 0)
                sumChi += (fit.ResidualKmS / p.ErrKmS) * (fit.ResidualKmS / p.ErrKmS);
        }
        if (perPoint)
            (*perPoint)[n] = fit;
    }
    // With no covered dot both figures stay 0 instead of 0/0.
    if (q.Inside > 0) {
        q.RmsKmS = std::sqrt(sumSquares / q.Inside);
        q.ChiSquarePerPoint = sumChi / q.Inside;
    }
    return q;
}

ResidualScale ChooseResidualScale(std::span<const PointFit> fits) {
    std::vector<double> sizes;
    for (const PointFit& f : fits)
        if (f.Inside)
            sizes.push_back(std::fabs(f.ResidualKmS));
    if (sizes.empty())
        return {};
    // The size below which nine tenths of the residuals lie.
    const auto typical = sizes.begin() + static_cast<std::ptrdiff_t>((sizes.size() - 1) * 9 / 10);
    // With 11 sizes the partition puts index 9, the second largest, in place.
    std::nth_element(sizes.begin(), typical, sizes.end());
    // A quarter of margin; the 0.01 floor keeps log10 finite when every residual is 0.
    const double wanted = std::max(*typical * 1.25, 0.01);
    // The smallest step of 1, 2 or 5 times a power of ten with two steps covering `wanted`.
    double decade = std::pow(10.0, std::floor(std::log10(wanted / 2)));
    // For wanted = 3.1: decade = 1, so 2 falls short and 4 covers it, giving a half range of 4 and
    // ticks of 2.
    for (;; decade *= 10)
        for (const double mantissa : {1.0, 2.0, 5.0})
            if (2 * mantissa * decade >= wanted)
                return {2 * mantissa * decade, mantissa * decade};
}

} // namespace orbit
