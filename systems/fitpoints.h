// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/fitquality.h"

#include <span>
#include <vector>

namespace systems {

// The dots of one system's chart as the fit quality compares them with a curve: chart
// time in days, velocity, uncertainty and the pixel each dot is painted on. Made once per
// run; empty for an index outside the table.
std::span<const orbit::FitPoint> fitPoints(int systemIndex);

// How far from its centre a dot of the system's chart reaches, in pixels: half the size
// of its marker (3.5 for the 7-pixel dots, 4.5 for Gaia BH3's, 6 for the plus signs of
// J1655-40). A curve within that distance passes through the dot.
double dotRadius(int systemIndex);

} // namespace systems
