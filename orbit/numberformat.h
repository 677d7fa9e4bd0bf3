// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orbit {

// The two number formats of the readouts. Both start from the value written with 18
// significant digits (the 18th rounded to nearest, ties to even), cut that to the digits
// the format keeps and raise the last kept digit when the first dropped one is 5 or more.
// They never consult the C locale: the decimal separator is passed in (UTF-8).

// General format, 15 significant digits: "185,39", "0,0001", "1,5E-5", "1E20".
std::string FormatGeneral(long double value, std::string_view decimalSeparator);

// Fixed format with precision 5 and `decimals` decimals: "65,36", "0,000", "2893,90";
// six or more integer digits switch to exponent form with at least `decimals` exponent
// digits: "1,0176E05".
std::string FormatFixed(long double value, int decimals, std::string_view decimalSeparator);

// Plain fixed notation with exactly `decimals` decimals, however many digits lie before the
// separator: "2,93", "170,0", "12345,6". Rounded to nearest; a value that shows as zero has
// no sign. For the figures of the analysis panel, which are not readouts of the model.
std::string FormatDecimals(double value, int decimals, std::string_view decimalSeparator);

// What separates groups of three digits in the panel's numbers: a no-break space, which
// every face of the program has (the readouts' narrow face lacks the narrow one).
inline constexpr std::string_view DigitGroupSeparator = "\u00A0";

// A figure of the analysis panel: three significant digits in plain notation, whatever its
// size, so that a figure never changes its number of digits with the value ("2,93", "1,00",
// "0,0823", "170", "4830"); the digits before the separator grouped by threes from five of
// them on ("12 300", "4 000 000"); a minus sign U+2212 where negative. Magnitudes below
// 10^-6 show as "< 0,000001" ("> −0,000001"), 0 as "0", infinity as "∞", NaN as "–": the
// panel writes no exponents.
std::string FormatFigure(double value, std::string_view decimalSeparator);

// A number on one of the panel's axes: exactly `decimals` decimals, grouped as FormatFigure,
// "+" before a positive value when `plusSign`, U+2212 before a negative one; a value that
// shows as zero has no sign.
std::string FormatAxisNumber(double value, int decimals, std::string_view decimalSeparator,
                             bool plusSign);

} // namespace orbit
