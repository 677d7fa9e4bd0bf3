// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/numberformat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {

struct FormatCase {
    long double value;
    int decimals; // < 0: general format
    const char* expected;
};

std::string format(const FormatCase& c, std::string_view separator = ",") {
    return c.decimals < 0 ? orbit::FormatGeneral(c.value, separator)
                          : orbit::FormatFixed(c.value, c.decimals, separator);
}

constexpr int kGeneral = -1;

// The readout formats: the examples they are defined by and the edges that decide them.
const FormatCase Cases[] = {
    // General, 15 significant digits.
    {0.0L, kGeneral, "0"},
    {-0.0L, kGeneral, "0"},
    {185.39L, kGeneral, "185,39"},
    {185.39, kGeneral, "185,39"}, // the double 185.3899999999999863...
    {200.0L, kGeneral, "200"},
    {4000000.0L, kGeneral, "4000000"},
    {0.01L, kGeneral, "0,01"},
    {0.0001L, kGeneral, "0,0001"},
    {0.000015L, kGeneral, "1,5E-5"},
    {1e20L, kGeneral, "1E20"},
    {123456789012345.0L, kGeneral, "123456789012345"},
    {1234567890123456.0L, kGeneral, "1,23456789012346E15"},
    {-2.5L, kGeneral, "-2,5"},
    {0.5L, kGeneral, "0,5"},
    {1e-300L, kGeneral, "1E-300"},
    // Carry out of the first digit moves up a decade.
    {9.99999999999999999L, kGeneral, "10"},
    {999999999999999.9L, kGeneral, "1E15"},
    // Rounding goes through 18 digits first: ...4549999 becomes ...455000 and only then
    // the 15th digit is raised, although the value itself lies below the half.
    {0.12345678901234549999L, kGeneral, "0,123456789012346"},
    {0.12345678901234549L, kGeneral, "0,123456789012345"},

    // Fixed, precision 5.
    {65.3567L, 2, "65,36"},
    {2893.881L, 2, "2893,90"},
    {12345.678L, 2, "12346,00"},
    {0.4323L, 3, "0,432"},
    {0.0003L, 3, "0,000"},
    {0.0003, 3, "0,000"},
    {0.9993, 3, "0,999"},
    {101756.2L, 2, "1,0176E05"},
    {9034990.0L, 2, "9,035E06"},
    {99999.996L, 2, "1E05"},
    {2449.4L, 2, "2449,40"},
    {0.0L, 2, "0,00"},
    {0.125L, 2, "0,13"}, // a tie is raised
    {0.135L, 2, "0,14"},
    {0.005L, 2, "0,01"},
    {0.0049L, 2, "0,00"},
    {0.0009L, 2, "0,00"}, // E + D < 0
    {9.996L, 2, "10,00"},
    {0.996L, 2, "1,00"},
    {0.0996L, 2, "0,10"},
    {99999.4L, 2, "99999,00"},
    {99999.5L, 2, "1E05"},
    {23.49L, 2, "23,49"},
    {-65.3567L, 2, "-65,36"},
    {-0.005L, 2, "-0,01"},
    {-0.004L, 2, "0,00"}, // shows as zero: no sign
    {-5e-20L, 2, "0,00"}, // the sine of 180 degrees
    {-0.0L, 3, "0,000"},
    {-101756.2L, 2, "-1,0176E05"},
    {123456789.0L, 3, "1,2346E008"},
};

TEST(NumberFormat, ReadoutExamplesAndEdges) {
    for (const FormatCase& c : Cases)
        EXPECT_EQ(format(c), c.expected)
            << "value " << static_cast<double>(c.value) << " decimals " << c.decimals;
}

TEST(NumberFormat, SeparatorIsTakenAsGivenAndLocaleIsIgnored) {
    // The program sets the C locale from the environment; the formats must not follow it.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; then this stays "C"
    EXPECT_EQ(orbit::FormatGeneral(185.39L, "."), "185.39");
    EXPECT_EQ(orbit::FormatFixed(2893.881L, 2, "."), "2893.90");
    EXPECT_EQ(orbit::FormatGeneral(0.000015L, "\u066b"), "1\u066b5E-5"); // multi-byte UTF-8
    EXPECT_EQ(orbit::FormatFixed(101756.2L, 2, "."), "1.0176E05");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The analysis panel's figures: exactly the decimals asked for, however large the value.
TEST(NumberFormat, PlainDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {2.927, 2, "2,93"},   {169.968, 1, "170,0"}, {12345.64, 1, "12345,6"},
        {0.0, 2, "0,00"},     {-0.001, 2, "0,00"},   {-3.5, 1, "-3,5"},
        {117.84, 1, "117,8"}, {4831.4, 0, "4831"},   {0.125, 2, "0,12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orbit::FormatDecimals(c.value, c.decimals, ","), c.expected) << c.value;
    EXPECT_EQ(orbit::FormatDecimals(2.5, 1, "\u066b"), "2\u066b5");
}

// The panel's figures: three significant digits in plain notation at every size, so that one
// figure never shows "1,000" for one system and "1,00" for another.
TEST(NumberFormat, PanelFigures) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {3.9352, "3,94"},
        {1.9, "1,90"},
        {0.9996, "1,00"}, // rounds into the next decade: still three digits
        // Just below 1e-5: its digits round up into the next decade, from the exact value.
        {0x1.4f8b588e368f0p-17, "0,0000100"},
        // The double just below 359.5: the exact digits round down, however close.
        {0x1.677ffffffffffp+8, "359"},
        {0.99949, "0,999"},
        {9.996, "10,0"},
        {99.96, "100"},
        {0.0123, "0,0123"},
        {0.5, "0,500"},
        {2.5e-4, "0,000250"},
        {1.23456e-5, "0,0000123"},
        {1e-6, "0,00000100"},
        {9.9e-7, "< 0,000001"},
        {-9.9e-7, "> \u22120,000001"},
        {12.34, "12,3"},
        {4831.4, "4830"},
        {12345.0, "12\u00A0300"},
        {1532486.7, "1\u00A0530\u00A0000"},
        {4e6, "4\u00A0000\u00A0000"},
        {1e20, "100\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000"},
        {-2.5, "\u22122,50"},
        {0.0, "0"},
        {inf, "\u221E"},
        {std::numeric_limits<double>::quiet_NaN(), "\u2013"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orbit::FormatFigure(c.value, ","), c.expected) << c.value;
    EXPECT_EQ(orbit::FormatFigure(3.9352, "."), "3.94");
}

// The panel's axis labels: the decimals asked for, a sign on both sides of zero, none on zero
// itself, and no exponent however large the step.
TEST(NumberFormat, PanelAxisNumbers) {
    struct Case {
        double value;
        int decimals;
        bool plusSign;
        const char* expected;
    };
    const Case cases[] = {
        {0.01, 2, true, "+0,01"},           {-0.005, 3, true, "\u22120,005"},
        {4000.0, 0, true, "+4000"},         {-4000.0, 0, true, "\u22124000"},
        {10000.0, 0, true, "+10\u00A0000"}, {-2e7, 0, true, "\u221220\u00A0000\u00A0000"},
        {-0.0001, 2, true, "0,00"},         {0.0, 0, true, "0"},
        {2004.0, 0, false, "2004"},         {12.5, 1, false, "12,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orbit::FormatAxisNumber(c.value, c.decimals, ",", c.plusSign), c.expected)
            << c.value;
}

} // namespace
