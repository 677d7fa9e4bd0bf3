#pragma once

// Arithmetic helpers of the curve tracer, in a header of their own so that tests can hold
// them to the bounds the tracer's proofs use.

#include "orbit/orbitmodel.h"

#include <array>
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

// cos and sin of a double in double arithmetic with an absolute error below 1.6 * 2^-53
// for |phi| < 2^41, about twice as fast as sincos. The argument is reduced to
// r = phi - j h with h = pi/128 and |r| < 0.0127, where short polynomials and a table of
// cos and sin at multiples of h suffice:
//   cos(jh + r) = C + (C (cos r - 1) - S sin r),  sin(jh + r) = S + (S (cos r - 1) + C sin r).
// Error budget: table entries <= 2^-54 (cosl rounded once), the terms in parentheses
// <= 2^-58 (they are below 0.013), the final addition <= 2^-54; the wide reduction adds
// <= 2^-54 by its one rounded difference. Polynomial truncation stays below 2^-66.
class TableSinCos {
public:
    struct Result {
        double cos;
        double sin;
    };

    static constexpr double Limit = 0x1p41;       // largest |phi| the reduction handles
    static constexpr double ErrorBound = 0x1p-52; // what callers may rely on

    Result operator()(double phi) const {
        // phi in steps of h, rounded: the table index. The product's rounding may pick a
        // neighbour of the nearest step for large phi; |r| stays below 0.0127 all the same.
        const double steps = RoundHalfEven(phi * InvH);
        double r;
        if (std::fabs(phi) < 0x1p20) {
            // steps * H1 is exact for |steps| < 2^26 and so is the difference; steps * H2 and
            // the last difference round by <= 2^-60, the pieces miss h by 3e-28 per step.
            r = (phi - steps * H1) - steps * H2;
        } else {
            // Up to 2^41 (the tracer stays below 1.1e12): whole quarter turns first, with
            // pieces of pi/2 of 12 bits so that q * Pi is exact for |q| < 2^41. The first
            // four differences are exact (their bits fit a double), the fifth rounds once.
            // The remaining k = steps - 64 q steps of h are exact products again.
            const double q = RoundHalfEven(phi * InvH * (1.0 / 64));
            const double k = steps - 64 * q;
            const double rq = ((((phi - q * P1) - q * P2) - q * P3) - q * P4) - q * P5;
            r = (rq - k * H1) - k * H2;
        }
        // Estrin's scheme: shorter chains than Horner's for the same terms.
        const double r2 = r * r;
        const double r4 = r2 * r2;
        const double cosM1 = r2 * (-0.5 + r2 * (1.0 / 24)) + r4 * (r2 * (-1.0 / 720));
        const double sinR = r + (r * r2) * ((-1.0 / 6 + r2 * (1.0 / 120)) + r4 * (-1.0 / 5040));
        const std::int64_t j = static_cast<std::int64_t>(steps);
        const Entry& e = table_[static_cast<std::size_t>(j & 255)];
        return {e.cos + (e.cos * cosM1 - e.sin * sinR), e.sin + (e.sin * cosM1 + e.cos * sinR)};
    }

private:
    struct Entry {
        double cos;
        double sin;
    };
    static const Entry* makeTable() {
        static const auto entries = [] {
            std::array<Entry, 256> t{};
            for (int j = 0; j < 256; ++j) {
                const Extended x = Extended(j) * (model::Pi / 128);
                t[static_cast<std::size_t>(j)] = {static_cast<double>(std::cos(x)),
                                                  static_cast<double>(std::sin(x))};
            }
            return t;
        }();
        return entries.data();
    }

    const Entry* table_ = makeTable();

    static constexpr double InvH = 0x1.45f306dc9c883p5; // 128 / pi
    static constexpr double H1 = 0x1.921fb54p-6;        // pi/128: 27 bits and the rest
    static constexpr double H2 = 0x1.10b4611a62633p-36;
    static constexpr double P1 = 0x1.92p0; // pi/2: four 12-bit pieces and the rest
    static constexpr double P2 = 0x1.fb4p-12;
    static constexpr double P3 = 0x1.444p-24;
    static constexpr double P4 = 0x1.68p-39;
    static constexpr double P5 = 0x1.8469898cc517p-48;
};

} // namespace orbit
