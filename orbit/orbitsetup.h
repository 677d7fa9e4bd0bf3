// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/orbitmodel.h"
#include "orbit/sliders.h"
#include "orbit/tracer.h"

namespace orbit {

// Everything one slider setting means for the chosen system: the orbital elements, the
// quantities derived from them and what the tracer needs.
struct OrbitSetup {
    OrbitElements Elements;
    DerivedQuantities Derived;
    TraceInput Trace;
};

// The one way from slider positions to an orbit; the window, the tests and the benchmarks
// all come through here.
inline OrbitSetup SetUpOrbit(const SliderPositions& sliders, const SystemConstants& system,
                             const ChartCalibration& calibration) {
    OrbitSetup s;
    s.Elements = ConvertSliders(sliders, system.MegaSolarMassUnit);
    s.Derived = DeriveQuantities(s.Elements, system.MassStar);
    s.Trace = MakeTraceInput(s.Elements, s.Derived, system, calibration);
    return s;
}

} // namespace orbit
