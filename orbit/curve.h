// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/fitquality.h"
#include "orbit/linecanvas.h"
#include "orbit/orbitsetup.h"
#include "orbit/sliders.h"
#include "orbit/timeaxis.h"
#include "orbit/tracer.h"

#include <span>
#include <vector>

namespace orbit {

// What a curve is made from: one setting and the row of its system.
struct CurveRequest {
    int System = 0; // the system's index in the program's table
    SliderPositions Positions;
    SystemConstants Constants;
    ChartCalibration Calibration;
    std::span<const FitPoint> Points; // the system's dots, which the curve is compared with
};

// One curve and everything it says, made once and then only read: the readouts, the chart,
// the fit figures, the mass function and the orbit view all take it from here.
struct Curve {
    int System = 0;
    SliderPositions Positions;
    OrbitSetup Setup; // the elements, the derived quantities and what the tracer took
    TimeAxis Axis;
    std::vector<TraceSample> Samples; // one per pass, pass k at k * Axis.TimeStep
    double LastVelocity = 0.0;        // km/s, of the last sample
    FitQuality Quality;               // against the system's dots
    std::vector<PointFit> Fits;       // one per dot, in the dots' order
};

// Traces the curve of `request` onto `canvas` (its pen set by the caller) and returns it.
// Throws std::overflow_error where TraceCurve does; the canvas may then hold part of it.
Curve MakeCurve(const CurveRequest& request, LineCanvas& canvas);

// The same curve without a picture.
Curve MakeCurve(const CurveRequest& request);

} // namespace orbit
