// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/sliders.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbit {

// The model is evaluated in the x87 80-bit format (64-bit significand) where the compiler
// offers it as long double. Where long double is just double (MSVC, ARM), the same code
// runs in double precision; readouts and pixels then differ only for values within a few
// units in the last place of a rounding boundary.
using Extended = long double;
inline constexpr bool HasExtendedPrecision = LDBL_MANT_DIG > DBL_MANT_DIG;

// The x87 unit rounds to whatever precision its control word asks for; the model needs all 64
// bits, and a Windows thread may start at 53 (MinGW's start-up resets it to 64, other ways of
// starting a thread may not). Sets the calling thread's unit to 64 bits where the compiler
// lets us, and tells whether extended arithmetic now keeps them; true wherever long double is
// just double, since the model then runs in double precision by design.
bool UseExtendedPrecision();

namespace model {
inline constexpr Extended Pi = 3.14159265358979323851L;
inline constexpr Extended TwoPi = 6.2831853071795864770L;         // exactly 2 * Pi
inline constexpr Extended FourPiSquared = 39.478417604357434478L; // 4 * Pi * Pi, rounded
inline constexpr Extended OneThird = 0.33333333333333333334L;
inline constexpr Extended GravitationalConstant = 6.674e-11L; // m^3 kg^-1 s^-2
inline constexpr Extended SolarMass = 1.989e30L;              // kg
inline constexpr Extended MegaSolarMass = 1.989e36L;          // kg
inline constexpr Extended AstronomicalUnit = 149597870700.0L; // m
inline constexpr Extended SecondsPerDay = 86400.0L;
inline constexpr Extended EccentricityOffset = 0.0003L; // keeps e away from exactly 0
inline constexpr Extended KmPerM = 0.001L;
} // namespace model

// The sliders in physical units. The doubles hold exactly what the orbit state stores.
struct OrbitElements {
    double PeriodSec = 0.0;
    double Eccentricity = 0.0;
    double OmegaRad = 0.0;
    double MassBH = 0.0;
    double InclinationDeg = 0.0;
    std::int32_t TimeOffsetPx = 0;
};

struct DerivedQuantities {
    double SemiMajorAxis = 0.0;       // m
    double SqrtOneMinusE2 = 0.0;      // sqrt(1 - e^2)
    double Amplitude = 0.0;           // m/s, velocity semi-amplitude of the visible star
    double SqrtOneMinusE2Cubed = 0.0; // (sqrt(1 - e^2))^3
};

OrbitElements ConvertSliders(const SliderPositions& sliders, bool megaSolarMassUnit);

// Kepler's third law and the semi-amplitude, for a visible star of `massStar` kg.
DerivedQuantities DeriveQuantities(const OrbitElements& elements, double massStar);

// The seven readouts, in the window's order: the five elements the sliders set, then the
// two quantities derived from them.
enum class Readout : int {
    Period,       // days
    Eccentricity, // three decimals
    Omega,        // degrees
    CompactMass,  // solar masses, whatever the slider's unit
    Inclination,  // degrees
    Amplitude,    // km/s
    SemiMajorAxis // AU
};
inline constexpr int ReadoutCount = 7;
inline constexpr std::array<Readout, ReadoutCount> AllReadouts{
    Readout::Period,      Readout::Eccentricity, Readout::Omega,        Readout::CompactMass,
    Readout::Inclination, Readout::Amplitude,    Readout::SemiMajorAxis};

constexpr std::size_t IndexOf(Readout readout) {
    return static_cast<std::size_t>(readout);
}
// The amplitude and the semi-major axis, which the elements alone do not give.
constexpr bool IsDerivedReadout(Readout readout) {
    return readout >= Readout::Amplitude;
}

// The number a readout shows, in its unit (days, degrees, solar masses, km/s, AU), formed in
// extended precision exactly as the readout writes it.
Extended ReadoutValue(Readout readout, const OrbitElements& elements,
                      const DerivedQuantities& derived);

// The text of a readout's number with `decimalSeparator`: the general format, or for the
// eccentricity, the amplitude and the semi-major axis the fixed one; no unit sign.
std::string FormatReadoutValue(Readout readout, Extended value, std::string_view decimalSeparator);

using ReadoutTexts = std::array<std::string, ReadoutCount>;

// The texts of the readouts, UTF-8, indexed by IndexOf(Readout).
ReadoutTexts FormatReadouts(const OrbitElements& elements, const DerivedQuantities& derived,
                            std::string_view decimalSeparator);

} // namespace orbit
