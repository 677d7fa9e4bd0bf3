// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/orbitview.h"

#include "assets/fonts.h"
#include "orbit/numberformat.h"
#include "orbit/orbitgeometry.h"
#include "orbit/orbitmodel.h"
#include "systems/referencesystems.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

// The outline's grey also colours the velocity arrow when the star moves neither towards nor away
// from Earth (line-of-sight sign zero).
const QColor kOrbitGrey(0x70, 0x80, 0x90);
const QColor kStarOrange(0xF0, 0x9A, 0x20);
const QColor kApproachBlue(0x20, 0x60, 0xE0);
const QColor kRecedeRed(0xD0, 0x20, 0x20);
const QColor kPeriastronGreen(0x20, 0x80, 0x40);
// Segments of the outline polyline that showCurve builds once per curve; each paint only maps
// these points to the screen.
constexpr int kOutlineSegments = 180;
// The readout's line at the top, and the strip at the bottom for the Earth arrow and the
// scale bar.
constexpr double kReadoutHeight = 18;
constexpr double kBottomRoom = 26;
// The chart's last visible column: its picture is 940 columns wide.
constexpr double kLastChartColumn = orbit::LastColumnPx - 1;
const double kPi = static_cast<double>(orbit::model::Pi);

// A round-capped shaft and a filled triangular head whose tip lies 2 px beyond `to` and whose
// base, 8 px wide, sits 7 px back along the shaft. A shaft shorter than a pixel gets no head,
// since its unit direction would come from dividing by almost nothing.
void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1)
        return;
    const QPointF u = d / length;
    // The unit normal to the shaft; the head's corners lie 4 px to either side of it.
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to + u * 2);
    head.lineTo(to - u * 7 + n * 4);
    head.lineTo(to - u * 7 - n * 4);
    head.closeSubpath();
    // The painter is left with no pen and the arrow's brush, so callers set both again before they
    // draw anything else.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

// A length of 1, 2 or 5 times a power of ten, not more than `most`.
double roundLength(double most) {
    // The largest 1, 2 or 5 times the decade of `most`: for 37 the decade is 10, 50 is too long
    // and 20 is returned; for 0.8 the decade is 0.1 and 0.5 is returned.
    const double decade = std::pow(10.0, std::floor(std::log10(most)));
    for (const double m : {5.0, 2.0, 1.0})
        if (m * decade <= most)
            return m * decade;
    return decade;
}

// A quick rejection where the segment's bounding box misses the rectangle, then a hit for an end
// inside it, then a crossing of any of its four edges, which catches segments that pass right
// through.
bool segmentMeetsRect(const QLineF& segment, const QRectF& r) {
    if (std::max(segment.x1(), segment.x2()) < r.left() ||
        std::min(segment.x1(), segment.x2()) > r.right() ||
        std::max(segment.y1(), segment.y2()) < r.top() ||
        std::min(segment.y1(), segment.y2()) > r.bottom())
        return false;
    if (r.contains(segment.p1()) || r.contains(segment.p2()))
        return true;
    const std::array<QLineF, 4> edges{
        QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
        QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
    for (const QLineF& edge : edges)
        if (segment.intersects(edge) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// True where any pair of consecutive points meets `r`; a polyline of fewer than two points never
// does.
bool polylineMeetsRect(const QPolygonF& line, const QRectF& r) {
    for (qsizetype i = 0; i + 1 < line.size(); ++i)
        if (segmentMeetsRect(QLineF(line[i], line[i + 1]), r))
            return true;
    return false;
}

// The time of the chart in the unit of its own axis, with its name before it and as many
// decimals as one column of the chart is worth.
QString chartTimeText(systems::TimeUnit unit, double days, double pixelsPerDay,
                      const std::string& separator) {
    const double value = systems::chartTime(unit, days);
    // The chart time one column is worth. Where it is 0.5 of the unit, -log10 gives 0.3 and one
    // decimal; 0.002 gives 2.7 and three; a column worth more than one unit gives a negative
    // count, clamped to none.
    const double perColumn = 1.0 / (pixelsPerDay * systems::daysPerTimeUnit(unit));
    QString name = QStringLiteral("Tag");
    switch (unit) {
    case systems::TimeUnit::YearsFrom1995:
        name = QStringLiteral("Jahr");
        break;
    case systems::TimeUnit::HoursFromChartZero:
        name = QStringLiteral("Stunde");
        break;
    // Chart days keep the name "Tag" set above.
    case systems::TimeUnit::Days:
        break;
    }
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(perColumn))), 0, 3);
    return name + QLatin1Char(' ') +
           QString::fromStdString(orbit::FormatAxisNumber(value, decimals, separator, false));
}

} // namespace

OrbitView::OrbitView(QWidget* parent) : QWidget(parent) {
    // The paint fills the whole widget first, so Qt need not clear it; strong focus lets the arrow
    // keys move the star.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFont(assets::uiFont(kPanelTextPx));
}

double OrbitView::firstVisibleColumn(const orbit::TimeAxis& axis) {
    // The column of the time origin, or the chart's left margin where the origin lies left of it:
    // where the star starts and the lowest column it can be moved to.
    return std::max<double>(orbit::LeftMarginPx, axis.OriginColumn);
}

void OrbitView::showCurve(std::shared_ptr<const orbit::Curve> curve, const std::string& separator) {
    separator_ = separator;
    // A curve without samples counts as none, so the view shows its empty text instead of an
    // orbit.
    curve_ = curve && !curve->Samples.empty() ? std::move(curve) : nullptr;
    // Cleared first so that a previous curve's warning never stays with a new one.
    relativityNote_.clear();
    if (curve_) {
        shape_ = orbit::MakeOrbitShape(curve_->Setup.Elements, curve_->Setup.Derived,
                                       static_cast<double>(orbit::model::AstronomicalUnit));
        outline_ = orbit::OrbitPolyline(shape_, kOutlineSegments);
        const double peak =
            orbit::PeakOrbitalSpeed(curve_->Setup.Elements, curve_->Setup.Derived,
                                    systems::SystemAt(curve_->System).Constants.MassStar);
        // The Newtonian formulas hold only well below the speed of light; beyond NewtonianLimit
        // times c the view warns in a second line, the tooltip and the accessible description.
        if (peak > NewtonianLimit * orbit::SpeedOfLight)
            relativityNote_ =
                QStringLiteral("Modell ungültig: Stern bis %1 c schnell (Grenze %2 c)")
                    .arg(QString::fromStdString(
                             orbit::FormatFigure(peak / orbit::SpeedOfLight, separator_)),
                         QString::fromStdString(
                             orbit::FormatDecimals(NewtonianLimit, 1, separator_)));
    }
    setToolTip(relativityNote_.isEmpty()
                   ? QString()
                   : QStringLiteral("Die Formeln des Programms sind Newtons. Sie gelten nur für "
                                    "Geschwindigkeiten weit unter der Lichtgeschwindigkeit c: "
                                    "schon bei einem Zehntel von c weicht die Relativitätstheorie "
                                    "um etwa 1 % von ihnen ab, und schneller als c kann sich "
                                    "nichts bewegen."));
    // The shown column is kept; updateStar recomputes the star's place, the readout and the
    // description for the new curve.
    updateStar();
}

void OrbitView::showColumn(std::optional<double> column) {
    // No column returns the star to the first visible column, through shownColumn.
    column_ = column;
    updateStar();
}

std::optional<double> OrbitView::shownColumn() const {
    if (!curve_)
        return std::nullopt;
    return column_ ? *column_ : firstVisibleColumn(curve_->Axis);
}

void OrbitView::updateStar() {
    const std::optional<double> column = shownColumn();
    if (!column) {
        anomaly_.reset();
        readout_.clear();
    } else {
        const orbit::TimeAxis& axis = curve_->Axis;
        const double seconds = axis.secondsAt(*column);
        anomaly_ = orbit::AnomalyAtTime(curve_->Samples, axis.TimeStep, seconds);
        // Without an anomaly at that time the readout shows zero velocity, and paintEvent shows
        // the empty text.
        const double velocity =
            anomaly_ ? orbit::SampleVelocity(curve_->Setup.Trace, *anomaly_) : 0.0;
        // Three significant digits of the amplitude, so that a velocity near zero reads as
        // near zero rather than with digits of its own.
        const double amplitude = curve_->Setup.Derived.Amplitude / 1000;
        // An amplitude of 45 km/s has decade 1 and gets 2 - 1 = 1 decimal; 0.3 km/s has decade -1
        // and gets 3; 1500 km/s would get -1, clamped to 0.
        const int decimals =
            amplitude > 0
                ? std::clamp(2 - static_cast<int>(std::floor(std::log10(amplitude))), 0, 6)
                : 0;
        readout_ =
            chartTimeText(systems::SystemAt(curve_->System).DataTime, axis.chartDaysAt(seconds),
                          axis.PixelsPerDay, separator_) +
            QStringLiteral(":  v = ") +
            QString::fromStdString(orbit::FormatAxisNumber(velocity, decimals, separator_, true)) +
            QStringLiteral(" km/s");
    }
    setAccessibleDescription(
        (readout_.isEmpty() ? QStringLiteral("Noch keine Kurve gezeichnet.") : readout_ + '.') +
        (relativityNote_.isEmpty() ? QString() : QLatin1Char(' ') + relativityNote_ + '.') +
        QStringLiteral(" Die Maus über dem Diagramm oder die Pfeiltasten links und rechts "
                       "bewegen den Stern durch die Zeit, mit Umschalt in kleinen Schritten; "
                       "Pos1 und Ende springen an den Anfang und das Ende des Diagramms."));
    // The change is announced only while the view has focus, where a screen reader is reading it.
    if (hasFocus()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void OrbitView::chooseColumn(double column) {
    if (!curve_)
        return;
    // Clamped to the chart's visible columns; the caller hears the chosen column rounded to a
    // whole one, while the view keeps the exact value.
    const double chosen = std::clamp(column, firstVisibleColumn(curve_->Axis), kLastChartColumn);
    showColumn(chosen);
    if (onColumnChosen_)
        onColumnChosen_(static_cast<int>(std::lround(chosen)));
}

void OrbitView::keyPressEvent(QKeyEvent* event) {
    const std::optional<double> now = shownColumn();
    // With no curve, or when the available_ callback says the state the key would act on has none,
    // the key goes to the base class unhandled.
    if (!now || (available_ && !available_())) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Shift steps one column, otherwise KeyStepColumns; steps start from the rounded column, so a
    // fractional mouse position moves to whole columns.
    const int step = event->modifiers() & Qt::ShiftModifier ? 1 : KeyStepColumns;
    switch (event->key()) {
    case Qt::Key_Left:
        chooseColumn(std::round(*now) - step);
        break;
    case Qt::Key_Right:
        chooseColumn(std::round(*now) + step);
        break;
    case Qt::Key_Home:
        chooseColumn(firstVisibleColumn(curve_->Axis));
        break;
    case Qt::Key_End:
        chooseColumn(kLastChartColumn);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Other keys are left unaccepted so that they reach the parent.
        return;
    }
    event->accept();
}

void OrbitView::focusInEvent(QFocusEvent* event) {
    // Repainted on gaining and losing focus to add or remove the focus frame.
    update();
    QWidget::focusInEvent(event);
}

void OrbitView::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void OrbitView::paintEvent(QPaintEvent*) {
    // The labels and marks of this paint are collected afresh, so the lists reflect only the last
    // paint.
    drawn_.clear();
    marks_.clear();
    QPainter p(this);
    p.fillRect(rect(), kPlotPaper);
    p.setFont(font());
    // The orbit needs both a curve and the star's anomaly at the shown column.
    if (curve_ && anomaly_) {
        paintOrbit(p);
    } else {
        p.setPen(kPlotQuietText);
        drawLabel(p, drawn_, rect(), Qt::AlignCenter,
                  QStringLiteral("Noch keine Kurve gezeichnet"));
    }
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kPlotFocus, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void OrbitView::paintOrbit(QPainter& p) {
    p.setPen(kPlotText);
    drawLabel(p, drawn_, QRectF(6, 2, width() - 12, kReadoutHeight - 2),
              Qt::AlignLeft | Qt::AlignVCenter, readout_);
    // The plot's top moves down by one line when the relativity warning is shown under the
    // readout.
    double top = kReadoutHeight;
    if (!relativityNote_.isEmpty()) {
        p.setPen(kRecedeRed);
        drawLabel(p, drawn_, QRectF(6, top, width() - 12, kReadoutHeight - 2),
                  Qt::AlignLeft | Qt::AlignVCenter, relativityNote_);
        top += kReadoutHeight;
    }

    // The orbit fills the view between the readout and the bottom strip, one scale for both
    // directions; smaller, where the periastron's name would find no room beside it.
    const orbit::PlaneBox box = orbit::OrbitBounds(shape_);
    const QRectF area(10, top + 6, width() - 20, height() - top - 10 - kBottomRoom);
    const QRectF labelRoom(2, top + 1, width() - 4, height() - top - kBottomRoom - 3);
    const QPointF boxCentre((box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2);
    // The smaller ratio, so the whole orbit fits both ways with one scale and no distortion.
    double scale =
        std::min(area.width() / (box.MaxX - box.MinX), area.height() / (box.MaxY - box.MinY));
    const QPointF centre = area.center();
    auto toScreen = [&](orbit::PlaneVector v) {
        // The plane's y points up and the screen's down, hence the sign.
        return centre + QPointF((v.X - boxCentre.x()) * scale, -(v.Y - boxCentre.y()) * scale);
    };

    const QString periastronName = QStringLiteral("Periastron");
    const QFontMetricsF metrics(p.font(), p.device());
    const QSizeF nameSize(metrics.horizontalAdvance(periastronName), metrics.height());
    // The position at anomaly zero: the periastron.
    const orbit::PlaneVector near = orbit::OrbitPosition(shape_, 0.0);
    const QPointF outward = screenDirection(orbit::PeriastronDirection(shape_));
    const double outwardAngle = std::atan2(outward.y(), outward.x());
    QPolygonF outline;
    QPointF focus;
    QPointF periastron;
    QRectF nameBox;
    constexpr int kShrinks = 8;
    // Each attempt rebuilds the outline at the current scale and tries twelve directions for the
    // name; up to eight shrinks of 0.85 take the orbit down to about 0.27 of its first size.
    for (int attempt = 0; attempt <= kShrinks; ++attempt) {
        outline.clear();
        outline.reserve(static_cast<qsizetype>(outline_.size()));
        for (const orbit::PlaneVector& v : outline_)
            outline.append(toScreen(v));
        focus = toScreen({0, 0});
        periastron = toScreen(near);
        // Beside the periastron, outwards first, then turning either way: in the room left
        // by the readout and the bottom strip, off the orbit, the compact object and the
        // line between them.
        const QRectF focusMark(focus - QPointF(6, 6), QSizeF(12, 12));
        std::optional<QRectF> found;
        for (const double turn :
             {0.0, 30.0, -30.0, 60.0, -60.0, 90.0, -90.0, 120.0, -120.0, 150.0, -150.0, 180.0}) {
            const double angle = outwardAngle + turn * kPi / 180;
            const QPointF u(std::cos(angle), std::sin(angle));
            // The box's half extents projected onto the direction, plus 6 px: for a horizontal
            // direction the box's near edge lies 6 px from the periastron.
            const double reach = 6 + std::fabs(u.x()) * nameSize.width() / 2 +
                                 std::fabs(u.y()) * nameSize.height() / 2;
            QRectF candidate(QPointF(), nameSize);
            candidate.moveCenter(periastron + u * reach);
            // Tested against the orbit, the focus and the periastron line with a pixel's margin,
            // while the room only has to hold the bare box.
            const QRectF clear = candidate.adjusted(-1, -1, 1, 1);
            if (labelRoom.contains(candidate) && !polylineMeetsRect(outline, clear) &&
                !clear.intersects(focusMark) &&
                !segmentMeetsRect(QLineF(focus, periastron), clear) && clearOf(drawn_, candidate)) {
                found = candidate;
                break;
            }
        }
        if (found || attempt == kShrinks) {
            // Where no direction fits even at the smallest scale, the name goes 14 px outwards
            // regardless of what it covers.
            nameBox = found.value_or(QRectF(
                periastron + outward * 14 - QPointF(nameSize.width() / 2, nameSize.height() / 2),
                nameSize));
            break;
        }
        scale *= 0.85;
    }

    p.setRenderHint(QPainter::Antialiasing);
    // A cosmetic pen on a polyline: the raster engine's fast path.
    p.setPen(layoutPen(kOrbitGrey, 1.5, p));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(outline);

    // The periastron, on the orbit towards (cos omega, sin omega) from the focus.
    p.setPen(QPen(kPeriastronGreen, 1, Qt::DashLine));
    p.drawLine(focus, periastron);
    p.setPen(Qt::NoPen);
    p.setBrush(kPeriastronGreen);
    p.drawEllipse(periastron, 3, 3);
    p.setPen(kPeriastronGreen);
    drawLabel(p, drawn_, nameBox, Qt::AlignCenter, periastronName);

    // The compact object at the focus.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(focus, 4.5, 4.5);
    // Rectangles of the marks drawn in this paint: the compact object, the Earth arrow and the
    // scale bar.
    marks_.push_back(QRectF(focus - QPointF(4.5, 4.5), QSizeF(9, 9)));

    // The star and its motion: blue towards Earth, red away from it.
    const double phi = *anomaly_;
    const QPointF star = toScreen(orbit::OrbitPosition(shape_, phi));
    const int sign = orbit::LineOfSightSign(shape_, phi);
    // A negative line-of-sight sign means the star approaches Earth; the arrow shows the direction
    // of motion only, always 26 px long.
    const QColor motion = sign < 0 ? kApproachBlue : sign > 0 ? kRecedeRed : kOrbitGrey;
    drawArrow(p, star, star + screenDirection(orbit::VelocityDirection(shape_, phi)) * 26, motion,
              2);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kStarOrange);
    p.drawEllipse(star, 5.5, 5.5);

    // The direction to Earth, down the view at its right, and a scale bar in AU at its
    // left: the length of the relative orbit drawn, the star's around the compact object.
    const double bottom = height() - 6;
    const QPointF earthFrom(width() - 16.0, bottom - kBottomRoom + 6);
    const QPointF earthTo = earthFrom + QPointF(0, kBottomRoom - 12);
    drawArrow(p, earthFrom, earthTo, Qt::black, 1.5);
    marks_.push_back(QRectF(earthFrom.x() - 5, earthFrom.y(), 10, earthTo.y() - earthFrom.y() + 3));
    p.setPen(kPlotText);
    drawLabel(p, drawn_, QRectF(earthFrom.x() - 126, bottom - 17, 120, 16),
              Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("zur Erde"));
    // The round length, in AU, not longer than a quarter of the plot's width: 356 px at 100 px per
    // AU gives 0.89, rounded down to 0.5 and a bar of 50 px.
    const double au = roundLength(area.width() / 4 / scale);
    const double barLength = au * scale;
    const double y = bottom - 4;
    // The bar and its end ticks are drawn without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(10, y), QPointF(10 + barLength, y));
    p.drawLine(QPointF(10, y - 4), QPointF(10, y + 1));
    p.drawLine(QPointF(10 + barLength, y - 4), QPointF(10 + barLength, y + 1));
    marks_.push_back(QRectF(9, y - 5, barLength + 2, 7));
    // As many decimals as the length's decade needs: 0.5 gets one, 0.02 gets two, whole lengths
    // none.
    const int decimals = au >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(au)));
    p.setPen(kPlotText);
    drawLabel(p, drawn_, QRectF(16 + barLength, y - 13, 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
              QString::fromStdString(orbit::FormatAxisNumber(au, decimals, separator_, false)) +
                  QStringLiteral(" AU (Relativbahn)"));
}

} // namespace app
