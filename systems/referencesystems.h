// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/sliders.h"
#include "systems/chartscale.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace systems {

struct ReferenceSystem {
    std::string_view Caption;   // radio-button caption in German; session files' key
                                // (systemCaption gives it in the current language)
    std::string_view DataTable; // systems/rvdata/<DataTable>.csv holds the chart's dots
    std::int32_t PeriodMax;     // maximum of the period slider, 1/100 day
    orbit::ChartCalibration Calibration;
    std::string_view StarMassLabel; // text of Label16 in German, UTF-8 (starMassLabel
                                    // gives it with the current decimal separator)
    orbit::SystemConstants Constants;
    orbit::SliderPositions Fit; // "optimaler Fit"
    TimeUnit DataTime;          // unit of the data table's time column
    int DotSizePx;              // a chart dot's size across
};

// The six systems in radio-button order. Everything that has one thing per system (the
// radio buttons, the charts and their data, the screens, the tests) iterates this table
// and indexes by these names.
enum SystemIndex : int { GaiaBH1 = 0, GaiaNS1, GaiaBH2, GaiaBH3, Sagittarius, J1655 };
inline constexpr int SystemCount = 6;

// Masses in kg: the visible star's mass in solar masses times 1.989e30; the Sagittarius
// value is the double nearest to 2.70504e31, one unit in the last place away from that
// product.
// clang-format off
inline constexpr std::array<ReferenceSystem, SystemCount> ReferenceSystems{{
    {"Gaia BH1", "gaia_bh1", 25000, {319, 1.736, 2.52}, "0,93 M", {1.84977e30, false, 8640.0},
     {.Period = 18539, .Eccentricity = 432, .Omega = 1651, .CompactMass = 927,
      .TimeOffset = -84, .Inclination = 1268},
     TimeUnit::Days, 7},
    {"Gaia NS1", "gaia_ns1", 100000, {237, 0.789, 6.766666666666667}, "0,79 M",
     {1.57131e30, false, 8640.0},
     {.Period = 73100, .Eccentricity = 124, .Omega = 26000, .CompactMass = 190,
      .TimeOffset = -18, .Inclination = 689},
     TimeUnit::Days, 7},
    {"Gaia BH2", "gaia_bh2", 150000, {196, 0.58, 7.44}, "1,07 M", {2.12823e30, false, 8640.0},
     {.Period = 127670, .Eccentricity = 518, .Omega = 13090, .CompactMass = 894,
      .TimeOffset = -629, .Inclination = 349},
     TimeUnit::Days, 7},
    {"Gaia BH3", "gaia_bh3", 500000, {267, 0.1928888888888889, 2.56}, "0,76 M",
     {1.51164e30, false, 8640.0},
     {.Period = 425310, .Eccentricity = 729, .Omega = 7734, .CompactMass = 3270,
      .TimeOffset = -34, .Inclination = 1106},
     TimeUnit::Days, 9},
    {"Sagittarius (Stern S02)", "s2", 700000, {285, 0.07816563997262149, 0.049}, "13,6 M",
     {2.70504e31, true, 8640.0},
     {.Period = 585560, .Eccentricity = 884, .Omega = 6630, .CompactMass = 400,
      .TimeOffset = -21, .Inclination = 1339},
     TimeUnit::YearsFrom1995, 7},
    {"J1655-40", "j1655", 500, {234, 219.6, 0.5433333333333333}, "2,76 M",
     {5.48964e30, false, 864.0},
     {.Period = 263, .Eccentricity = 0, .Omega = 0, .CompactMass = 665,
      .TimeOffset = -146, .Inclination = 690},
     TimeUnit::HoursFromChartZero, 12},
}};
// clang-format on

constexpr const ReferenceSystem& SystemAt(int index) {
    return ReferenceSystems[static_cast<std::size_t>(index)];
}

// The solar masses one unit of the compact mass slider stands for (a position is a
// hundredth of it): a million for Sagittarius, whose slider goes to four million.
constexpr double massUnitInSolarMasses(int system) {
    return SystemAt(system).Constants.MegaSolarMassUnit ? 1e6 : 1.0;
}

// The range of a slider on a system: the table's, but the period's maximum is the system's.
struct SliderRange {
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    constexpr bool contains(std::int32_t p) const { return p >= Minimum && p <= Maximum; }
};
constexpr SliderRange sliderRange(int system, orbit::Slider slider) {
    const orbit::SliderInfo& info = orbit::SliderOf(slider);
    return {info.Minimum,
            slider == orbit::Slider::Period ? SystemAt(system).PeriodMax : info.Maximum};
}
// Whether every position of `p` lies in its slider's range on `system`.
constexpr bool withinSliders(int system, const orbit::SliderPositions& p) {
    for (const orbit::Slider slider : orbit::AllSliders)
        if (!sliderRange(system, slider).contains(orbit::PositionOf(p, slider)))
            return false;
    return true;
}

// The order in which "optimaler Fit" sets the sliders: the inclination before the offset.
inline constexpr std::array<orbit::Slider, orbit::SliderCount> FitOrder{
    orbit::Slider::Period,      orbit::Slider::Eccentricity, orbit::Slider::Omega,
    orbit::Slider::CompactMass, orbit::Slider::Inclination,  orbit::Slider::TimeOffset};

} // namespace systems
