// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/sliders.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace app {

// What the user has set: the system and the six slider positions.
struct Setting {
    int System = 0;
    orbit::SliderPositions Positions;
    friend bool operator==(const Setting&, const Setting&) = default;
};

// The settings of this run, for undo and redo. A run of changes to one slider (a drag, or
// arrow keys held down) is one step; a fit, a switch of system or a move along the
// mass-inclination curve is a step of its own. Nothing of it is stored on disk.
class SettingHistory {
public:
    explicit SettingHistory(const Setting& start) : steps_{{start, Kind::Start}} {}

    // The setting after a change of one slider alone.
    void noteSlider(orbit::Slider slider, const Setting& now);
    // The setting after an action of its own.
    void noteStep(const Setting& now);

    // The setting to go back (or forward) to, if there is one.
    std::optional<Setting> undo();
    std::optional<Setting> redo();

    const Setting& current() const { return steps_[current_].setting; }
    std::size_t size() const { return steps_.size(); }

    // Steps kept: far more than a lesson makes, and a bound for a run that never ends. The
    // oldest go first, a batch at a time, so that a step stays cheap.
    static constexpr std::size_t MaxSteps = 10000;
    static constexpr std::size_t DroppedAtOnce = 1000;

private:
    enum class Kind { Start, Step, Slider };
    struct Entry {
        Setting setting;
        Kind kind;
        orbit::Slider slider = orbit::Slider::Period; // of a Kind::Slider step
    };
    void push(const Setting& now, Kind kind, orbit::Slider slider = orbit::Slider::Period);

    std::vector<Entry> steps_;
    std::size_t current_ = 0;
    bool mayMerge_ = true; // false right after an undo or redo
};

} // namespace app
