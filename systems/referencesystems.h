// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/sliders.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace systems {

struct ReferenceSystem {
    std::string_view Caption;   // radio-button caption
    std::string_view DataTable; // systems/rvdata/<DataTable>.csv holds the chart's dots
    std::int32_t PeriodMax;     // maximum of the period slider, 1/100 day
    orbit::ChartCalibration Calibration;
    std::string_view StarMassLabel; // text of Label16, UTF-8
    orbit::SystemConstants Constants;
    orbit::SliderPositions Fit; // "optimaler Fit"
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
     {.ScrollBar1 = 18539, .ScrollBar2 = 432, .ScrollBar3 = 1651, .ScrollBar4 = 927,
      .ScrollBar5 = -84, .ScrollBar6 = 1268}},
    {"Gaia NS1", "gaia_ns1", 100000, {237, 0.789, 6.766666666666667}, "0,79 M",
     {1.57131e30, false, 8640.0},
     {.ScrollBar1 = 73100, .ScrollBar2 = 124, .ScrollBar3 = 26000, .ScrollBar4 = 190,
      .ScrollBar5 = -18, .ScrollBar6 = 689}},
    {"Gaia BH2", "gaia_bh2", 150000, {196, 0.58, 7.44}, "1,07 M", {2.12823e30, false, 8640.0},
     {.ScrollBar1 = 127670, .ScrollBar2 = 518, .ScrollBar3 = 13090, .ScrollBar4 = 894,
      .ScrollBar5 = -629, .ScrollBar6 = 349}},
    {"Gaia BH3", "gaia_bh3", 500000, {267, 0.1928888888888889, 2.56}, "0,76 M",
     {1.51164e30, false, 8640.0},
     {.ScrollBar1 = 425310, .ScrollBar2 = 729, .ScrollBar3 = 7734, .ScrollBar4 = 3270,
      .ScrollBar5 = -34, .ScrollBar6 = 1106}},
    {"Sagittarius (Stern S02)", "s2", 700000, {285, 0.07816563997262149, 0.049}, "13,6 M",
     {2.70504e31, true, 8640.0},
     {.ScrollBar1 = 585560, .ScrollBar2 = 884, .ScrollBar3 = 6630, .ScrollBar4 = 400,
      .ScrollBar5 = -21, .ScrollBar6 = 1339}},
    {"J1655-40", "j1655", 500, {234, 219.6, 0.5433333333333333}, "2,76 M",
     {5.48964e30, false, 864.0},
     {.ScrollBar1 = 263, .ScrollBar2 = 0, .ScrollBar3 = 0, .ScrollBar4 = 665,
      .ScrollBar5 = -146, .ScrollBar6 = 690}},
}};
// clang-format on

constexpr const ReferenceSystem& SystemAt(int index) {
    return ReferenceSystems[static_cast<std::size_t>(index)];
}

// The order in which "optimaler Fit" sets the sliders: the inclination before the offset.
inline constexpr std::array<int, orbit::SliderCount> FitOrder{1, 2, 3, 4, 6, 5};

} // namespace systems
