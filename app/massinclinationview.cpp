// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/massinclinationview.h"

#include "app/panelwidgets.h"

#include "assets/fonts.h"
#include "orbit/massfunction.h"
#include "orbit/orbitmodel.h"
#include "systems/referencesystems.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Colours of the curve, the marker for the current setting, the neutron-star band and the grid
// lines.
const QColor kCurveBlue(0x1F, 0x4E, 0x9A);
const QColor kMarkerRed(0xD0, 0x20, 0x20);
const QColor kBandBlue(0xDC, 0xE8, 0xF4);
const QColor kGridGrey(0xE4, 0xE4, 0xE4);

// Neutron stars weigh up to about three solar masses; the band starts at one, below which
// the companions would be white dwarfs.
constexpr double kNeutronStarLow = 1.0;
constexpr double kNeutronStarHigh = 3.0;
// Decades the mass axis spans: one below the minimum mass's, three above.
constexpr int kDecadesBelow = 1;
constexpr int kDecadesShown = 4;

// Labels a decade of mass from its exponent: -1 to 3 are written out, with the locale's separator
// in 0.1, and any other exponent becomes 10 with superscript digits, so -2 gives 10⁻².
QString decadeLabel(int exponent, const QString& separator) {
    switch (exponent) {
    case -1:
        return QStringLiteral("0") + separator + QStringLiteral("1");
    case 0:
        return QStringLiteral("1");
    case 1:
        return QStringLiteral("10");
    case 2:
        return QStringLiteral("100");
    case 3:
        return QStringLiteral("1000");
    default:
        break;
    }
    // 10 with the exponent set as superscript digits.
    static const QString kSuperscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString digits = QString::number(std::abs(exponent));
    QString sup = exponent < 0 ? QStringLiteral("⁻") : QString();
    for (const QChar c : digits)
        sup += kSuperscripts[c.digitValue()];
    return QStringLiteral("10") + sup;
}

} // namespace

// ---- MassInclinationDiagram ----

MassInclinationDiagram::MassInclinationDiagram(QWidget* parent) : QWidget(parent) {
    // Strong focus lets a click or Tab give the diagram the keyboard focus that the arrow-key
    // steps need.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle first, so Qt does not need to clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::SizeHorCursor);
}

// The axis range moves only for a setting with a positive mass function; an empty setting or an f
// of zero keeps the previous range, so the axes still draw.
void MassInclinationDiagram::setSetting(std::optional<Setting> setting) {
    setting_ = setting;
    if (setting_ && setting_->massFunction > 0) {
        const double minimum =
            orbit::MinimumCompactMass(setting_->massFunction, setting_->starMass);
        // With kDecadesBelow 1 and kDecadesShown 4, a minimum of 2.3 solar masses has floor(log10)
        // 0, so low is -1 and the axis runs from 0.1 to 1000.
        const int low = static_cast<int>(std::floor(std::log10(minimum))) - kDecadesBelow;
        massBottom_ = std::pow(10.0, low);
        massTop_ = std::pow(10.0, low + kDecadesShown);
    }
    update();
}

// At the 376 by 160 size the view gives the diagram, this is left 40, right 362, top 6 and bottom
// 142.
QRectF MassInclinationDiagram::plotArea() const {
    // Room left for the mass labels, below for the inclination labels, and right for half
    // of "180°".
    return QRectF(40, 6, width() - 54, height() - 24);
}

double MassInclinationDiagram::xOfInclination(double degrees) const {
    const QRectF a = plotArea();
    // Linear over 0 to 180 degrees; at that size, 90 degrees lands at x 201.
    return a.left() + degrees / 180.0 * a.width();
}

double MassInclinationDiagram::inclinationAt(double x) const {
    const QRectF a = plotArea();
    // The inverse of xOfInclination, clamped so that a drag past either edge stays at 0 or 180
    // degrees.
    return std::clamp((x - a.left()) / a.width() * 180.0, 0.0, 180.0);
}

double MassInclinationDiagram::yOfMass(double solarMasses) const {
    const QRectF a = plotArea();
    // t is the fraction of the log range: with the axis at 0.1 to 1000, one solar mass gives
    // log10(10)/log10(10000) = 0.25, which is 34 px above the bottom of 142, at y 108.
    const double t = std::log10(solarMasses / massBottom_) / std::log10(massTop_ / massBottom_);
    return a.bottom() - t * a.height();
}

void MassInclinationDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kPlotPaper);
    const QRectF a = plotArea();
    const QString separator = QLocale().decimalPoint();
    p.setFont(assets::uiFont(10));

    // The neutron-star band, and where black holes begin.
    const double bandTop = std::clamp(yOfMass(kNeutronStarHigh), a.top(), a.bottom());
    const double bandBottom = std::clamp(yOfMass(kNeutronStarLow), a.top(), a.bottom());
    if (bandBottom > bandTop) {
        p.fillRect(QRectF(a.left(), bandTop, a.width(), bandBottom - bandTop), kBandBlue);
        p.setPen(kCurveBlue);
        p.drawText(QRectF(a.left() + 4, bandTop, 120, bandBottom - bandTop),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Neutronenstern"));
    }
    // The dashed line at three solar masses is drawn only when it lies more than 12 px below the
    // top of the plot.
    if (bandTop > a.top() + 12) {
        p.setPen(QPen(kCurveBlue, 1, Qt::DashLine));
        p.drawLine(QPointF(a.left(), bandTop), QPointF(a.right(), bandTop));
    }
    p.setPen(Qt::black);
    // The label sits 16 px above the band's top, and is pinned to the top of the plot when that
    // would be higher.
    const double blackHoleLabel = std::max(a.top(), bandTop - 16);
    p.drawText(QRectF(a.left() + 4, blackHoleLabel, 120, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Schwarzes Loch"));

    // Decades of mass, and inclinations every 45 degrees.
    const int low = static_cast<int>(std::lround(std::log10(massBottom_)));
    for (int k = 0; k <= kDecadesShown; ++k) {
        // Rounding and adding half a pixel centres each 1 px line on a pixel, which keeps the grid
        // sharp while antialiasing is still off.
        const double y = std::round(yOfMass(std::pow(10.0, low + k))) + 0.5;
        p.setPen(kGridGrey);
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - 7, a.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                   decadeLabel(low + k, separator));
    }
    for (int deg = 0; deg <= 180; deg += 45) {
        const double x = std::round(xOfInclination(deg)) + 0.5;
        p.setPen(kGridGrey);
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 20, a.bottom() + 2, 40, 14), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(deg) + QStringLiteral("°"));
    }
    p.setPen(Qt::darkGray);
    p.drawText(QRectF(a.right() - 120, a.bottom() + 2, 120, 14), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("i"));
    p.setPen(QPen(kPlotFrame, 1));
    // Grown by half a pixel each way, so the 1 px frame sits on the pixel row just outside the
    // plot area.
    p.drawRect(a.adjusted(-0.5, -0.5, 0.5, 0.5));

    // Same condition as the range update in setSetting, so the curve is drawn only on an axis
    // computed for it.
    if (setting_ && setting_->massFunction > 0) {
        const Setting& s = *setting_;
        // The curve, a point every other column, broken where it leaves the axis at the top.
        // Drawn as polylines with a cosmetic pen and a whole-pixel clip: the raster engine's
        // fast paths, a fraction of what a stroked path costs.
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(a.toAlignedRect());
        QPen pen(kCurveBlue, 2);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPolygonF piece;
        auto flush = [&] {
            if (piece.size() > 1)
                p.drawPolyline(piece);
            piece.clear();
        };
        // x is clamped to the right edge so that the last point lands exactly there: with left 40
        // and right 362, the loop takes 40, 42 … 362 and stops at 364.
        for (int x = static_cast<int>(a.left()); x <= static_cast<int>(a.right()) + 1; x += 2) {
            const double m = orbit::CompactMassOnCurve(
                s.massFunction, s.starMass, inclinationAt(std::min<double>(x, a.right())));
            // Points at or above twice the top break the polyline; the negated comparison also
            // catches NaN, which fails every comparison. Points between the top and twice the top
            // are kept, so the line runs up to the clip edge.
            if (!(m < massTop_ * 2)) {
                flush();
                continue;
            }
            piece.append(QPointF(std::min<double>(x, a.right()), yOfMass(m)));
        }
        flush();

        // The minimum, edge on.
        const double minimum = orbit::MinimumCompactMass(s.massFunction, s.starMass);
        const QPointF bottom(xOfInclination(90), yOfMass(minimum));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(bottom + QPointF(0, 3), bottom + QPointF(0, 9));
        p.drawText(QRectF(bottom.x() - 60, bottom.y() + 9, 120, 14),
                   Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Minimum (edge on)"));

        // The current setting, always on the curve.
        const QPointF marker(xOfInclination(s.inclinationDeg), yOfMass(s.compactMass));
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(kMarkerRed);
        p.drawEllipse(marker, 4.5, 4.5);
        // Clipping ends here so that the focus frame around the whole widget is not cut.
        p.setClipping(false);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(assets::uiFont(10, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(a.left() + a.width() - 150, a.top() + 1, 146, 14),
               Qt::AlignRight | Qt::AlignTop, QStringLiteral("Masse M in Sonnenmassen"));
    if (hasFocus()) {
        p.setPen(QPen(kPlotFocus, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

// The inclination goes out in tenths of a degree, rounded, so 45.67 degrees becomes 457.
void MassInclinationDiagram::moveTo(double x) {
    if (handlers_.movedTo)
        handlers_.movedTo(static_cast<std::int32_t>(std::lround(inclinationAt(x) * 10)));
}

void MassInclinationDiagram::mousePressEvent(QMouseEvent* event) {
    // Without a curve there is nothing to move along.
    if (event->button() == Qt::LeftButton && setting_ && !dragging_) {
        dragging_ = true;
        if (handlers_.pressed)
            handlers_.pressed();
        moveTo(event->position().x());
    }
    QWidget::mousePressEvent(event);
}

void MassInclinationDiagram::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports no single button, so the mask of held buttons is checked instead.
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        moveTo(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void MassInclinationDiagram::mouseReleaseEvent(QMouseEvent* event) {
    // released fires once per drag, and only for the left button that started it.
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        if (handlers_.released)
            handlers_.released();
    }
    QWidget::mouseReleaseEvent(event);
}

void MassInclinationDiagram::keyPressEvent(QKeyEvent* event) {
    // Without a setting, or for any key but Left and Right, the base class handles the key, so Tab
    // and the other keys keep working.
    if (!setting_ || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A degree per key press, counted from the setting as it is when the key arrives, not
    // from the curve drawn last: keys that come faster than curves all count.
    if (handlers_.stepped)
        handlers_.stepped(event->key() == Qt::Key_Right ? 1 : -1);
    // Accepted even without a stepped handler, so the arrow keys do not reach the parent.
    event->accept();
}

// ---- MassInclinationView ----

MassInclinationView::MassInclinationView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MassInclinationView"));
    const QFont bold13 = assets::uiFont(13, true);
    panelLabel(this, QStringLiteral("Warum die Masse nur eine Untergrenze ist"), {12, 0}, bold13);
    diagram_ = new MassInclinationDiagram(this);
    diagram_->setObjectName(QStringLiteral("MassInclinationDiagram"));
    diagram_->setAccessibleName(QStringLiteral("Masse-Inklination-Diagramm"));
    diagram_->setAccessibleDescription(QStringLiteral(
        "Alle Paare aus Masse und Inklination, die dieselbe Kurve ergeben. Pfeiltasten links "
        "und rechts bewegen die Einstellung entlang der Kurve."));
    diagram_->setGeometry(12, 20, 376, 160);

    // Each row writes the field it creates back through its pointer, so massFunction_ and
    // minimumMass_ are set once the loop ends.
    struct Row {
        const char* caption;
        QLineEdit** field;
        int y;
    };
    const Row rows[] = {{"Massenfunktion f(M)", &massFunction_, 186},
                        {"Mindestmasse (edge on)", &minimumMass_, 212}};
    for (const Row& row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        QLineEdit* field = figureField(this, caption, {190, row.y, 110, 22});
        *row.field = field;
        panelLabel(this, caption, {12, row.y + 3}, bold13)->setBuddy(field);
        // The unit as the window writes it elsewhere: "M" with "Sonne" as its index.
        panelLabel(this, QStringLiteral("M"), {306, row.y + 3}, bold13);
        panelLabel(this, QStringLiteral("Sonne"), {319, row.y + 9}, assets::uiFont(11));
    }
    massFunction_->setAccessibleDescription(
        QStringLiteral("M³ sin³ i geteilt durch (M + m)², in Sonnenmassen"));
    minimumMass_->setAccessibleDescription(QStringLiteral(
        "Die kleinste Masse des Begleiters, die zur Kurve passt: bei 90° Inklination"));
    resize(400, 236);
}

void MassInclinationView::showCurve(const std::shared_ptr<const orbit::Curve>& curve,
                                    const std::string& separator) {
    // With no curve, the diagram loses its setting but keeps its axis range, and both figures show
    // the no-figure text.
    if (!curve) {
        diagram_->setSetting(std::nullopt);
        massFunction_->setText(noFigure());
        minimumMass_->setText(noFigure());
        return;
    }
    // The star's mass comes from the curve's reference system and the compact mass from the
    // curve's own elements; both are divided by the solar mass so that the diagram works in solar
    // masses.
    const double massStar = systems::SystemAt(curve->System).Constants.MassStar;
    const orbit::OrbitElements& e = curve->Setup.Elements;
    MassInclinationDiagram::Setting s;
    s.massFunction = orbit::MassFunction(e, massStar);
    s.starMass = massStar / static_cast<double>(orbit::model::SolarMass);
    s.compactMass = e.MassBH / static_cast<double>(orbit::model::SolarMass);
    s.inclinationDeg = e.InclinationDeg;
    diagram_->setSetting(s);
    massFunction_->setText(
        QString::fromStdString(orbit::FormatMassReadout(s.massFunction, separator)));
    minimumMass_->setText(QString::fromStdString(orbit::FormatMassReadout(
        orbit::MinimumCompactMass(s.massFunction, s.starMass), separator)));
}

} // namespace app
