// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "systems/chartdescription.h"
#include "systems/referencesystems.h"

#include <QImage>

#include <array>

namespace systems {

// What the chart of one reference system (index in radio-button order) shows: axes,
// ticks, labels, grid, titles and its dots. An index outside the table gives an empty
// description (null size).
ChartDescription describeChart(int systemIndex);

// The chart picture of one system: 940 x 470 pixels (J1655-40: 940 x 471, the last row
// plain surround), QImage::Format_RGB32. Null for an index outside the table.
// Needs a QGuiApplication and registered fonts (assets::registerFonts).
// `scale` device pixels per pixel as ChartPainter::paint has it.
QImage composeChart(int systemIndex, int scale = 1);

// All six pictures, in radio-button order.
std::array<QImage, SystemCount> composeAllCharts(int scale = 1);

} // namespace systems
