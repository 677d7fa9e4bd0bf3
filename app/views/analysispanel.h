// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/figures/figures.h"
#include "orbit/curve.h"

#include <QFrame>

class QLabel;

#include <memory>
#include <optional>
#include <string>

namespace app {

class FitQualityView;
class MassInclinationView;
class OrbitView;

// "Auswertung": the panel right of the window's controls that shows what the curve on the
// chart says about its system.
class AnalysisPanel : public QFrame {
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget* parent = nullptr);

    // Its size, and its place right of the window's controls, as far from them as the
    // controls' panels are from each other. Where the window is too narrow for both side
    // by side, the window puts it below them.
    static constexpr QRect Geometry{954, 8, 400, 701};
    // The "Datei" menu button at the right end of the title row, in the panel's coordinates.
    static constexpr QRect FileButtonGeometry{318, 4, 70, 22};

    // The figures of the chart and its curve, and the curve itself (none: the bare chart)
    // for the orbit, which follows its samples.
    void showFigures(const Figures& figures, const std::shared_ptr<const orbit::Curve>& curve,
                     const std::string& separator);

    FitQualityView* fitQuality() const { return fitQuality_; }
    MassInclinationView* massInclination() const { return massInclination_; }
    OrbitView* orbitView() const { return orbitView_; }
    // The line under the orbit's heading that says how to move the star.
    QLabel* orbitHint() const { return orbitHint_; }

private:
    FitQualityView* fitQuality_ = nullptr;
    MassInclinationView* massInclination_ = nullptr;
    OrbitView* orbitView_ = nullptr;
    QLabel* orbitHint_ = nullptr;
};

} // namespace app
