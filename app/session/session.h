// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/session/settinghistory.h"
#include "orbit/curve.h"
#include "orbit/sliders.h"
#include "systems/referencesystems.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace app {

// What the user has set, the one place it lives: the system and the six slider positions,
// with the undo history of this run and the best fit reached for each system. The window's
// controls send the user's actions here and are updated from here.
//
// Every action changes the setting in one step, however many sliders it moves, and then
// announces it once through changed(); an action that changes nothing announces nothing,
// except where the window's buttons always draw ("Start", "optimaler Fit").
class Session : public QObject {
    Q_OBJECT
public:
    // What the window shows after an action.
    enum class Effect {
        Draw,   // the curve of the setting, and all seven readouts
        Switch, // another system's chart without a curve; the period may have been clamped
        Clear,  // the chart without a curve
    };
    struct Change {
        Effect effect = Effect::Draw;
        bool periodClamped = false; // a switch lowered the period into the new system's range
    };

    explicit Session(QObject* parent = nullptr);

    const Setting& setting() const { return setting_; }
    // Counts the announced changes: whatever was computed for the session before it changed
    // belongs to a state that is gone.
    std::uint64_t revision() const { return revision_; }
    // Counts the states put in place as a whole (a session file opened): nothing computed
    // for an earlier one belongs to this one, not even a best fit.
    std::uint64_t generation() const { return generation_; }
    // Whether the current state shows a curve (the last change drew one) or the bare chart
    // (a switch of system, "Löschen"): what the chart shows once every change is drawn.
    bool showsCurve() const { return showsCurve_; }
    int system() const { return setting_.System; }
    const orbit::SliderPositions& positions() const { return setting_.Positions; }
    // The period slider's maximum, which follows the system.
    std::int32_t periodMaximum() const;
    // The range a slider's position is clamped into, for the current system.
    std::int32_t minimumOf(orbit::Slider slider) const;
    std::int32_t maximumOf(orbit::Slider slider) const;

    // ---- The user's actions ----
    // One slider to a position (clamped into its range). A run of changes to one slider is
    // one undo step.
    void setPosition(orbit::Slider slider, std::int32_t position);
    void switchSystem(int system);
    void applyBestFit();     // "optimaler Fit": the stored fit of the current system
    void setEdgeOn();        // "edge on": the inclination to 90 degrees
    void redraw();           // "Start": the same setting drawn again
    void clear();            // "Löschen": the chart without its curve
    void restoreBestSoFar(); // the best fit reached for the current system in this run
    void undo();
    void redo();

    // Along the curve of constant mass function: every inclination comes with the compact
    // mass that keeps the curve, computed from the mass function where the moves began, so
    // that the rounding of the mass slider never adds up. A move stops at the inclination
    // where the mass would leave the mass slider's range (orbit::ReachableInclinations), and
    // from face on, where every mass gives the same flat curve, nothing moves; nor while the
    // state shows no curve to move along. A drag from press to release is one undo step; a
    // move or step outside a drag is a step of its own.
    void beginMassCurveDrag();
    void moveAlongMassCurve(std::int32_t inclinationPosition);
    void stepAlongMassCurve(int degrees); // from the setting's own inclination, rounded
    void endMassCurveDrag();

    // ---- Best fits ----
    struct Best {
        double RmsKmS = 0.0;
        orbit::SliderPositions Positions;
        friend bool operator==(const Best&, const Best&) = default;
    };
    const std::optional<Best>& bestFit(int system) const;
    // A curve that reached the chart: the best of its system if it covers every dot and lies
    // closer to them than any before. Only the curves drawn count: a setting that quick input
    // passed over without a curve is not among them.
    void noteCurve(const orbit::Curve& curve);

    // ---- The teacher's note ----
    // A note that goes with the session: whoever opens its file reads it. Plain text.
    const QString& note() const { return note_; }
    void setNote(const QString& note) { note_ = note; }

    // ---- What a session file keeps ----
    // The chosen system, the setting last shown on each system the user has had on the chart
    // (the current one always), the best fit reached for each, and the note.
    struct Stored {
        int System = systems::GaiaBH1;
        std::array<std::optional<orbit::SliderPositions>, systems::SystemCount> Positions{};
        std::array<std::optional<Best>, systems::SystemCount> BestFits{};
        QString Note;
        friend bool operator==(const Stored&, const Stored&) = default;
    };
    Stored stored() const;
    // Whether `state` could be this session's: a system of the table, with a setting, and
    // every setting within its sliders' ranges.
    static bool isPossible(const Stored& state);
    // Puts `state` in place as a whole, in one step, and draws its setting; false, and nothing
    // changed, where it is not possible. The undo history starts again from the new setting:
    // the history holds settings only, so an undo across the step would bring back an old
    // setting beside the new best fits, a state that was never on the screen.
    bool replaceState(const Stored& state);

signals:
    void changed(app::Session::Change change);
    void bestFitChanged(int system);

private:
    // Puts `next` in place as one step of the history and announces it; nothing happens when
    // it equals the current setting unless `always`.
    void apply(const Setting& next, Effect effect, bool always = false);
    void clampPeriod(Setting& s) const;
    // Undo or redo: the history's step, drawn.
    void travel(std::optional<Setting> (SettingHistory::*step)());
    void announce(Change change);

    Setting setting_{systems::GaiaBH1, orbit::StartPositions};
    SettingHistory history_{setting_};
    std::array<std::optional<Best>, systems::SystemCount> best_{};
    // The setting last shown on each system; kept for session files, a switch of system
    // still takes the sliders along.
    std::array<std::optional<orbit::SliderPositions>, systems::SystemCount> lastPositions_{};
    QString note_;
    std::optional<double> massCurveAnchor_; // f where the moves along the curve began
    bool dragging_ = false;
    std::uint64_t revision_ = 0;
    std::uint64_t generation_ = 0;
    bool showsCurve_ = false;
};

} // namespace app
