// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/drawcurve.h"
#include "orbit/fitquality.h"
#include "systems/referencesystems.h"

#include <QWidget>

#include <array>
#include <functional>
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

// "Wie gut passt die Kurve?": how well the curve in the trace bitmap fits the checked
// system's dots, and the best fit reached for each system in this run.
class FitQualityView : public QWidget {
    Q_OBJECT
public:
    explicit FitQualityView(QWidget* parent = nullptr);

    // Follows the trace bitmap: its curve, if any, against the dots of `system`.
    void showCurve(int system, const orbit::TracedCurve& curve, const std::string& separator);

    // Called with the positions of the best fit so far when the user asks for them back.
    void setOnRestore(std::function<void(const orbit::SliderPositions&)> restore) {
        onRestore_ = std::move(restore);
    }

    QLineEdit* rmsField() const { return rms_; }
    QLineEdit* touchedField() const { return touched_; }
    QLineEdit* chiSquareField() const { return chiSquare_; }
    QLineEdit* bestField() const { return best_; }
    QPushButton* restoreButton() const { return restore_; }
    QLabel* simulatedNote() const { return simulated_; }
    ResidualPlot* plot() const { return plot_; }
    const orbit::FitQuality& quality() const { return quality_; }

private:
    void showBest(int system, const std::string& separator);

    QLineEdit* rms_ = nullptr;
    QLineEdit* touched_ = nullptr;
    QLineEdit* chiSquare_ = nullptr;
    QLineEdit* best_ = nullptr;
    QPushButton* restore_ = nullptr;
    QLabel* simulated_ = nullptr;
    ResidualPlot* plot_ = nullptr;

    // The dots of each system, as the fit quality compares them, and their radius.
    std::array<std::vector<orbit::FitPoint>, systems::SystemCount> points_;
    std::array<double, systems::SystemCount> radius_{};

    struct Best {
        bool reached = false;
        double rmsKmS = 0.0;
        orbit::SliderPositions sliders;
    };
    std::array<Best, systems::SystemCount> bestBySystem_{};
    int system_ = 0;
    orbit::FitQuality quality_;
    std::vector<orbit::PointFit> fits_; // reused from draw to draw
    std::function<void(const orbit::SliderPositions&)> onRestore_;
};

// The text of a figure in km/s and of the chi-square: two decimals below 100, one above.
std::string FigureText(double value, const std::string& separator);

} // namespace app
