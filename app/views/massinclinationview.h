// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/figures/figures.h"
#include "app/views/panelwidgets.h"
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
// The curve is drawn only where the mass slider can set its mass; where the marker sits at
// an end of it, a note says so. Clicking or dragging along the curve, or
// Left/Right while it has focus, asks for the inclination and the mass to move together so
// that the curve stays the same.
class MassInclinationDiagram : public QWidget {
    Q_OBJECT
public:
    explicit MassInclinationDiagram(QWidget* parent = nullptr);
    // Its size in the panel, and on the worksheet before it is scaled to the page.
    static constexpr QSize PanelSize{376, 168};

    // The curve of constant mass function f through the setting (massSun, inclinationDeg),
    // or none.
    struct Setting {
        double massFunction = 0.0; // solar masses
        double starMass = 0.0;     // solar masses
        double compactMass = 0.0;  // solar masses
        double inclinationDeg = 0.0;
        double lightestMass = 0.0; // what the mass slider reaches, solar masses
        double heaviestMass = 0.0;
        enum class Limit { None, Lightest, Heaviest };
        Limit atLimit = Limit::None; // the setting stands where the mass slider's range ends
    };
    void setSetting(std::optional<Setting> setting);
    const std::optional<Setting>& setting() const { return setting_; }

    // What the user asks for: a drag from press to release (with every inclination it
    // passes, as a slider position), and steps of a degree from the keyboard.
    struct Handlers {
        // Asked when the input arrives: whether the state it would act on has a curve to
        // move along (the curve shown last may be one that queued input has replaced).
        std::function<bool()> available;
        std::function<void()> pressed;
        std::function<void(std::int32_t inclinationPosition)> movedTo;
        std::function<void()> released;
        std::function<void(int degrees)> stepped;
    };
    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

    // The diagram's axes, for tests and for the painting.
    QRectF plotArea() const;
    double xOfInclination(double degrees) const;
    double yOfMass(double solarMasses) const;
    double inclinationAt(double x) const;
    double massBottom() const { return massBottom_; }
    double massTop() const { return massTop_; }

    // The note shown while the marker stands at an end of the curve as drawn, where the mass
    // slider's range ends, or an empty text.
    QString limitNote() const;
    // The texts of the last paint.
    const DrawnLabels& drawnLabels() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveTo(double x);
    bool inputAvailable() const;
    void paintCurve(QPainter& p, const QRectF& a);

    std::optional<Setting> setting_;
    double massBottom_ = 0.1; // solar masses at the bottom and top of the axis
    double massTop_ = 1000.0;
    bool dragging_ = false;
    Handlers handlers_;
    DrawnLabels drawn_;
};

// The lower part of the panel's mass section: the diagram and the two figures it explains.
class MassInclinationView : public QWidget {
    Q_OBJECT
public:
    explicit MassInclinationView(QWidget* parent = nullptr);

    // The figures of the curve on the chart (the diagram is empty without a curve).
    void showFigures(const Figures& figures, const std::string& separator);
    // What the diagram shows for those figures.
    static std::optional<MassInclinationDiagram::Setting> diagramSettingOf(const Figures& f);

    MassInclinationDiagram* diagram() const { return diagram_; }
    QLineEdit* massFunctionField() const { return massFunction_; }
    QLineEdit* minimumMassField() const { return minimumMass_; }

private:
    MassInclinationDiagram* diagram_ = nullptr;
    QLineEdit* massFunction_ = nullptr;
    QLineEdit* minimumMass_ = nullptr;
};

} // namespace app
