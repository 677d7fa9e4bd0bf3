// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/orbitmodel.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace orbit_test;
using systems::GaiaBH1;
using systems::Sagittarius;

// Bundles the elements and derived quantities from one SetUpOrbit call with the seven texts
// FormatReadouts made from them, so a test can check numbers and text that come from the same
// setup.
struct Readouts {
    orbit::OrbitElements elements;
    orbit::DerivedQuantities derived;
    orbit::ReadoutTexts text;
};

// Looks up the system's constants and calibration, sets up the orbit from the slider positions,
// and formats the readouts with the given separator, a comma unless another is passed.
Readouts readouts(int system, const orbit::SliderPositions& sliders, std::string_view sep = ",") {
    const systems::ReferenceSystem& sys = systemAt(system);
    Readouts r;
    const orbit::OrbitSetup setup = orbit::SetUpOrbit(sliders, sys.Constants, sys.Calibration);
    r.elements = setup.Elements;
    r.derived = setup.Derived;
    r.text = orbit::FormatReadouts(r.elements, r.derived, sep);
    return r;
}

const orbit::SliderPositions GaiaBH1Start = orbit::StartPositions;

TEST(OrbitModel, WorkedExampleReadouts) {
    const Readouts r = readouts(GaiaBH1, GaiaBH1Start);
    // In readout order: period, eccentricity, omega, mass, inclination, amplitude, then one more
    // text.
    const std::array<std::string, 7> expected{"200",      "0,000", "0\u00b0", "1",
                                              "90\u00b0", "23,49", "0,83"};
    EXPECT_EQ(r.text, expected);
    // 17280000 s is 200 days of 86400 s, the same period the first text shows as "200".
    EXPECT_EQ(r.elements.PeriodSec, 17280000.0);
    EXPECT_EQ(r.elements.TimeOffsetPx, -150);
}

TEST(OrbitModel, ReadoutEdgeCases) {
    struct Case {
        const char* what;
        int system;
        orbit::SliderPositions sliders;
        orbit::Readout readout;
        const char* expected;
    };
    // Copies the base positions and sets one slider through PositionRef, so each case differs from
    // its base in that slider alone.
    auto with = [](orbit::SliderPositions s, orbit::Slider which, int position) {
        orbit::PositionRef(s, which) = position;
        return s;
    };
    const orbit::SliderPositions start = GaiaBH1Start;
    // The eccentricity slider adds 0.0003, so position 0 gives 0.0003, shown as "0,000" at three
    // decimals, and 999 gives 0.9993, shown as "0,999"; the period slider counts hundredths of a
    // day, so 1 reads "0,01".
    const Case cases[] = {
        {"e never exactly 0", GaiaBH1, with(start, orbit::Slider::Eccentricity, 0),
         orbit::Readout::Eccentricity, "0,000"},
        {"largest e", GaiaBH1, with(start, orbit::Slider::Eccentricity, 999),
         orbit::Readout::Eccentricity, "0,999"},
        {"shortest period", GaiaBH1, with(start, orbit::Slider::Period, 1), orbit::Readout::Period,
         "0,01"},
        {"million solar masses", Sagittarius, with(start, orbit::Slider::CompactMass, 400),
         orbit::Readout::CompactMass, "4000000"},
        {"solar masses", systems::GaiaBH3, with(start, orbit::Slider::CompactMass, 400),
         orbit::Readout::CompactMass, "4"},
        {"face on", GaiaBH1, with(start, orbit::Slider::Inclination, 0), orbit::Readout::Amplitude,
         "0,00"},
        {"sine of 180 degrees", GaiaBH1, with(start, orbit::Slider::Inclination, 1800),
         orbit::Readout::Amplitude, "0,00"},
        {"full turn", GaiaBH1, with(start, orbit::Slider::Omega, 36000), orbit::Readout::Omega,
         "360\u00b0"},
        {"inclination", GaiaBH1, with(start, orbit::Slider::Inclination, 1268),
         orbit::Readout::Inclination, "126,8\u00b0"},
        {"Gaia BH1 fit", GaiaBH1, bestFit(GaiaBH1), orbit::Readout::Amplitude, "65,36"},
        {"Sagittarius fit", Sagittarius, bestFit(Sagittarius), orbit::Readout::Amplitude,
         "2893,90"},
        {"wide orbit, second decimal 0",
         Sagittarius,
         {700000, 0, 0, 4000, 0, 900},
         orbit::Readout::SemiMajorAxis,
         "2449,40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readouts(c.system, c.sliders).text[orbit::IndexOf(c.readout)], c.expected)
            << c.what;
}

TEST(OrbitModel, EdgeValuesOfTheDerivedQuantities) {
    // Positions are period, eccentricity, omega, mass, time offset and inclination, so 20000 is
    // 200 days and 900 is 90 degrees.
    const Readouts highE = readouts(GaiaBH1, {20000, 999, 0, 100, 0, 900});
    EXPECT_EQ(highE.elements.Eccentricity, 0.9993);
    EXPECT_NEAR(highE.derived.SqrtOneMinusE2, 0.03741, 5e-6);

    const Readouts lowE = readouts(GaiaBH1, {20000, 0, 0, 100, 0, 900});
    EXPECT_EQ(lowE.elements.Eccentricity, 0.0003);

    // Period position 1 is 0.01 day, and 0.01 × 86400 = 864 s.
    EXPECT_EQ(readouts(GaiaBH1, {1, 0, 0, 100, 0, 900}).elements.PeriodSec, 864.0);
    // Mass position 400 is 4 units: 4 × 1.989e36 kg where the system counts in million solar
    // masses, 4 × 1.989e30 kg otherwise.
    EXPECT_EQ(readouts(Sagittarius, {1, 0, 0, 400, 0, 900}).elements.MassBH, 7.956e36);
    EXPECT_EQ(readouts(GaiaBH1, {1, 0, 0, 400, 0, 900}).elements.MassBH, 7.956e30);

    // Inclination 0 gives a sine of exactly 0, hence an amplitude of exactly 0.
    EXPECT_EQ(readouts(GaiaBH1, {20000, 0, 0, 100, 0, 0}).derived.Amplitude, 0.0);
    const double upsideDown = readouts(GaiaBH1, {20000, 0, 0, 100, 0, 1800}).derived.Amplitude;
    EXPECT_NE(upsideDown, 0.0);              // sin(pi) in extended precision is about -5e-20 ...
    EXPECT_LT(std::fabs(upsideDown), 1e-10); // ... so the amplitude is tiny
}

// The formulas themselves, recomputed in plain double arithmetic from the textbook
// relations; the extended evaluation must agree to double precision.
TEST(OrbitModel, DerivedQuantitiesFollowKeplersThirdLaw) {
    // The fixed seed keeps the 300 settings the same on every run; k mod SystemCount cycles
    // through every system.
    std::mt19937 rng(3);
    for (int k = 0; k < 300; ++k) {
        const int system = k % systems::SystemCount;
        orbit::SliderPositions s;
        // The time offset keeps its default; none of the values compared below uses it.
        for (const orbit::Slider which : orbit::AllSliders)
            if (which != orbit::Slider::TimeOffset)
                orbit::PositionRef(s, which) = anyPosition(rng, which, system);
        const Readouts r = readouts(system, s);
        const double pi = 3.141592653589793;
        const double unit = systemAt(system).Constants.MegaSolarMassUnit ? 1.989e36 : 1.989e30;
        const double period = s.Period / 100.0 * 86400;
        const double e = s.Eccentricity / 1000.0 + 0.0003;
        const double massBH = s.CompactMass / 100.0 * unit;
        const double star = systemAt(system).Constants.MassStar;
        // Kepler's third law: a^3 = G (M_star + M_BH) T^2 / (4 pi^2).
        const double a = std::cbrt(6.674e-11 * (star + massBH) * period * period / (4 * pi * pi));
        const double root = std::sqrt(1 - e * e);
        // K = sin i · 2 pi a · M_BH / (T (M_BH + M_star) sqrt(1 - e^2)), the star's share of the
        // orbital speed seen along the line of sight.
        const double k2 = std::sin(s.Inclination / 10.0 * pi / 180) * 2 * pi * a * massBH /
                          (period * (massBH + star) * root);
        EXPECT_NEAR(r.elements.PeriodSec, period, 1e-15 * period);
        EXPECT_NEAR(r.elements.OmegaRad, s.Omega / 100.0 * pi / 180, 1e-14);
        EXPECT_NEAR(r.elements.MassBH, massBH, 1e-15 * massBH);
        EXPECT_NEAR(r.derived.SemiMajorAxis, a, 1e-14 * a);
        EXPECT_NEAR(r.derived.SqrtOneMinusE2, root, 1e-15);
        EXPECT_NEAR(r.derived.SqrtOneMinusE2Cubed, root * root * root, 1e-14 * root * root * root);
        // The absolute 1e-9 term covers amplitudes near zero, at inclinations near 0 or 180
        // degrees, where the relative bound alone would demand an exact match.
        EXPECT_NEAR(r.derived.Amplitude, k2, 1e-12 * std::fabs(k2) + 1e-9);
    }
}

// Amplitudes of 100000 km/s and more switch Edit6 to exponent form; the digits shown are
// the amplitude's first five, rounded.
TEST(OrbitModel, LargeAmplitudesShowInExponentForm) {
    // d[,dddd]E0x with x from 5 to 9: five significant digits at most, two exponent digits.
    auto exponentForm = [](const std::string& t) {
        // 'E' must be followed by exactly two characters, '0' and then a digit of 5 or more;
        // "1,0176E05" passes with e = 6.
        const std::size_t e = t.find('E');
        if (e == std::string::npos || e + 3 != t.size() || t[e + 1] != '0' || t[e + 2] < '5')
            return false;
        if (t[0] < '1' || t[0] > '9')
            return false;
        // A lone leading digit before 'E', as in "1E05", needs no comma.
        if (e == 1)
            return true;
        // e from 3 to 6 allows one to four digits after the comma, so at most five significant
        // digits.
        return t[1] == ',' && e >= 3 && e <= 6 && t.find_first_not_of("0123456789", 2) == e;
    };
    int seen = 0;
    // Heavy mass, e = 0.9003 and an edge-on view; the short periods give the largest amplitudes,
    // and only those of 1e5 km/s or more are checked, at least three of the five.
    for (int period : {1, 2, 5, 30, 200}) {
        const Readouts r = readouts(Sagittarius, {period, 900, 0, 4000, 0, 900});
        // The amplitude is in m/s; the readout shows km/s.
        const double kmPerS = 0.001 * r.derived.Amplitude;
        if (kmPerS < 1e5)
            continue;
        ++seen;
        const std::string& text = r.text[5];
        EXPECT_TRUE(exponentForm(text)) << text;
        std::string dotted = text;
        // strtod reads a point under the default C locale, so the comma is swapped before parsing.
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        // A relative 5e-5 is at least half a unit in the fifth significant digit, the rounding the
        // text may carry.
        EXPECT_NEAR(std::strtod(dotted.c_str(), nullptr), kmPerS, 5e-5 * kmPerS) << text;
    }
    EXPECT_GE(seen, 3);
}

TEST(OrbitModel, ReadoutsUseTheGivenSeparator) {
    const Readouts r = readouts(GaiaBH1, bestFit(GaiaBH1), ".");
    EXPECT_EQ(r.text[0], "185.39");
    EXPECT_EQ(r.text[1], "0.432");
    EXPECT_EQ(r.text[2], "16.51\u00b0");
    EXPECT_EQ(r.text[3], "9.27");
    EXPECT_EQ(r.text[4], "126.8\u00b0");
    EXPECT_EQ(r.text[5], "65.36");
}

} // namespace

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// A thread whose x87 unit rounds to 53 bits, as Windows may start one, gets all 64 back, and
// the model's readouts come out as on any other thread.
TEST(OrbitModel, ExtendedPrecisionIsRestoredOnAThreadThatRoundsTo53Bits) {
    std::uint16_t saved = 0;
    // Bits 8 and 9 of the x87 control word set the precision; clearing them and setting 0x0200
    // selects 53 bits.
    asm volatile("fnstcw %0" : "=m"(saved));
    std::uint16_t double53 = static_cast<std::uint16_t>((saved & ~0x0300u) | 0x0200u);
    asm volatile("fldcw %0" : : "m"(double53));
    // volatile forces the sum to be computed at run time under the new control word; at 53 bits 1
    // + 2^-63 rounds back to 1.
    volatile long double one = 1;
    volatile long double lastBit = 0x1p-63L;
    const bool lostBeforehand = one + lastBit == one;

    const bool kept = orbit::UseExtendedPrecision();
    const Readouts r = readouts(Sagittarius, bestFit(Sagittarius));
    // The saved control word is restored before any ASSERT, so a failing check cannot leave the
    // thread at 53 bits.
    asm volatile("fldcw %0" : : "m"(saved));

    ASSERT_TRUE(lostBeforehand) << "the control word did not take";
    EXPECT_TRUE(kept);
    // This second call runs after the restore and serves as the reference from an unchanged
    // thread.
    EXPECT_EQ(r.text, readouts(Sagittarius, bestFit(Sagittarius)).text);
}
#endif
