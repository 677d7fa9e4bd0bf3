// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/massfunction.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace orbit_test;
using systems::GaiaBH1;
using systems::Sagittarius;

constexpr long double kPiL = 3.14159265358979323846L;
constexpr double kSolarMass = 1.989e30;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The compact mass on the curve by plain bisection of M^3 sin^3 i - f (M + m)^2 in extended
// precision, with the library sine of the unfolded angle.
long double bisectCompactMass(long double f, long double m, double inclinationDeg) {
    const long double s = std::fabs(std::sin(kPiL * inclinationDeg / 180));
    const auto excess = [&](long double mass) {
        return mass * mass * mass * (s * s * s) - f * (mass + m) * (mass + m);
    };
    long double lo = 0;
    long double hi = 1;
    while (excess(hi) < 0)
        hi *= 2;
    for (int k = 0; k < 200; ++k) {
        const long double mid = (lo + hi) / 2;
        (excess(mid) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The slider setting in solar masses and degrees, in plain double arithmetic.
struct PlainSetting {
    double compact;
    double star;
    double inclinationDeg;
};

PlainSetting plainSetting(int system, const orbit::SliderPositions& s) {
    const double unit = systemAt(system).Constants.MegaSolarMassUnit ? 1e6 : 1.0;
    return {s.CompactMass / 100.0 * unit, systemAt(system).Constants.MassStar / kSolarMass,
            s.Inclination / 10.0};
}

// The edge-on mass by Cardano's formula: y = M / (M + m) solves y^3 + Q y - Q = 0 with
// Q = f / m, a cubic with one real root.
double cardanoMinimumMass(double f, double m) {
    const double q = f / m;
    const double root = std::sqrt(q * q / 4 + q * q * q / 27);
    const double y = std::cbrt(q / 2 + root) + std::cbrt(q / 2 - root);
    return m * y / (1 - y);
}

orbit::DerivedQuantities derive(int system, const orbit::SliderPositions& sliders) {
    const systems::ReferenceSystem& sys = systemAt(system);
    return orbit::SetUpOrbit(sliders, sys.Constants, sys.Calibration).Derived;
}

// The model's amplitude with the compact mass set to `massPosition` (not necessarily whole)
// mass-slider steps.
double amplitudeAtMassPosition(int system, orbit::SliderPositions sliders, double massPosition) {
    const systems::ReferenceSystem& sys = systemAt(system);
    orbit::OrbitElements elements = orbit::ConvertSliders(sliders, sys.Constants.MegaSolarMassUnit);
    const long double unit = sys.Constants.MegaSolarMassUnit ? 1.989e36L : 1.989e30L;
    elements.MassBH = static_cast<double>(massPosition * unit / 100);
    return orbit::DeriveQuantities(elements, sys.Constants.MassStar).Amplitude;
}

TEST(MassFunction, CompactMassOnCurveAgreesWithBisection) {
    struct Case {
        const char* what;
        double f;
        double m;
        double inclinationDeg;
    };
    constexpr double kRelativeTolerance = 1e-13;
    constexpr std::array<Case, 16> kCases{{
        {"Gaia BH1 fit", 3.93, 0.93, 126.8},
        {"Gaia BH1 edge on", 3.93, 0.93, 90.0},
        {"nearly face on", 3.93, 0.93, 0.1},
        {"nearly face on, from behind", 3.93, 0.93, 179.9},
        {"neutron star", 0.77, 0.79, 68.9},
        {"J1655-40", 3.0, 2.76, 69.0},
        {"Sagittarius fit", 1.5e6, 13.6, 133.9},
        {"Sagittarius nearly face on", 1.5e6, 13.6, 0.1},
        {"Sagittarius at 179.9 degrees", 1.5e6, 13.6, 179.9},
        {"Sagittarius at 1 degree", 4e7, 13.6, 1.0},
        {"f about 4 m, the slowest start", 4.2, 1.0, 90.0},
        {"f about m", 1.0, 1.0, 90.0},
        {"tiny f", 1e-9, 0.93, 90.0},
        {"tinier f, steep", 1e-30, 0.93, 1.0},
        {"f far above m", 1e12, 1e-3, 45.0},
        {"massless star", 2.0, 0.0, 60.0},
    }};
    for (const Case& c : kCases) {
        const double expected = static_cast<double>(bisectCompactMass(c.f, c.m, c.inclinationDeg));
        const double mass = orbit::CompactMassOnCurve(c.f, c.m, c.inclinationDeg);
        EXPECT_NEAR(mass, expected, kRelativeTolerance * expected) << c.what;
        // On the curve by definition, too.
        EXPECT_NEAR(orbit::MassFunction(mass, c.m, c.inclinationDeg), c.f, 1e-13 * c.f) << c.what;
    }
}

TEST(MassFunction, CompactMassAtTheEdgesOfItsDomain) {
    struct Case {
        const char* what;
        double f;
        double m;
        double inclinationDeg;
        double expected; // NaN: expect NaN
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr std::array<Case, 8> kCases{{
        {"face on", 3.93, 0.93, 0.0, kInfinity},
        {"face on, from behind", 3.93, 0.93, 180.0, kInfinity},
        {"no mass function", 0.0, 0.93, 60.0, 0.0},
        {"no mass function, face on", 0.0, 0.93, 0.0, 0.0},
        {"infinite mass function", kInfinity, 0.93, 60.0, kInfinity},
        {"sin^3 i underflows", 3.93, 0.93, 1e-120, kInfinity},
        {"negative mass function", -1.0, 0.93, 60.0, kNaN},
        {"NaN inclination", 3.93, 0.93, kNaN, kNaN},
    }};
    for (const Case& c : kCases) {
        const double mass = orbit::CompactMassOnCurve(c.f, c.m, c.inclinationDeg);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(mass)) << c.what << ": " << mass;
        else
            EXPECT_EQ(mass, c.expected) << c.what;
    }
}

// The curve is symmetric about 90 degrees, where it has its minimum, and rises on both sides.
TEST(MassFunction, CurveFallsToTheEdgeOnMassAndRisesAgain) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        const orbit::SliderPositions fit = bestFit(system);
        const double m = systemAt(system).Constants.MassStar / kSolarMass;
        const double f = orbit::MassFunction(
            orbit::ConvertSliders(fit, systemAt(system).Constants.MegaSolarMassUnit),
            systemAt(system).Constants.MassStar);
        const double minimum = orbit::MinimumCompactMass(f, m);
        EXPECT_EQ(minimum, orbit::CompactMassOnCurve(f, m, 90.0));
        double previous = kInfinity;
        for (int tenths = 1; tenths <= 900; ++tenths) {
            const double i = tenths / 10.0;
            const double mass = orbit::CompactMassOnCurve(f, m, i);
            ASSERT_LT(mass, previous) << systemAt(system).Caption << " at " << i;
            // 180 - i is rounded (179.9 lies 6e-15 off), which moves M by up to 2e-13.
            ASSERT_NEAR(orbit::CompactMassOnCurve(f, m, 180.0 - i), mass, 1e-12 * mass)
                << systemAt(system).Caption << " at " << i;
            previous = mass;
        }
        EXPECT_EQ(previous, minimum);
    }
}

// f and the edge-on mass of each stored best fit, against the textbook formulas evaluated
// here in double arithmetic.
TEST(MassFunction, BestFitsAgainstPlainArithmetic) {
    constexpr double kRelativeTolerance = 0.005;
    for (int system = 0; system < systems::SystemCount; ++system) {
        SCOPED_TRACE(systemAt(system).Caption);
        const orbit::SliderPositions fit = bestFit(system);
        const PlainSetting p = plainSetting(system, fit);
        const double s = std::sin(p.inclinationDeg * 3.141592653589793 / 180);
        const double plainF = std::pow(p.compact * s, 3) / std::pow(p.compact + p.star, 2);
        const double plainMinimum = cardanoMinimumMass(plainF, p.star);

        const double f = orbit::MassFunction(
            orbit::ConvertSliders(fit, systemAt(system).Constants.MegaSolarMassUnit),
            systemAt(system).Constants.MassStar);
        EXPECT_NEAR(f, plainF, kRelativeTolerance * plainF);
        EXPECT_NEAR(orbit::MinimumCompactMass(f, p.star), plainMinimum,
                    kRelativeTolerance * plainMinimum);
        // Seen edge on, a smaller compact mass gives the same curve.
        EXPECT_LT(plainMinimum, p.compact);
    }
}

// What the curve shows, T, e and K, fixes f: from the program's own amplitude it must come
// out as from the masses and the inclination.
TEST(MassFunction, FromTheCurveEqualsFromTheSetting) {
    std::mt19937 rng(14);
    for (int k = 0; k < 300 + systems::SystemCount; ++k) {
        const int system = k % systems::SystemCount;
        orbit::SliderPositions s = bestFit(system);
        if (k >= systems::SystemCount)
            for (const orbit::Slider which : orbit::AllSliders)
                if (which != orbit::Slider::TimeOffset)
                    orbit::PositionRef(s, which) = anyPosition(rng, which, system);
        const systems::ReferenceSystem& sys = systemAt(system);
        const orbit::OrbitSetup setup = orbit::SetUpOrbit(s, sys.Constants, sys.Calibration);
        const double fromSetting = orbit::MassFunction(setup.Elements, sys.Constants.MassStar);
        const double fromCurve = orbit::MassFunctionFromCurve(
            setup.Elements.PeriodSec, setup.Elements.Eccentricity, setup.Derived.Amplitude);
        // Face on from behind the model's sine leaves an amplitude of about 1e-10 m/s.
        EXPECT_NEAR(fromCurve, fromSetting, 1e-12 * fromSetting + 1e-30)
            << sys.Caption << " T " << s.Period << " e " << s.Eccentricity << " M " << s.CompactMass
            << " i " << s.Inclination;
    }
}

// Dragging the inclination along the curve keeps f, and with it the amplitude, up to the
// rounding of the mass to a slider step: the original amplitude lies between those of the
// masses half a step below and above the chosen position.
TEST(MassFunction, DragAlongTheCurveKeepsTheAmplitude) {
    constexpr std::array<std::int32_t, 5> kTargetInclinations{300, 600, 900, 1200, 1500};
    constexpr double kRoundingTolerance = 1e-12; // of the amplitude
    int inRange = 0;
    for (int system = 0; system < systems::SystemCount; ++system) {
        const systems::ReferenceSystem& sys = systemAt(system);
        const orbit::SliderPositions fit = bestFit(system);
        const double k0 = derive(system, fit).Amplitude;
        const double f = orbit::MassFunction(
            orbit::ConvertSliders(fit, sys.Constants.MegaSolarMassUnit), sys.Constants.MassStar);
        const double unit = sys.Constants.MegaSolarMassUnit ? 1e6 : 1.0;

        // Back at its own inclination the drag finds the fit's own mass.
        EXPECT_EQ(orbit::MassPositionOnCurve(fit, fit.Inclination, sys.Constants), fit.CompactMass)
            << sys.Caption;

        for (const std::int32_t target : kTargetInclinations) {
            SCOPED_TRACE(testing::Message() << sys.Caption << " to " << target / 10.0 << " deg");
            const std::int32_t position = orbit::MassPositionOnCurve(fit, target, sys.Constants);
            EXPECT_EQ(position, orbit::MassPositionOnCurve(f, target, sys.Constants));
            const double needed =
                orbit::CompactMassOnCurve(f, sys.Constants.MassStar / kSolarMass, target / 10.0) /
                unit * 100;
            if (needed > 4000.5) {
                EXPECT_EQ(position, 4000);
                continue;
            }
            if (needed < 0.5) {
                EXPECT_EQ(position, 1);
                continue;
            }
            ++inRange;
            orbit::SliderPositions dragged = fit;
            dragged.Inclination = target;
            dragged.CompactMass = position;
            const double k = derive(system, dragged).Amplitude;
            const double below = amplitudeAtMassPosition(system, dragged, position - 0.5);
            const double above = amplitudeAtMassPosition(system, dragged, position + 0.5);
            EXPECT_LE(below, k0 * (1 + kRoundingTolerance));
            EXPECT_GE(above, k0 * (1 - kRoundingTolerance));
            EXPECT_LE(std::fabs(k - k0), above - below);
        }
    }
    // Most targets need a mass inside the slider's range; the bracket must have been tried.
    EXPECT_GE(inRange, 20);
}

TEST(MassFunction, DragBeyondTheSliderRangeClamps) {
    struct Case {
        const char* what;
        int system;
        orbit::SliderPositions sliders;
        std::int32_t inclination;
        std::int32_t expected;
    };
    auto with = [](orbit::SliderPositions s, orbit::Slider which, int position) {
        orbit::PositionRef(s, which) = position;
        return s;
    };
    const Case cases[] = {
        {"Gaia BH1 nearly face on", GaiaBH1, bestFit(GaiaBH1), 1, 4000},
        {"Gaia BH1 face on", GaiaBH1, bestFit(GaiaBH1), 0, 4000},
        {"Sagittarius nearly face on", Sagittarius, bestFit(Sagittarius), 10, 4000},
        {"lightest mass turned edge on", GaiaBH1, {18539, 432, 1651, 1, -84, 200}, 900, 1},
        {"from face on, f = 0", GaiaBH1, with(bestFit(GaiaBH1), orbit::Slider::Inclination, 0), 900,
         1},
        {"from and to face on", GaiaBH1, with(bestFit(GaiaBH1), orbit::Slider::Inclination, 0), 0,
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            orbit::MassPositionOnCurve(c.sliders, c.inclination, systemAt(c.system).Constants),
            c.expected)
            << c.what;
}

TEST(MassFunction, ReadoutFormat) {
    struct Case {
        double value;
        const char* separator;
        const char* expected;
    };
    constexpr std::array<Case, 22> kCases{{
        {3.9352, ",", "3,94"},        {1.9, ",", "1,90"},
        {0.0123, ",", "0,0123"},      {0.5, ",", "0,500"},
        {0.001, ",", "0,00100"},      {2.5e-4, ",", "0,000250"},
        {12.34, ",", "12,3"},         {99.94, ",", "99,9"},
        {99.96, ",", "100,0"}, // rounds into the next decade: one digit more
        {9.996, ",", "10,00"},        {100.0, ",", "100"},
        {100.4, ",", "100"},          {1532486.7, ",", "1532487"},
        {4e6, ",", "4000000"},        {0.0, ",", "0,00"},
        {1.23456e-5, ",", "1,23E-5"}, {9.9e-5, ",", "9,9E-5"},
        {1.5e15, ",", "1,5E15"},      {1e20, ",", "1E20"},
        {kInfinity, ",", "INF"},      {3.9352, ".", "3.94"},
        {0.0123, ".", "0.0123"},
    }};
    for (const Case& c : kCases)
        EXPECT_EQ(orbit::FormatMassReadout(c.value, c.separator), c.expected) << c.value;
}

// Far below a solar mass the readout takes three significant digits from the decimal
// exponent and a power of ten of its own, not from the C library's log10l and powl, whose
// last bits differ between runtimes where the power is not exact (beyond 10^27).
TEST(MassFunction, SmallReadoutsTakeTheDigitsOfTheExactValue) {
    struct Case {
        double value;
        const char* expected;
    };
    constexpr std::array<Case, 4> kCases{{
        {0x1.4f8b588e368f0p-17, "1E-5"}, // just below 1e-5: exponent -6, digits round up
        {0x0.0000000000001p-1022, "4,94E-324"},
        // 359.5 and 951.5 less about 5e-19 once scaled by 10^160 and 10^167
        {0x1.f96cc2bf4559cp-524, "3,59E-158"},
        {0x1.188a8144087e7p-545, "9,51E-165"},
    }};
    for (const Case& c : kCases)
        EXPECT_EQ(orbit::FormatMassReadout(c.value, ","), c.expected) << c.value;
}

} // namespace
