// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orbit {

// Positions of the six sliders, named after their scroll bars. A value of this type is
// what the window reads off its controls, what a stored best fit holds and what the orbit
// model converts.
struct SliderPositions {
    std::int32_t ScrollBar1 = 1; // period, 1/100 day
    std::int32_t ScrollBar2 = 0; // eccentricity, 1/1000 (0.0003 added)
    std::int32_t ScrollBar3 = 0; // omega, 1/100 degree
    std::int32_t ScrollBar4 = 1; // compact mass, 1/100 of the mass unit
    std::int32_t ScrollBar5 = 0; // time offset, pixels
    std::int32_t ScrollBar6 = 0; // inclination, 1/10 degree

    friend constexpr bool operator==(const SliderPositions&, const SliderPositions&) = default;
};

inline constexpr int SliderCount = 6;

// Position of ScrollBar<bar>, bar 1..6.
constexpr std::int32_t& PositionRef(SliderPositions& p, int bar) {
    switch (bar) {
    case 1:
        return p.ScrollBar1;
    case 2:
        return p.ScrollBar2;
    case 3:
        return p.ScrollBar3;
    case 4:
        return p.ScrollBar4;
    case 5:
        return p.ScrollBar5;
    default:
        return p.ScrollBar6;
    }
}
constexpr std::int32_t PositionOf(SliderPositions p, int bar) {
    return PositionRef(p, bar);
}

// How one slider is laid out: its range, its start position, its large step and what one
// step means. The period's maximum is that of the start system; every system sets its own.
struct SliderInfo {
    std::string_view Caption; // the label beside the bar, UTF-8
    std::string_view Name;    // what a screen reader calls the bar, UTF-8
    std::int32_t Minimum;
    std::int32_t Maximum;
    std::int32_t Start;
    std::int32_t LargeStep; // PageUp/PageDown and a click beside the thumb; the small step is 1
    std::string_view Unit;  // what one step is worth, UTF-8
};

// ScrollBar1 .. ScrollBar6, in scroll-bar order (not in the order of the rows on screen:
// the offset bar is the fifth, the inclination bar the sixth).
// clang-format off
inline constexpr std::array<SliderInfo, SliderCount> Sliders{{
    {"T",             "Umlaufzeit T",              1,    25000, 20000, 10, "0,01 Tage"},
    {"e",             "Exzentrizität e",           0,      999,     0, 10, "0,001 (plus 0,0003)"},
    {"omega",         "Periastronwinkel omega",    0,    36000,     0, 10, "0,01°"},
    {"M_BH",          "Masse des Begleiters M_BH", 1,     4000,   100, 10, "0,01 Masseneinheiten"},
    {"Offset (Zeit)", "Zeitversatz",               -800,   200,  -150, 10, "1 Pixel"},
    {"Inklination",   "Inklination",               0,     1800,   900, 10, "0,1°"},
}};
// clang-format on

constexpr const SliderInfo& SliderOf(int bar) {
    return Sliders[static_cast<std::size_t>(bar - 1)];
}

// The positions the window starts with.
inline constexpr SliderPositions StartPositions{
    .ScrollBar1 = Sliders[0].Start,
    .ScrollBar2 = Sliders[1].Start,
    .ScrollBar3 = Sliders[2].Start,
    .ScrollBar4 = Sliders[3].Start,
    .ScrollBar5 = Sliders[4].Start,
    .ScrollBar6 = Sliders[5].Start,
};

// The inclination of an orbit seen edge on, 90.0 degrees.
inline constexpr std::int32_t EdgeOnInclination = 900;

} // namespace orbit
