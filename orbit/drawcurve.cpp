// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/drawcurve.h"

#include "orbit/orbitmodel.h"
#include "orbit/tracer.h"

namespace orbit {

OrbitSetup DrawCurve(const RedrawInput& input, DrawCurveEffects& effects) {
    // The time step and the star mass follow the checked radio button.
    MassStar = input.System.MassStar;
    const OrbitSetup setup = SetUpOrbit(input.Sliders, input.System, input.Calibration);
    PeriodSec = setup.Elements.PeriodSec;
    Eccentricity = setup.Elements.Eccentricity;
    OmegaRad = setup.Elements.OmegaRad;
    MassBH = setup.Elements.MassBH;

    // Edit1 .. Edit5 are written before anything is derived, Edit6 and Edit7 after.
    const auto elementTexts = ElementReadouts(setup.Elements, input.DecimalSeparator);
    for (int edit = 1; edit <= 5; ++edit)
        effects.setReadout(edit, elementTexts[static_cast<std::size_t>(edit - 1)]);
    SemiMajorAxis = setup.Derived.SemiMajorAxis;
    const auto resultTexts = ResultReadouts(setup.Derived, input.DecimalSeparator);
    effects.setReadout(6, resultTexts[0]);
    effects.setReadout(7, resultTexts[1]);

    const TraceTarget target = effects.resetTraceBitmap();
    if (target.Canvas) {
        std::vector<TraceSample>* samples = target.Curve ? &target.Curve->Samples : nullptr;
        RadialVelocity =
            TraceCurve(setup.Trace, *target.Canvas, TraceArithmetic::Fast, samples).RadialVelocity;
        if (target.Curve) {
            target.Curve->Sliders = input.Sliders;
            target.Curve->Setup = setup;
            target.Curve->Traced = true;
        }
    }

    // Queued input runs here, possibly a whole nested DrawCurve or the end of the program.
    // Nothing of this run is used after it; presenting is the window's to make safe.
    effects.processPendingMessages();
    effects.presentTraceBitmap();
    return setup;
}

} // namespace orbit
