// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/session/settinghistory.h"

#include <cstddef>

namespace app {

void SettingHistory::push(const Setting& now, Kind kind, orbit::Slider slider) {
    if (now == current())
        return;
    // A new step after an undo forgets the steps that were undone.
    steps_.resize(current_ + 1);
    if (steps_.size() >= MaxSteps) {
        const auto dropped = static_cast<std::ptrdiff_t>(DroppedAtOnce);
        steps_.erase(steps_.begin(), steps_.begin() + dropped);
        current_ -= DroppedAtOnce;
    }
    steps_.push_back({now, kind, slider});
    ++current_;
    mayMerge_ = true;
}

void SettingHistory::noteSlider(orbit::Slider slider, const Setting& now) {
    Entry& last = steps_[current_];
    if (mayMerge_ && current_ + 1 == steps_.size() && last.kind == Kind::Slider &&
        last.slider == slider && current_ > 0) {
        last.setting = now;
        // Back where the run of changes started: the step undoes nothing any more.
        if (steps_[current_ - 1].setting == now) {
            steps_.pop_back();
            --current_;
        }
        return;
    }
    push(now, Kind::Slider, slider);
}

void SettingHistory::noteStep(const Setting& now) {
    push(now, Kind::Step);
}

std::optional<Setting> SettingHistory::undo() {
    if (current_ == 0)
        return std::nullopt;
    --current_;
    mayMerge_ = false;
    return current();
}

std::optional<Setting> SettingHistory::redo() {
    if (current_ + 1 >= steps_.size())
        return std::nullopt;
    ++current_;
    mayMerge_ = false;
    return current();
}

} // namespace app
