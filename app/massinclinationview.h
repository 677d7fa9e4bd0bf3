// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/drawcurve.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace app {

// The mass–inclination diagram: every compact mass M and inclination i that give the
// current curve, M on a logarithmic axis over i from 0 to 180 degrees, with the current
// setting marked on it, the minimum (edge on) labelled and the neutron-star masses shaded.
// Clicking or dragging along the curve, or Left/Right while it has focus, moves the
// inclination and the mass sliders together so that the curve stays the same.
class MassInclinationDiagram : public QWidget {
    Q_OBJECT
public:
    explicit MassInclinationDiagram(QWidget* parent = nullptr);

    // The curve of constant mass function f through the setting (massSun, inclinationDeg),
    // or none.
    struct Setting {
        double massFunction = 0.0; // solar masses
        double starMass = 0.0;     // solar masses
        double compactMass = 0.0;  // solar masses
        double inclinationDeg = 0.0;
    };
    void setSetting(std::optional<Setting> setting);
    const std::optional<Setting>& setting() const { return setting_; }

    // Asked for a new inclination (slider position) along the curve.
    void setOnMoveAlong(std::function<void(std::int32_t inclinationPosition)> handler) {
        onMoveAlong_ = std::move(handler);
    }

    // The diagram's axes, for tests and for the painting.
    double xOfInclination(double degrees) const;
    double yOfMass(double solarMasses) const;
    double inclinationAt(double x) const;
    double massBottom() const { return massBottom_; }
    double massTop() const { return massTop_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF plotArea() const;
    void moveTo(double inclinationDeg);

    std::optional<Setting> setting_;
    double massBottom_ = 0.1; // solar masses at the bottom and top of the axis
    double massTop_ = 1000.0;
    std::function<void(std::int32_t)> onMoveAlong_;
};

// The lower part of the panel's mass section: the diagram and the two figures it explains.
class MassInclinationView : public QWidget {
    Q_OBJECT
public:
    explicit MassInclinationView(QWidget* parent = nullptr);

    // Follows the trace bitmap's curve, for a system with these constants.
    void showCurve(const orbit::SystemConstants& system, const orbit::TracedCurve& curve,
                   const std::string& separator);

    // Moves the inclination slider and then the mass slider (positions).
    void setOnSetSliders(std::function<void(std::int32_t inclination, std::int32_t mass)> handler) {
        onSetSliders_ = std::move(handler);
    }

    MassInclinationDiagram* diagram() const { return diagram_; }
    QLineEdit* massFunctionField() const { return massFunction_; }
    QLineEdit* minimumMassField() const { return minimumMass_; }

private:
    MassInclinationDiagram* diagram_ = nullptr;
    QLineEdit* massFunction_ = nullptr;
    QLineEdit* minimumMass_ = nullptr;
    orbit::SystemConstants system_;
    // f of the setting where the current move along the curve began: each rounded mass
    // position shifts f a little, and those shifts must not add up over a drag.
    double anchor_ = 0.0;
    bool moving_ = false;
    std::function<void(std::int32_t, std::int32_t)> onSetSliders_;
};

} // namespace app
