// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The model's transcendental functions in extended precision, of our own, so that its values
// (and with them the chart's pixels and the readouts) are the same on every system that has
// the x87 format: the C libraries' cosl, sinl, log2l and exp2l differ between glibc and the
// Windows runtimes in the last bits, and the tracer's proofs need a bound that holds on each.
//
// Each function works on the bits of its argument with integer arithmetic of 128 bits and
// rounds once, at the end, to nearest: nothing depends on the C library, the x87 precision
// control or the rounding mode. Proved in orbit/EXTENDED-MATH.md, for every finite argument:
// - ExtendedCos, ExtendedSin: within 2^-64 * 2^-56 of the exact value rounded to nearest,
//   so within half a unit in the last place plus 2^-120 (absolute error below 2^-64.99);
// - ExtendedLog2: within 2^-100 |result| of the exact value rounded to nearest;
// - ExtendedExp2: within 2^-118 |result| of the exact value rounded to nearest.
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
