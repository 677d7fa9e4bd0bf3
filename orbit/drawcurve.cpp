#include "orbit/drawcurve.h"

#include "orbit/orbitmodel.h"
#include "orbit/tracer.h"

namespace orbit {

void DrawCurve(DrawCurveHost& host) {
    // The time step and the star mass follow the checked radio button.
    const SystemConstants system = host.checkedSystem();
    MassStar = system.MassStar;

    SliderPositions sliders;
    sliders.ScrollBar1 = host.sliderPosition(1);
    sliders.ScrollBar2 = host.sliderPosition(2);
    sliders.ScrollBar3 = host.sliderPosition(3);
    sliders.ScrollBar4 = host.sliderPosition(4);
    sliders.ScrollBar5 = host.sliderPosition(5);
    sliders.ScrollBar6 = host.sliderPosition(6);
    const OrbitElements elements = ConvertSliders(sliders, system.MegaSolarMassUnit);
    PeriodSec = elements.PeriodSec;
    Eccentricity = elements.Eccentricity;
    OmegaRad = elements.OmegaRad;
    MassBH = elements.MassBH;

    const std::string separator = host.decimalSeparator();
    const auto elementTexts = ElementReadouts(elements, separator);
    for (int edit = 1; edit <= 5; ++edit)
        host.setReadout(edit, elementTexts[static_cast<std::size_t>(edit - 1)]);

    const DerivedQuantities derived = DeriveQuantities(elements, MassStar);
    SemiMajorAxis = derived.SemiMajorAxis;
    const auto resultTexts = ResultReadouts(derived, separator);
    host.setReadout(6, resultTexts[0]);
    host.setReadout(7, resultTexts[1]);

    if (LineCanvas* canvas = host.resetTraceBitmap()) {
        const TraceInput input = MakeTraceInput(elements, derived, system, host.calibration());
        RadialVelocity = TraceCurve(input, *canvas, TraceArithmetic::Fast).RadialVelocity;
    }

    // Queued input runs here, possibly a whole nested DrawCurve or the end of the program.
    // Nothing of this run is used after it; presenting is the host's to make safe.
    host.processPendingMessages();
    host.presentTraceBitmap();
}

} // namespace orbit
