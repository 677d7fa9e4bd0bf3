// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/massfunction.h"

#include "orbit/numberformat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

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

// Readouts at and above this are whole solar masses; below kExponentBelow the leading
// zeros would crowd out the digits.
constexpr double kWholeFrom = 100.0;
constexpr double kExponentBelow = 1e-4;
// One decimal from 10 to 100, and one more for each decade a value lies below that, so that
// three significant digits remain.
constexpr std::array<double, 5> kDecades{10.0, 1.0, 0.1, 0.01, 0.001};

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

// 10^n by squaring, in long double so that it stays finite down to the smallest double:
// exact up to 10^27, beyond within a few units in the last place.
long double powerOfTen(int n) {
    long double result = 1;
    long double base = 10;
    for (; n > 0; n >>= 1, base *= base)
        if ((n & 1) != 0)
            result *= base;
    return result;
}

// v rounded to three significant digits, in long double so that the power of ten stays
// finite down to the smallest double. The decimal exponent is that of v's exact decimal
// expansion (std::to_chars prints all of its at most 767 digits, with no C library beneath
// it) and the power of ten is built by squaring: log10l and powl came from the C library, and
// beyond 10^27 the runtimes round the power differently, so that a value near a half
// rounded to different digits on Windows.
long double threeSignificantDigits(double v) {
    char buffer[1024];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                      std::chars_format::scientific, 800);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    int exponent = 0; // "e-05", "e+12"
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    if (text[e + 1] == '-')
        exponent = -exponent;
    const int power = 2 - exponent;
    const long double scale = power >= 0 ? powerOfTen(power) : 1 / powerOfTen(-power);
    return std::round(static_cast<long double>(v) * scale) / scale;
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
    using namespace model;
    // The inclination and star mass exactly as ConvertSliders and MassFunction take them.
    const double inclination = static_cast<double>(Extended(inclinationPosition) / 10);
    const double starMass = static_cast<double>(Extended(system.MassStar) / SolarMass);
    const double mass = CompactMassOnCurve(massFunction, starMass, inclination);
    const Extended unit = system.MegaSolarMassUnit ? MegaSolarMass : SolarMass;
    const Extended position = (Extended(mass) * SolarMass) * 100 / unit;

    const auto& slider = SliderOf(Slider::CompactMass);
    if (!(position >= slider.Minimum)) // also a NaN from an invalid f
        return slider.Minimum;
    if (!(position <= slider.Maximum))
        return slider.Maximum;
    return static_cast<std::int32_t>(std::lround(position));
}

std::int32_t MassPositionOnCurve(const SliderPositions& sliders, std::int32_t inclinationPosition,
                                 const SystemConstants& system) {
    const OrbitElements elements = ConvertSliders(sliders, system.MegaSolarMassUnit);
    return MassPositionOnCurve(MassFunction(elements, system.MassStar), inclinationPosition,
                               system);
}

std::string FormatMassReadout(double solarMasses, std::string_view decimalSeparator) {
    const double magnitude = std::fabs(solarMasses);
    if (!std::isfinite(solarMasses) || magnitude >= kWholeFrom)
        return FormatGeneral(std::round(solarMasses), decimalSeparator);
    if (magnitude == 0.0)
        return FormatFixed(0.0L, 2, decimalSeparator);
    if (magnitude < kExponentBelow)
        return FormatGeneral(threeSignificantDigits(solarMasses), decimalSeparator);
    int decimals = 1;
    for (const double decade : kDecades)
        if (magnitude < decade)
            ++decimals;
    return FormatFixed(solarMasses, decimals, decimalSeparator);
}

} // namespace orbit
