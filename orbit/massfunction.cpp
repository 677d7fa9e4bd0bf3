// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/massfunction.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace orbit {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// From the start below, Newton's method needs at most four steps and a fifth that finds
// itself done (at f / (m sin^3 i) near 3, where the start is worst); a step below 1e-9 of the
// root leaves an error of about its square. The bound only guards against a runaway.
constexpr int kMaxNewtonSteps = 12;
constexpr double kNewtonTolerance = 1e-9;

// sin i, exactly 0 at 0 and 180 degrees, where the library sine of pi/180 * 180 is not.
double sineOfInclination(double degrees) {
    const double folded = degrees <= 90.0 ? degrees : 180.0 - degrees; // exact for i >= 90
    return std::fabs(std::sin(folded * (kPi / 180.0)));
}

// The mass ratio u = M / m on the curve: the root of u^3 = q (1 + u)^2, q > 0 finite.
//
// Scaled so that the root lies between 1 and 2.15 and no power of q can overflow or
// underflow, the equation becomes x^3 = (alpha + beta x)^2 with
//   q < 1:  u = cbrt(q) x,  alpha = 1,      beta = cbrt(q);
//   q >= 1: u = q x,        alpha = 1 / q,  beta = 1.
// Both alpha and beta lie in (0, 1] and alpha + beta >= 1, so h(x) = x^3 - (alpha + beta x)^2
// is <= 0 at x = 1 and convex for x > 1/3: it rises through its one root there, and Newton's
// method started above the root descends onto it without overshooting.
//
// The start: x^(3/2) is convex, so it lies above its tangent at any t; at the root,
// x^(3/2) = alpha + beta x, so the root lies left of where that tangent meets the line
// alpha + beta x, at (alpha + t^(3/2) / 2) / (3/2 sqrt(t) - beta). The tangents at t = 1 and
// t = 2 give the two bounds below; the smaller is within 8 % of the root, and exact in the
// limits q -> 0 and q -> infinity.
double massRatioOnCurve(double q) {
    const bool small = q < 1.0;
    const double cubeRootQ = small ? std::cbrt(q) : 1.0;
    const double alpha = small ? 1.0 : 1.0 / q;
    const double beta = small ? cubeRootQ : 1.0;
    constexpr double kSqrtTwo = 1.4142135623730951;
    double x =
        std::fmin((alpha + 0.5) / (1.5 - beta), (alpha + kSqrtTwo) / (1.5 * kSqrtTwo - beta));
    for (int k = 0; k < kMaxNewtonSteps; ++k) {
        const double w = alpha + beta * x;
        const double step = (x * x * x - w * w) / (3.0 * x * x - 2.0 * beta * w);
        x -= step;
        if (std::fabs(step) <= kNewtonTolerance * x)
            break;
    }
    return small ? cubeRootQ * x : q * x;
}

// The mass slider position, unrounded, that keeps `massFunction` at the inclination slider
// position `inclinationPosition`: NaN for an invalid f, +infinity face on.
Extended neededMassPosition(double massFunction, std::int32_t inclinationPosition,
                            const SystemConstants& system) {
    using namespace model;
    // The inclination and star mass exactly as ConvertSliders and MassFunction take them.
    const double inclination = static_cast<double>(Extended(inclinationPosition) / 10);
    const double starMass = static_cast<double>(Extended(system.MassStar) / SolarMass);
    const double mass = CompactMassOnCurve(massFunction, starMass, inclination);
    const Extended unit = system.MegaSolarMassUnit ? MegaSolarMass : SolarMass;
    return (Extended(mass) * SolarMass) * 100 / unit;
}

// Whether the mass lies within the slider's range: from its lightest to its heaviest mass,
// give or take a millionth of a step for the rounding of f and of its inversion (the mass
// of a setting, turned into f and back, need not come back to the last bit).
bool massSliderHolds(Extended position) {
    constexpr Extended kSlack = 1e-6L;
    const auto& slider = SliderOf(Slider::CompactMass);
    return position >= slider.Minimum - kSlack && position <= slider.Maximum + kSlack;
}

// The position furthest from `from` towards `to` up to which every position holds its mass,
// `from` holding. The needed mass falls monotonically from 0 to 90 degrees and rises from 90
// to 180, so on either side of 90 the positions that hold form one run: a bisection finds
// its end.
std::int32_t furthestHolding(double massFunction, std::int32_t from, std::int32_t to,
                             const SystemConstants& system) {
    auto holds = [&](std::int32_t p) {
        return massSliderHolds(neededMassPosition(massFunction, p, system));
    };
    if (holds(to))
        return to;
    std::int32_t good = from;
    std::int32_t bad = to;
    while (std::abs(bad - good) > 1) {
        const std::int32_t middle = good + (bad - good) / 2;
        (holds(middle) ? good : bad) = middle;
    }
    return good;
}

std::int32_t reachOnCurve(double massFunction, std::int32_t from, std::int32_t to,
                          const SystemConstants& system) {
    const bool crossesEdgeOn = (from < EdgeOnInclination && to > EdgeOnInclination) ||
                               (from > EdgeOnInclination && to < EdgeOnInclination);
    if (!crossesEdgeOn)
        return furthestHolding(massFunction, from, to, system);
    const std::int32_t upToEdgeOn = furthestHolding(massFunction, from, EdgeOnInclination, system);
    if (upToEdgeOn != EdgeOnInclination)
        return upToEdgeOn;
    return furthestHolding(massFunction, EdgeOnInclination, to, system);
}

} // namespace

double MassFunction(double compactMass, double starMass, double inclinationDeg) {
    const double s = sineOfInclination(inclinationDeg);
    const double projected = compactMass * s / (compactMass + starMass);
    return compactMass * s * (projected * projected);
}

double MassFunction(const OrbitElements& elements, double massStar) {
    using namespace model;
    return MassFunction(static_cast<double>(Extended(elements.MassBH) / SolarMass),
                        static_cast<double>(Extended(massStar) / SolarMass),
                        elements.InclinationDeg);
}

double MassFunctionFromCurve(double periodSec, double eccentricity, double amplitude) {
    using namespace model;
    const Extended k = amplitude;
    const Extended e = eccentricity;
    const Extended root = std::sqrt(1 - e * e);
    const Extended kilograms =
        Extended(periodSec) * (k * k * k) * (root * root * root) / (TwoPi * GravitationalConstant);
    return static_cast<double>(kilograms / SolarMass);
}

double CompactMassOnCurve(double massFunction, double starMass, double inclinationDeg) {
    if (!(massFunction >= 0.0) || !(starMass >= 0.0) || std::isnan(inclinationDeg))
        return kNaN;
    if (massFunction == 0.0)
        return 0.0;
    const double s = sineOfInclination(inclinationDeg);
    if (s == 0.0 || std::isinf(massFunction))
        return kInfinity;
    const double sineCubed = s * s * s;
    if (starMass == 0.0)
        return massFunction / sineCubed;
    const double q = massFunction / starMass / sineCubed;
    if (std::isinf(q))
        return kInfinity;
    return starMass * massRatioOnCurve(q);
}

double MinimumCompactMass(double massFunction, double starMass) {
    return CompactMassOnCurve(massFunction, starMass, 90.0);
}

std::int32_t MassPositionOnCurve(double massFunction, std::int32_t inclinationPosition,
                                 const SystemConstants& system) {
    const Extended position = neededMassPosition(massFunction, inclinationPosition, system);
    const auto& slider = SliderOf(Slider::CompactMass);
    if (!(position >= slider.Minimum)) // also a NaN from an invalid f
        return slider.Minimum;
    if (!(position <= slider.Maximum))
        return slider.Maximum;
    return static_cast<std::int32_t>(std::lround(position));
}

std::optional<InclinationSpan> ReachableInclinations(double massFunction, std::int32_t from,
                                                     const SystemConstants& system) {
    const auto& inclination = SliderOf(Slider::Inclination);
    if (from < inclination.Minimum || from > inclination.Maximum ||
        !massSliderHolds(neededMassPosition(massFunction, from, system)))
        return std::nullopt;
    return InclinationSpan{reachOnCurve(massFunction, from, inclination.Minimum, system),
                           reachOnCurve(massFunction, from, inclination.Maximum, system)};
}

std::int32_t MassPositionOnCurve(const SliderPositions& sliders, std::int32_t inclinationPosition,
                                 const SystemConstants& system) {
    const OrbitElements elements = ConvertSliders(sliders, system.MegaSolarMassUnit);
    return MassPositionOnCurve(MassFunction(elements, system.MassStar), inclinationPosition,
                               system);
}

} // namespace orbit
