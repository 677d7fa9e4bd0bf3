#pragma once

#include "orbit/calibration.h"
#include "orbit/linecanvas.h"

#include <string>

namespace orbit {

// What the checked reference system contributes to a redraw.
struct SystemConstants {
    double MassStar = 0.0;          // kg, the visible star
    bool MegaSolarMassUnit = false; // mass slider in units of 1e6 solar masses
    double TimeStep = 8640.0;       // s, integration step of the tracer
};

// The window as DrawCurve sees it. The main window implements this; tests use fakes.
class DrawCurveHost {
public:
    virtual ~DrawCurveHost() = default;
    // Position of ScrollBar1 .. ScrollBar6 (index 1..6).
    virtual int sliderPosition(int scrollBar) const = 0;
    // Constants of the radio button that is checked now.
    virtual SystemConstants checkedSystem() const = 0;
    virtual ChartCalibration calibration() const = 0;
    // The user's decimal separator, UTF-8.
    virtual std::string decimalSeparator() const = 0;
    // Text of Edit1 .. Edit7 (index 1..7), UTF-8.
    virtual void setReadout(int edit, const std::string& text) = 0;
    // Copies the background over the trace bitmap and hands out its canvas
    // (pen colour and width already set), or nullptr when there is no bitmap.
    virtual LineCanvas* resetTraceBitmap() = 0;
    virtual void processPendingMessages() = 0;
    virtual void presentTraceBitmap() = 0;
};

// The one redraw routine: sliders to orbit, readouts, then the traced curve.
void DrawCurve(DrawCurveHost& host);

} // namespace orbit
