// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orbit {

// The six slider positions, in the order of the window's scroll bars (ScrollBar1 ..
// ScrollBar6; on screen the inclination's row comes before the offset's). A value of this
// type is what the user has set, what a stored best fit holds and what the orbit model
// converts.
struct SliderPositions {
    std::int32_t Period = 1;       // 1/100 day
    std::int32_t Eccentricity = 0; // 1/1000 (0.0003 added)
    std::int32_t Omega = 0;        // argument of periastron, 1/100 degree
    std::int32_t CompactMass = 1;  // 1/100 of the mass unit
    std::int32_t TimeOffset = 0;   // pixels
    std::int32_t Inclination = 0;  // 1/10 degree

    friend constexpr bool operator==(const SliderPositions&, const SliderPositions&) = default;
};

inline constexpr int SliderCount = 6;

// One slider, by what it sets. The value is its index in scroll-bar order.
enum class Slider : int { Period, Eccentricity, Omega, CompactMass, TimeOffset, Inclination };

inline constexpr std::array<Slider, SliderCount> AllSliders{
    Slider::Period,      Slider::Eccentricity, Slider::Omega,
    Slider::CompactMass, Slider::TimeOffset,   Slider::Inclination};

constexpr std::size_t IndexOf(Slider slider) {
    return static_cast<std::size_t>(slider);
}

constexpr std::int32_t& PositionRef(SliderPositions& p, Slider slider) {
    switch (slider) {
    case Slider::Period:
        return p.Period;
    case Slider::Eccentricity:
        return p.Eccentricity;
    case Slider::Omega:
        return p.Omega;
    case Slider::CompactMass:
        return p.CompactMass;
    case Slider::TimeOffset:
        return p.TimeOffset;
    case Slider::Inclination:
        break;
    }
    return p.Inclination;
}
constexpr std::int32_t PositionOf(SliderPositions p, Slider slider) {
    return PositionRef(p, slider);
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

// In scroll-bar order (not in the order of the rows on screen: the offset bar is the fifth,
// the inclination bar the sixth).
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

constexpr const SliderInfo& SliderOf(Slider slider) {
    return Sliders[IndexOf(slider)];
}

// The positions the window starts with.
inline constexpr SliderPositions StartPositions{
    .Period = Sliders[0].Start,
    .Eccentricity = Sliders[1].Start,
    .Omega = Sliders[2].Start,
    .CompactMass = Sliders[3].Start,
    .TimeOffset = Sliders[4].Start,
    .Inclination = Sliders[5].Start,
};

// The inclination of an orbit seen edge on, 90.0 degrees.
inline constexpr std::int32_t EdgeOnInclination = 900;

} // namespace orbit
