#pragma once

#include <cstdint>

namespace orbit {

// Where a chart puts 0 km/s and how many pixels a day and a km/s take.
struct ChartCalibration {
    std::int32_t BaselineY = 0;
    double PixelsPerDay = 0.0;
    double PixelsPerKmS = 0.0;
};

} // namespace orbit
