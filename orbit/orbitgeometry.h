// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/orbitmodel.h"
#include "orbit/tracer.h"

#include <optional>
#include <span>
#include <vector>

namespace orbit {

// The relative orbit of the visible star around the compact object, which sits at the
// focus, drawn in the orbital plane. X runs along the line of nodes; Y is the in-plane
// direction whose component along the line of sight is Y sin i, positive away from the
// observer. The star at true anomaly phi lies at r (cos(phi + omega), sin(phi + omega)) with
// r = a (1 - e^2) / (1 + e cos phi), and moves with increasing phi. Then
//   d/dt (r sin(phi + omega)) ~ cos(phi + omega) + e cos omega,
// the sign of the velocity the tracer draws: upwards on the chart is towards +Y here.

struct PlaneVector {
    double X = 0.0;
    double Y = 0.0;
};

struct PlaneBox {
    double MinX = 0.0;
    double MinY = 0.0;
    double MaxX = 0.0;
    double MaxY = 0.0;
};

struct OrbitShape {
    double SemiMajorAxis = 1.0; // of the relative orbit, in whatever unit positions should have
    double Eccentricity = 0.0;
    double OmegaRad = 0.0; // argument of periastron
};

// The shape of a setting's orbit with the semi-major axis the readout shows, in units of
// `lengthUnit` metres: 1 for metres, model::AstronomicalUnit for AU.
OrbitShape MakeOrbitShape(const OrbitElements& elements, const DerivedQuantities& derived,
                          double lengthUnit = 1.0);

// The visible star's highest speed on its own orbit around the common centre of mass, at
// periastron, in m/s: 2 pi a / T * M / (M + m) * sqrt((1 + e) / (1 - e)), a the semi-major
// axis of the relative orbit, M the compact mass and m the star's (`massStar`, kg). No
// line-of-sight velocity of the curve exceeds it; it equals K (1 + e) / sin i.
double PeakOrbitalSpeed(const OrbitElements& elements, const DerivedQuantities& derived,
                        double massStar);

// The speed of light, m/s.
inline constexpr double SpeedOfLight = 299792458.0;

// The observer lies towards -Y.
inline constexpr PlaneVector EarthDirection{0.0, -1.0};

// Unit vector from the focus to the periastron, (cos omega, sin omega).
PlaneVector PeriastronDirection(const OrbitShape& orbit);

// Distance from the focus and position at true anomaly `phi` (rad).
double OrbitRadius(const OrbitShape& orbit, double phi);
PlaneVector OrbitPosition(const OrbitShape& orbit, double phi);

// Unit vector along the star's motion at `phi`.
PlaneVector VelocityDirection(const OrbitShape& orbit, double phi);

// +1 while the star recedes from the observer (moves towards +Y), -1 while it approaches,
// 0 where it moves across the line of sight. Along the line of sight the motion is scaled
// by sin i >= 0, which vanishes face on.
int LineOfSightSign(const OrbitShape& orbit, double phi);

// The orbit as a closed polyline of `segments` segments (at least 3): segments + 1 points,
// the last equal to the first. The points are evenly spaced in eccentric anomaly, which
// keeps the segments of an eccentric orbit similar in length, starting at the periastron.
std::vector<PlaneVector> OrbitPolyline(const OrbitShape& orbit, int segments);

// The smallest box around the ellipse; the focus lies inside it.
PlaneBox OrbitBounds(const OrbitShape& orbit);

// The true anomaly at `timeSinceStart` seconds after the curve's start, from the samples of
// the trace that drew it (sample k at k * timeStep): interpolated linearly between the two
// samples around that time, the first or last sample's anomaly outside the traced range.
// No samples, a time step that is not positive or a NaN time give no anomaly.
std::optional<double> AnomalyAtTime(std::span<const TraceSample> samples, double timeStep,
                                    double timeSinceStart);

} // namespace orbit
