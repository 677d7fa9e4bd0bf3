#include "systems/referencesystems.h"

namespace systems {

// A fit whose period lay above its own system's range would be clamped and never reached.
static_assert([] {
    for (const auto& s : ReferenceSystems)
        if (s.Fit.ScrollBar1 < 1 || s.Fit.ScrollBar1 > s.PeriodMax)
            return false;
    return true;
}());

} // namespace systems
