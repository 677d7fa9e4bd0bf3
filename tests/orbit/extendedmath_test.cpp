// SPDX-License-Identifier: GPL-2.0-or-later
// The model's own cos, sin, log2 and exp2 against libquadmath's functions of 113 bits, which
// serve as the exact values here: each result must be the exact value rounded to nearest,
// but for the remainders that orbit/EXTENDED-MATH.md proves and the reference's own error.
#include "orbit/extendedmath.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <quadmath.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <vector>

namespace {

__extension__ typedef __float128 Quad;

using orbit::Extended;

// libquadmath's functions are within a unit or two of their last of 113 bits; 2^-108 of the
// value covers that with room, and the proved remainders (S7, S10, S12) lie far below it.
const Quad kReferenceError = Quad(0x1p-108L);

// One unit in the last place of an extended value of the size of v (subnormals: the
// smallest), and half of it.
Quad halfUnitOf(Quad v) {
    if (v == 0)
        return ldexpq(1, -16446);
    int e = 0;
    frexpq(fabsq(v), &e);
    return ldexpq(1, std::max(e - 65, -16446));
}

std::string text(Quad v) {
    char buffer[64];
    quadmath_snprintf(buffer, sizeof buffer, "%.36Qg", v);
    return buffer;
}

struct Tally {
    const char* name;
    long compared = 0;
    long notNearest = 0; // farther than half a unit from the reference: allowed only near a tie
    double worstUnits = 0;
    ~Tally() {
        std::cout << name << ": " << compared << " arguments, worst " << worstUnits
                  << " units in the last place, " << notNearest << " not the nearest\n";
    }
};

// `got` must be the reference rounded to nearest, unless the reference lies within its own
// error of a tie.
void expectRoundedReference(Tally& tally, Extended got, Quad reference, Extended x) {
    ++tally.compared;
    if (std::isnan(got) || std::isinf(got) || fabsq(reference) > Quad(LDBL_MAX)) {
        ADD_FAILURE() << tally.name << "(" << text(x) << ") = " << text(got) << ", expected "
                      << text(reference);
        return;
    }
    const Quad error = fabsq(Quad(got) - reference);
    const Quad half = halfUnitOf(Quad(got));
    const double units = static_cast<double>(error / (2 * half));
    tally.worstUnits = std::max(tally.worstUnits, units);
    if (error > half)
        ++tally.notNearest;
    ASSERT_LE(error, half + kReferenceError * fabsq(reference))
        << tally.name << "(" << text(x) << ") = " << text(got) << ", reference " << text(reference)
        << ": " << units << " units";
}

Extended extendedOf(std::uint64_t significand, int exponent) {
    return std::ldexp(static_cast<Extended>(significand), exponent);
}

// Arguments q 2^E within 2^-63 .. 2^-70 of a multiple of pi/2: the denominators of the
// continued fraction of 2^E 2/pi below 2^64, the hardest cases of the reduction at exponent E.
// Found with 17,200 bits of pi; the reference confirms how small their cosines are.
struct NearZero {
    std::uint64_t q;
    int exponent;
};
constexpr NearZero kNearMultiplesOfHalfPi[] = {
    {0x24baf15fe1658f99u, 0},     {0x24baf15fe1658f99u, 1},     {0xa9954d0e149d36d8u, 5},
    {0xd8ce6d3c676e9e6du, 10},    {0xb8615868c447f37du, 20},    {0x72ab84a91e714e21u, 30},
    {0x4b72854739ce30eau, 40},    {0x22abba5133380c29u, 50},    {0xd040fcfcca4bc0e6u, 63},
    {0x68207e7e6525e073u, 64},    {0x64d174a1afdfc19du, 100},   {0xde7a8c05848c1ac0u, 200},
    {0x3e085f9c00c5bc81u, 500},   {0x5856149db9442734u, 1000},  {0x78765a5525383a23u, 1023},
    {0x048a9c6cb971d87cu, 2000},  {0x289de4264d8517abu, 4000},  {0x2ccf4c9d6996f411u, 8000},
    {0x0814522483d69256u, 12000}, {0x7f275bd5a4d8d612u, 16000}, {0x0bd901196bf4f281u, 16300},
    {0x17b9a0d4dde8684au, 16319}, {0xb99f63ae118a59d3u, 614},   {0x8af000858636cc69u, 791},
    {0x629990d1fc4713d4u, 950},   {0x3e621421501574e7u, 1186},  {0xc53a070ed76179aau, 1408},
    {0xe66dbdf1dba4de7du, 1542},  {0xa7b8ed05d146e81fu, 2471},  {0x1e1eb4f6eb859063u, 3517},
    {0x3ff0128819666db7u, 5305},  {0x29fdf5d34ad258dcu, 5991},  {0xb8afc8a1c67ac7dau, 6468},
    {0xe3a83540339fd756u, 8313},  {0xf2f1f00203659da0u, 8779},  {0x65fcc63a43fb5e06u, 9548},
    {0xcf91dafd38a74040u, 10664}, {0x0414bd808330fec7u, 13455}, {0x84a3ed325e6f45a7u, 14904},
    {0x9ab37a307a3f584bu, 15529},
};

// A random significand of all 64 bits.
Extended anyAt(std::mt19937_64& rng, int exponent) {
    return extendedOf(rng() | (std::uint64_t{1} << 63), exponent - 63);
}

// Arguments for cos and sin: every binade of the format (random significands), small and
// tracer-sized angles, the tracer's sums phi + omega of a double and a double, nodes of pi/64
// and the points halfway between them (where the reduction turns to the next node), near
// zeros of both functions, and the hardest cases above.
std::vector<Extended> cosineArguments() {
    std::mt19937_64 rng(22);
    std::vector<Extended> args;
    for (int e = -70; e <= 16383; ++e)
        for (int i = 0; i < (e < 100 ? 200 : 3); ++i)
            args.push_back(anyAt(rng, e));
    std::uniform_real_distribution<double> unit(-1, 1);
    for (const double range : {1.0, 8.0, 1e3, 0x1p20, 0x1p41, 0x1p50})
        for (int i = 0; i < 20000; ++i) {
            const double phi = unit(rng) * range;
            const double omega = unit(rng) * 7;
            args.push_back(Extended(phi) + omega);
        }
    const Extended nodeSpacing = 0x1.921fb54442d1846ap-5L; // pi/64, rounded
    for (std::int64_t k = -3000; k <= 3000; ++k) {
        args.push_back(Extended(k) * nodeSpacing);
        args.push_back((Extended(k) + 0.5L) * nodeSpacing);
    }
    for (const NearZero& c : kNearMultiplesOfHalfPi) {
        const Extended x = extendedOf(c.q, c.exponent);
        args.push_back(x);
        args.push_back(-x);
        args.push_back(std::nextafter(x, Extended(0)));
    }
    args.push_back(-92.882960137755589L); // where one Windows runtime's cosl errs by 1.1e-19
    args.push_back(static_cast<Extended>(-92.882960137755589));
    args.push_back(LDBL_MAX);
    args.push_back(-LDBL_MAX);
    args.push_back(0x1p-32L);
    args.push_back(std::nextafter(0x1p-32L, Extended(0)));
    args.push_back(0x1p-7L);
    args.push_back(std::nextafter(0x1p-6L, Extended(0)));
    args.push_back(0x1p-6L);
    return args;
}

TEST(ExtendedMath, CosAndSinAreTheExactValuesRounded) {
    Tally cosTally{"ExtendedCos"};
    Tally sinTally{"ExtendedSin"};
    for (const Extended x : cosineArguments()) {
        const Quad q = x;
        expectRoundedReference(cosTally, orbit::ExtendedCos(x), cosq(q), x);
        expectRoundedReference(sinTally, orbit::ExtendedSin(x), sinq(q), x);
        if (HasFailure())
            return;
    }
}

// The hardest arguments leave a cosine or sine of 2^-64 .. 2^-70: the reduction must keep it
// to its last bit, not only to 2^-63.
TEST(ExtendedMath, NearTheirZerosCosAndSinKeepTheirRelativePrecision) {
    for (const NearZero& c : kNearMultiplesOfHalfPi) {
        const Extended x = extendedOf(c.q, c.exponent);
        const bool cosineIsSmall = fabsq(cosq(Quad(x))) < fabsq(sinq(Quad(x)));
        const Quad exact = cosineIsSmall ? cosq(Quad(x)) : sinq(Quad(x));
        const Extended got = cosineIsSmall ? orbit::ExtendedCos(x) : orbit::ExtendedSin(x);
        EXPECT_LT(fabsq(exact), Quad(0x1p-62L)) << text(x);
        EXPECT_LE(fabsq(Quad(got) - exact), halfUnitOf(exact) * (1 + Quad(0x1p-40L))) << text(x);
    }
}

TEST(ExtendedMath, CosAndSinKeepTheirSymmetriesExactly) {
    std::mt19937_64 rng(5);
    for (int e = -40; e < 16383; e += 7) {
        const Extended x = anyAt(rng, e);
        EXPECT_EQ(orbit::ExtendedCos(-x), orbit::ExtendedCos(x)) << text(x);
        EXPECT_EQ(orbit::ExtendedSin(-x), -orbit::ExtendedSin(x)) << text(x);
    }
}

TEST(ExtendedMath, CosAndSinOfSpecialValues) {
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    constexpr Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    EXPECT_EQ(orbit::ExtendedCos(0.0L), 1.0L);
    EXPECT_EQ(orbit::ExtendedCos(-0.0L), 1.0L);
    EXPECT_EQ(orbit::ExtendedSin(0.0L), 0.0L);
    EXPECT_TRUE(std::signbit(orbit::ExtendedSin(-0.0L)));
    EXPECT_EQ(orbit::ExtendedCos(LDBL_TRUE_MIN), 1.0L);
    EXPECT_EQ(orbit::ExtendedSin(-LDBL_TRUE_MIN), -LDBL_TRUE_MIN);
    for (const Extended x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(orbit::ExtendedCos(x)));
        EXPECT_TRUE(std::isnan(orbit::ExtendedSin(x)));
    }
    // Below 2^-32 the functions return at once; just above, the series must agree with that.
    const Extended edge = 0x1p-32L;
    EXPECT_EQ(orbit::ExtendedSin(edge), edge);
    EXPECT_EQ(orbit::ExtendedCos(edge), 1.0L);
    EXPECT_LT(orbit::ExtendedCos(0x1p-31L), 1.0L);
}

// An x87 bit pattern with a zero integer bit and a non-zero exponent (an "unnormal") is no
// number; the FPU treats it as invalid, and so must the functions, rather than read its
// significand as a number's.
TEST(ExtendedMath, UnnormalsAreNotNumbers) {
    if constexpr (!orbit::HasOwnExtendedMath)
        GTEST_SKIP() << "long double is not the x87 format here";
    unsigned char bytes[sizeof(Extended)] = {};
    const std::uint64_t significand = 0x4000000000000000u;
    const std::uint16_t signExponent = 16383;
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    Extended unnormal;
    std::memcpy(&unnormal, bytes, sizeof unnormal);
    EXPECT_TRUE(std::isnan(static_cast<double>(orbit::ExtendedCos(unnormal))));
    EXPECT_TRUE(std::isnan(static_cast<double>(orbit::ExtendedLog2(unnormal))));
    EXPECT_TRUE(std::isnan(static_cast<double>(orbit::ExtendedExp2(unnormal))));
}

TEST(ExtendedMath, Log2IsTheExactValueRounded) {
    Tally tally{"ExtendedLog2"};
    std::mt19937_64 rng(2);
    std::vector<Extended> args;
    // Every binade, subnormal ones too, and every table interval of the significand.
    for (int e = -16445; e <= 16383; e += (e > -200 && e < 200) ? 1 : 13)
        for (int i = 0; i < 6; ++i)
            args.push_back(anyAt(rng, e));
    for (std::uint64_t k = 0; k < 128; ++k)
        for (const std::uint64_t low :
             {std::uint64_t{0}, std::uint64_t{1}, (std::uint64_t{1} << 56) - 1, rng() >> 8}) {
            const std::uint64_t m = (std::uint64_t{1} << 63) | (k << 56) | low;
            for (const int e : {-1, 0, 1, 50})
                args.push_back(extendedOf(m, e - 63));
        }
    // Near 1, where the result must keep its relative precision.
    for (int s = 1; s <= 70; ++s) {
        args.push_back(1 + std::ldexp(1.0L, -s));
        args.push_back(1 - std::ldexp(1.0L, -s));
        args.push_back(1 + std::ldexp(Extended(rng() >> 1), -s - 63));
    }
    // The model's x = (M G) P^2 / (4 pi^2), between about 1e20 and 1e45.
    std::uniform_real_distribution<double> decade(20, 45);
    for (int i = 0; i < 20000; ++i)
        args.push_back(std::pow(10.0L, Extended(decade(rng))) *
                       (1 + std::ldexp(Extended(rng() >> 11), -64)));
    args.push_back(LDBL_MAX);
    args.push_back(LDBL_TRUE_MIN);
    for (const Extended x : args) {
        expectRoundedReference(tally, orbit::ExtendedLog2(x), log2q(Quad(x)), x);
        if (HasFailure())
            return;
    }
    for (int n = -16445; n <= 16383; ++n)
        ASSERT_EQ(orbit::ExtendedLog2(std::ldexp(1.0L, n)), Extended(n)) << n;
}

TEST(ExtendedMath, Log2OfSpecialValues) {
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    EXPECT_EQ(orbit::ExtendedLog2(0.0L), -inf);
    EXPECT_EQ(orbit::ExtendedLog2(-0.0L), -inf);
    EXPECT_EQ(orbit::ExtendedLog2(inf), inf);
    EXPECT_TRUE(std::isnan(orbit::ExtendedLog2(-inf)));
    EXPECT_TRUE(std::isnan(orbit::ExtendedLog2(-1.0L)));
    EXPECT_TRUE(std::isnan(orbit::ExtendedLog2(-LDBL_TRUE_MIN)));
    EXPECT_TRUE(std::isnan(orbit::ExtendedLog2(std::numeric_limits<Extended>::quiet_NaN())));
    EXPECT_FALSE(std::signbit(orbit::ExtendedLog2(1.0L)));
}

TEST(ExtendedMath, Exp2IsTheExactValueRounded) {
    Tally tally{"ExtendedExp2"};
    std::mt19937_64 rng(3);
    std::vector<Extended> args;
    std::uniform_real_distribution<double> anywhere(-16445.9, 16383.9);
    for (int i = 0; i < 60000; ++i)
        args.push_back(Extended(anywhere(rng)) + std::ldexp(Extended(rng() >> 11), -70));
    // The model's exponents, a third of log2 x: about 22 to 50.
    std::uniform_real_distribution<double> cubeRoots(22, 50);
    for (int i = 0; i < 20000; ++i)
        args.push_back(Extended(cubeRoots(rng)) + std::ldexp(Extended(rng() >> 11), -60));
    // Small arguments, the nodes k/64 and the points halfway between them.
    for (int e = -66; e <= 0; ++e)
        for (int i = 0; i < 20; ++i) {
            args.push_back(anyAt(rng, e));
            args.push_back(-anyAt(rng, e));
        }
    for (int k = -200; k <= 200; ++k) {
        args.push_back(Extended(k) / 128);
        args.push_back(std::nextafter(Extended(k) / 128, Extended(0)));
    }
    // Subnormal results and the edges of the range.
    for (const Extended x : {-16382.0L, -16382.5L, -16400.25L, -16444.9L, -16445.0L, -16445.5L,
                             -16445.99L, 16383.0L, 16383.999L, std::nextafter(16384.0L, 0.0L)})
        args.push_back(x);
    for (const Extended x : args) {
        const Quad reference = exp2q(Quad(x));
        if (reference > Quad(LDBL_MAX))
            continue; // rounds to infinity; below
        expectRoundedReference(tally, orbit::ExtendedExp2(x), reference, x);
        if (HasFailure())
            return;
    }
    for (int n = -16445; n <= 16383; ++n)
        ASSERT_EQ(orbit::ExtendedExp2(Extended(n)), std::ldexp(1.0L, n)) << n;
}

TEST(ExtendedMath, Exp2OfSpecialValues) {
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    EXPECT_EQ(orbit::ExtendedExp2(0.0L), 1.0L);
    EXPECT_EQ(orbit::ExtendedExp2(-0.0L), 1.0L);
    EXPECT_EQ(orbit::ExtendedExp2(0x1p-66L), 1.0L);
    EXPECT_EQ(orbit::ExtendedExp2(-0x1p-66L), 1.0L);
    // Just above 2^-65 in size, a negative argument leaves the unit below 1.
    EXPECT_EQ(orbit::ExtendedExp2(-0x1.8p-65L), 1 - 0x1p-64L);
    EXPECT_EQ(orbit::ExtendedExp2(16384.0L), inf);
    EXPECT_EQ(orbit::ExtendedExp2(LDBL_MAX), inf);
    EXPECT_EQ(orbit::ExtendedExp2(inf), inf);
    EXPECT_EQ(orbit::ExtendedExp2(-inf), 0.0L);
    EXPECT_EQ(orbit::ExtendedExp2(-16446.0L), 0.0L); // half the smallest subnormal: ties to 0
    EXPECT_EQ(orbit::ExtendedExp2(-16445.9L), LDBL_TRUE_MIN);
    EXPECT_EQ(orbit::ExtendedExp2(-LDBL_MAX), 0.0L);
    EXPECT_TRUE(std::isnan(orbit::ExtendedExp2(std::numeric_limits<Extended>::quiet_NaN())));
}

// The test support's pair-arithmetic cosine, which the tracer's tests use as their exact
// value, agrees with the 113-bit reference to far better than the tracer's bounds need.
TEST(ExtendedMath, TheTracerTestsReferenceAgreesWithLibquadmath) {
    std::mt19937_64 rng(8);
    std::uniform_real_distribution<double> unit(-1, 1);
    long double worst = 0;
    for (const double range : {4.0, 0x1p20, 0x1p41, 0x1p49}) {
        for (int i = 0; i < 2000; ++i) {
            const double phi = unit(rng) * range;
            const orbit_test::PreciseSinCos::Result r = orbit_test::PreciseSinCos::of(phi);
            const Quad precise = Quad(r.cosHi) + Quad(r.cosLo);
            const auto difference = static_cast<long double>(fabsq(precise - cosq(Quad(phi))));
            worst = std::max(worst, difference);
        }
    }
    EXPECT_LT(worst, 0x1p-76L);
    std::cout << "PreciseSinCos within 2^" << std::log2(static_cast<double>(worst))
              << " of libquadmath up to 2^49\n";
}

} // namespace
