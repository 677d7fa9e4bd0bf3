// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/fitquality.h"

#include <span>
#include <vector>

namespace systems {

// The dots of one system's chart as the fit quality compares them with a curve: chart
// time in days, velocity and uncertainty. Made once per run; empty for an index outside the
// table.
std::span<const orbit::FitPoint> fitPoints(int systemIndex);

} // namespace systems
