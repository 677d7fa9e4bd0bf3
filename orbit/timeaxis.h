// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"

#include <cmath>
#include <cstdint>

namespace orbit {

// Column of the charts' day 0, where a curve without offset starts; also the first column
// drawn with a visible pen, so that the velocity labels left of it are never drawn over.
inline constexpr std::int32_t LeftMarginPx = 50;
// A trace takes a further sample while its column is at most this.
inline constexpr std::int32_t LastColumnPx = 940;

// The time axis of one trace on its chart: where the curve's time zero lies, how many
// columns a day takes and how far apart the samples are. Every conversion between a
// column, a time and a pass goes through here.
struct TimeAxis {
    std::int32_t OriginColumn = LeftMarginPx; // column of the curve's time zero
    double PixelsPerDay = 1.0;
    double TimeStep = 8640.0; // s from one pass to the next

    static constexpr double SecondsPerDay = 86400.0;

    static constexpr TimeAxis of(const ChartCalibration& calibration, double timeStep,
                                 std::int32_t timeOffsetPx) {
        return {LeftMarginPx + timeOffsetPx, calibration.PixelsPerDay, timeStep};
    }

    // Columns right of the origin of pass `pass`, rounded as the model rounds (extended
    // precision, ties to even). The model adds the time step pass by pass; the steps are
    // whole seconds, so that sum is exactly pass * TimeStep.
    std::int64_t columnsAfterOrigin(std::int64_t pass) const;
    // The column of pass `pass`.
    std::int64_t column(std::int64_t pass) const { return OriginColumn + columnsAfterOrigin(pass); }

    // Seconds after the curve's start at the (real) column x.
    double secondsAt(double x) const { return (x - OriginColumn) / PixelsPerDay * SecondsPerDay; }
    // The last pass at or before `seconds` after the curve's start (negative before it).
    double passAt(double seconds) const { return std::floor(seconds / TimeStep); }

    // Chart time (days since the chart's day 0) and time since the curve's start.
    double curveStartDays() const { return (OriginColumn - LeftMarginPx) / PixelsPerDay; }
    double secondsAtChartDays(double days) const {
        return (days - curveStartDays()) * SecondsPerDay;
    }
    double chartDaysAt(double seconds) const { return seconds / SecondsPerDay + curveStartDays(); }

    // The pen draws the segment that ends at column x only from the left margin on.
    static constexpr bool penSolid(std::int64_t x) { return x >= LeftMarginPx; }
};

} // namespace orbit
