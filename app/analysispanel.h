// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/drawcurve.h"

#include <QFrame>

#include <string>

namespace app {

class FitQualityView;
class MassInclinationView;
class OrbitView;

// "Auswertung": the panel right of the window's controls that follows every redraw with
// what the curve in the trace bitmap says about the chosen system.
class AnalysisPanel : public QFrame {
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget* parent = nullptr);

    // Where the panel lies in the window's client area; a narrower client area hides it.
    static constexpr QRect Geometry{956, 8, 400, 701};

    // Follows the trace bitmap: its curve (or none) against the dots of `system`.
    void showCurve(int system, const orbit::TracedCurve& curve, const std::string& separator);

    FitQualityView* fitQuality() const { return fitQuality_; }
    MassInclinationView* massInclination() const { return massInclination_; }
    OrbitView* orbitView() const { return orbitView_; }

private:
    FitQualityView* fitQuality_ = nullptr;
    MassInclinationView* massInclination_ = nullptr;
    OrbitView* orbitView_ = nullptr;
};

} // namespace app
