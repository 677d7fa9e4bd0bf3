// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/fitpoints.h"

#include "systems/charts.h"

namespace systems {

std::vector<orbit::FitPoint> fitPoints(int systemIndex) {
    const ChartDescription chart = describeChart(systemIndex);
    std::vector<orbit::FitPoint> points;
    points.reserve(chart.points.size());
    for (const DataPoint& p : chart.points) {
        const Pixel pixel = chart.pointPixel(p);
        points.push_back(
            {chartDays(chart.timeUnit, p.t), p.rvKmS, p.errKmS, pixel.column, pixel.row});
    }
    return points;
}

double dotRadius(int systemIndex) {
    return describeChart(systemIndex).pointStyle.size / 2.0;
}

} // namespace systems
