// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/curve.h"
#include "orbit/orbitgeometry.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace app {

// The visible star's orbit around the compact object, in the orbital plane and to scale:
// its shape from e, its turn from omega, the compact object at the focus, the periastron,
// the direction to Earth, and the star itself with an arrow along its motion, blue while
// it approaches and red while it recedes. The star's place comes from the samples of the
// curve in the chart, so the view and the curve always agree.
class OrbitView : public QWidget {
    Q_OBJECT
public:
    explicit OrbitView(QWidget* parent = nullptr);

    // The curve on the chart, or none; the star goes to the curve's first sample.
    void showCurve(std::shared_ptr<const orbit::Curve> curve, const std::string& separator);

    // The star at `secondsSinceStart` after the curve's start; none: at its first sample.
    void showTime(std::optional<double> secondsSinceStart);

    // Where the star is drawn now (true anomaly), if there is a curve.
    std::optional<double> starAnomaly() const { return anomaly_; }
    const orbit::OrbitShape& shape() const { return shape_; }

    // The screen direction of a direction in the orbital plane (Y points up on screen).
    static QPointF screenDirection(orbit::PlaneVector v) { return {v.X, -v.Y}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const orbit::Curve> curve_;
    orbit::OrbitShape shape_;
    std::vector<orbit::PlaneVector> outline_;
    std::optional<double> anomaly_;
    std::string separator_ = ",";
};

} // namespace app
