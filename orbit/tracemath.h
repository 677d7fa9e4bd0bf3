// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Arithmetic helpers of the curve tracer, in a header of their own so that tests can hold
// them to the bounds the tracer's proofs use.

#include "orbit/orbitmodel.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orbit {

// Rounds to the nearest integer, ties to even, for |v| < 2^(digits - 2) of T: adding
// 1.5 * 2^(digits - 1) pushes the fraction bits out of the significand under the default
// rounding mode, and subtracting it again is exact. Much cheaper than rint or nearbyint.
// Relies on IEEE evaluation as compiled here; -ffast-math would fold it away.
template <class T> T RoundHalfEven(T v) {
    constexpr T Shift = [] {
        T shift = 1.5;
        for (int i = 1; i < std::numeric_limits<T>::digits; ++i)
            shift *= 2;
        return shift;
    }();
    return (v + Shift) - Shift;
}

// The tracer evaluates cosines on a grid of nodes J h, h = pi/256: an angle becomes a node
// J (taken modulo 512) and a remainder r, and near each node a short Taylor series of
// stored coefficients does the rest.
inline constexpr int NodesPerTurn = 512;
inline constexpr double NodeSpacing = 0x1.921fb54442d18p-7; // h, rounded; for sizes only

// An angle J h + r.
struct ReducedAngle {
    std::int64_t node;
    double r;
};

// phi = J h + r up to ReductionError for |phi| below ReductionLimit, with |r| <= h/2 and a
// hair below 2^20 and |r| <= RemainderLimit beyond, where phi / h rounded to a double may pick
// a neighbour of the nearest node (it is off by <= 2^-5.6 of a step below 2^41).
// - |phi| < 2^20: J = round(phi / h) has at most 27 bits, h = H1 + H2 with H1 of 26 bits,
//   so J H1 and phi - J H1 are exact; J H2 and the last difference round by <= 2^-60 and
//   2^-61, and H1 + H2 misses h by 5e-27, 2^-61 after 2^26.4 steps.
// - Up to 2^41: whole quarter turns q first, with pieces of pi/2 of <= 11 bits so that
//   q P1 .. q P4 are exact for |q| < 2^41; the four differences are exact (their bits fit a
//   double) and so is the one with k H1, k = J - 128 q the nodes left over. q P5 rounds by
//   <= 2^-61, the two differences after it by <= 2^-61 each, and the pieces miss pi/2 by
//   8.5e-32, 2^-60.6 after 2^40.4 quarter turns.
// Both stay below 2^-58.
class AngleReduction {
public:
    static constexpr double ReductionLimit = 0x1p41;
    static constexpr double NarrowLimit = 0x1p20;
    static constexpr double ReductionError = 0x1p-58;
    static constexpr double RemainderLimit = 0.0066;

    static ReducedAngle narrow(double phi) {
        const double j = RoundHalfEven(phi * InvH);
        return {static_cast<std::int64_t>(j), (phi - j * H1) - j * H2};
    }
    static ReducedAngle wide(double phi) {
        const double j = RoundHalfEven(phi * InvH);
        const double q = RoundHalfEven(phi * (InvH / 128)); // InvH / 128 = 2 / pi exactly
        const double k = j - 128 * q;
        const double rq = (((phi - q * P1) - q * P2) - q * P3) - q * P4;
        return {static_cast<std::int64_t>(j), ((rq - k * H1) - q * P5) - k * H2};
    }
    static ReducedAngle reduce(double phi) {
        return std::fabs(phi) < NarrowLimit ? narrow(phi) : wide(phi);
    }

    static constexpr double InvH = 0x1.45f306dc9c883p6; // 256 / pi
    static constexpr double H1 = 0x1.921fb5p-7;         // h: 26 bits and the rest
    static constexpr double H2 = 0x1.110b4611a6263p-33;

private:
    static constexpr double P1 = 0x1.92p0; // pi/2: four pieces of <= 11 bits and the rest
    static constexpr double P2 = 0x1.fb4p-12;
    static constexpr double P3 = 0x1.444p-24;
    static constexpr double P4 = 0x1.68p-39;
    static constexpr double P5 = 0x1.8469898cc517p-48;
};

// The racing passes' anomalies, 2^20 <= phi < 2^41, as a fraction of a turn in 64 bits, with
// integer arithmetic and no chain of subtractions. In the binade [2^e, 2^(e+1)), phi = M 2^(e-52)
// with an integer M < 2^53, so phi / 2 pi = M 2^(e+11) / pi turns of 2^-64: M times the whole
// part W of 2^(e+11) / pi modulo 2^64 (exact, whole turns drop out) plus M times its fraction f,
// a product below 2^53 that is taken as the double phi * (f 2^(52-e)) and truncated. That sum
// misses the true fraction by less than 2.6 units of 2^-64 turn (2^-59.9 rad): f rounded to a
// double is off by 2^-64 + 2^-53 f, M times that by under 1 + 2^-11, the product rounds by 1/2
// and the truncation takes less than 1. The node is the nearest of the 512, the top 9 bits
// rounded, and r the 55 bits below them, signed, converted and scaled by 2 pi / 2^73: the
// conversion, the scale (2 pi rounded, 2^-54.5) and the product add 2^-51.8 |r| <= 2^-59.1
// with |r| <= h/2. Both together stay below 2^-58.
class TurnReduction {
public:
    static constexpr int FirstBinade = 20; // phi >= 2^20
    static constexpr int BinadeCount = 21; // phi < 2^41
    static constexpr double Error = 0x1p-58;

    struct Binade {
        std::uint64_t whole; // W, modulo 2^64
        double fraction;     // f 2^(52-e)
    };
    static constexpr Binade binade(int index) { return Binades[static_cast<std::size_t>(index)]; }

    // The binade index of phi's bits, e - 20; BinadeCount or more outside [2^20, 2^41), for
    // negative phi, infinities and NaN too.
    static constexpr std::uint64_t indexOf(std::uint64_t bits) {
        return (bits >> 52) - (1023 + FirstBinade);
    }
    // phi = node h + r, node the nearest in 0 .. 511, for phi with the given bits and binade.
    static ReducedAngle reduce(const Binade& b, double phi, std::uint64_t bits) {
        const std::uint64_t m = (bits & MantissaBits) | (std::uint64_t{1} << 52);
        const auto below = static_cast<std::uint64_t>(static_cast<std::int64_t>(phi * b.fraction));
        const std::uint64_t turn = m * b.whole + below;
        const auto node = static_cast<std::int64_t>((turn + (std::uint64_t{1} << 54)) >> 55);
        const auto rest = static_cast<std::int64_t>(turn << 9);
        return {node, static_cast<double>(rest) * RadiansPerUnit};
    }
    static ReducedAngle reduce(double phi) {
        const auto bits = std::bit_cast<std::uint64_t>(phi);
        return reduce(binade(static_cast<int>(indexOf(bits))), phi, bits);
    }

    static constexpr std::uint64_t MantissaBits = 0x000fffffffffffffu;

private:
    static constexpr double RadiansPerUnit = 0x1.921fb54442d18p-71; // 2 pi / 2^73, rounded
    // 1/pi in binary: 0.517cc1b727220a94 fe13abe8fa9a6ee0 ...
    static constexpr std::uint64_t InvPi0 = 0x517cc1b727220a94u;
    static constexpr std::uint64_t InvPi1 = 0xfe13abe8fa9a6ee0u;
    static constexpr std::array<Binade, BinadeCount> Binades = [] {
        std::array<Binade, BinadeCount> table{};
        for (int i = 0; i < BinadeCount; ++i) {
            const int e = FirstBinade + i;
            const int s = e + 11; // 2^s / pi: s bits of 1/pi before the point, 64 after
            const std::uint64_t whole = InvPi0 >> (64 - s);
            const std::uint64_t fraction = (InvPi0 << s) | (InvPi1 >> (64 - s));
            double scale = 0x1p-64; // 2^-64 2^(52-e), a power of two: exact
            for (int k = e; k < 52; ++k)
                scale *= 2;
            table[static_cast<std::size_t>(i)] = {whole, static_cast<double>(fraction) * scale};
        }
        return table;
    }();
};

// cos and sin at the nodes j h, j = 0 .. 511, each within 1.01 * 2^-54 of the true value:
// ExtendedCos and ExtendedSin of the first octant rounded once, the rest by exact symmetries.
struct NodeValue {
    double cos;
    double sin;
};
const std::array<NodeValue, NodesPerTurn>& NodeValues();

// f(phi) = alpha + beta cos(phi + psi) near every node, as the Taylor series of degree 6
// with its coefficients stored per node: the tracer's anomaly step and its rows are of this
// form. psi is given by its cosine and sine, `gamma` bounds how far the node values of
// cos(j h + psi) and sin(j h + psi) then are from the truth (NodeGammaExact without a
// shift; NodeGammaShifted when cos psi and sin psi are doubles within 2^-53 of theirs).
//
// Error: for |r| <= rho <= 0.0195 the value v at node J and remainder r satisfies
//   |v - (alpha + beta cos(J h + psi + r))| <= 2^-53 * 4 |v| + |beta| * E
// with E = absoluteError(rho, gamma) = 2^-53 (1 + 5.2 rho) + 1.02 gamma + rho^7 / 4990:
// - the coefficients: a0 = alpha + beta c is off by |beta| gamma + 2^-53 |beta|, rounding
//   2^-53 |a0| aside; the others, (beta c or beta s) / k!, by |beta| (gamma + 3.03 2^-53)/k!,
//   which the powers of r weigh with at most e^rho - 1 <= 1.01 rho;
// - Estrin's evaluation rounds p01, q0 and v, each within 1.1 |beta| rho^2 of v, the
//   product a1 r and (relatively smaller) the higher terms: 2^-53 (3 |v| + 1.1 |beta| rho),
//   and a0 itself is within 1.02 |beta| rho of v: 2^-53 (|v| + 1.02 |beta| rho);
// - the series stops after r^6: |beta| rho^7 / 5040, 1.01 for what follows.
// An error in r adds |beta| times it.
class NodeSeries {
public:
    static constexpr double NodeGammaExact = 0x1.03p-54;
    static constexpr double NodeGammaShifted = 0x1.4p-51;

    NodeSeries(double alpha, double beta, double cosPsi = 1.0, double sinPsi = 0.0);

    double operator()(std::int64_t node, double r) const {
        return evaluate(rows_[static_cast<std::size_t>(node) & (NodesPerTurn - 1)], r);
    }
    // The same at the node whose row starts `offset` bytes into the table, offset = node *
    // RowBytes: where the node comes from bits, shifting them before masking spares the
    // multiply by the row's size.
    static constexpr std::uint64_t RowBytes = 64;
    double atOffset(std::uint64_t offset, double r) const {
        return evaluate(*reinterpret_cast<const Row*>(
                            reinterpret_cast<const unsigned char*>(rows_.data()) + offset),
                        r);
    }
    static double absoluteError(double rho, double gamma) {
        return 0x1p-53 * (1 + 5.2 * rho) + 1.02 * gamma +
               rho * rho * rho * rho * rho * rho * rho / 4990;
    }

private:
    struct alignas(64) Row {
        double c[8]; // c[0] .. c[6] the series, c[7] padding to one cache line
    };
    static_assert(sizeof(Row) == RowBytes);
    static double evaluate(const Row& a, double r) {
        const double r2 = r * r;
        const double r4 = r2 * r2;
        const double p01 = a.c[0] + a.c[1] * r;
        const double p23 = a.c[2] + a.c[3] * r;
        const double p45 = a.c[4] + a.c[5] * r;
        return (p01 + r2 * p23) + r4 * (p45 + r2 * a.c[6]);
    }
    std::array<Row, NodesPerTurn> rows_;
};

// The same form, alpha + beta cos(phi + psi), from two values per node, A = beta cos(j h + psi)
// and B = beta sin(j h + psi), turned by r with short polynomials for cos r and sin r:
//   v = (alpha + A) + (A (cos r - 1) - B sin r).
// A table a quarter the size of NodeSeries's, for the rows, which are rounded to integers and
// need far less precision than the step.
//
// Error: for |r| <= rho <= 1/64 the value v at node J and remainder r satisfies
//   |v - (alpha + beta cos(J h + psi + r))| <= 2^-53 * 2 |v| + |beta| * E
// with E = absoluteError(rho, gamma) = 2^-53 (2 + 6 rho) + 1.02 gamma (1 + rho) + rho^6 / 710:
// - A and B are within |beta| (gamma + 2^-53 (1 + gamma)) of beta cos and beta sin, which
//   weigh with 1 (alpha + A), rho^2 / 2 and rho;
// - cos r - 1 (to r^4) is within 2^-53 2 rho^2 + rho^6 / 720 of its value, sin r (to r^5)
//   within 2^-53 rho + 2^-51 rho^3 / 6 + rho^7 / 5040;
// - the two products, their difference (<= 1.01 |beta| (rho + rho^2 / 2)) and alpha + A
//   (within |v| + 1.01 |beta| rho) round by 2^-53 of what they hold, the last sum by 2^-53 |v|.
// An error in r adds |beta| times it.
class NodeCosine {
public:
    NodeCosine(double alpha, double beta, double cosPsi, double sinPsi);

    double operator()(std::int64_t node, double r) const {
        const Pair& p = pairs_[static_cast<std::size_t>(node) & (NodesPerTurn - 1)];
        const double r2 = r * r;
        const double cosMinusOne = r2 * (-0.5 + r2 * (1.0 / 24));
        const double sin = r + r * (r2 * (-1.0 / 6 + r2 * (1.0 / 120)));
        return (alpha_ + p.a) + (p.a * cosMinusOne - p.b * sin);
    }
    static double absoluteError(double rho, double gamma) {
        const double rho3 = rho * rho * rho;
        return 0x1p-53 * (2 + 6 * rho) + 1.02 * gamma * (1 + rho) + rho3 * rho3 / 710;
    }

    // The first-order value (alpha + A) - B r, for telling on which side of a window the
    // value lies: within 2^-53 * 2 |v| + |beta| * roughError(rho, gamma), where cos r and
    // sin r taken as 1 and r add rho^2 / 2 and rho^3 / 6, and A, B and the three roundings
    // what they do above.
    double rough(std::int64_t node, double r) const {
        const Pair& p = pairs_[static_cast<std::size_t>(node) & (NodesPerTurn - 1)];
        return (alpha_ + p.a) - p.b * r;
    }
    static double roughError(double rho, double gamma) {
        return 0x1p-53 * (1.01 + 3.1 * rho) + 1.02 * gamma * (1 + rho) + rho * rho / 2 +
               rho * rho * rho / 5.9;
    }

private:
    struct Pair {
        double a;
        double b;
    };
    double alpha_;
    std::array<Pair, NodesPerTurn> pairs_;
};

} // namespace orbit
