// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>

namespace systems {

// One dot of a reference chart, as the data tables in systems/rvdata/ give it.
struct DataPoint {
    double t;      // chart time in the table's own unit (see chartDays)
    double rvKmS;  // radial velocity of the visible star, systemic velocity removed
    double errKmS; // 1-sigma: as published, or the sigma of the noise of a simulated dot
    bool measured; // false: simulated from a published orbit, never to be shown as data
};

// The dots of one reference system (index in radio-button order); empty for an
// index outside the table.
std::span<const DataPoint> dataPoints(int systemIndex);

// True when every dot of the system is a real measurement. The data screen says
// which charts show measured and which simulated values.
bool systemDataMeasured(int systemIndex);

} // namespace systems
