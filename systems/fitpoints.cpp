// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/fitpoints.h"

#include "systems/charts.h"
#include "systems/referencesystems.h"

#include <array>

namespace systems {

namespace {

// Converts each dot's time to days since the chart's time zero with chartDays, keeping velocity
// and uncertainty; an S2 dot at year 1996.0 becomes (1996 − 1995) × 365.25 = 365.25 days.
std::vector<orbit::FitPoint> placeDots(int systemIndex) {
    const ChartDescription chart = describeChart(systemIndex);
    std::vector<orbit::FitPoint> points;
    points.reserve(chart.points.size());
    for (const DataPoint& p : chart.points)
        points.push_back({chartDays(chart.timeUnit, p.t), p.rvKmS, p.errKmS});
    return points;
}

} // namespace

std::span<const orbit::FitPoint> fitPoints(int systemIndex) {
    // Every redraw compares its curve with these; the chart description is made only once.
    static const std::array<std::vector<orbit::FitPoint>, SystemCount> all = [] {
        std::array<std::vector<orbit::FitPoint>, SystemCount> points;
        for (int s = 0; s < SystemCount; ++s)
            points[static_cast<std::size_t>(s)] = placeDots(s);
        return points;
    }();
    // All six tables are built on the first call, even an out-of-range one, which gets an empty
    // span.
    if (systemIndex < 0 || systemIndex >= SystemCount)
        return {};
    // The span points into the function-local static, so it stays valid for the rest of the run.
    return all[static_cast<std::size_t>(systemIndex)];
}

} // namespace systems
