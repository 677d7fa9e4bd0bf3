// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/linecanvas.h"
#include "orbit/orbitsetup.h"
#include "orbit/sliders.h"
#include "orbit/tracer.h"

#include <string>
#include <vector>

namespace orbit {

// What a redraw starts from, read off the window's controls in one go.
struct RedrawInput {
    SliderPositions Sliders;
    SystemConstants System;             // of the radio button checked now
    ChartCalibration Calibration;       // of the chart in the background
    std::string DecimalSeparator = ","; // the user's, UTF-8
};

// The curve that the trace bitmap holds: the setting it was traced with and its samples.
// It lives beside the bitmap and changes with it, so whatever looks at the bitmap later
// (after nested redraws, after "Löschen") finds the samples of exactly that curve.
struct TracedCurve {
    bool Traced = false; // false while the bitmap holds the bare chart
    SliderPositions Sliders;
    OrbitSetup Setup;
    std::vector<TraceSample> Samples;

    void clear() {
        Traced = false;
        Samples.clear(); // keeps the capacity for the next trace
    }
};

// Where the trace goes: the trace bitmap's canvas (pen already set) and the record of the
// curve, or null pointers when there is no bitmap.
struct TraceTarget {
    LineCanvas* Canvas = nullptr;
    TracedCurve* Curve = nullptr;
};

// The effects of a redraw on the window, in the order DrawCurve performs them.
class DrawCurveEffects {
public:
    virtual ~DrawCurveEffects() = default;
    // Text of Edit1 .. Edit7 (index 1..7), UTF-8.
    virtual void setReadout(int edit, const std::string& text) = 0;
    // Copies the background over the trace bitmap, clears its curve record, and hands out
    // both.
    virtual TraceTarget resetTraceBitmap() = 0;
    virtual void processPendingMessages() = 0;
    virtual void presentTraceBitmap() = 0;
};

// The one redraw routine: sliders to orbit, readouts, then the traced curve.
// Returns the setting it drew; the samples are in the target's curve record.
OrbitSetup DrawCurve(const RedrawInput& input, DrawCurveEffects& effects);

} // namespace orbit
