// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/timeaxis.h"

#include <cmath>

namespace systems {

// The unit of a data table's time column.
enum class TimeUnit {
    Days,              // days since the chart's time zero
    YearsFrom1995,     // calendar decimal year; the chart's time zero is 1995.0
    HoursFromChartZero // hours since the chart's time zero
};

// Days since the chart's time zero. Written exactly as the data tables' placement rule
// states it, so that a dot lands on the same pixel as the data's own check figures.
constexpr double chartDays(TimeUnit unit, double t) {
    switch (unit) {
    case TimeUnit::YearsFrom1995:
        return (t - 1995.0) * 365.25;
    case TimeUnit::HoursFromChartZero:
        return t / 24.0;
    case TimeUnit::Days:
        break;
    }
    return t;
}

// The inverse: a time since the chart's time zero, in days, in the unit of the chart's own
// time axis (the calendar year for S2, hours for J1655-40).
constexpr double chartTime(TimeUnit unit, double days) {
    switch (unit) {
    case TimeUnit::YearsFrom1995:
        return 1995.0 + days / 365.25;
    case TimeUnit::HoursFromChartZero:
        return days * 24.0;
    case TimeUnit::Days:
        break;
    }
    return days;
}

// Days in one unit of the chart's time axis.
constexpr double daysPerTimeUnit(TimeUnit unit) {
    switch (unit) {
    case TimeUnit::YearsFrom1995:
        return 365.25;
    case TimeUnit::HoursFromChartZero:
        return 1.0 / 24.0;
    case TimeUnit::Days:
        break;
    }
    return 1.0;
}

struct Pixel {
    int column = 0;
    int row = 0;
    friend constexpr bool operator==(const Pixel&, const Pixel&) = default;
};

// Days and km/s to picture coordinates. Rows grow downwards, velocities upwards, so the
// velocity term is subtracted here and nowhere else.
struct ChartScale {
    double zeroColumn = orbit::LeftMarginPx; // column of day 0
    double zeroRow = 0.0;                    // row of 0 km/s
    double pixelsPerDay = 1.0;
    double pixelsPerKmS = 1.0;

    static constexpr ChartScale fromCalibration(const orbit::ChartCalibration& c) {
        return {orbit::LeftMarginPx, static_cast<double>(c.BaselineY), c.PixelsPerDay,
                c.PixelsPerKmS};
    }

    constexpr double column(double days) const { return zeroColumn + days * pixelsPerDay; }
    constexpr double row(double kmS) const { return zeroRow - kmS * pixelsPerKmS; }
    constexpr double days(double col) const { return (col - zeroColumn) / pixelsPerDay; }
    constexpr double kmS(double r) const { return (zeroRow - r) / pixelsPerKmS; }

    // The pixel whose centre is nearest, ties to even like the curve tracer (the default
    // rounding mode is assumed, as everywhere in the program).
    Pixel pixel(double d, double v) const {
        return {static_cast<int>(std::nearbyint(column(d))),
                static_cast<int>(std::nearbyint(row(v)))};
    }
};

} // namespace systems
