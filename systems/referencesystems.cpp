// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/referencesystems.h"

namespace systems {

// A fit outside its slider's range would be clamped and never reached: its period must lie
// within its own system's range, every other position within the slider's.
static_assert([] {
    for (const auto& s : ReferenceSystems) {
        if (s.Fit.Period < orbit::Sliders[0].Minimum || s.Fit.Period > s.PeriodMax)
            return false;
        for (const orbit::Slider which : orbit::AllSliders) {
            const orbit::SliderInfo& slider = orbit::SliderOf(which);
            const std::int32_t p = orbit::PositionOf(s.Fit, which);
            if (which == orbit::Slider::Period)
                continue;
            if (p < slider.Minimum || p > slider.Maximum)
                return false;
        }
    }
    return true;
}());

// The window starts with the first system's period range and its slider table's maximum.
static_assert(ReferenceSystems[GaiaBH1].PeriodMax == orbit::Sliders[0].Maximum);

} // namespace systems
