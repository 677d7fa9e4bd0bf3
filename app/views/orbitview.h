// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/views/panelwidgets.h"
#include "orbit/curve.h"
#include "orbit/orbitgeometry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The visible star's orbit around the compact object, in the orbital plane and to scale:
// its shape from e, its turn from omega, the compact object at the focus, the periastron,
// the direction to Earth, and the star itself with an arrow along its motion, blue while
// it approaches and red while it recedes. The star's place comes from the samples of the
// curve in the chart, so the view and the curve always agree.
//
// The star stands at a time of the chart: the one under the mouse over the chart, one the
// keys chose (Left/Right step it, Home/End go to the chart's ends), or else the chart's
// first visible time. A line at the top reads out that time and the curve's velocity; a
// second one says when the setting asks the star for a speed Newton's model cannot give.
class OrbitView : public QWidget {
    Q_OBJECT
public:
    explicit OrbitView(QWidget* parent = nullptr);

    // The curve on the chart, or none. A time chosen before stays chosen: it is a time of
    // the chart, which the new curve has as well.
    void showCurve(std::shared_ptr<const orbit::Curve> curve, const std::string& separator);

    // The star at the time of the chart's column `column`; none: at the chart's first
    // visible time.
    void showColumn(std::optional<double> column);

    // Called with the column the keys stepped to, so that the chart can mark that time.
    void setOnColumnChosen(std::function<void(int column)> chosen) {
        onColumnChosen_ = std::move(chosen);
    }

    // Asked when a key arrives: whether the state the keys would act on still has a curve.
    // A key queued behind a switch of system finds the old curve here, where a slower hand
    // would have found the bare chart.
    void setInputAvailable(std::function<bool()> available) { available_ = std::move(available); }

    // The column whose time the star shows now, if there is a curve.
    std::optional<double> shownColumn() const;
    // Where the star is drawn now (true anomaly), if there is a curve.
    std::optional<double> starAnomaly() const { return anomaly_; }
    // The top line: the shown time in the chart's own unit and the curve's velocity then.
    QString readout() const { return readout_; }
    // The line under it where the model no longer holds, or an empty text.
    QString relativityNote() const { return relativityNote_; }

    // Above this share of the speed of light the star's peak speed needs relativity: its
    // corrections, of the order (v/c)^2, reach a per cent at a tenth of c.
    static constexpr double NewtonianLimit = 0.1;
    const orbit::OrbitShape& shape() const { return shape_; }

    // The first column whose time the star shows by default: the chart's left margin, or
    // the curve's start where that lies further right.
    static double firstVisibleColumn(const orbit::TimeAxis& axis);
    // Columns a key press moves the time by; with Shift held, one.
    static constexpr int KeyStepColumns = 10;

    // What the last paint drew: its texts, and the fixed marks the texts keep clear of (the
    // compact object, the direction to Earth, the scale bar).
    const DrawnLabels& drawnLabels() const { return drawn_; }
    const std::vector<QRectF>& drawnMarks() const { return marks_; }

    // The screen direction of a direction in the orbital plane (Y points up on screen).
    static QPointF screenDirection(orbit::PlaneVector v) { return {v.X, -v.Y}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateStar();
    void paintOrbit(QPainter& p);
    void chooseColumn(double column);

    std::shared_ptr<const orbit::Curve> curve_;
    orbit::OrbitShape shape_;
    std::vector<orbit::PlaneVector> outline_;
    std::optional<double> column_;
    std::optional<double> anomaly_;
    QString readout_;
    QString relativityNote_;
    std::string separator_ = ",";
    std::function<void(int)> onColumnChosen_;
    std::function<bool()> available_;
    DrawnLabels drawn_;
    std::vector<QRectF> marks_;
};

} // namespace app
