// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/orbitmodel.h"

#include "orbit/extendedmath.h"
#include "orbit/numberformat.h"

#include <cmath>
#include <cstdint>

namespace orbit {

namespace {

// The literals are the derived values themselves, so that a reader can compare them with
// a table; these checks tie them to the extended pi they come from.
static_assert(model::TwoPi == 2 * model::Pi);
// The static_asserts tie the derived constants to Pi, so a change to Pi that is not carried into
// these literals stops the build.
static_assert(model::FourPiSquared == 4 * model::Pi * model::Pi);
static_assert(model::OneThird == 1.0L / 3);

// This is the degree sign in UTF-8. It is appended to the omega and inclination texts after the
// number is formatted, so the formatters never see it.
constexpr const char* Degree = "\u00b0";

} // namespace

// Only bits 8 and 9 of the control word are OR'd in. The rounding mode and the exception masks
// keep whatever the thread had.
bool UseExtendedPrecision() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    control = static_cast<std::uint16_t>(control | 0x0300u); // precision control: 64 bits
    asm volatile("fldcw %0" : : "m"(control));
#endif
    // When long double is just double, 1 + 2^-63 rounds back to 1. The probe below would then
    // report false, so it is skipped.
    if constexpr (!HasExtendedPrecision)
        return true;
    // Volatile, so that the sum is formed at run time under the control word just set.
    volatile Extended one = 1;
    // 2^-63 is the last bit of a 64-bit significand at 1. The sum differs from one only if all 64
    // bits are kept.
    volatile Extended lastBit = 0x1p-63L;
    return one + lastBit != one;
}

// Each formula runs in extended precision, in the order its parentheses give; a result is
// rounded to double only where it lands in one of the named doubles.
OrbitElements ConvertSliders(const SliderPositions& sliders, bool megaSolarMassUnit) {
    using namespace model;
    OrbitElements e;
    // For example, slider 20000 gives 200 days, then 4800 hours, then 17,280,000 s.
    e.PeriodSec = static_cast<double>(((Extended(sliders.Period) / 100) * 24) * 3600);
    // The slider runs 0 to 999, so e runs from 0.0003 to 0.9993 and stays below 1.
    e.Eccentricity =
        static_cast<double>((Extended(sliders.Eccentricity) / 1000) + EccentricityOffset);
    e.OmegaRad = static_cast<double>(((Extended(sliders.Omega) / 100) * Pi) / 180);
    const Extended massUnit = megaSolarMassUnit ? MegaSolarMass : SolarMass;
    // Multiplying before dividing by 100 means slider 100 gives exactly one mass unit, either
    // 1.989e30 kg or 1.989e36 kg.
    e.MassBH = static_cast<double>((Extended(sliders.CompactMass) * massUnit) / 100);
    e.InclinationDeg = static_cast<double>(Extended(sliders.Inclination) / 10);
    e.TimeOffsetPx = sliders.TimeOffset;
    return e;
}

DerivedQuantities DeriveQuantities(const OrbitElements& elements, double massStar) {
    using namespace model;
    const Extended period = elements.PeriodSec;
    const Extended eccentricity = elements.Eccentricity;
    const Extended massBH = elements.MassBH;
    const Extended star = massStar;

    DerivedQuantities d;
    const Extended x =
        (((star + massBH) * GravitationalConstant) * (period * period)) / FourPiSquared;
    d.SemiMajorAxis = static_cast<double>(ExtendedExp2(OneThird * ExtendedLog2(x)));
    d.SqrtOneMinusE2 = static_cast<double>(std::sqrt(1 - (eccentricity * eccentricity)));
    const Extended sineInclination = ExtendedSin((Pi * Extended(elements.InclinationDeg)) / 180);
    // The amplitude and the cube re-read the value already rounded to double. The same applies to
    // the semi-major axis below, so they agree with the stored fields.
    const Extended root = d.SqrtOneMinusE2;
    d.Amplitude =
        static_cast<double>(sineInclination * ((TwoPi * Extended(d.SemiMajorAxis)) * massBH) /
                            (((massBH + star) * period) * root));
    d.SqrtOneMinusE2Cubed = static_cast<double>(root * (root * root));
    return d;
}

Extended ReadoutValue(Readout readout, const OrbitElements& elements,
                      const DerivedQuantities& derived) {
    using namespace model;
    // The semi-major axis, and any value outside the enum, fall through to the AU conversion after
    // the switch.
    switch (readout) {
    case Readout::Period:
        return Extended(elements.PeriodSec) / SecondsPerDay;
    case Readout::Eccentricity:
        return Extended(elements.Eccentricity);
    case Readout::Omega:
        return (Extended(elements.OmegaRad) * 180) / Pi;
    case Readout::CompactMass:
        // Solar masses whatever the slider's unit.
        return Extended(elements.MassBH) / SolarMass;
    case Readout::Inclination:
        return Extended(elements.InclinationDeg);
    case Readout::Amplitude:
        // The stored amplitude is in m/s, and 0.001 turns it into km/s.
        return KmPerM * Extended(derived.Amplitude);
    case Readout::SemiMajorAxis:
        break;
    }
    return Extended(derived.SemiMajorAxis) / AstronomicalUnit;
}

std::string FormatReadoutValue(Readout readout, Extended value, std::string_view decimalSeparator) {
    // The fixed format with 3 decimals turns e = 0.0003 into "0,000". The general format keeps 15
    // significant digits.
    switch (readout) {
    case Readout::Eccentricity:
        return FormatFixed(value, 3, decimalSeparator);
    case Readout::Amplitude:
    case Readout::SemiMajorAxis:
        return FormatFixed(value, 2, decimalSeparator);
    case Readout::Period:
    case Readout::Omega:
    case Readout::CompactMass:
    case Readout::Inclination:
        break;
    }
    return FormatGeneral(value, decimalSeparator);
}

ReadoutTexts FormatReadouts(const OrbitElements& elements, const DerivedQuantities& derived,
                            std::string_view decimalSeparator) {
    ReadoutTexts texts;
    // Each text lands at IndexOf(readout), so the array's order follows the enum and not this
    // loop.
    for (const Readout readout : AllReadouts) {
        std::string& text = texts[IndexOf(readout)];
        text =
            FormatReadoutValue(readout, ReadoutValue(readout, elements, derived), decimalSeparator);
        if (readout == Readout::Omega || readout == Readout::Inclination)
            text += Degree;
    }
    return texts;
}

} // namespace orbit
