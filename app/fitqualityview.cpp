// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/fitqualityview.h"

#include "app/panelwidgets.h"

#include "assets/fonts.h"
#include "orbit/numberformat.h"
#include "systems/fitpoints.h"
#include "systems/rvdata.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace app {

namespace {

// Points the curve touches are blue, points it misses are red; grey is used for error bars and
// grid lines, and amber for the simulated-points label.
const QColor kTouchedBlue(0x44, 0x72, 0xC4); // the dots' own colour on the charts
const QColor kMissedRed(0xC0, 0x30, 0x30);
const QColor kErrorBarGrey(0x80, 0x80, 0x80);
const QColor kGridGrey(0xDD, 0xDD, 0xDD);
const QColor kNoteAmber(0xFF, 0xD2, 0x7F);

// The chart columns the residual plot spans: the chart's time axis.
constexpr int kFirstColumn = orbit::LeftMarginPx;
// The plot's x axis spans the same pixel columns as the chart, so each residual stands below its
// point.
constexpr int kLastColumn = orbit::LastColumnPx;
// Room for the tick labels left of the plot.
constexpr int kLabelWidth = 34;

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Values below 100 in magnitude get two decimals and larger ones get one, so 3.14159 shows two
// decimals and 123.456 shows one.
std::string FigureText(double value, const std::string& separator) {
    return orbit::FormatDecimals(value, std::fabs(value) < 100 ? 2 : 1, separator);
}

// ---- ResidualPlot ----

ResidualPlot::ResidualPlot(QWidget* parent) : QWidget(parent) {
    // paintEvent fills its whole rectangle, so Qt does not have to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The three vectors run in parallel: columns_[i], fits_[i] and errors_[i] belong to the same
// point. With no fits, only the axis and ticks are drawn.
void ResidualPlot::setResiduals(std::vector<int> columns, std::vector<orbit::PointFit> fits,
                                std::vector<double> errors, orbit::ResidualScale scale,
                                std::string separator) {
    separator_ = std::move(separator);
    columns_ = std::move(columns);
    fits_ = std::move(fits);
    errors_ = std::move(errors);
    scale_ = scale;
    update();
}

void ResidualPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kPlotPaper);
    // Leaves kLabelWidth pixels at the left for the tick labels and 6 pixels at the other edges.
    const QRectF area(kLabelWidth, 6, width() - kLabelWidth - 6, height() - 12);
    const double half = scale_.HalfRangeKmS;
    // ±HalfRangeKmS maps to the top and bottom edges. For example, with half = 10 and an area 88
    // pixels high, +5 km/s lies 22 pixels above the centre.
    auto yOf = [&](double kmS) { return area.center().y() - kmS / half * area.height() / 2; };
    auto xOf = [&](int column) {
        return area.left() + (column - kFirstColumn) * area.width() / (kLastColumn - kFirstColumn);
    };

    // Ticks at -2, -1, +1, +2 steps, the zero line over them.
    p.setFont(assets::uiFont(10));
    for (int k = -2; k <= 2; ++k) {
        // Rounding and then adding 0.5 places each 1-pixel line on a pixel's centre, so it stays
        // sharp.
        const double y = std::round(yOf(k * scale_.TickStepKmS)) + 0.5;
        p.setPen(k == 0 ? QPen(Qt::black, 1) : QPen(kGridGrey, 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        // The steps are 1, 2 or 5 times a power of ten: the shortest exact text will do.
        QString label = QString::number(k * scale_.TickStepKmS, 'g', 3);
        // The tick value is formatted with a point, which is then swapped for the chosen
        // separator; positive ticks get a plus sign.
        label.replace(QLatin1Char('.'), QString::fromStdString(separator_));
        if (k > 0)
            label.prepend(QLatin1Char('+'));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - 7, kLabelWidth - 4, 14), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    p.setPen(QPen(kPlotFrame, 1));
    p.drawRect(QRectF(area).adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setPen(Qt::darkGray);
    p.drawText(QRectF(area.left() + 4, area.top(), area.width(), 14), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Residuen (km/s)"));

    // Antialiasing is switched on only after the grid, which keeps the grid lines sharp. The clip
    // reaches a few pixels past the area, so dots and arrows at its edges are drawn whole.
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area.adjusted(-4, -6, 4, 6));
    const double top = area.top();
    const double bottom = area.bottom();
    for (std::size_t i = 0; i < fits_.size(); ++i) {
        const orbit::PointFit& f = fits_[i];
        // Points outside the curve get no residual; their count appears in the "Getroffene Punkte"
        // field instead.
        if (!f.Inside)
            continue;
        const double x = xOf(columns_[i]);
        const QColor colour = f.Touched ? kTouchedBlue : kMissedRed;
        // The error bar, cut at the plot's edges.
        const double e = errors_[i];
        const double yHi = std::clamp(yOf(f.ResidualKmS + e), top, bottom);
        const double yLo = std::clamp(yOf(f.ResidualKmS - e), top, bottom);
        p.setPen(QPen(kErrorBarGrey, 1));
        // A bar shorter than about a pixel, or squeezed flat at an edge, is not drawn.
        if (yLo - yHi > 1)
            p.drawLine(QPointF(x, yHi), QPointF(x, yLo));
        const double y = yOf(f.ResidualKmS);
        // A dot beyond the axis becomes an arrow with its tip 1 pixel past the edge and its base 6
        // pixels inside.
        if (y < top || y > bottom) {
            // Beyond the axis: an arrow at the edge, pointing the way the dot lies.
            const double edge = y < top ? top : bottom;
            const double dir = y < top ? -1 : 1;
            QPainterPath arrow;
            arrow.moveTo(x, edge + dir * 1);
            arrow.lineTo(x - 4, edge - dir * 6);
            arrow.lineTo(x + 4, edge - dir * 6);
            arrow.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPath(arrow);
            continue;
        }
        // A touched point is a filled dot; a missed one is a red ring filled with the plot's paper
        // colour.
        if (f.Touched) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
        } else {
            p.setPen(QPen(colour, 1.5));
            p.setBrush(kPlotPaper);
        }
        p.drawEllipse(QPointF(x, y), 3, 3);
    }
}

// ---- FitQualityView ----

FitQualityView::FitQualityView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FitQualityView"));
    const QFont bold13 = assets::uiFont(13, true);
    panelLabel(this, QStringLiteral("Wie gut passt die Kurve?"), {12, 2}, bold13);
    simulated_ = panelLabel(this, QStringLiteral("simulierte Punkte"), {0, 4},
                            assets::uiFont(12, false, true), kNoteAmber);
    // The label's width is known only once it holds its text, so it is then moved to end at x =
    // 388.
    simulated_->move(388 - simulated_->width(), 4);
    simulated_->setToolTip(QStringLiteral(
        "Die Punkte dieses Systems sind aus einer veröffentlichten Bahn berechnet, keine "
        "Messwerte."));

    struct Row {
        const char* caption;
        QLineEdit** field;
    };
    // Filling the three field pointers here is what makes rms_, touched_ and chiSquare_ valid for
    // the calls below. The rows sit 26 pixels apart, starting at y = 24.
    const Row rows[] = {{"Abweichung (RMS)", &rms_},
                        {"Getroffene Punkte", &touched_},
                        {"Chi-Quadrat pro Punkt", &chiSquare_}};
    int y = 24;
    for (const Row& row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        *row.field = figureField(this, caption, {190, y, 198, 22});
        QLabel* label = panelLabel(this, caption, {12, y + 3}, bold13);
        // The buddy links each caption to its field for keyboard access and screen readers.
        label->setBuddy(*row.field);
        y += 26;
    }
    rms_->setAccessibleDescription(QStringLiteral(
        "Wurzel aus dem mittleren Quadrat der Abweichungen der Punkte von der Kurve, in km/s"));
    touched_->setAccessibleDescription(
        QStringLiteral("Wie viele Punkte die gezeichnete Kurve trifft"));
    chiSquare_->setAccessibleDescription(QStringLiteral(
        "Summe der quadrierten Abweichungen, jeweils geteilt durch den Messfehler, pro Punkt"));

    plot_ = new ResidualPlot(this);
    plot_->setObjectName(QStringLiteral("ResidualPlot"));
    plot_->setGeometry(12, 104, 376, 100);
    plot_->setAccessibleName(QStringLiteral("Residuen"));

    best_ = figureField(this, QStringLiteral("Bester Fit bisher"), {190, 210, 110, 22});
    panelLabel(this, QStringLiteral("Bester Fit bisher"), {12, 213}, bold13)->setBuddy(best_);
    restore_ = new QPushButton(QStringLiteral("einstellen"), this);
    restore_->setObjectName(QStringLiteral("RestoreBestFit"));
    restore_->setAccessibleName(QStringLiteral("Besten Fit bisher einstellen"));
    restore_->setGeometry(306, 210, 82, 22);
    restore_->setFont(assets::uiFont(13, true));
    restore_->setAutoDefault(false);
    // The button stays disabled until showCurve() reports a best fit.
    restore_->setEnabled(false);
    // A click before any handler is set does nothing.
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (onRestore_)
            onRestore_();
    });
    resize(400, 234);
}

void FitQualityView::showCurve(int system, std::shared_ptr<const orbit::Curve> curve,
                               std::optional<double> bestRmsKmS, const std::string& separator) {
    // The columns and error bars come from the system's fit points, not from the curve, so the
    // plot keeps its points even without a curve.
    const std::span<const orbit::FitPoint> points = systems::fitPoints(system);
    simulated_->setVisible(!systems::systemDataMeasured(system));
    std::vector<int> columns;
    std::vector<double> errors;
    for (const orbit::FitPoint& p : points) {
        columns.push_back(p.Column);
        errors.push_back(p.ErrKmS);
    }

    // The best-fit field and button depend only on `bestRmsKmS`, not on the curve.
    best_->setText(bestRmsKmS ? fromStd(FigureText(*bestRmsKmS, separator) + " km/s") : noFigure());
    restore_->setEnabled(bestRmsKmS.has_value());

    // With no curve, or a curve for another system, every figure is blank, quality_ keeps only the
    // point count, and the plot gets no fits and a default scale.
    if (!curve || curve->System != system) {
        quality_ = {};
        quality_.Points = static_cast<int>(points.size());
        rms_->setText(noFigure());
        touched_->setText(noFigure());
        chiSquare_->setText(noFigure());
        plot_->setResiduals(std::move(columns), {}, std::move(errors), {}, separator);
        return;
    }

    quality_ = curve->Quality;
    // With no point inside the curve there is nothing to average, but the count below is still
    // shown.
    if (quality_.Inside == 0) {
        rms_->setText(noFigure());
        chiSquare_->setText(noFigure());
    } else {
        rms_->setText(fromStd(FigureText(quality_.RmsKmS, separator) + " km/s"));
        chiSquare_->setText(fromStd(FigureText(quality_.ChiSquarePerPoint, separator)));
    }
    QString count = QStringLiteral("%1 von %2").arg(quality_.Touched).arg(quality_.Points);
    // For example, with Points 12, Inside 10 and Touched 7, the field reads "7 von 12 (2 außerhalb
    // der Kurve)".
    if (const int outside = quality_.Points - quality_.Inside; outside > 0)
        count += QStringLiteral(" (%1 außerhalb der Kurve)").arg(outside);
    touched_->setText(count);
    // Moves the cursor back to the start, so a long count shows its beginning in the narrow field.
    touched_->setCursorPosition(0);
    plot_->setResiduals(std::move(columns), curve->Fits, std::move(errors),
                        orbit::ChooseResidualScale(curve->Fits), separator);
}

} // namespace app
