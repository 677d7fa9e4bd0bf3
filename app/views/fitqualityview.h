// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/figures/figures.h"
#include "app/views/panelwidgets.h"
#include "orbit/curve.h"
#include "orbit/fitquality.h"
#include "systems/chartscale.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// The residuals of the covered dots against time, over the span of the system's dots in the
// chart's own time unit: error bars, a zero line, each dot coloured by how many of its own
// sigmas it lies off the curve, and dots beyond the velocity axis as arrows at its edge with
// their value beside them. The caption and the key to the colours lie above the plot, the
// time labels below it.
class ResidualPlot : public QWidget {
    Q_OBJECT
public:
    explicit ResidualPlot(QWidget* parent = nullptr);
    // Its size in the panel, and on the worksheet before it is scaled to the page.
    static constexpr QSize PanelSize{376, 124};

    // The dots' chart days and uncertainties, their fits (one per dot; empty: only the
    // axes), the velocity axis and the unit of the chart's time axis.
    void setResiduals(std::vector<double> days, std::vector<orbit::PointFit> fits,
                      std::vector<double> errors, orbit::ResidualScale scale,
                      systems::TimeUnit timeUnit, std::string separator);
    const orbit::ResidualScale& scale() const { return scale_; }

    // The framed plot between the labels, and the centre of dot `i` in it (the plot's
    // coordinates; off the area for a dot beyond the axis).
    QRectF plotArea() const;
    QPointF dotCentre(std::size_t i) const;
    // The chart days the time axis spans: the dots' span and a little room on either side.
    double firstDay() const { return firstDay_; }
    double lastDay() const { return lastDay_; }

    // The colour of the dots of a band: blue within 1 sigma, orange within 2, red beyond
    // (a ring rather than a disc, so that it differs in shape too).
    static QColor bandColour(orbit::ResidualBand band);

    // The texts of the last paint.
    const DrawnLabels& drawnLabels() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QString> velocityLabels() const;
    void measureLabels();
    void paintKey(QPainter& p);
    void paintTimeAxis(QPainter& p, const QRectF& area);
    void paintDots(QPainter& p, const QRectF& area);

    std::vector<double> days_;
    std::vector<orbit::PointFit> fits_;
    std::vector<double> errors_;
    orbit::ResidualScale scale_;
    systems::TimeUnit timeUnit_ = systems::TimeUnit::Days;
    std::string separator_ = ",";
    double firstDay_ = 0.0;
    double lastDay_ = 1.0;
    double areaLeft_ = 0.0; // room for the widest velocity label, sign and all
    DrawnLabels drawn_;
};

// The residuals of the figures' dots, or the bare axes where there is no curve.
void showResiduals(ResidualPlot& plot, const Figures& figures, const std::string& separator);

// "Wie gut passt die Kurve?": how well the curve on the chart fits its system's dots, and
// the best fit reached for the system in this run.
class FitQualityView : public QWidget {
    Q_OBJECT
public:
    explicit FitQualityView(QWidget* parent = nullptr);

    // The figures of the chart's system and curve (or none), and the best fit reached.
    void showFigures(const Figures& figures, const std::string& separator);

    // Called when the user asks for the best fit so far back.
    void setOnRestore(std::function<void()> restore) { onRestore_ = std::move(restore); }

    QLineEdit* rmsField() const { return rms_; }
    QLineEdit* withinField() const { return within_; }
    QLineEdit* chiSquareField() const { return chiSquare_; }
    QLineEdit* bestField() const { return best_; }
    QPushButton* restoreButton() const { return restore_; }
    QLabel* simulatedNote() const { return simulated_; }
    ResidualPlot* plot() const { return plot_; }
    // The figures shown now: those of the curve, or none but the number of dots.
    const orbit::FitQuality& quality() const { return quality_; }

private:
    QLineEdit* rms_ = nullptr;
    QLineEdit* within_ = nullptr;
    QLineEdit* chiSquare_ = nullptr;
    QLineEdit* best_ = nullptr;
    QPushButton* restore_ = nullptr;
    QLabel* simulated_ = nullptr;
    ResidualPlot* plot_ = nullptr;

    orbit::FitQuality quality_;
    std::function<void()> onRestore_;
};

} // namespace app
