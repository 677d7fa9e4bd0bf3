// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/orbitview.h"

#include "app/panelwidgets.h"
#include "assets/fonts.h"
#include "orbit/numberformat.h"
#include "orbit/orbitmodel.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

const QColor kOrbitGrey(0x70, 0x80, 0x90);
const QColor kStarOrange(0xF0, 0x9A, 0x20);
const QColor kApproachBlue(0x20, 0x60, 0xE0);
const QColor kRecedeRed(0xD0, 0x20, 0x20);
const QColor kPeriastronGreen(0x20, 0x80, 0x40);
// Number of straight segments in the orbit outline that showCurve builds.
constexpr int kOutlineSegments = 180;
// Room at the bottom for the Earth arrow and the scale bar.
constexpr double kBottomRoom = 26;

// A line with a filled triangular head: the tip is 2 px past `to`, and the base is 7 px back from
// it and 8 px wide.
void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // Below 1 px the direction is undefined, so only the line is drawn.
    if (length < 1)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to + u * 2);
    head.lineTo(to - u * 7 + n * 4);
    head.lineTo(to - u * 7 - n * 4);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

// A length of 1, 2 or 5 times a power of ten, not more than `most`.
double roundLength(double most) {
    // Worked: a most of 3.7 gives decade 1, where 5 is too long, so the result is 2; a most of
    // 0.04 gives decade 0.01 and a result of 0.02.
    const double decade = std::pow(10.0, std::floor(std::log10(most)));
    for (const double m : {5.0, 2.0, 1.0})
        if (m * decade <= most)
            return m * decade;
    return decade;
}

} // namespace

OrbitView::OrbitView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OrbitView::showCurve(std::shared_ptr<const orbit::Curve> curve, const std::string& separator) {
    separator_ = separator;
    // A curve without samples counts as none, since showTime reads the first sample.
    curve_ = curve && !curve->Samples.empty() ? std::move(curve) : nullptr;
    if (curve_) {
        // The shape and outline are rebuilt only for a curve; otherwise the old ones stay, but
        // paintEvent does not draw them because curve_ is null.
        shape_ = orbit::MakeOrbitShape(curve_->Setup.Elements, curve_->Setup.Derived,
                                       static_cast<double>(orbit::model::AstronomicalUnit));
        outline_ = orbit::OrbitPolyline(shape_, kOutlineSegments);
    }
    // Puts the star back at the first sample, or clears it when there is no curve.
    showTime(std::nullopt);
}

void OrbitView::showTime(std::optional<double> secondsSinceStart) {
    if (!curve_) {
        anomaly_.reset();
    } else if (!secondsSinceStart) {
        anomaly_ = curve_->Samples.front().TrueAnomaly;
    } else {
        anomaly_ = orbit::AnomalyAtTime(curve_->Samples, curve_->Axis.TimeStep, *secondsSinceStart);
    }
    update();
}

void OrbitView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kPlotPaper);
    p.setFont(assets::uiFont(10));
    if (!curve_ || !anomaly_) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Noch keine Kurve gezeichnet"));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);

    // The orbit fills the view above the bottom strip, one scale for both directions.
    const orbit::PlaneBox box = orbit::OrbitBounds(shape_);
    // Ten pixels of margin all round, plus kBottomRoom for the Earth arrow and the scale bar, so a
    // 300 by 250 view gives a 280 by 204 area.
    const QRectF area(10, 10, width() - 20, height() - 20 - kBottomRoom);
    // One scale for both axes, the smaller of the two fits, so the ellipse is not stretched: a 280
    // by 204 area and a box of 7 by 4 AU give min(40, 51) = 40 px per AU.
    const double scale =
        std::min(area.width() / (box.MaxX - box.MinX), area.height() / (box.MaxY - box.MinY));
    const QPointF centre = area.center();
    const QPointF boxCentre((box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2);
    // Centres the box in the area and flips y, since screen y grows downward.
    auto toScreen = [&](orbit::PlaneVector v) {
        return centre + QPointF((v.X - boxCentre.x()) * scale, -(v.Y - boxCentre.y()) * scale);
    };

    QPolygonF outline;
    outline.reserve(static_cast<qsizetype>(outline_.size()));
    for (const orbit::PlaneVector& v : outline_)
        outline.append(toScreen(v));
    // A cosmetic pen on a polyline: the raster engine's fast path.
    QPen pen(kOrbitGrey, 1.5);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(outline);

    // The periastron, on the orbit towards (cos omega, sin omega) from the focus.
    const orbit::PlaneVector near = orbit::OrbitPosition(shape_, 0.0);
    const QPointF focus = toScreen({0, 0});
    const QPointF periastron = toScreen(near);
    p.setPen(QPen(kPeriastronGreen, 1, Qt::DashLine));
    p.drawLine(focus, periastron);
    p.setPen(Qt::NoPen);
    p.setBrush(kPeriastronGreen);
    p.drawEllipse(periastron, 3, 3);
    p.setPen(kPeriastronGreen);
    const QPointF labelDir = screenDirection(orbit::PeriastronDirection(shape_));
    // The label's centre is 14 px from the dot, along the direction that screenDirection gives for
    // the periastron.
    p.drawText(QRectF(periastron + labelDir * 14 - QPointF(40, 7), QSizeF(80, 14)), Qt::AlignCenter,
               QStringLiteral("Periastron"));

    // The compact object at the focus.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(focus, 4.5, 4.5);

    // The star and its motion: blue towards Earth, red away from it.
    const double phi = *anomaly_;
    const QPointF star = toScreen(orbit::OrbitPosition(shape_, phi));
    const int sign = orbit::LineOfSightSign(shape_, phi);
    // The sign picks the colour: negative means approach, drawn in blue; positive means recession,
    // in red; zero is grey.
    const QColor motion = sign < 0 ? kApproachBlue : sign > 0 ? kRecedeRed : kOrbitGrey;
    // The velocity arrow is 26 px long whatever the speed.
    drawArrow(p, star, star + screenDirection(orbit::VelocityDirection(shape_, phi)) * 26, motion,
              2);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kStarOrange);
    p.drawEllipse(star, 5.5, 5.5);

    // The direction to Earth, down the view, and a scale bar in AU.
    const double bottom = height() - 6;
    const QPointF earthFrom(width() / 2.0, bottom - kBottomRoom + 4);
    drawArrow(p, earthFrom, earthFrom + QPointF(0, kBottomRoom - 12), Qt::black, 1.5);
    p.setPen(Qt::black);
    p.drawText(QRectF(earthFrom.x() + 6, bottom - 16, 80, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("zur Erde"));
    // The bar is at most a quarter of the area's width, rounded to 1, 2 or 5 times a power of ten:
    // with 280 px at 40 px per AU the limit is 1.75, which gives 1 AU and a 40 px bar.
    const double au = roundLength(area.width() / 4 / scale);
    const double barLength = au * scale;
    const double y = bottom - 4;
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(10, y), QPointF(10 + barLength, y));
    p.drawLine(QPointF(10, y - 4), QPointF(10, y + 1));
    p.drawLine(QPointF(10 + barLength, y - 4), QPointF(10 + barLength, y + 1));
    // Enough decimals to show the leading digit: 0.05 AU needs ceil(1.30) = 2.
    const int decimals = au >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(au)));
    p.drawText(QRectF(14 + barLength, y - 12, 120, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(orbit::FormatDecimals(au, decimals, separator_)) +
                   QStringLiteral(" AU"));
}

} // namespace app
