// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/curve.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;

namespace app {

// The mass–inclination diagram: every compact mass M and inclination i that give the
// current curve, M on a logarithmic axis over i from 0 to 180 degrees, with the current
// setting marked on it, the minimum (edge on) labelled and the neutron-star masses shaded.
// Clicking or dragging along the curve, or Left/Right while it has focus, asks for the
// inclination and the mass to move together so that the curve stays the same.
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

    // What the user asks for: a drag from press to release (with every inclination it
    // passes, as a slider position), and steps of a degree from the keyboard.
    struct Handlers {
        std::function<void()> pressed;
        std::function<void(std::int32_t inclinationPosition)> movedTo;
        std::function<void()> released;
        std::function<void(int degrees)> stepped;
    };
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF plotArea() const;
    void moveTo(double x);

    std::optional<Setting> setting_;
    double massBottom_ = 0.1; // solar masses at the bottom and top of the axis
    double massTop_ = 1000.0;
    bool dragging_ = false;
    Handlers handlers_;
};

// The lower part of the panel's mass section: the diagram and the two figures it explains.
class MassInclinationView : public QWidget {
    Q_OBJECT
public:
    explicit MassInclinationView(QWidget* parent = nullptr);

    // The curve on the chart, or none.
    void showCurve(const std::shared_ptr<const orbit::Curve>& curve, const std::string& separator);

    MassInclinationDiagram* diagram() const { return diagram_; }
    QLineEdit* massFunctionField() const { return massFunction_; }
    QLineEdit* minimumMassField() const { return minimumMass_; }

private:
    MassInclinationDiagram* diagram_ = nullptr;
    QLineEdit* massFunction_ = nullptr;
    QLineEdit* minimumMass_ = nullptr;
};

} // namespace app
