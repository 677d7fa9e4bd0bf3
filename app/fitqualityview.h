// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/curve.h"
#include "orbit/fitquality.h"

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

// The residuals of the covered dots against chart time, on the chart's own time axis: error
// bars, a zero line, dots the curve passes through filled, the others hollow, and dots
// beyond the axis as arrows at its edge.
class ResidualPlot : public QWidget {
    Q_OBJECT
public:
    explicit ResidualPlot(QWidget* parent = nullptr);

    // `columns` of the dots on the chart; empty fits: only the axes.
    void setResiduals(std::vector<int> columns, std::vector<orbit::PointFit> fits,
                      std::vector<double> errors, orbit::ResidualScale scale,
                      std::string separator);
    const orbit::ResidualScale& scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> columns_;
    std::vector<orbit::PointFit> fits_;
    std::vector<double> errors_;
    orbit::ResidualScale scale_;
    std::string separator_ = ",";
};

// "Wie gut passt die Kurve?": how well the curve on the chart fits its system's dots, and
// the best fit reached for the system in this run.
class FitQualityView : public QWidget {
    Q_OBJECT
public:
    explicit FitQualityView(QWidget* parent = nullptr);

    // The curve on the chart of `system`, or none, and the best fit reached for the system.
    void showCurve(int system, std::shared_ptr<const orbit::Curve> curve,
                   std::optional<double> bestRmsKmS, const std::string& separator);

    // Called when the user asks for the best fit so far back.
    void setOnRestore(std::function<void()> restore) { onRestore_ = std::move(restore); }

    QLineEdit* rmsField() const { return rms_; }
    QLineEdit* touchedField() const { return touched_; }
    QLineEdit* chiSquareField() const { return chiSquare_; }
    QLineEdit* bestField() const { return best_; }
    QPushButton* restoreButton() const { return restore_; }
    QLabel* simulatedNote() const { return simulated_; }
    ResidualPlot* plot() const { return plot_; }
    // The figures shown now: those of the curve, or none but the number of dots.
    const orbit::FitQuality& quality() const { return quality_; }

private:
    QLineEdit* rms_ = nullptr;
    QLineEdit* touched_ = nullptr;
    QLineEdit* chiSquare_ = nullptr;
    QLineEdit* best_ = nullptr;
    QPushButton* restore_ = nullptr;
    QLabel* simulated_ = nullptr;
    ResidualPlot* plot_ = nullptr;

    orbit::FitQuality quality_;
    std::function<void()> onRestore_;
};

// The text of a figure in km/s and of the chi-square: two decimals below 100, one above.
std::string FigureText(double value, const std::string& separator);

} // namespace app
