// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The model's transcendental functions in extended precision, of our own, so that its values
// (and with them the chart's pixels and the readouts) are the same on every system that has
// the x87 format: the C libraries' cosl, sinl, log2l and exp2l differ between glibc and the
// Windows runtimes in the last bits, and the tracer's proofs need a bound that holds on each.
//
// Each function works on the bits of its argument with integer arithmetic of 128 bits and
// rounds once, at the end, to nearest: nothing depends on the C library, the x87 precision
// control or the rounding mode. Proved in orbit/EXTENDED-MATH.md, for every argument: the
// result is the exact value rounded to nearest, unless that lies within E of a midpoint
// between two long doubles, with
// - ExtendedCos, ExtendedSin: E = 2^-124.6, so |error| <= 2^-65 + 2^-124.6 (S7);
// - ExtendedLog2: E = 2^-119.4 |log2 x| (S10);
// - ExtendedExp2: E = 2^-124.6 2^x (S12).
// Where long double is not the x87 format, they are the library's functions.

#include "orbit/orbitmodel.h"

#include <cfloat>

namespace orbit {

#if defined(__SIZEOF_INT128__)
inline constexpr bool HasOwnExtendedMath =
    LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381;
#else
inline constexpr bool HasOwnExtendedMath = false;
#endif

Extended ExtendedCos(Extended x);
Extended ExtendedSin(Extended x);
Extended ExtendedLog2(Extended x);
Extended ExtendedExp2(Extended x);

} // namespace orbit
