// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace orbit {

// Where a chart puts 0 km/s and how many pixels a day and a km/s take.
struct ChartCalibration {
    std::int32_t BaselineY = 0;
    double PixelsPerDay = 0.0;
    double PixelsPerKmS = 0.0;
};

// What the checked reference system contributes to a redraw besides its chart.
struct SystemConstants {
    double MassStar = 0.0;          // kg, the visible star
    bool MegaSolarMassUnit = false; // mass slider in units of 1e6 solar masses
    double TimeStep = 8640.0;       // s, integration step of the tracer
};

} // namespace orbit
