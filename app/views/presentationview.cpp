// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/presentationview.h"

#include "app/views/fitqualityview.h"
#include "app/views/panelwidgets.h"
#include "assets/fonts.h"
#include "orbit/numberformat.h"
#include "orbit/orbitmodel.h"
#include "platform/magnify.h"
#include "systems/charts.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A dark surround, so that on a projector the chart is the brightest thing on the wall.
const QColor kSurround(0x1F, 0x1F, 0x1F);
const QColor kCaptionGrey(0xC8, 0xC8, 0xC8);
const QColor kHintGrey(0xB0, 0xB0, 0xB0);
const QString kActiveAmber = QStringLiteral("#ffb400"); // the theme's focus colour

constexpr int kGap = 6;
constexpr int kMargin = 8;
// The figures' size in pixels: as large as the room below the chart allows, within these.
constexpr int kLargestValuePx = 48;
constexpr int kSmallestValuePx = 16;
constexpr int kHintPx = 13;
constexpr int kButtonWidth = 96;

int captionPx(int valuePx) {
    return std::clamp(valuePx * 2 / 5, 13, 20);
}

int sliderPx(int valuePx) {
    return std::clamp(valuePx / 2, 13, 24);
}

void setColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// The label's font at `px`, or smaller where its text would not fit its width otherwise:
// a long figure (S2's masses run into the millions) steps down until it fits its cell.
void fitText(QLabel* label, int px, bool bold) {
    for (; px > 10; --px) {
        label->setFont(assets::uiFont(px, bold));
        if (label->sizeHint().width() <= label->width())
            return;
    }
}

} // namespace

PresentationView::PresentationView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PresentationView"));
    setAccessibleName(QStringLiteral("Präsentationsansicht"));
    setAccessibleDescription(QStringLiteral(
        "Das Diagramm vergrößert, darunter Abweichung, Punkte innerhalb 2σ, Massenfunktion und "
        "Mindestmasse. Tab oder Pfeil ab und auf wählen einen Regler, Pfeil links und rechts, "
        "Bild auf und ab, Pos1 und Ende verstellen ihn, Escape beendet die Ansicht."));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    const char* const captions[] = {"RMS in km/s", "Punkte innerhalb 2σ",
                                    "f(M) in M<sub>Sonne</sub>",
                                    "Mindestmasse in M<sub>Sonne</sub>"};
    const char* const names[] = {"Abweichung (RMS) in km/s", "Punkte innerhalb 2σ",
                                 "Massenfunktion f(M) in Sonnenmassen",
                                 "Mindestmasse (edge on) in Sonnenmassen"};
    for (std::size_t i = 0; i < values_.size(); ++i) {
        captions_[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        captions_[i]->setTextFormat(Qt::RichText);
        setColour(captions_[i], kCaptionGrey);
        values_[i] = new QLabel(noFigure(), this);
        values_[i]->setTextFormat(Qt::PlainText);
        values_[i]->setAccessibleName(QString::fromUtf8(names[i]));
        setColour(values_[i], Qt::white);
    }
    sliderLine_ = new QLabel(this);
    sliderLine_->setTextFormat(Qt::RichText);
    setColour(sliderLine_, Qt::white);
    hint_ = new QLabel(this);
    hint_->setTextFormat(Qt::RichText);
    hint_->setFont(assets::uiFont(kHintPx));
    setColour(hint_, kHintGrey);
    close_ = new QPushButton(QStringLiteral("Zurück"), this);
    close_->setObjectName(QStringLiteral("PresentationClose"));
    close_->setAccessibleName(QStringLiteral("Präsentation beenden"));
    close_->setToolTip(QStringLiteral("Präsentation beenden (Esc)"));
    close_->setFont(assets::uiFont(13, true));
    // The keys belong to the sliders; Esc does what the button does.
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, [this] {
        if (onClose_)
            onClose_();
    });
    layOut();
}

void PresentationView::setChartSource(QSize size, std::function<Chart()> chart) {
    chartSize_ = size;
    chart_ = std::move(chart);
    stale_ = true;
    layOut();
}

void PresentationView::setSliders(std::vector<Slider> sliders) {
    sliders_ = std::move(sliders);
    active_ = 0;
    showSliderLine();
}

void PresentationView::refresh(const Figures& figures, const std::string& separator) {
    figures_ = figures;
    separator_ = separator;
    stale_ = true;
    // Hidden, the view only notes what to show: the window redraws without paying for it.
    if (isVisible())
        showFigures();
}

void PresentationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showFigures();
}

void PresentationView::showFigures() {
    const Figures& f = figures_;
    const std::string& separator = separator_;
    std::array<QString, 4> texts;
    texts.fill(noFigure());
    if (f.fitsDots())
        texts[0] = figureNumber(f.Quality->RmsKmS, separator);
    if (f.hasCurve()) {
        // The count alone: the caption above it says what is counted.
        texts[1] = QStringLiteral("%1 von %2").arg(f.Quality->Within2Sigma).arg(f.Quality->Points);
        texts[2] = textOf(Figure::MassFunction, f, separator);
        texts[3] = textOf(Figure::MinimumMass, f, separator);
    }
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i]->setText(texts[i]);
        fitText(values_[i], valuePx_, true);
    }
    showSliderLine();
    update();
}

int PresentationView::figuresHeight(int valuePx, bool withHint) const {
    const int caption = QFontMetrics(assets::uiFont(captionPx(valuePx))).height();
    const int value = QFontMetrics(assets::uiFont(valuePx, true)).height();
    const int line = std::max(QFontMetrics(assets::uiFont(sliderPx(valuePx), true)).height(),
                              close_->sizeHint().height());
    const int hint = QFontMetrics(assets::uiFont(kHintPx)).height();
    return kGap + caption + value + kGap + line + (withHint ? hint : 0) + kGap;
}

void PresentationView::layOut() {
    const int w = width();
    const int h = height();
    const int cw = chartSize_.width();
    const int ch = chartSize_.height();
    // The largest whole number that fits the chart across and the chart with the smallest
    // figures down; never less than the chart itself.
    const int across = (w - 2 * kMargin) / std::max(cw, 1);
    const int down = (h - figuresHeight(kSmallestValuePx, false)) / std::max(ch, 1);
    const int scale = std::max(1, std::min(across, down));
    if (scale != scale_)
        stale_ = true;
    scale_ = scale;
    // The figures as large as the room left below the chart allows. Where it is scarce (a
    // 1920 x 1080 screen at 200 % leaves 70 pixels) the margins and the line of keys go
    // first: the keys are in the view's description as well.
    const bool roomy = figuresHeight(kSmallestValuePx, true) <= h - 2 * kMargin - scale_ * ch;
    const int room = roomy ? h - 2 * kMargin - scale_ * ch : h - scale_ * ch;
    valuePx_ = kSmallestValuePx;
    for (int px = kLargestValuePx; px > kSmallestValuePx; px -= 2) {
        if (figuresHeight(px, roomy) <= room) {
            valuePx_ = px;
            break;
        }
    }
    hint_->setVisible(roomy);
    const int chartWidth = scale_ * cw;
    const int block = scale_ * ch + figuresHeight(valuePx_, roomy);
    chartAt_ = QPoint(std::max(0, (w - chartWidth) / 2), std::max(0, (h - block) / 2));

    const int captionHeight = QFontMetrics(assets::uiFont(captionPx(valuePx_))).height();
    const int valueHeight = QFontMetrics(assets::uiFont(valuePx_, true)).height();
    cellWidth_ = chartWidth / static_cast<int>(values_.size());
    int y = chartAt_.y() + scale_ * ch + kGap;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const int x = chartAt_.x() + static_cast<int>(i) * cellWidth_;
        captions_[i]->setGeometry(x, y, cellWidth_ - kGap, captionHeight);
        fitText(captions_[i], captionPx(valuePx_), false);
        values_[i]->setGeometry(x, y + captionHeight, cellWidth_ - kGap, valueHeight);
        fitText(values_[i], valuePx_, true);
    }
    y += captionHeight + valueHeight + kGap;
    const int lineHeight = std::max(QFontMetrics(assets::uiFont(sliderPx(valuePx_), true)).height(),
                                    close_->sizeHint().height());
    sliderLine_->setGeometry(chartAt_.x(), y, chartWidth - kButtonWidth - kGap, lineHeight);
    close_->setGeometry(chartAt_.x() + chartWidth - kButtonWidth, y, kButtonWidth,
                        close_->sizeHint().height());
    hint_->setGeometry(chartAt_.x(), y + lineHeight, chartWidth,
                       QFontMetrics(hint_->font()).height());
    showSliderLine();
    update();
}

void PresentationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

const QImage& PresentationView::chartPicture(int system, int scale) {
    QImage& picture = charts_[{system, scale}];
    if (picture.isNull())
        picture = systems::composeChart(system, scale).convertToFormat(QImage::Format_RGB32);
    return picture;
}

void PresentationView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kSurround);
    if (!chart_)
        return;
    if (stale_ || magnified_.isNull()) {
        // The chart at `fine` device pixels per pixel, and over it every pixel the presented
        // picture changed on the plain chart (the curve) as a fine x fine block: a whole
        // number, done by hand, so that no filtering of a painter touches a pixel.
        const qreal ratio = devicePixelRatioF();
        const bool whole = ratio >= 1 && ratio == std::floor(ratio);
        const int device = whole ? static_cast<int>(ratio) : 1;
        const int fine = scale_ * device;
        const Chart shown = chart_();
        const QImage picture = shown.picture.convertToFormat(QImage::Format_RGB32);
        const QImage& plain = chartPicture(shown.system, 1);
        magnified_ = chartPicture(shown.system, fine)
                         .copy(0, 0, chartSize_.width() * fine, chartSize_.height() * fine);
        platform::overlayChangedPixels(magnified_, picture, plain, fine);
        magnified_.setDevicePixelRatio(device);
        stale_ = false;
    }
    p.drawImage(chartAt_, magnified_);
}

void PresentationView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
        pickSlider(active_ + 1);
        return;
    case Qt::Key_Up:
        pickSlider(active_ - 1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!sliders_.empty()) {
            QCoreApplication::sendEvent(sliders_[static_cast<std::size_t>(active_)].bar, event);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool PresentationView::focusNextPrevChild(bool next) {
    // Tab stays in the view: it picks the next slider instead of a control behind it.
    pickSlider(active_ + (next ? 1 : -1));
    return true;
}

void PresentationView::pickSlider(int index) {
    if (sliders_.empty())
        return;
    const int count = static_cast<int>(sliders_.size());
    active_ = (index % count + count) % count;
    showSliderLine();
}

void PresentationView::showSliderLine() {
    if (sliders_.empty()) {
        sliderLine_->clear();
        hint_->clear();
        return;
    }
    // The picked slider with its value, large; below it, small, all six with the picked
    // one marked, and the keys.
    const Slider& slider = sliders_[static_cast<std::size_t>(active_)];
    QString line = QStringLiteral("<b style=\"color:%1\">%2</b>")
                       .arg(kActiveAmber, slider.name.toHtmlEscaped());
    if (slider.readout) {
        const QString value = slider.readout->text();
        line += QStringLiteral(":&nbsp; <b>%1</b>")
                    .arg(value.isEmpty() ? noFigure() : value.toHtmlEscaped());
        if (!value.isEmpty() && !slider.unit.isEmpty())
            line += QStringLiteral(" ") + slider.unit;
    }
    sliderLine_->setText(line);
    fitText(sliderLine_, sliderPx(valuePx_), false);

    QString hint = QStringLiteral("Regler:");
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        const QString caption = sliders_[i].caption.toHtmlEscaped();
        hint += QStringLiteral("&nbsp;&nbsp; ");
        hint += static_cast<int>(i) == active_
                    ? QStringLiteral("<b style=\"color:%1\">%2</b>").arg(kActiveAmber, caption)
                    : caption;
    }
    hint += QStringLiteral("&nbsp;&nbsp;&nbsp;·&nbsp;&nbsp; Tab oder ↓ ↑: anderer Regler "
                           "&nbsp;·&nbsp;&nbsp; ← → Bild↑ Bild↓ Pos1 Ende: verstellen "
                           "&nbsp;·&nbsp;&nbsp; Esc: zurück");
    hint_->setText(hint);
}

} // namespace app
