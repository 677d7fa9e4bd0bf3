// SPDX-License-Identifier: GPL-2.0-or-later
// The statements S1 .. S12 cited below are those of orbit/EXTENDED-MATH.md.
#include "orbit/extendedmath.h"

#include <cmath>

#if defined(__SIZEOF_INT128__)
#include "orbit/extendedmathtables.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#endif

namespace orbit {

#if defined(__SIZEOF_INT128__)

namespace extendedmath {
namespace {

__extension__ typedef unsigned __int128 U128;

constexpr U128 wide(WideConstant c) {
    return (U128{c.hi} << 64) | c.lo;
}
constexpr std::uint64_t high(U128 v) {
    return static_cast<std::uint64_t>(v >> 64);
}
constexpr std::uint64_t low(U128 v) {
    return static_cast<std::uint64_t>(v);
}

// v != 0.
int leadingZeros(U128 v) {
    return high(v) != 0 ? std::countl_zero(high(v)) : 64 + std::countl_zero(low(v));
}

// floor(a b / 2^s) for 1 <= s <= 255, exactly, where the caller knows it is below 2^128.
U128 mulShift(U128 a, U128 b, int s) {
    const U128 hh = U128{high(a)} * high(b);
    const U128 hl = U128{high(a)} * low(b);
    const U128 lh = U128{low(a)} * high(b);
    const U128 ll = U128{low(a)} * low(b);
    const U128 mid = (ll >> 64) + low(hl) + low(lh);
    const U128 top = hh + (hl >> 64) + (lh >> 64) + (mid >> 64);
    const U128 bottom = (mid << 64) | low(ll);
    if (s >= 128)
        return top >> (s - 128);
    return (top << (128 - s)) | (bottom >> s);
}

// The x87 format: a 64-bit significand with its integer bit, then 15 bits of exponent
// (bias 16383) and the sign. Read and written through memory, so no arithmetic of the FPU
// touches the value.
struct Parts {
    std::uint64_t significand;
    std::uint16_t signExponent;
};
static_assert(!HasOwnExtendedMath || sizeof(Extended) >= 10);

Parts partsOf(Extended x) {
    Parts p{};
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &x, sizeof(Extended));
    std::memcpy(&p.significand, bytes, 8);
    std::memcpy(&p.signExponent, bytes + 8, 2);
    return p;
}

Extended fromParts(std::uint64_t significand, std::uint16_t signExponent) {
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    Extended x;
    std::memcpy(&x, bytes, sizeof(Extended));
    return x;
}

constexpr int Bias = 16383;
constexpr int MinExponent = 1 - Bias; // of a normal number
constexpr int MaxExponent = Bias;
constexpr std::uint16_t SignBit = 0x8000;

// A finite, non-zero argument: |x| = significand 2^(exponent - 63), the significand's top bit
// set (subnormal ones are normalized here).
struct Finite {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

enum class Kind { Zero, Finite, Infinite, NotANumber };

Kind classify(Extended x, Finite& f) {
    const Parts p = partsOf(x);
    const int field = p.signExponent & 0x7fff;
    f.negative = (p.signExponent & SignBit) != 0;
    f.significand = p.significand;
    if (field == 0x7fff)
        return (p.significand << 1) == 0 ? Kind::Infinite : Kind::NotANumber;
    if (field == 0) {
        if (p.significand == 0)
            return Kind::Zero;
        const int shift = std::countl_zero(p.significand);
        f.significand <<= shift;
        f.exponent = MinExponent - shift;
        return Kind::Finite;
    }
    if ((p.significand >> 63) == 0)
        return Kind::NotANumber; // an unnormal: no operation yields one, the FPU rejects it
    f.exponent = field - Bias;
    return Kind::Finite;
}

Extended signedZero(bool negative) {
    return fromParts(0, negative ? SignBit : 0);
}
Extended infinity(bool negative) {
    return fromParts(std::uint64_t{1} << 63,
                     static_cast<std::uint16_t>(0x7fff | (negative ? SignBit : 0)));
}
Extended notANumber() {
    return std::numeric_limits<Extended>::quiet_NaN();
}

// (-1)^negative v 2^scale rounded to nearest, ties to even: the one rounding of every
// result (S2).
Extended roundToExtended(bool negative, U128 v, int scale) {
    if (v == 0)
        return signedZero(negative);
    const int shift = leadingZeros(v);
    v <<= shift;
    int exponent = scale - shift + 127; // of v's top bit
    bool sticky = false;
    if (exponent < MinExponent) {
        const int d = MinExponent - exponent;
        if (d > 64) // below half the smallest subnormal
            return signedZero(negative);
        sticky = (v << (128 - d)) != 0;
        v >>= d;
        exponent = MinExponent;
    }
    std::uint64_t significand = high(v);
    const std::uint64_t rest = low(v);
    const bool half = (rest >> 63) != 0;
    const bool beyondHalf = sticky || (rest << 1) != 0;
    if (half && (beyondHalf || (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    if (exponent > MaxExponent)
        return infinity(negative);
    const int field = (significand >> 63) != 0 ? exponent + Bias : 0;
    return fromParts(significand, static_cast<std::uint16_t>(field | (negative ? SignBit : 0)));
}

// 2^127 / n, rounded to nearest, for the series' coefficients.
constexpr U128 reciprocal(U128 n) {
    return ((U128{1} << 127) + n / 2) / n;
}
constexpr U128 factorial(int n) {
    U128 f = 1;
    for (int k = 2; k <= n; ++k)
        f *= static_cast<unsigned>(k);
    return f;
}

// 1 - cos z = w (1/2! - w (1/4! - ... w / 14!)) and 1 - sin z / z = w (1/3! - w (1/5! - ...
// w / 15!)), w = z^2, both with the coefficients times 2^127; for |z| <= pi/128 the terms left
// out are below 2^-129.6 and 2^-133.7 (S5).
constexpr int SeriesTerms = 7;
constexpr auto CosCoefficients = [] {
    std::array<U128, SeriesTerms> c{};
    for (int k = 0; k < SeriesTerms; ++k)
        c[static_cast<std::size_t>(k)] = reciprocal(factorial(2 * k + 2));
    return c;
}();
constexpr auto SinCoefficients = [] {
    std::array<U128, SeriesTerms> c{};
    for (int k = 0; k < SeriesTerms; ++k)
        c[static_cast<std::size_t>(k)] = reciprocal(factorial(2 * k + 3));
    return c;
}();

// w (c0 - w (c1 - w (c2 - ...))), all of it times 2^127; every bracket stays positive as
// w <= 2^-10.6 and the coefficients fall by more than that.
U128 alternatingSeries(const std::array<U128, SeriesTerms>& c, U128 w) {
    U128 t = c[SeriesTerms - 1];
    for (int k = SeriesTerms - 2; k >= 0; --k)
        t = c[static_cast<std::size_t>(k)] - mulShift(w, t, 127);
    return mulShift(w, t, 127);
}

// An argument reduced to a node of pi/64 and a remainder: x = node pi/64 + z (modulo a
// whole turn, node in 0 .. 127), |z| <= pi/128, held twice: z 2^132 for the sums that the
// table's values dominate, and normalized (its top bit set) for sin z alone.
struct Reduced {
    unsigned node;
    bool negative; // the sign of z
    U128 fixed;    // |z| 2^132
    U128 normal;   // |z| = normal 2^scale
    int scale;
};

// |x| itself for |x| < 2^-6 (no node is nearer than 0), 2^-32 <= |x|.
Reduced smallArgument(const Finite& x) {
    const U128 m = x.significand;
    return {0, false, m << (x.exponent + 69), m << 64, x.exponent - 127};
}

// Payne and Hanek's reduction (S3): x 64/pi modulo 128 is the product of x's significand M
// with 256 bits of 1/pi taken at x's exponent, modulo 2^256; the bits of 1/pi before them
// only add multiples of 128 nodes, those after them less than 2^-185 of a node.
Reduced reduce(const Finite& x) {
    const int start = x.exponent + 64; // the window's first bit in InvPiBits
    const auto first = static_cast<std::size_t>(start >> 6);
    const int s = start & 63;
    auto window = [&](std::size_t i) {
        const std::uint64_t hi = InvPiBits[first + i];
        return s == 0 ? hi : (hi << s) | (InvPiBits[first + i + 1] >> (64 - s));
    };
    const std::uint64_t m = x.significand;
    const U128 p0 = U128{m} * window(3);
    const U128 p1 = U128{m} * window(2);
    const U128 p2 = U128{m} * window(1);
    const std::uint64_t p3 = m * window(0); // only its low half stays below 2^256
    const U128 c1 = (p0 >> 64) + low(p1);
    const U128 c2 = (c1 >> 64) + (p1 >> 64) + low(p2);
    const std::uint64_t l3 = high(p2) + p3 + high(c2);
    // The node count modulo 128 is l3's top 7 bits; below it, 249 bits of fraction.
    unsigned node = static_cast<unsigned>(l3 >> 57);
    U128 fracHi = (U128{l3 & ((std::uint64_t{1} << 57) - 1)} << 64) | low(c2);
    U128 fracLo = (U128{low(c1)} << 64) | low(p0);
    bool negative = false;
    if ((fracHi >> 120) != 0) { // half a node or more: the next node, z negative
        node = (node + 1) & 127;
        negative = true;
        const bool borrow = fracLo != 0;
        fracLo = U128{0} - fracLo;
        fracHi = (U128{1} << 121) - fracHi - (borrow ? 1 : 0);
    }
    // |f| = (fracHi 2^128 + fracLo) 2^-249 nodes; its leading 128 bits F, |f| = F 2^(-121-L).
    int lead;
    U128 f;
    if (fracHi != 0) {
        lead = leadingZeros(fracHi);
        f = lead == 0 ? fracHi : (fracHi << lead) | (fracLo >> (128 - lead));
    } else if (fracLo != 0) {
        const int l = leadingZeros(fracLo);
        lead = 128 + l;
        f = fracLo << l;
    } else {
        return {node, false, 0, 0, 0};
    }
    // |z| = |f| pi/64 = (F pi 2^126 / 2^128) 2^(-125-L)
    U128 z = mulShift(f, wide(PiTimes2To126), 128);
    Reduced r{node, negative, lead - 7 < 128 ? z >> (lead - 7) : 0, z, -125 - lead};
    if ((z >> 127) == 0) {
        r.normal = z << 1;
        r.scale -= 1;
    }
    return r;
}

struct Unrounded {
    bool negative;
    U128 value; // times 2^scale
    int scale;
};

// cos(node pi/64 + z) before its rounding (S6, S7).
Unrounded cosineAt(const Reduced& r) {
    const U128 w = mulShift(r.fixed, r.fixed, 137); // z^2 2^127
    const U128 oneMinusCos = alternatingSeries(CosCoefficients, w);
    const U128 oneMinusSinc = alternatingSeries(SinCoefficients, w);
    const U128 sine = r.fixed - mulShift(r.fixed, oneMinusSinc, 127); // sin |z| 2^132
    const unsigned quadrant = r.node >> 5;
    const unsigned j = r.node & 31;
    const U128 c = wide(CosNodes[j]);      // cos(j pi/64) 2^127
    const U128 s = wide(CosNodes[32 - j]); // sin(j pi/64) 2^127
    Unrounded u{false, 0, -127};
    if (quadrant % 2 == 0) { // +-cos(j pi/64 + z) = +-(c cos z - s sin z), >= sin(pi/128)
        const U128 base = c - mulShift(c, oneMinusCos, 127);
        const U128 turn = mulShift(s, sine, 132);
        u.value = r.negative ? base + turn : base - turn;
        u.negative = quadrant == 2;
    } else {          // -+sin(j pi/64 + z) = -+(s cos z + c sin z)
        if (j == 0) { // sin z alone, kept relative to z
            u.value = r.normal - mulShift(r.normal, oneMinusSinc, 127);
            u.scale = r.scale;
            u.negative = r.negative;
        } else { // >= sin(pi/128)
            const U128 base = s - mulShift(s, oneMinusCos, 127);
            const U128 turn = mulShift(c, sine, 132);
            u.value = r.negative ? base - turn : base + turn;
        }
        if (quadrant == 1)
            u.negative = !u.negative;
    }
    return u;
}

enum class Wave { Cos, Sin };

Extended cosOrSin(Extended x, Wave wave) {
    Finite f{};
    switch (classify(x, f)) {
    case Kind::Zero:
        return wave == Wave::Cos ? Extended(1) : x;
    case Kind::Infinite:
    case Kind::NotANumber:
        return notANumber();
    case Kind::Finite:
        break;
    }
    // Below 2^-32, cos x rounds to 1 and sin x to x (S4).
    if (f.exponent < -32)
        return wave == Wave::Cos ? Extended(1) : x;
    Reduced r = f.exponent < -6 ? smallArgument(f) : reduce(f);
    if (wave == Wave::Sin) // sin |x| = cos(|x| - pi/2)
        r.node = (r.node + 96) & 127;
    Unrounded u = cosineAt(r);
    if (wave == Wave::Sin && f.negative)
        u.negative = !u.negative;
    return roundToExtended(u.negative, u.value, u.scale);
}

// log2(1 + u) / u = log2(e) (1 - u/2 + u^2/3 - ...), |u| <= 2^-7, times 2^127 (S9); the
// terms left out are below 2^-126 of it.
constexpr int LogTerms = 18;
constexpr auto LogCoefficients = [] {
    std::array<U128, LogTerms> c{};
    for (int k = 0; k < LogTerms; ++k)
        c[static_cast<std::size_t>(k)] = reciprocal(static_cast<unsigned>(k + 1));
    c[0] = (U128{1} << 127) - 1; // 1, a unit short so that it fits; the unit is in S9's bound
    return c;
}();

U128 log2OnePlusOverU(U128 u127, bool uNegative) {
    U128 t = LogCoefficients[LogTerms - 1];
    for (int k = LogTerms - 2; k >= 0; --k) {
        const U128 next = mulShift(u127, t, 127);
        const U128 c = LogCoefficients[static_cast<std::size_t>(k)];
        t = uNegative ? c + next : c - next;
    }
    return mulShift(t, wide(Log2E), 127);
}

// 2^t = sum of (t ln 2)^n / n!: 1/n! times 2^127, for |t ln 2| <= 2^-7.5 (S11).
constexpr int ExpTerms = 13;
constexpr auto ExpCoefficients = [] {
    std::array<U128, ExpTerms> c{};
    for (int k = 0; k < ExpTerms; ++k)
        c[static_cast<std::size_t>(k)] = reciprocal(factorial(k));
    return c;
}();

} // namespace
} // namespace extendedmath

Extended ExtendedCos(Extended x) {
    if constexpr (!HasOwnExtendedMath)
        return std::cos(x);
    return extendedmath::cosOrSin(x, extendedmath::Wave::Cos);
}

Extended ExtendedSin(Extended x) {
    if constexpr (!HasOwnExtendedMath)
        return std::sin(x);
    return extendedmath::cosOrSin(x, extendedmath::Wave::Sin);
}

Extended ExtendedLog2(Extended x) {
    if constexpr (!HasOwnExtendedMath)
        return std::log2(x);
    using namespace extendedmath;
    Finite f{};
    switch (classify(x, f)) {
    case Kind::Zero:
        return infinity(true);
    case Kind::Infinite:
        return f.negative ? notANumber() : x;
    case Kind::NotANumber:
        return notANumber();
    case Kind::Finite:
        break;
    }
    if (f.negative)
        return notANumber();
    // x = m 2^e, m in [1, 2); m r = 1 + u with |u| <= 2^-7 (S8), u = +-U 2^-75.
    int e = f.exponent;
    const std::uint64_t m = f.significand;
    const unsigned k = static_cast<unsigned>(m >> 56) & 127;
    U128 bigU;
    bool uNegative;
    if (k == 0) { // m - 1
        bigU = U128{m - (std::uint64_t{1} << 63)} << 12;
        uNegative = false;
    } else if (k == 127) { // m/2 - 1, and 2 m/2 = m
        ++e;
        bigU = U128{(std::uint64_t{0} - m)} << 11;
        uNegative = bigU != 0;
    } else {
        const U128 product = U128{m} * Reciprocals[k];
        const U128 one = U128{1} << 75;
        uNegative = product < one;
        bigU = uNegative ? one - product : product - one;
    }
    const U128 ratio = log2OnePlusOverU(bigU << 52, uNegative); // log2(1 + u) / u 2^127
    if (e == 0 && (k == 0 || k == 127)) {
        // log2(1 + u) alone, relative to u: x near 1 (S10).
        if (bigU == 0)
            return signedZero(false);
        const int shift = leadingZeros(bigU);
        return roundToExtended(uNegative, mulShift(bigU << shift, ratio, 128), -74 - shift);
    }
    // log2 m = -log2 r + log2(1 + u), 2^128 times; positive for 1 <= k <= 126.
    const U128 logOnePlusU = mulShift(bigU << 52, ratio, 126);
    const U128 minusLogR = wide(MinusLog2Reciprocals[k]);
    bool fractionNegative = false;
    U128 fraction;
    if (k == 0 || k == 127) {
        fraction = logOnePlusU;
        fractionNegative = uNegative;
    } else {
        fraction = uNegative ? minusLogR - logOnePlusU : minusLogR + logOnePlusU;
    }
    if (e == 0)
        return roundToExtended(false, fraction, -128);
    // e + fraction, 2^s times with e 2^s just below 2^127 (|e| < 2^15), so that the sum, which
    // keeps e's sign, has room for the fraction (S10).
    const auto magnitude = static_cast<std::uint64_t>(e < 0 ? -e : e);
    const int s = 127 - static_cast<int>(std::bit_width(magnitude));
    const U128 whole = U128{magnitude} << s;
    const U128 part = fraction >> (128 - s);
    const bool addsToWhole = (e > 0) != fractionNegative;
    return roundToExtended(e < 0, addsToWhole ? whole + part : whole - part, -s);
}

Extended ExtendedExp2(Extended x) {
    if constexpr (!HasOwnExtendedMath)
        return std::exp2(x);
    using namespace extendedmath;
    Finite f{};
    switch (classify(x, f)) {
    case Kind::Zero:
        return Extended(1);
    case Kind::Infinite:
        return f.negative ? signedZero(false) : x;
    case Kind::NotANumber:
        return notANumber();
    case Kind::Finite:
        break;
    }
    // Beyond these 2^x rounds to infinity or zero; below 2^-65 in size, to 1 (S11).
    if (f.exponent >= 14) {
        const bool tooLarge =
            !f.negative && (f.exponent > 14 || f.significand >= (std::uint64_t{16384} << 49));
        const bool tooSmall =
            f.negative && (f.exponent > 14 || f.significand >= (std::uint64_t{16446} << 49));
        if (tooLarge)
            return infinity(false);
        if (tooSmall)
            return signedZero(false);
    }
    if (f.exponent < -65)
        return Extended(1);
    // |x| = whole + fraction, the fraction times 2^128.
    std::uint64_t whole = 0;
    U128 fraction;
    if (f.exponent >= 0) {
        whole = f.significand >> (63 - f.exponent);
        fraction = U128{f.significand << (f.exponent + 1)} << 64;
    } else {
        fraction = U128{f.significand} << (f.exponent + 65);
    }
    // x = n + t, |t| <= 1/2, t = +-(k/64 + g), 0 <= k <= 32, |g| <= 1/128.
    bool tNegative = f.negative;
    if ((fraction >> 127) != 0) {
        ++whole;
        fraction = U128{0} - fraction;
        tNegative = !tNegative;
    }
    const auto n = static_cast<int>(whole) * (f.negative ? -1 : 1);
    const auto k = static_cast<int>((fraction + (U128{1} << 121)) >> 122);
    const U128 node = U128{static_cast<unsigned>(k)} << 122;
    const bool gBelowNode = fraction < node;
    const U128 g = gBelowNode ? node - fraction : fraction - node;
    const bool gNegative = tNegative != gBelowNode;
    // 2^g = e^(g ln 2) by its series, every bracket positive (S11).
    const U128 y = mulShift(g, wide(Ln2), 129); // |g| ln 2 2^127
    U128 series = ExpCoefficients[ExpTerms - 1];
    for (int i = ExpTerms - 2; i >= 0; --i) {
        const U128 next = mulShift(y, series, 127);
        const U128 c = ExpCoefficients[static_cast<std::size_t>(i)];
        series = gNegative ? c - next : c + next;
    }
    const U128 node2 = wide(PowersOfTwo[static_cast<std::size_t>((tNegative ? -k : k) + 32)]);
    return roundToExtended(false, mulShift(node2, series, 127), n - 127);
}

#else // no 128-bit integers: the library's functions

Extended ExtendedCos(Extended x) {
    return std::cos(x);
}
Extended ExtendedSin(Extended x) {
    return std::sin(x);
}
Extended ExtendedLog2(Extended x) {
    return std::log2(x);
}
Extended ExtendedExp2(Extended x) {
    return std::exp2(x);
}

#endif

} // namespace orbit
