// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/session/session.h"

#include "orbit/massfunction.h"
#include "orbit/orbitmodel.h"

#include <algorithm>
#include <cmath>

namespace app {

// The start setting is recorded for the start system at once, so stored() holds a setting for the
// current system before the user changes anything, as isPossible requires.
Session::Session(QObject* parent) : QObject(parent) {
    lastPositions_[static_cast<std::size_t>(setting_.System)] = setting_.Positions;
}

std::int32_t Session::periodMaximum() const {
    return maximumOf(orbit::Slider::Period);
}

std::int32_t Session::minimumOf(orbit::Slider slider) const {
    return systems::sliderRange(setting_.System, slider).Minimum;
}

std::int32_t Session::maximumOf(orbit::Slider slider) const {
    return systems::sliderRange(setting_.System, slider).Maximum;
}

void Session::announce(Change change) {
    // Every change of the setting is announced, so the system's last setting is kept here.
    lastPositions_[static_cast<std::size_t>(setting_.System)] = setting_.Positions;
    // revision_ rises with every announcement, even one that draws an unchanged setting again
    // (redraw, applyBestFit), so anything computed before it counts as belonging to a past state.
    ++revision_;
    // Switch and Clear both leave the chart bare; only Draw leaves a curve to move along.
    showsCurve_ = change.effect == Effect::Draw;
    emit changed(change);
}

void Session::clampPeriod(Setting& s) const {
    // Only lowers the period, to the maximum of the setting's own system; the other positions are
    // kept as they are.
    s.Positions.Period =
        std::min(s.Positions.Period, systems::sliderRange(s.System, orbit::Slider::Period).Maximum);
}

void Session::apply(const Setting& next, Effect effect, bool always) {
    if (next == setting_ && !always)
        return;
    setting_ = next;
    // Every path that replaces the setting drops the mass-curve anchor, so the next move along the
    // curve starts from the mass function of the new setting.
    massCurveAnchor_.reset();
    history_.noteStep(setting_);
    announce({effect});
}

void Session::setPosition(orbit::Slider slider, std::int32_t position) {
    // Clamping comes first, so a request beyond the range that clamps to the current position
    // changes nothing and announces nothing, e.g. more period while the period is already at its
    // maximum.
    const std::int32_t clamped = std::clamp(position, minimumOf(slider), maximumOf(slider));
    if (orbit::PositionOf(setting_.Positions, slider) == clamped)
        return;
    orbit::PositionRef(setting_.Positions, slider) = clamped;
    massCurveAnchor_.reset();
    // noteSlider, not noteStep: repeated changes of the same slider merge into one undo step.
    history_.noteSlider(slider, setting_);
    announce({Effect::Draw});
}

void Session::switchSystem(int system) {
    // An unknown index or the current system is ignored without an announcement.
    if (system == setting_.System || system < 0 || system >= systems::SystemCount)
        return;
    Setting next = setting_;
    next.System = system;
    clampPeriod(next);
    // Compared after clamping: only a period actually lowered sets periodClamped in the announced
    // change.
    const bool clamped = next.Positions.Period != setting_.Positions.Period;
    setting_ = next;
    massCurveAnchor_.reset();
    history_.noteStep(setting_);
    announce({Effect::Switch, clamped});
}

void Session::applyBestFit() {
    // The button draws even where the fit is already in place.
    apply({setting_.System, systems::SystemAt(setting_.System).Fit}, Effect::Draw, true);
}

void Session::setEdgeOn() {
    setPosition(orbit::Slider::Inclination, orbit::EdgeOnInclination);
}

void Session::redraw() {
    announce({Effect::Draw});
}

void Session::clear() {
    announce({Effect::Clear});
}

void Session::restoreBestSoFar() {
    // Nothing happens when no best fit is recorded for this system, or, since apply is called
    // without always, when the setting already equals it.
    if (const std::optional<Best>& best = bestFit(setting_.System))
        apply({setting_.System, best->Positions}, Effect::Draw);
}

void Session::undo() {
    travel(&SettingHistory::undo);
}

void Session::redo() {
    travel(&SettingHistory::redo);
}

void Session::travel(std::optional<Setting> (SettingHistory::*step)()) {
    // A drag still going on becomes a step of its own first, so that undo takes it back.
    endMassCurveDrag();
    // step points to SettingHistory::undo or redo; an empty result means there is nothing to go
    // back or forward to, and then nothing is announced.
    if (const std::optional<Setting> there = (history_.*step)()) {
        setting_ = *there;
        massCurveAnchor_.reset();
        // Drawn even where the chart showed no curve before: the user asked for this setting.
        announce({Effect::Draw});
    }
}

void Session::beginMassCurveDrag() {
    // Without a curve on the chart the drag is not marked, so its moves, which return early
    // anyway, add no step on release.
    if (showsCurve_)
        dragging_ = true;
}

void Session::moveAlongMassCurve(std::int32_t inclinationPosition) {
    if (!showsCurve_)
        return;
    const orbit::SystemConstants& constants = systems::SystemAt(setting_.System).Constants;
    // The anchor is computed once per run of moves and kept until another change resets it, so
    // every move derives its mass from the same f.
    if (!massCurveAnchor_) {
        const orbit::OrbitElements elements =
            orbit::ConvertSliders(setting_.Positions, constants.MegaSolarMassUnit);
        massCurveAnchor_ = orbit::MassFunction(elements, constants.MassStar);
    }
    // The curve is followed only as far as the mass slider can hold its mass: beyond that
    // the mass would have to be clamped, and the clamped mass would draw another curve.
    const std::optional<orbit::InclinationSpan> reach =
        orbit::ReachableInclinations(*massCurveAnchor_, setting_.Positions.Inclination, constants);
    // No reachable span: the move is dropped and the setting stays as it is.
    if (!reach)
        return;
    const std::int32_t inclination = std::clamp(inclinationPosition, reach->First, reach->Last);
    Setting next = setting_;
    next.Positions.Inclination = inclination;
    next.Positions.CompactMass =
        orbit::MassPositionOnCurve(*massCurveAnchor_, inclination, constants);
    // A move whose clamped inclination and mass land on the current positions announces nothing.
    if (next == setting_)
        return;
    setting_ = next;
    // A drag becomes one step when it ends.
    if (!dragging_)
        history_.noteStep(setting_);
    announce({Effect::Draw});
}

void Session::stepAlongMassCurve(int degrees) {
    // Rounded to whole degrees first, so steps land on whole degrees: position 873 is 87.3
    // degrees, rounds to 87, and with degrees = 1 asks for 88, that is position 880.
    const double now = setting_.Positions.Inclination / 10.0;
    moveAlongMassCurve(static_cast<std::int32_t>(std::lround((std::round(now) + degrees) * 10)));
}

void Session::endMassCurveDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    // noteStep ignores a setting equal to the history's current step, so a drag that ended where
    // it began adds no step.
    history_.noteStep(setting_);
}

const std::optional<Session::Best>& Session::bestFit(int system) const {
    return best_[static_cast<std::size_t>(system)];
}

void Session::noteCurve(const orbit::Curve& curve) {
    const orbit::FitQuality& q = curve.Quality;
    // Only a curve that covers every dot can be the best: one that leaves dots out would win
    // by ignoring them.
    if (q.Points == 0 || q.Inside != q.Points)
        return;
    std::optional<Best>& best = best_[static_cast<std::size_t>(curve.System)];
    // A tie with the recorded best keeps the older one and emits nothing.
    if (best && q.RmsKmS >= best->RmsKmS)
        return;
    best = Best{q.RmsKmS, curve.Positions};
    emit bestFitChanged(curve.System);
}

// Positions comes from lastPositions_, which every announcement updates, so the current system
// always has an entry.
Session::Stored Session::stored() const {
    return {setting_.System, lastPositions_, best_, note_};
}

bool Session::isPossible(const Stored& state) {
    if (state.System < 0 || state.System >= systems::SystemCount)
        return false;
    // A state without a setting for its chosen system has nothing to put on the chart.
    if (!state.Positions[static_cast<std::size_t>(state.System)])
        return false;
    const auto within = systems::withinSliders;
    for (int system = 0; system < systems::SystemCount; ++system) {
        const auto i = static_cast<std::size_t>(system);
        if (state.Positions[i] && !within(system, *state.Positions[i]))
            return false;
        // A best fit needs its setting within the ranges and an RMS that is finite and not
        // negative.
        if (state.BestFits[i] &&
            (!within(system, state.BestFits[i]->Positions) ||
             !std::isfinite(state.BestFits[i]->RmsKmS) || state.BestFits[i]->RmsKmS < 0))
            return false;
    }
    return true;
}

bool Session::replaceState(const Stored& state) {
    // Checked before anything is touched, so a refused state leaves the session exactly as it was.
    if (!isPossible(state))
        return false;
    setting_ = {state.System, *state.Positions[static_cast<std::size_t>(state.System)]};
    lastPositions_ = state.Positions;
    best_ = state.BestFits;
    note_ = state.Note;
    massCurveAnchor_.reset();
    dragging_ = false;
    history_ = SettingHistory(setting_);
    // generation_ rises before the announcement, so receivers of changed() already see the new
    // generation and can drop results of the old one.
    ++generation_;
    announce({Effect::Draw});
    // Any system's best fit may have been replaced, so each one is announced, even those that
    // stayed the same.
    for (int system = 0; system < systems::SystemCount; ++system)
        emit bestFitChanged(system);
    return true;
}

} // namespace app
