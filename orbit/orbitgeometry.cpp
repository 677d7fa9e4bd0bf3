// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/orbitgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orbit {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kMinimumSegments = 3;

// A point given in the frame of the ellipse (x towards the periastron), turned by omega into
// the plane's frame.
PlaneVector turnByOmega(const OrbitShape& orbit, double x, double y) {
    const double c = std::cos(orbit.OmegaRad);
    const double s = std::sin(orbit.OmegaRad);
    return {x * c - y * s, x * s + y * c};
}

} // namespace

OrbitShape MakeOrbitShape(const OrbitElements& elements, const DerivedQuantities& derived,
                          double lengthUnit) {
    return {derived.SemiMajorAxis / lengthUnit, elements.Eccentricity, elements.OmegaRad};
}

double PeakOrbitalSpeed(const OrbitElements& elements, const DerivedQuantities& derived,
                        double massStar) {
    const double e = elements.Eccentricity;
    const double starShare = elements.MassBH / (elements.MassBH + massStar);
    return kTwoPi * derived.SemiMajorAxis / elements.PeriodSec * starShare *
           std::sqrt((1.0 + e) / (1.0 - e));
}

PlaneVector PeriastronDirection(const OrbitShape& orbit) {
    return {std::cos(orbit.OmegaRad), std::sin(orbit.OmegaRad)};
}

double OrbitRadius(const OrbitShape& orbit, double phi) {
    const double e = orbit.Eccentricity;
    return orbit.SemiMajorAxis * (1.0 - e * e) / (1.0 + e * std::cos(phi));
}

PlaneVector OrbitPosition(const OrbitShape& orbit, double phi) {
    const double r = OrbitRadius(orbit, phi);
    const double angle = phi + orbit.OmegaRad;
    return {r * std::cos(angle), r * std::sin(angle)};
}

// The velocity of a Kepler orbit is (mu / h) (-(sin(phi + omega) + e sin omega),
// cos(phi + omega) + e cos omega); its length over mu / h, sqrt(1 + 2 e cos phi + e^2), is at
// least 1 - e > 0.
PlaneVector VelocityDirection(const OrbitShape& orbit, double phi) {
    const double e = orbit.Eccentricity;
    const double angle = phi + orbit.OmegaRad;
    const double x = -(std::sin(angle) + e * std::sin(orbit.OmegaRad));
    const double y = std::cos(angle) + e * std::cos(orbit.OmegaRad);
    const double length = std::hypot(x, y);
    return {x / length, y / length};
}

int LineOfSightSign(const OrbitShape& orbit, double phi) {
    const double y = std::cos(phi + orbit.OmegaRad) + orbit.Eccentricity * std::cos(orbit.OmegaRad);
    return (y > 0.0) - (y < 0.0);
}

std::vector<PlaneVector> OrbitPolyline(const OrbitShape& orbit, int segments) {
    const int n = std::max(segments, kMinimumSegments);
    const double a = orbit.SemiMajorAxis;
    const double e = orbit.Eccentricity;
    const double b = a * std::sqrt(1.0 - e * e);
    std::vector<PlaneVector> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k < n; ++k) {
        const double eccentricAnomaly = kTwoPi * k / n;
        points.push_back(turnByOmega(orbit, a * (std::cos(eccentricAnomaly) - e),
                                     b * std::sin(eccentricAnomaly)));
    }
    points.push_back(points.front());
    return points;
}

// The ellipse's centre lies a e from the focus, away from the periastron; its half extents
// along X and Y are those of an ellipse with half axes a and b turned by omega.
PlaneBox OrbitBounds(const OrbitShape& orbit) {
    const double a = orbit.SemiMajorAxis;
    const double e = orbit.Eccentricity;
    const double b = a * std::sqrt(1.0 - e * e);
    const PlaneVector centre = turnByOmega(orbit, -a * e, 0.0);
    const double c = std::cos(orbit.OmegaRad);
    const double s = std::sin(orbit.OmegaRad);
    const double halfWidth = std::hypot(a * c, b * s);
    const double halfHeight = std::hypot(a * s, b * c);
    return {centre.X - halfWidth, centre.Y - halfHeight, centre.X + halfWidth,
            centre.Y + halfHeight};
}

std::optional<double> AnomalyAtTime(std::span<const TraceSample> samples, double timeStep,
                                    double timeSinceStart) {
    if (samples.empty() || !(timeStep > 0.0) || std::isnan(timeSinceStart))
        return std::nullopt;
    const double pass = timeSinceStart / timeStep;
    const auto last = samples.size() - 1;
    if (!(pass > 0.0))
        return samples.front().TrueAnomaly;
    if (!(pass < static_cast<double>(last)))
        return samples.back().TrueAnomaly;
    const auto k = static_cast<std::size_t>(pass);
    const double fraction = pass - static_cast<double>(k);
    const double before = samples[k].TrueAnomaly;
    const double after = samples[k + 1].TrueAnomaly;
    return before + fraction * (after - before);
}

} // namespace orbit
