#pragma once

#include "orbit/calibration.h"
#include "orbit/drawcurve.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace systems {

// Slider positions of a stored best fit, in the order the fit sets them.
struct BestFit {
    std::int32_t ScrollBar1; // period, 1/100 day
    std::int32_t ScrollBar2; // eccentricity, 1/1000 (0.0003 added)
    std::int32_t ScrollBar3; // omega, 1/100 degree
    std::int32_t ScrollBar4; // compact mass, 1/100 of the mass unit
    std::int32_t ScrollBar6; // inclination, 1/10 degree
    std::int32_t ScrollBar5; // time offset, pixels
};

struct ReferenceSystem {
    std::string_view Caption; // radio-button caption
    std::int32_t PeriodMax;   // maximum of the period slider, 1/100 day
    orbit::ChartCalibration Calibration;
    std::string_view StarMassLabel; // text of Label16, UTF-8
    orbit::SystemConstants Constants;
    BestFit Fit;
};

inline constexpr int SystemCount = 6;
enum SystemIndex : int { GaiaBH1 = 0, GaiaNS1, GaiaBH2, GaiaBH3, Sagittarius, J1655 };

// One row per radio button, in radio-button order. Masses in kg: the visible star's mass
// in solar masses times 1.989e30; the Sagittarius value is the double nearest to 2.70504e31,
// one unit in the last place away from that product.
// clang-format off
inline constexpr std::array<ReferenceSystem, SystemCount> ReferenceSystems{{
    {"Gaia BH1", 25000, {319, 1.736, 2.52}, "0,93 M", {1.84977e30, false, 8640.0},
     {18539, 432, 1651, 927, 1268, -84}},
    {"Gaia NS1", 100000, {237, 0.789, 6.766666666666667}, "0,79 M", {1.57131e30, false, 8640.0},
     {73100, 124, 26000, 190, 689, -18}},
    {"Gaia BH2", 150000, {196, 0.58, 7.44}, "1,07 M", {2.12823e30, false, 8640.0},
     {127670, 518, 13090, 894, 349, -629}},
    {"Gaia BH3", 500000, {267, 0.1928888888888889, 2.56}, "0,76 M", {1.51164e30, false, 8640.0},
     {425310, 729, 7734, 3270, 1106, -34}},
    {"Sagittarius (Stern S02)", 700000, {285, 0.07816563997262149, 0.049}, "13,6 M",
     {2.70504e31, true, 8640.0}, {585560, 884, 6630, 400, 1339, -21}},
    {"J1655-40", 500, {234, 219.6, 0.5433333333333333}, "2,76 M", {5.48964e30, false, 864.0},
     {263, 0, 0, 665, 690, -146}},
}};
// clang-format on

} // namespace systems
