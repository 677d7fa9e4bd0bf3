// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/fitqualityview.h"

#include "assets/fonts.h"
#include "orbit/numberformat.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"
#include "systems/rvdata.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Unknown bands also fall through to the red returned by bandColour.
const QColor kWithin1SigmaBlue(0x44, 0x72, 0xC4); // the dots' own colour on the charts
const QColor kWithin2SigmaOrange(0xC2, 0x7C, 0x0E);
const QColor kBeyondRed(0xC0, 0x30, 0x30);
const QColor kErrorBarGrey(0x80, 0x80, 0x80);
const QColor kGridGrey(0xDD, 0xDD, 0xDD);

// The strip above the plot for its caption and key, and the one below for the time labels.
constexpr double kKeyHeight = 16;
// The plot starts 6 px below the 16 px key strip.
constexpr double kAreaTop = 22;
constexpr double kTimeLabelsHeight = 20;
// Right of the plot: room for half a time label centred on its last tick.
constexpr double kRightMargin = 14;
// Used for the markers in both the plot and the key, for the spacing between key entries, and for
// the clip margin around dots.
constexpr double kDotRadius = 3;
// The time axis runs a little beyond the first and the last dot, so that neither sits on
// the frame.
constexpr double kTimePadding = 0.04;

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// Decimals that show a step of 1, 2 or 5 times a power of ten exactly.
int decimalsOf(double step) {
    // Example: for a step of 0.05, log10 gives −1.30, floor gives −2, so 2 decimals; a step of 20
    // gives −1, which is raised to 0. The 1e-9 absorbs a log10 that lands a hair below a whole
    // number.
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

// The steps of 1, 2 and 5 times a power of ten from the one below `least` upwards.
std::vector<double> niceSteps(double least, int count) {
    std::vector<double> steps;
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    while (static_cast<int>(steps.size()) < count) {
        for (const double m : {1.0, 2.0, 5.0})
            if (m * decade >= least)
                steps.push_back(m * decade);
        decade *= 10;
    }
    return steps;
}

// Only positive values get an explicit "+"; zero gets no sign.
QString signedFigure(double value, const std::string& separator) {
    const QString text = fromStd(orbit::FormatFigure(value, separator));
    return value > 0 ? QStringLiteral("+") + text : text;
}

// Out-of-band points are drawn as a paper-filled ring with a 1.5 px outline, and the others as
// filled discs with no outline. The painter's pen and brush are left changed for the caller.
void paintMarker(QPainter& p, QPointF at, orbit::ResidualBand band) {
    const QColor colour = ResidualPlot::bandColour(band);
    if (band == orbit::ResidualBand::Beyond) {
        p.setPen(QPen(colour, 1.5));
        p.setBrush(kPlotPaper);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
    }
    p.drawEllipse(at, kDotRadius, kDotRadius);
}

} // namespace

// ---- ResidualPlot ----

ResidualPlot::ResidualPlot(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rect with paper first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(assets::uiFont(kPanelTextPx));
    // This gives areaLeft_ a value from the default scale before the first setResiduals.
    measureLabels();
}

// There is no default case: Beyond and any out-of-range value both reach the red return below.
QColor ResidualPlot::bandColour(orbit::ResidualBand band) {
    switch (band) {
    case orbit::ResidualBand::Within1Sigma:
        return kWithin1SigmaBlue;
    case orbit::ResidualBand::Within2Sigma:
        return kWithin2SigmaOrange;
    case orbit::ResidualBand::Beyond:
        break;
    }
    return kBeyondRed;
}

// days_, fits_ and errors_ are parallel arrays indexed by dot. fits_ is empty when there is no
// curve, and readers check the sizes before indexing.
void ResidualPlot::setResiduals(std::vector<double> days, std::vector<orbit::PointFit> fits,
                                std::vector<double> errors, orbit::ResidualScale scale,
                                systems::TimeUnit timeUnit, std::string separator) {
    separator_ = std::move(separator);
    days_ = std::move(days);
    fits_ = std::move(fits);
    errors_ = std::move(errors);
    scale_ = scale;
    timeUnit_ = timeUnit;
    // The span of all the system's dots, covered or not: the axis stays where it is while
    // the sliders move, and the dots spread over the plot rather than over the whole chart.
    if (days_.empty()) {
        // An empty set of points gets a unit span, so dotCentre and paintTimeAxis never divide by
        // zero.
        firstDay_ = 0.0;
        lastDay_ = 1.0;
    } else {
        const auto [lo, hi] = std::minmax_element(days_.begin(), days_.end());
        const double span = *hi - *lo;
        // Example: days 100..300 give a span of 200 and a pad of 8, so the axis runs 92..308. A
        // single day, or all points on the same day, pads 1 day on each side.
        const double pad = span > 0 ? span * kTimePadding : 1.0;
        firstDay_ = *lo - pad;
        lastDay_ = *hi + pad;
    }
    // The new scale and separator change the label widths, and areaLeft_ depends on them.
    measureLabels();
    update();
}

// There are five labels for −2..+2 tick steps, and paintEvent indexes them as k + 2. Example: a
// TickStepKmS of 5 gives 0 decimals and labels for −10, −5, 0, 5 and 10.
std::vector<QString> ResidualPlot::velocityLabels() const {
    std::vector<QString> labels;
    const int decimals = decimalsOf(scale_.TickStepKmS);
    for (int k = -2; k <= 2; ++k)
        labels.push_back(k == 0 ? QStringLiteral("0")
                                : fromStd(orbit::FormatAxisNumber(k * scale_.TickStepKmS, decimals,
                                                                  separator_, true)));
    return labels;
}

void ResidualPlot::measureLabels() {
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& label : velocityLabels())
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // The labels are right-aligned into a box ending 4 px left of the area, which leaves about 2
    // px spare beside the widest label.
    areaLeft_ = std::ceil(widest) + 6;
}

QRectF ResidualPlot::plotArea() const {
    return QRectF(areaLeft_, kAreaTop, width() - areaLeft_ - kRightMargin,
                  height() - kAreaTop - kTimeLabelsHeight);
}

// x is linear from firstDay_ to lastDay_. y is scaled so that ±HalfRangeKmS meets the area's top
// and bottom. Example: with a half range of 10 and a height of 100, a residual of 5 lies 25 px
// above the centre. Larger residuals fall outside the area, and paintDots turns those into arrows.
QPointF ResidualPlot::dotCentre(std::size_t i) const {
    const QRectF area = plotArea();
    const double x = area.left() + (days_[i] - firstDay_) / (lastDay_ - firstDay_) * area.width();
    const double residual = i < fits_.size() ? fits_[i].ResidualKmS : 0.0;
    const double y = area.center().y() - residual / scale_.HalfRangeKmS * area.height() / 2;
    return {x, y};
}

void ResidualPlot::paintEvent(QPaintEvent*) {
    // drawLabel records each box in drawn_, and clearOf checks new labels against it. Because of
    // this, the drawing order (key, velocity labels, unit, time ticks, dot values) decides which
    // labels give way to which.
    drawn_.clear();
    QPainter p(this);
    p.fillRect(rect(), kPlotPaper);
    p.setFont(font());
    const QRectF area = plotArea();
    paintKey(p);

    // Ticks at -2, -1, +1, +2 steps, the zero line over them; the labels right-aligned, with
    // room for the sign.
    const std::vector<QString> labels = velocityLabels();
    const double half = scale_.HalfRangeKmS;
    for (int k = -2; k <= 2; ++k) {
        // Rounding and adding 0.5 puts the 1 px lines on pixel centres, so they stay sharp without
        // antialiasing.
        const double y =
            std::round(area.center().y() - k * scale_.TickStepKmS / half * area.height() / 2) + 0.5;
        p.setPen(k == 0 ? QPen(Qt::black, 1) : QPen(kGridGrey, 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(kPlotText);
        drawLabel(p, drawn_, QRectF(0, y - 8, area.left() - 4, 16),
                  Qt::AlignRight | Qt::AlignVCenter, labels[static_cast<std::size_t>(k + 2)]);
    }
    p.setPen(QPen(kPlotFrame, 1));
    p.setBrush(Qt::NoBrush);
    // The outline is moved out by half a pixel so it sits just outside the area.
    p.drawRect(area.adjusted(-0.5, -0.5, 0.5, 0.5));
    paintTimeAxis(p, area);
    paintDots(p, area);
}

void ResidualPlot::paintKey(QPainter& p) {
    p.setPen(kPlotQuietText);
    drawLabel(p, drawn_, QRectF(0, 0, width(), kKeyHeight), Qt::AlignLeft | Qt::AlignVCenter,
              QStringLiteral("Residuen (km/s)"));
    // The key, right-aligned: a marker before each band's name.
    struct Entry {
        orbit::ResidualBand band;
        QString text;
    };
    const Entry entries[] = {{orbit::ResidualBand::Within1Sigma, QStringLiteral("bis 1σ")},
                             {orbit::ResidualBand::Within2Sigma, QStringLiteral("bis 2σ")},
                             {orbit::ResidualBand::Beyond, QStringLiteral("über 2σ")}};
    const QFontMetricsF metrics(p.font(), p.device());
    // The entries are walked from the last one, so the list ends at the right edge. Each text is
    // placed at x, its marker centred kDotRadius + 4 px left of it, and then x moves past the
    // marker plus a 12 px gap.
    double x = width() - 2;
    for (auto it = std::rbegin(entries); it != std::rend(entries); ++it) {
        const double textWidth = metrics.horizontalAdvance(it->text);
        x -= textWidth;
        p.setPen(kPlotText);
        drawLabel(p, drawn_, QRectF(x, 0, textWidth + 1, kKeyHeight),
                  Qt::AlignLeft | Qt::AlignVCenter, it->text);
        // Antialiasing is on only for the marker; text and lines stay crisp.
        p.setRenderHint(QPainter::Antialiasing);
        paintMarker(p, QPointF(x - kDotRadius - 4, kKeyHeight / 2), it->band);
        p.setRenderHint(QPainter::Antialiasing, false);
        x -= 2 * kDotRadius + 4 + 12;
    }
}

void ResidualPlot::paintTimeAxis(QPainter& p, const QRectF& area) {
    // Days are converted into the system's chart time unit, and the unit name is drawn first so
    // the tick labels can avoid it.
    const double from = systems::chartTime(timeUnit_, firstDay_);
    const double to = systems::chartTime(timeUnit_, lastDay_);
    const double top = area.bottom() + 3;
    p.setPen(kPlotQuietText);
    const QRectF unitBox = drawLabel(p, drawn_, QRectF(0, top, width() - 1, 16),
                                     Qt::AlignRight | Qt::AlignTop, timeUnitName(timeUnit_));
    // The finest step of 1, 2 or 5 times a power of ten whose labels keep apart, leaving out
    // those in the unit's place or under a velocity label; at least two of them.
    struct Tick {
        double x;
        QString text;
    };
    // The unit's box is widened 6 px to the left to leave a gap before it.
    const QRectF unitRoom = unitBox.adjusted(-6, 0, 0, 0);
    const QFontMetricsF metrics(p.font(), p.device());
    std::vector<Tick> ticks;
    // Candidate steps start from the first one at least a tenth of the range. The search stops at
    // the first step whose kept labels are all more than 8 px apart and number at least two.
    for (const double step : niceSteps((to - from) / 10, 12)) {
        ticks.clear();
        const int decimals = decimalsOf(step);
        bool apart = true;
        QRectF previous;
        // The first tick is the first multiple of step at or after from. Example: from 92 with a
        // step of 50 gives ticks at 100, 150, … up to 300.
        for (double t = std::ceil(from / step) * step; t <= to && apart; t += step) {
            const double x = area.left() + (t - from) / (to - from) * area.width();
            const QString text = fromStd(orbit::FormatAxisNumber(t, decimals, separator_, false));
            const double w = metrics.horizontalAdvance(text);
            const QRectF box(x - w / 2, top, w, metrics.height());
            // A skipped label neither counts against apartness nor becomes the previous one.
            if (box.intersects(unitRoom) || box.left() < 0 || !clearOf(drawn_, box, 2))
                continue;
            // Once two kept labels come closer than 8 px, the inner loop ends and the next,
            // coarser step is tried.
            apart = previous.isNull() || box.left() > previous.right() + 8;
            previous = box;
            ticks.push_back({x, text});
        }
        if (apart && ticks.size() >= 2)
            break;
    }
    for (const Tick& t : ticks) {
        p.setPen(QPen(kPlotFrame, 1));
        // Each tick runs 3 px below the area, on the rounded x plus 0.5.
        p.drawLine(QPointF(std::round(t.x) + 0.5, area.bottom()),
                   QPointF(std::round(t.x) + 0.5, area.bottom() + 3));
        p.setPen(kPlotText);
        drawLabel(p, drawn_, QRectF(t.x - 40, top, 80, 16), Qt::AlignHCenter, t.text);
    }
}

void ResidualPlot::paintDots(QPainter& p, const QRectF& area) {
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    // The clip is the area grown by the dot radius plus 2 px sideways and by 8 px vertically. This
    // keeps edge markers whole and leaves room for the arrow tips 1 px beyond the edge.
    p.setClipRect(area.adjusted(-kDotRadius - 2, -8, kDotRadius + 2, 8));
    const double top = area.top();
    const double bottom = area.bottom();
    struct Arrow {
        double x;
        double value;
    };
    std::vector<Arrow> above;
    std::vector<Arrow> below;
    // Only fits flagged Inside are drawn, and both arrays bound the loop, so without a curve no
    // dots appear.
    for (std::size_t i = 0; i < fits_.size() && i < days_.size(); ++i) {
        const orbit::PointFit& f = fits_[i];
        if (!f.Inside)
            continue;
        const QPointF centre = dotCentre(i);
        const double x = centre.x();
        const double y = centre.y();
        const double half = scale_.HalfRangeKmS;
        auto yOf = [&](double kmS) { return area.center().y() - kmS / half * area.height() / 2; };
        // The error bar, cut at the plot's edges.
        const double e = i < errors_.size() ? errors_[i] : 0.0;
        const double yHi = std::clamp(yOf(f.ResidualKmS + e), top, bottom);
        const double yLo = std::clamp(yOf(f.ResidualKmS - e), top, bottom);
        p.setPen(QPen(kErrorBarGrey, 1));
        // The bar is skipped when it is under 1 px tall, for example with zero error or with both
        // ends clamped to the same edge.
        if (yLo - yHi > 1)
            p.drawLine(QPointF(x, yHi), QPointF(x, yLo));
        if (y < top || y > bottom) {
            // Beyond the axis: an arrow at the edge, pointing the way the dot lies.
            const double edge = y < top ? top : bottom;
            const double dir = y < top ? -1 : 1;
            QPainterPath arrow;
            // The triangle's tip lies 1 px past the edge and its 8 px wide base lies 6 px inside
            // it, filled in the band's colour.
            arrow.moveTo(x, edge + dir * 1);
            arrow.lineTo(x - 4, edge - dir * 6);
            arrow.lineTo(x + 4, edge - dir * 6);
            arrow.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(bandColour(f.Band));
            p.drawPath(arrow);
            (y < top ? above : below).push_back({x, f.ResidualKmS});
            continue;
        }
        paintMarker(p, centre, f.Band);
    }
    p.restore();
    p.setRenderHint(QPainter::Antialiasing, false);

    // The values of the dots beyond the axis, beside their arrows; arrows whose values would
    // collide share one label that gives their range.
    for (std::vector<Arrow>* edge : {&above, &below}) {
        std::sort(edge->begin(), edge->end(),
                  [](const Arrow& a, const Arrow& b) { return a.x < b.x; });
        // Value labels are centred 8 px inside the edge their arrows sit on.
        const double y = edge == &above ? top + 8 : bottom - 8;
        struct Group {
            double firstX;
            double lastX;
            double low;
            double high;
            QString text;
            QRectF box;
        };
        std::vector<Group> groups;
        // The label starts 6 px right of the group's last arrow. If that would pass 2 px before
        // the area's right edge, it flips to end 6 px left of the first arrow.
        auto place = [&](Group& g) {
            g.text = g.low == g.high ? signedFigure(g.low, separator_)
                                     : signedFigure(g.low, separator_) + QStringLiteral(" … ") +
                                           signedFigure(g.high, separator_);
            QRectF box = labelBox(p, QRectF(g.lastX + 6, y - 8, area.width(), 16),
                                  Qt::AlignLeft | Qt::AlignVCenter, g.text);
            if (box.right() > area.right() - 2)
                box.moveRight(g.firstX - 6);
            g.box = box;
        };
        for (const Arrow& a : *edge) {
            // Example: arrows at x = 100 and x = 130, with the first label "+12" spanning
            // 106..126. Since 130 ≤ 132 the second arrow joins, and the label becomes "low … high"
            // placed after x = 130.
            if (!groups.empty() && a.x <= groups.back().box.right() + 6) {
                Group& g = groups.back();
                g.lastX = a.x;
                g.low = std::min(g.low, a.value);
                g.high = std::max(g.high, a.value);
                place(g);
            } else {
                groups.push_back({a.x, a.x, a.value, a.value, {}, {}});
                place(groups.back());
            }
            // A label moved left of its arrows may now reach the group before it.
            while (groups.size() > 1 &&
                   groups.back().box.left() < groups[groups.size() - 2].box.right() + 6) {
                Group last = groups.back();
                groups.pop_back();
                Group& g = groups.back();
                g.lastX = last.lastX;
                g.low = std::min(g.low, last.low);
                g.high = std::max(g.high, last.high);
                place(g);
            }
        }
        for (const Group& g : groups) {
            QRectF box = g.box;
            // The label is kept 2 px inside the area's left edge. Its paper fill covers any
            // gridlines and error bars beneath it.
            box.moveLeft(std::max(box.left(), area.left() + 2));
            p.fillRect(box, kPlotPaper);
            p.setPen(kPlotText);
            drawLabel(p, drawn_, box, Qt::AlignLeft | Qt::AlignVCenter, g.text);
        }
    }
}

// ---- FitQualityView ----

FitQualityView::FitQualityView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FitQualityView"));
    const QFont bold13 = assets::uiFont(13, true);
    panelLabel(this, QStringLiteral("Wie gut passt die Kurve?"), {12, 2}, bold13);
    simulated_ = panelLabel(this, QStringLiteral("simulierte Punkte"), {0, 4},
                            assets::uiFont(kPanelTextPx, false, true), kNoteAmber);
    // The note is right-aligned to x = 388, the same right edge as the figure fields (190 + 198).
    simulated_->move(388 - simulated_->width(), 4);
    simulated_->setToolTip(QStringLiteral(
        "Die Punkte dieses Systems sind aus einer veröffentlichten Bahn berechnet, keine "
        "Messwerte."));

    struct Row {
        const char* caption;
        QLineEdit** field;
    };
    // Each row pairs a caption with the member field it fills. Rows are 26 px apart starting at y
    // = 24, giving 24, 50 and 76.
    const Row rows[] = {{"Abweichung (RMS)", &rms_},
                        {"Punkte innerhalb 2σ", &within_},
                        {"Chi-Quadrat pro Punkt", &chiSquare_}};
    int y = 24;
    for (const Row& row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        *row.field = figureField(this, caption, {190, y, 198, 22});
        QLabel* label = panelLabel(this, caption, {12, y + 3}, bold13);
        label->setBuddy(*row.field);
        y += 26;
    }
    rms_->setAccessibleDescription(QStringLiteral(
        "Wurzel aus dem mittleren Quadrat der Abweichungen der Punkte von der Kurve, in km/s"));
    within_->setAccessibleDescription(
        QStringLiteral("Wie viele Punkte höchstens zwei Messfehler (2 Sigma) von der Kurve "
                       "abweichen: so weit stimmen Kurve und Messung überein"));
    chiSquare_->setAccessibleDescription(QStringLiteral(
        "Summe der quadrierten Abweichungen, jeweils geteilt durch den Messfehler, pro Punkt"));

    plot_ = new ResidualPlot(this);
    plot_->setObjectName(QStringLiteral("ResidualPlot"));
    // The plot starts at y = 104, just below the last row, which ends at 76 + 22 = 98.
    plot_->setGeometry(QRect(QPoint(12, 104), ResidualPlot::PanelSize));
    plot_->setAccessibleName(QStringLiteral("Residuen"));
    plot_->setAccessibleDescription(QStringLiteral(
        "Die Abweichungen der Punkte von der Kurve über der Zeit. Blau gefüllt: höchstens ein "
        "Messfehler (1 Sigma), orange gefüllt: höchstens zwei, roter Ring: mehr als zwei. "
        "Punkte jenseits der Achse stehen als Pfeil am Rand, mit ihrem Wert daneben."));

    constexpr int bestY = 234;
    // The best field spans 190..300, and the button spans 306..388.
    best_ = figureField(this, QStringLiteral("Bester Fit bisher"), {190, bestY, 110, 22});
    panelLabel(this, QStringLiteral("Bester Fit bisher"), {12, bestY + 3}, bold13)->setBuddy(best_);
    // Counts what was drawn: a setting that quick input passed over without its curve was
    // never on the screen, so it is no fit the student reached.
    best_->setAccessibleDescription(
        QStringLiteral("Die kleinste Abweichung (RMS) unter den Kurven dieses Systems, die in "
                       "dieser Sitzung gezeichnet wurden und alle Punkte abdecken. "
                       "Einstellungen, die beim schnellen Verstellen übersprungen und nie "
                       "gezeichnet wurden, zählen nicht."));
    best_->setToolTip(best_->accessibleDescription());
    restore_ = new QPushButton(QStringLiteral("einstellen"), this);
    restore_->setObjectName(QStringLiteral("RestoreBestFit"));
    restore_->setAccessibleName(QStringLiteral("Besten Fit bisher einstellen"));
    restore_->setGeometry(306, bestY, 82, 22);
    restore_->setFont(assets::uiFont(13, true));
    restore_->setAutoDefault(false);
    restore_->setEnabled(false);
    // If no onRestore_ callback has been set, a click does nothing.
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (onRestore_)
            onRestore_();
    });
    // The height is bestY + 24 = 258. AnalysisPanel places the next view from this bottom edge.
    resize(400, bestY + 24);
}

// Days and errors are taken from the dots in order, so their indices line up with the fits.
// Without a curve, the plot gets no fits and a default scale: it draws the axes and time ticks but
// no dots.
void showResiduals(ResidualPlot& plot, const Figures& f, const std::string& separator) {
    std::vector<double> days;
    std::vector<double> errors;
    for (const DotFigures& d : f.Dots) {
        days.push_back(d.Days);
        errors.push_back(d.ErrKmS);
    }
    const systems::TimeUnit unit = systems::SystemAt(f.System).DataTime;
    if (!f.hasCurve()) {
        plot.setResiduals(std::move(days), {}, std::move(errors), {}, unit, separator);
        return;
    }
    std::vector<orbit::PointFit> fits = f.fits();
    // The residual scale is chosen from the fits themselves.
    const orbit::ResidualScale scale = orbit::ChooseResidualScale(fits);
    plot.setResiduals(std::move(days), std::move(fits), std::move(errors), scale, unit, separator);
}

void FitQualityView::showFigures(const Figures& f, const std::string& separator) {
    simulated_->setVisible(!systems::systemDataMeasured(f.System));
    best_->setText(textOf(Figure::BestSoFar, f, separator));
    // The button works only once a best RMS exists.
    restore_->setEnabled(f.BestRmsKmS.has_value());
    rms_->setText(textOf(Figure::Rms, f, separator));
    within_->setText(textOf(Figure::Within2Sigma, f, separator));
    // Moving the cursor to 0 keeps the start of the text visible when it is longer than the field.
    within_->setCursorPosition(0);
    chiSquare_->setText(textOf(Figure::ChiSquare, f, separator));
    // Without a curve, quality_ is reset, and only Points is set, to the number of dots.
    if (f.hasCurve()) {
        quality_ = *f.Quality;
    } else {
        quality_ = {};
        quality_.Points = static_cast<int>(f.Dots.size());
    }
    showResiduals(*plot_, f, separator);
}

} // namespace app
