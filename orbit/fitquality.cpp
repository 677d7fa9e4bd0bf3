// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/fitquality.h"

#include <algorithm>
#include <cmath>

namespace orbit {

namespace {

struct Vertex {
    double x;
    double y;
};

double distanceToSegment(Vertex p, Vertex a, Vertex b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double u = 0.0;
    if (length2 > 0)
        u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

// The polyline as drawn: vertex 0 is the move-to point, vertex k + 1 the pixel of pass k.
// The segment ending at vertex k + 1 is drawn with a solid pen when that vertex lies at
// or right of the left margin.
class Polyline {
public:
    Polyline(const TraceInput& input, std::span<const TraceSample> samples)
        : samples_(samples), start_{static_cast<double>(TraceStart(input).X),
                                    static_cast<double>(TraceStart(input).Y)} {}

    // Distance from p to the drawn segments that have an end within `reach` columns of
    // p.x. The segments next to the dot's own column go first: where the curve crosses
    // that column they already give a small distance, and the wider look then reaches no
    // further than that.
    double distance(Vertex p, double reach) const {
        double best = std::numeric_limits<double>::infinity();
        scan(p, std::min(reach, 1.0), best);
        scan(p, std::min(reach, best), best);
        return best;
    }

private:
    // Lowers `best` to the distance of any nearer segment with an end within `reach`
    // columns. The columns of the samples never decrease, so those segments are found by
    // bisection; the segments entering the range from either side are included.
    void scan(Vertex p, double reach, double& best) const {
        const auto byColumn = [](const TraceSample& s, double column) { return s.X < column; };
        const auto first =
            std::lower_bound(samples_.begin(), samples_.end(), p.x - reach, byColumn);
        for (auto it = first; it != samples_.end() && best > 0; ++it) {
            // The first segment that ends beyond the reach still starts inside it; it is
            // the last to look at.
            const bool last = it->X > p.x + reach;
            if (TimeAxis::penSolid(it->X)) {
                const Vertex end{static_cast<double>(it->X), static_cast<double>(it->Y)};
                const Vertex from = it == samples_.begin()
                                        ? start_
                                        : Vertex{static_cast<double>((it - 1)->X),
                                                 static_cast<double>((it - 1)->Y)};
                // A segment whose box lies further away than the best so far cannot win.
                const double gapX =
                    std::max({std::min(from.x, end.x) - p.x, p.x - std::max(from.x, end.x), 0.0});
                const double gapY =
                    std::max({std::min(from.y, end.y) - p.y, p.y - std::max(from.y, end.y), 0.0});
                if (gapX < best && gapY < best)
                    best = std::min(best, distanceToSegment(p, from, end));
            }
            if (last)
                break;
        }
    }

    std::span<const TraceSample> samples_;
    Vertex start_;
};

} // namespace

FitQuality EvaluateFit(const TraceInput& input, std::span<const TraceSample> samples,
                       std::span<const FitPoint> points, double dotRadiusPx,
                       std::vector<PointFit>* perPoint) {
    FitQuality q;
    q.Points = static_cast<int>(points.size());
    if (perPoint)
        perPoint->assign(points.size(), PointFit{});
    if (samples.empty())
        return q;

    const Polyline polyline(input, samples);
    const TimeAxis axis = TimeAxis::of(input.Calibration, input.TimeStep, input.TimeOffsetPx);
    const double step = axis.TimeStep;
    double sumSquares = 0.0;
    double sumChi = 0.0;
    for (std::size_t n = 0; n < points.size(); ++n) {
        const FitPoint& p = points[n];
        PointFit fit;
        const double tau = axis.secondsAtChartDays(p.Days);
        const double k = axis.passAt(tau);
        if (k >= 0 && k + 1 < static_cast<double>(samples.size())) {
            const auto i = static_cast<std::size_t>(k);
            const double v0 = SampleVelocity(input, samples[i].TrueAnomaly);
            const double v1 = SampleVelocity(input, samples[i + 1].TrueAnomaly);
            const double curve = v0 + (v1 - v0) * (tau - k * step) / step;
            fit.Inside = true;
            fit.ResidualKmS = p.RvKmS - curve;
            // Segments further than the radius cannot touch; a little more than that
            // leaves room to tell near misses from hits.
            fit.DistancePx = polyline.distance(
                {static_cast<double>(p.Column), static_cast<double>(p.Row)}, dotRadiusPx + 2);
            fit.Touched = fit.DistancePx <= dotRadiusPx;
            ++q.Inside;
            q.Touched += fit.Touched ? 1 : 0;
            sumSquares += fit.ResidualKmS * fit.ResidualKmS;
            if (p.ErrKmS > 0)
                sumChi += (fit.ResidualKmS / p.ErrKmS) * (fit.ResidualKmS / p.ErrKmS);
        }
        if (perPoint)
            (*perPoint)[n] = fit;
    }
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
    std::nth_element(sizes.begin(), typical, sizes.end());
    const double wanted = std::max(*typical * 1.25, 0.01);
    // The smallest step of 1, 2 or 5 times a power of ten with two steps covering `wanted`.
    double decade = std::pow(10.0, std::floor(std::log10(wanted / 2)));
    for (;; decade *= 10)
        for (const double mantissa : {1.0, 2.0, 5.0})
            if (2 * mantissa * decade >= wanted)
                return {2 * mantissa * decade, mantissa * decade};
}

} // namespace orbit
