// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/timeaxis.h"

#include "orbit/orbitmodel.h"
#include "orbit/tracemath.h"

namespace orbit {

std::int64_t TimeAxis::columnsAfterOrigin(std::int64_t pass) const {
    // Exact: the steps are whole seconds and a trace stays far below 2^53 seconds.
    const double elapsed = static_cast<double>(pass) * TimeStep;
    return static_cast<std::int64_t>(
        RoundHalfEven((Extended(PixelsPerDay) * Extended(elapsed)) / model::SecondsPerDay));
}

} // namespace orbit
