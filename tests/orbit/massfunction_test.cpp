// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/massfunction.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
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

// The span of inclinations along which a move keeps the curve: at its ends the mass the
// curve needs (bisected independently, in mass-slider steps) still lies in the slider's
// range, one position further it does not. Outside the span a move would have to clamp the
// mass and so change the curve.
TEST(MassFunction, ReachableInclinationsEndWhereTheMassLeavesTheSlider) {
    const auto& massSlider = orbit::SliderOf(orbit::Slider::CompactMass);
    auto neededPosition = [](int system, double f, std::int32_t inclination) {
        const systems::ReferenceSystem& sys = systemAt(system);
        const double unit = sys.Constants.MegaSolarMassUnit ? 1e6 : 1.0;
        if (inclination == 0 || inclination == 1800)
            return kInfinity;
        return static_cast<double>(
                   bisectCompactMass(f, sys.Constants.MassStar / kSolarMass, inclination / 10.0)) /
               unit * 100;
    };
    auto holds = [&](double position) {
        return position >= massSlider.Minimum - 1e-6 && position <= massSlider.Maximum + 1e-6;
    };
    struct Case {
        const char* what;
        int system;
        orbit::SliderPositions sliders;
        bool reachesEdgeOn; // the span runs through 90 degrees
    };
    orbit::SliderPositions lightAndTilted = bestFit(GaiaBH1);
    lightAndTilted.CompactMass = 1; // 0.01 solar masses at 30 degrees: too light edge on
    lightAndTilted.Inclination = 300;
    orbit::SliderPositions lightFromBehind = lightAndTilted;
    lightFromBehind.Inclination = 1500;
    orbit::SliderPositions heaviest = bestFit(GaiaBH1);
    heaviest.CompactMass = 4000;
    orbit::SliderPositions heaviestEdgeOn = heaviest;
    heaviestEdgeOn.Inclination = 900;
    const Case cases[] = {
        {"Gaia BH1's best fit", GaiaBH1, bestFit(GaiaBH1), true},
        {"Sagittarius' best fit", Sagittarius, bestFit(Sagittarius), true},
        {"Gaia BH1 at the heaviest mass", GaiaBH1, heaviest, true},
        {"the heaviest mass edge on: nowhere to go", GaiaBH1, heaviestEdgeOn, true},
        {"the lightest mass at 30 degrees", GaiaBH1, lightAndTilted, false},
        {"the lightest mass at 150 degrees", GaiaBH1, lightFromBehind, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const systems::ReferenceSystem& sys = systemAt(c.system);
        const double f =
            orbit::MassFunction(orbit::ConvertSliders(c.sliders, sys.Constants.MegaSolarMassUnit),
                                sys.Constants.MassStar);
        const std::int32_t from = c.sliders.Inclination;
        const std::optional<orbit::InclinationSpan> span =
            orbit::ReachableInclinations(f, from, sys.Constants);
        ASSERT_TRUE(span);
        EXPECT_LE(span->First, from);
        EXPECT_GE(span->Last, from);
        for (const std::int32_t end : {span->First, span->Last}) {
            EXPECT_TRUE(holds(neededPosition(c.system, f, end))) << "end " << end;
            EXPECT_EQ(orbit::MassPositionOnCurve(f, end, sys.Constants),
                      std::lround(neededPosition(c.system, f, end)))
                << "end " << end;
        }
        // The setting's own mass, turned into f and back, is in the span however f rounds.
        if (c.sliders.CompactMass == 4000 && c.sliders.Inclination != 900) {
            EXPECT_EQ(span->Last, from) << "the heaviest mass going on towards 180 degrees";
        }
        EXPECT_FALSE(holds(neededPosition(c.system, f, span->First - 1))) << span->First;
        if (span->Last < 1800) {
            EXPECT_FALSE(holds(neededPosition(c.system, f, span->Last + 1))) << span->Last;
        }
        EXPECT_EQ(span->First <= 900 && span->Last >= 900, c.reachesEdgeOn);
        // The needed mass is the same at i and 180 - i: a span through 90 degrees is
        // symmetric about it.
        if (c.reachesEdgeOn) {
            EXPECT_EQ(span->First + span->Last, 1800);
        }
    }
}

TEST(MassFunction, NoReachableInclinationsWithoutACurveToFollow) {
    const orbit::SystemConstants& bh1 = systemAt(GaiaBH1).Constants;
    const orbit::SliderPositions fit = bestFit(GaiaBH1);
    const double f = orbit::MassFunction(orbit::ConvertSliders(fit, false), bh1.MassStar);
    struct Case {
        const char* what;
        double f;
        std::int32_t from;
    };
    const Case cases[] = {
        {"face on: f = 0", 0.0, 0},
        {"face on from behind", 0.0, 1800},
        {"f = 0 seen edge on", 0.0, 900},
        {"a NaN mass function", std::numeric_limits<double>::quiet_NaN(), 900},
        {"a mass function that needs more than the slider at 1 degree", f, 10},
        {"below the inclination slider", f, -1},
        {"above the inclination slider", f, 1801},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(orbit::ReachableInclinations(c.f, c.from, bh1)) << c.what;
}

} // namespace
