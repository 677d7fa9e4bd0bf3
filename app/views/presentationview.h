// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/figures/figures.h"
#include "orbit/curve.h"
#include "orbit/fitquality.h"

#include <QImage>
#include <QSize>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// The chart for a projector: what the chart area shows, magnified by the largest whole
// number that leaves room below it for the key figures, and those figures in large type.
// The chart itself is set anew at that magnification, so that its text and dots stay
// sharp; every pixel of the curve becomes a solid block, as on a screen with more device
// pixels than pixels.
//
// The keys move the window's sliders: Tab and Shift+Tab or Down and Up pick one; Left and
// Right, PageUp and PageDown, Home and End go to the picked slider itself, so they do there
// exactly what they do on the slider in the window.
class PresentationView : public QWidget {
    Q_OBJECT
public:
    // One slider as the view names and moves it.
    struct Slider {
        QString caption;          // its label in the window
        QString name;             // its full name
        QWidget* bar = nullptr;   // takes the keys that move it
        const QLineEdit* readout; // the window's readout of its value, or none
        QString unit;             // rich text after the value
    };

    explicit PresentationView(QWidget* parent = nullptr);

    // What the chart area shows: the picture presented on it, one pixel per pixel, drawn
    // over the chart of `system`.
    struct Chart {
        QImage picture;
        int system = 0;
    };
    // The chart area's size in pixels, and where its picture comes from.
    void setChartSource(QSize size, std::function<Chart()> chart);
    void setSliders(std::vector<Slider> sliders);
    void setOnClose(std::function<void()> close) { onClose_ = std::move(close); }

    // The chart area's picture anew, the figures (dashes where the chart has no curve) and
    // the values of the sliders.
    void refresh(const Figures& figures, const std::string& separator);

    // The magnification of the chart and where it lies in the view.
    int scale() const { return scale_; }
    QRect chartRect() const { return {chartAt_, chartSize_ * scale_}; }
    int activeSlider() const { return active_; }
    QPushButton* closeButton() const { return close_; }
    // The figures' values: RMS, points within 2 sigma, f(M), minimum mass.
    const std::array<QLabel*, 4>& figureValues() const { return values_; }
    const std::array<QLabel*, 4>& figureCaptions() const { return captions_; }
    QLabel* sliderLine() const { return sliderLine_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The height of the figures below the chart, their values `valuePx` high.
    int figuresHeight(int valuePx, bool withHint) const;
    void layOut();
    void showFigures();
    void pickSlider(int index);
    void showSliderLine();

    QSize chartSize_{940, 470};
    const QImage& chartPicture(int system, int scale);

    std::function<Chart()> chart_;
    std::map<std::pair<int, int>, QImage> charts_; // by system and scale
    QImage magnified_;
    bool stale_ = true;
    int scale_ = 1;
    QPoint chartAt_;
    int valuePx_ = 40;
    int cellWidth_ = 235;

    Figures figures_;
    std::string separator_ = ",";
    std::vector<Slider> sliders_;
    int active_ = 0;
    std::array<QLabel*, 4> captions_{};
    std::array<QLabel*, 4> values_{};
    QLabel* sliderLine_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* close_ = nullptr;
    std::function<void()> onClose_;
};

} // namespace app
