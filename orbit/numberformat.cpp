// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace orbit {

namespace {

// The significant digits of a value after rounding, without trailing zeros.
// Value = 0.d1 d2 d3 ... x 10^exponent, so `exponent` counts the digits before the decimal
// point (185.39 -> "18539", 3; 0.015 -> "15", -1). No digits means the value shows as zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
    // Taken from the sign bit, so it is set for negative zero too; callers that return early on
    // empty digits never show it.
    bool negative = false;
};

// With scientific precision 17, to_chars writes one digit before the point and 17 after, 18 in
// all.
constexpr int kConversionDigits = 18;

// The value with 18 significant digits. std::to_chars is exact and ignores the C locale,
// unlike printf, whose separator follows setlocale.
Decimal toDecimal18(long double value) {
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kConversionDigits - 1);
    // "d.ddddddddddddddddde+XX"
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    d.digits.reserve(kConversionDigits);
    d.digits.push_back(text[0]);
    // The digits sit before the 'e', skipping the point at index 1: "1.85390000000000000e+02"
    // yields "185390000000000000".
    const std::size_t e = text.find('e');
    for (std::size_t i = 2; i < e; ++i)
        d.digits.push_back(text[i]);
    int exponent10 = 0;
    // from_chars accepts a leading '-' but not '+', so a '+' is stepped over: "e+02" reads 2,
    // "e-03" reads -3.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent10);
    // Scientific form is d.ddd x 10^e, the struct's is 0.dddd x 10^(e+1): 185.39 has e = 2, so
    // exponent 3.
    d.exponent = exponent10 + 1;
    // Zero prints as all zeros; clearing them makes empty digits the one mark of zero.
    if (d.digits.find_first_not_of('0') == std::string::npos)
        d.digits.clear();
    return d;
}

void dropTrailingZeros(Decimal& d) {
    const std::size_t last = d.digits.find_last_not_of('0');
    d.digits.resize(last == std::string::npos ? 0 : last + 1);
}

// Cuts the digit string to `keep` digits; a first dropped digit of 5 or more raises the
// last kept digit, with carry. A carry out of the first digit leaves "1" one decade up.
void cutDigits(Decimal& d, int keep) {
    // A negative count puts the rounding place more than one place above the leading digit, so
    // nothing can round up into it: 0.0006 kept to two decimals gets keep -1 and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const auto n = static_cast<std::size_t>(keep);
    // keep == 0 still rounds: 0.006 to two decimals gives keep 0, its '6' raises, and the carry
    // leaves "1" at exponent -1, that is 0.01.
    if (n < d.digits.size()) {
        const bool raise = d.digits[n] >= '5';
        d.digits.resize(n);
        if (raise) {
            std::size_t i = n;
            while (i > 0 && d.digits[i - 1] == '9')
                d.digits[--i] = '0';
            if (i == 0) {
                d.digits.assign(1, '1');
                ++d.exponent;
            } else {
                ++d.digits[i - 1];
            }
        }
    }
    // A carry can leave zeros at the end ("1995" kept to three becomes "200"), and so can the
    // input; they are dropped in every case.
    dropTrailingZeros(d);
}

std::string nonFinite(long double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// d1[,d2...]E[-]x with at least `minExponentDigits` exponent digits.
std::string exponentForm(const Decimal& d, std::string_view separator, int minExponentDigits) {
    std::string out;
    // Needs at least one digit; both callers get here only with non-empty digits.
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
        out.append(separator);
        out.append(d.digits, 1);
    }
    out.push_back('E');
    int power = d.exponent - 1;
    if (power < 0) {
        out.push_back('-');
        power = -power;
    }
    const std::string exponentDigits = std::to_string(power);
    // FormatFixed passes its decimal count, so 15000000 with three decimals and separator ","
    // reads "1,5E007"; FormatGeneral passes 0 and gets no padding.
    if (static_cast<int>(exponentDigits.size()) < minExponentDigits)
        out.append(static_cast<std::size_t>(minExponentDigits) - exponentDigits.size(), '0');
    out.append(exponentDigits);
    return out;
}

// The typographic minus used by FormatFigure and FormatAxisNumber; FormatGeneral and FormatFixed
// write an ASCII hyphen instead.
constexpr std::string_view kMinus = "\u2212";

// `integerDigits` with a group separator before every third digit from the right, from
// five digits on: four-digit numbers stay whole, as German typesetting has it.
std::string groupDigits(const std::string& integerDigits) {
    if (integerDigits.size() < 5)
        return integerDigits;
    std::string out;
    for (std::size_t i = 0; i < integerDigits.size(); ++i) {
        // A separator goes before position i when the digits left from i are a multiple of three:
        // "1234567" becomes 1, 234 and 567 joined by DigitGroupSeparator.
        if (i > 0 && (integerDigits.size() - i) % 3 == 0)
            out.append(DigitGroupSeparator);
        out.push_back(integerDigits[i]);
    }
    return out;
}

std::string joinNumber(std::string_view sign, const std::string& integerDigits,
                       const std::string& fraction, std::string_view separator) {
    std::string out(sign);
    out.append(groupDigits(integerDigits));
    if (!fraction.empty()) {
        out.append(separator);
        out.append(fraction);
    }
    return out;
}

} // namespace

std::string FormatGeneral(long double value, std::string_view decimalSeparator) {
    constexpr int Precision = 15;
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal18(value);
    // A cut to fifteen digits never empties a non-zero value, so the empty case below is zero
    // alone, and negative zero prints as "0" without sign.
    cutDigits(d, Precision);
    if (d.digits.empty())
        return "0";

    std::string out = d.negative ? "-" : "";
    const int digitCount = static_cast<int>(d.digits.size());
    // Up to fifteen integer digits print positionally, padded with zeros: 1.5e14 has digits "15"
    // and exponent 15.
    if (d.exponent >= 1 && d.exponent <= Precision) {
        const int whole = d.exponent;
        out.append(d.digits, 0, static_cast<std::size_t>(std::min(whole, digitCount)));
        if (whole > digitCount)
            out.append(static_cast<std::size_t>(whole - digitCount), '0');
        if (digitCount > whole) {
            out.append(decimalSeparator);
            out.append(d.digits, static_cast<std::size_t>(whole));
        }
    } else if (d.exponent >= -3 && d.exponent <= 0) {
        out.push_back('0');
        out.append(decimalSeparator);
        out.append(static_cast<std::size_t>(-d.exponent), '0');
        out.append(d.digits);
    } else {
        // Everything else, such as 1e15 (exponent 16) or 0.00001 (exponent -4), reads "1E15" or
        // "1E-5".
        out.append(exponentForm(d, decimalSeparator, 0));
    }
    return out;
}

std::string FormatFixed(long double value, int decimals, std::string_view decimalSeparator) {
    constexpr int Precision = 5;
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal18(value);
    if (!d.digits.empty())
        cutDigits(d, std::min(d.exponent + decimals, Precision));
    const auto decimalCount = static_cast<std::size_t>(decimals);
    // A value that rounds to nothing, negative ones included, prints unsigned with the requested
    // count of zero decimals.
    if (d.digits.empty()) {
        std::string zero(1, '0');
        zero.append(decimalSeparator);
        zero.append(decimalCount, '0');
        return zero;
    }

    std::string out = d.negative ? "-" : "";
    // From 100000 on (exponent 6) the value switches to exponent form.
    if (d.exponent > Precision) {
        out.append(exponentForm(d, decimalSeparator, decimals));
        return out;
    }
    const int digitCount = static_cast<int>(d.digits.size());
    std::string fraction;
    if (d.exponent > 0) {
        const int whole = d.exponent;
        out.append(d.digits, 0, static_cast<std::size_t>(std::min(whole, digitCount)));
        if (whole > digitCount)
            out.append(static_cast<std::size_t>(whole - digitCount), '0');
        if (digitCount > whole)
            fraction.assign(d.digits, static_cast<std::size_t>(whole));
    } else {
        out.push_back('0');
        fraction.assign(static_cast<std::size_t>(-d.exponent), '0');
        fraction.append(d.digits);
    }
    // The cut keeps at most `decimals` digits after the point, so the fraction is only ever padded
    // here.
    if (fraction.size() < decimalCount)
        fraction.append(decimalCount - fraction.size(), '0');
    out.append(decimalSeparator);
    out.append(fraction);
    return out;
}

std::string FormatDecimals(double value, int decimals, std::string_view decimalSeparator) {
    char buffer[400]; // the longest double in fixed notation, with decimals to spare
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, std::clamp(decimals, 0, 17));
    std::string text(buffer, result.ptr);
    // A negative value that rounds to zeros only, such as -0.004 to two decimals or negative zero,
    // loses its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

std::string FormatFigure(double value, std::string_view decimalSeparator) {
    constexpr int kSignificant = 3;
    constexpr double kSmallest = 1e-6;
    if (std::isnan(value))
        return "\u2013";
    if (std::isinf(value))
        return value > 0 ? "\u221E" : std::string(kMinus) + "\u221E";
    if (value == 0)
        return "0";
    // Magnitudes below one millionth print as a bound, "< " or "> " and minus before 0.000001 in
    // the given separator.
    if (std::fabs(value) < kSmallest) {
        std::string bound = FormatDecimals(kSmallest, 6, decimalSeparator);
        return value > 0 ? "< " + bound : "> " + std::string(kMinus) + bound;
    }
    // The three digits and the decade, rounded once: 0.9996 becomes 1.00, not 1.000.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kSignificant - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // Precision 2 gives "d.dde±XX", the three significant digits at indices 0, 2 and 3.
    const std::string digits{text[0], text[2], text[3]};
    int exponent = 0;
    const std::size_t e = text.find('e');
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    std::string integerDigits;
    std::string fraction;
    // From 100 on all three digits are integer digits followed by exponent - 2 zeros: 123456 gives
    // "123000", which grouping then splits.
    if (exponent >= kSignificant - 1) {
        integerDigits = digits + std::string(static_cast<std::size_t>(exponent) - 2, '0');
    } else if (exponent >= 0) {
        integerDigits = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        // Below 1 the fraction starts with -exponent - 1 zeros: "1.23e-03" prints as 0.00123.
        integerDigits = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return joinNumber(value < 0 ? kMinus : "", integerDigits, fraction, decimalSeparator);
}

std::string FormatAxisNumber(double value, int decimals, std::string_view decimalSeparator,
                             bool plusSign) {
    // Rounding the magnitude first lets the sign follow the rounded text: -0.004 to two decimals
    // reads 0.00 and gets no sign, not even a plus.
    std::string text = FormatDecimals(std::fabs(value), decimals, ".");
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    const std::size_t point = text.find('.');
    const std::string integerDigits = text.substr(0, point);
    // Without a point the fraction stays empty and joinNumber writes no separator.
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    std::string_view sign;
    if (!zero && value < 0)
        sign = kMinus;
    else if (!zero && plusSign)
        sign = "+";
    return joinNumber(sign, integerDigits, fraction, decimalSeparator);
}

} // namespace orbit
