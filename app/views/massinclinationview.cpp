// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/massinclinationview.h"

#include "assets/fonts.h"
#include "orbit/massfunction.h"
#include "orbit/numberformat.h"
#include "orbit/orbitmodel.h"
#include "systems/referencesystems.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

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
// Without a mass function to follow: 0.1 to 1000 solar masses, which holds neutron stars and
// the black holes of the six systems.
constexpr int kDefaultLowestDecade = -1;
// Room round the plot: the mass labels left, the axis title above, a margin right, and the
// inclination labels with the axis title below.
constexpr double kLeft = 44;
constexpr double kTop = 26;
constexpr double kRight = 8;
constexpr double kBottom = 34;
const double kPi = static_cast<double>(orbit::model::Pi);

// A decade's label right-aligned at `right`, centred on `y`: the plain number from 0,001 to
// 1000, else 10 with its exponent raised. The exponent keeps the labels' size rather than
// taking the face's superscript digits, which are small and lack 0 and the minus sign.
void drawDecade(QPainter& p, DrawnLabels& drawn, double right, double y, int exponent,
                const QString& separator) {
    const QFontMetricsF metrics(p.font(), p.device());
    const double h = metrics.height();
    if (exponent >= -3 && exponent <= 3) {
        const QString text =
            exponent >= 0 ? QString::number(static_cast<int>(std::lround(std::pow(10.0, exponent))))
                          : QStringLiteral("0") + separator +
                                QString(-exponent - 1, QLatin1Char('0')) + QStringLiteral("1");
        drawLabel(p, drawn, QRectF(0, y - h / 2, right, h), Qt::AlignRight | Qt::AlignVCenter,
                  text);
        return;
    }
    const QString power = QString::number(std::abs(exponent))
                              .prepend(exponent < 0 ? QStringLiteral("\u2212") : QString());
    const double baseWidth = metrics.horizontalAdvance(QStringLiteral("10"));
    const double powerWidth = metrics.horizontalAdvance(power);
    const double left = right - baseWidth - powerWidth - 1;
    const double raise = std::round(h * 0.35);
    QRectF base;
    QRectF raised;
    p.drawText(QRectF(left, y - h / 2 + raise / 2, baseWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("10"), &base);
    p.drawText(QRectF(left + baseWidth + 1, y - h / 2 - raise / 2, powerWidth, h),
               Qt::AlignLeft | Qt::AlignVCenter, power, &raised);
    drawn.push_back({QStringLiteral("10^") + power, base.united(raised), p.pen().color(),
                     p.font().pixelSize()});
}

// The inclinations (degrees, 0 to 90) at which the curve of constant f reaches `mass`:
// sin^3 i = f (M + m)^2 / M^3. None where it never does.
std::optional<double> inclinationOfMass(double f, double m, double mass) {
    const double sine = std::cbrt(f * (mass + m) * (mass + m) / (mass * mass * mass));
    if (!(sine <= 1.0))
        return std::nullopt;
    return std::asin(sine) * 180.0 / kPi;
}

} // namespace

// ---- MassInclinationDiagram ----

MassInclinationDiagram::MassInclinationDiagram(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::SizeHorCursor);
}

void MassInclinationDiagram::setSetting(std::optional<Setting> setting) {
    setting_ = setting;
    // The axis follows the setting alone, never the one shown before: face on (f = 0),
    // where every mass gives the same flat curve, and without a curve it is the axis of a
    // fresh start.
    int low = kDefaultLowestDecade;
    if (setting_ && setting_->massFunction > 0) {
        const double minimum =
            orbit::MinimumCompactMass(setting_->massFunction, setting_->starMass);
        low = static_cast<int>(std::floor(std::log10(minimum))) - kDecadesBelow;
    }
    massBottom_ = std::pow(10.0, low);
    massTop_ = std::pow(10.0, low + kDecadesShown);
    update();
}

QRectF MassInclinationDiagram::plotArea() const {
    return QRectF(kLeft, kTop, width() - kLeft - kRight, height() - kTop - kBottom);
}

double MassInclinationDiagram::xOfInclination(double degrees) const {
    const QRectF a = plotArea();
    return a.left() + degrees / 180.0 * a.width();
}

double MassInclinationDiagram::inclinationAt(double x) const {
    const QRectF a = plotArea();
    return std::clamp((x - a.left()) / a.width() * 180.0, 0.0, 180.0);
}

double MassInclinationDiagram::yOfMass(double solarMasses) const {
    const QRectF a = plotArea();
    const double t = std::log10(solarMasses / massBottom_) / std::log10(massTop_ / massBottom_);
    return a.bottom() - t * a.height();
}

QString MassInclinationDiagram::limitNote() const {
    if (!setting_ || setting_->atLimit == Setting::Limit::None)
        return {};
    const double mass = setting_->atLimit == Setting::Limit::Heaviest ? setting_->heaviestMass
                                                                      : setting_->lightestMass;
    return QStringLiteral("Regler M_BH am Ende: ") +
           QString::fromStdString(
               orbit::FormatFigure(mass, QLocale().decimalPoint().toStdString()));
}

void MassInclinationDiagram::paintEvent(QPaintEvent*) {
    drawn_.clear();
    QPainter p(this);
    p.fillRect(rect(), kPlotPaper);
    const QRectF a = plotArea();
    const QString separator = QLocale().decimalPoint();
    p.setFont(assets::uiFont(kPanelTextPx, true));
    p.setPen(kPlotText);
    drawLabel(p, drawn_, QRectF(4, 2, width() - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
              QStringLiteral("Masse M in Sonnenmassen"));
    if (const QString note = limitNote(); !note.isEmpty()) {
        p.setFont(assets::uiFont(kPanelTextPx));
        p.setPen(kMarkerRed);
        drawLabel(p, drawn_, QRectF(4, 2, width() - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
                  note);
    }
    p.setFont(assets::uiFont(kPanelTextPx));

    // The neutron-star band and the grid first, the texts over them.
    const QFontMetricsF metrics(p.font(), p.device());
    const double lineHeight = metrics.height();
    const double bandTop = std::clamp(yOfMass(kNeutronStarHigh), a.top(), a.bottom());
    const double bandBottom = std::clamp(yOfMass(kNeutronStarLow), a.top(), a.bottom());
    if (bandBottom > bandTop)
        p.fillRect(QRectF(a.left(), bandTop, a.width(), bandBottom - bandTop), kBandBlue);
    const int low = static_cast<int>(std::lround(std::log10(massBottom_)));
    auto yOfDecade = [&](int k) { return std::round(yOfMass(std::pow(10.0, low + k))) + 0.5; };
    auto xOfTick = [&](int deg) { return std::round(xOfInclination(deg)) + 0.5; };
    p.setPen(QPen(kGridGrey, 1));
    for (int k = 0; k <= kDecadesShown; ++k)
        p.drawLine(QPointF(a.left(), yOfDecade(k)), QPointF(a.right(), yOfDecade(k)));
    for (int deg = 0; deg <= 180; deg += 45)
        p.drawLine(QPointF(xOfTick(deg), a.top()), QPointF(xOfTick(deg), a.bottom()));
    if (bandTop > a.top() + 12) {
        p.setPen(QPen(kCurveBlue, 1, Qt::DashLine));
        p.drawLine(QPointF(a.left(), bandTop), QPointF(a.right(), bandTop));
    }

    // The band's name and where black holes begin, each only where it fits.
    if (bandBottom - bandTop >= lineHeight) {
        p.setPen(kCurveBlue);
        drawLabel(p, drawn_, QRectF(a.left() + 4, bandTop, 140, bandBottom - bandTop),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Neutronenstern"));
    }
    if (bandTop - a.top() >= lineHeight + 2) {
        p.setPen(kPlotText);
        drawLabel(p, drawn_, QRectF(a.left() + 4, bandTop - lineHeight - 2, 140, lineHeight),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Schwarzes Loch"));
    }

    // Decades of mass, and inclinations every 45 degrees.
    p.setPen(kPlotText);
    for (int k = 0; k <= kDecadesShown; ++k)
        drawDecade(p, drawn_, a.left() - 4, yOfDecade(k), low + k, separator);
    for (int deg = 0; deg <= 180; deg += 45) {
        // The ends' labels start and end at the axis' ends: clear of the mass labels left of
        // it, and within the diagram on the right.
        const double x = xOfTick(deg);
        const int along = deg == 0 ? Qt::AlignLeft : deg == 180 ? Qt::AlignRight : Qt::AlignHCenter;
        const QRectF frame = deg == 0     ? QRectF(a.left(), a.bottom() + 2, 40, lineHeight)
                             : deg == 180 ? QRectF(a.right() - 40, a.bottom() + 2, 40, lineHeight)
                                          : QRectF(x - 20, a.bottom() + 2, 40, lineHeight);
        drawLabel(p, drawn_, frame, along | Qt::AlignTop,
                  QString::number(deg) + QStringLiteral("°"));
    }
    p.setPen(kPlotQuietText);
    drawLabel(p, drawn_, QRectF(a.left(), a.bottom() + 2 + lineHeight, a.width(), lineHeight),
              Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Inklination i"));
    p.setPen(QPen(kPlotFrame, 1));
    p.drawRect(a.adjusted(-0.5, -0.5, 0.5, 0.5));

    if (setting_ && setting_->massFunction > 0)
        paintCurve(p, a);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (hasFocus()) {
        p.setPen(QPen(kPlotFocus, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void MassInclinationDiagram::paintCurve(QPainter& p, const QRectF& a) {
    const Setting& s = *setting_;
    // The curve where the mass slider reaches, a point every other column and exactly at
    // the inclinations where it reaches the slider's ends. Drawn as polylines with a
    // cosmetic pen and a whole-pixel clip: the raster engine's fast paths, a fraction of what
    // a stroked path costs.
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(a.toAlignedRect());
    p.setPen(layoutPen(kCurveBlue, 2, p));
    p.setBrush(Qt::NoBrush);
    std::vector<double> inclinations;
    for (int x = static_cast<int>(a.left()); x <= static_cast<int>(a.right()) + 1; x += 2)
        inclinations.push_back(inclinationAt(std::min<double>(x, a.right())));
    for (const double mass : {s.lightestMass, s.heaviestMass})
        if (const std::optional<double> i = inclinationOfMass(s.massFunction, s.starMass, mass)) {
            inclinations.push_back(*i);
            inclinations.push_back(180.0 - *i);
        }
    std::sort(inclinations.begin(), inclinations.end());
    // A relative margin keeps the exact ends, whose masses come back within rounding.
    const double lightest = s.lightestMass * (1 - 1e-9);
    const double heaviest = s.heaviestMass * (1 + 1e-9);
    QPolygonF piece;
    auto flush = [&] {
        if (piece.size() > 1)
            p.drawPolyline(piece);
        piece.clear();
    };
    for (const double i : inclinations) {
        const double m = orbit::CompactMassOnCurve(s.massFunction, s.starMass, i);
        if (!(m >= lightest && m <= heaviest && m < massTop_ * 2)) {
            flush();
            continue;
        }
        piece.append(QPointF(xOfInclination(i), yOfMass(m)));
    }
    flush();

    // The minimum, edge on, where the slider reaches it.
    const double minimum = orbit::MinimumCompactMass(s.massFunction, s.starMass);
    if (minimum >= lightest && minimum <= heaviest) {
        const QPointF bottom(xOfInclination(90), yOfMass(minimum));
        p.setClipping(false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kPlotText, 1));
        p.drawLine(bottom + QPointF(0.5, 3), bottom + QPointF(0.5, 8));
        const QString text = QStringLiteral("Minimum (edge on)");
        const QRectF frames[] = {QRectF(bottom.x() - 80, bottom.y() + 8, 160, 16),
                                 QRectF(bottom.x() + 4, bottom.y() + 8, 160, 16),
                                 QRectF(bottom.x() - 164, bottom.y() + 8, 160, 16)};
        const int flags[] = {Qt::AlignHCenter | Qt::AlignTop, Qt::AlignLeft | Qt::AlignTop,
                             Qt::AlignRight | Qt::AlignTop};
        for (int k = 0; k < 3; ++k) {
            const QRectF box = labelBox(p, frames[k], flags[k], text);
            if (a.contains(box) && clearOf(drawn_, box)) {
                drawLabel(p, drawn_, frames[k], flags[k], text);
                break;
            }
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(a.toAlignedRect());
    }

    // The current setting, always on the curve.
    const QPointF marker(xOfInclination(s.inclinationDeg), yOfMass(s.compactMass));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kMarkerRed);
    p.drawEllipse(marker, 4.5, 4.5);
    p.setClipping(false);
}

void MassInclinationDiagram::moveTo(double x) {
    if (handlers_.movedTo)
        handlers_.movedTo(static_cast<std::int32_t>(std::lround(inclinationAt(x) * 10)));
}

bool MassInclinationDiagram::inputAvailable() const {
    return handlers_.available ? handlers_.available() : setting_.has_value();
}

void MassInclinationDiagram::mousePressEvent(QMouseEvent* event) {
    // Without a curve there is nothing to move along.
    if (event->button() == Qt::LeftButton && inputAvailable() && !dragging_) {
        dragging_ = true;
        if (handlers_.pressed)
            handlers_.pressed();
        moveTo(event->position().x());
    }
    QWidget::mousePressEvent(event);
}

void MassInclinationDiagram::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        moveTo(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void MassInclinationDiagram::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        if (handlers_.released)
            handlers_.released();
    }
    QWidget::mouseReleaseEvent(event);
}

void MassInclinationDiagram::keyPressEvent(QKeyEvent* event) {
    if (!inputAvailable() || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A degree per key press, counted from the setting as it is when the key arrives, not
    // from the curve drawn last: keys that come faster than curves all count.
    if (handlers_.stepped)
        handlers_.stepped(event->key() == Qt::Key_Right ? 1 : -1);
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
        "Alle Paare aus Masse und Inklination, die dieselbe Kurve ergeben, soweit der Regler "
        "für die Masse reicht. Pfeiltasten links und rechts bewegen die Einstellung entlang "
        "der Kurve; am Ende des Reglers bleibt sie stehen."));
    diagram_->setGeometry(QRect(QPoint(12, 20), MassInclinationDiagram::PanelSize));

    struct Row {
        const char* caption;
        QLineEdit** field;
        int y;
    };
    const Row rows[] = {{"Massenfunktion f(M)", &massFunction_, 194},
                        {"Mindestmasse (edge on)", &minimumMass_, 220}};
    for (const Row& row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        QLineEdit* field = figureField(this, caption, {190, row.y, 110, 22});
        *row.field = field;
        panelLabel(this, caption, {12, row.y + 3}, bold13)->setBuddy(field);
        // The unit as the window writes it elsewhere: "M" with "Sonne" as its index.
        panelLabel(this, QStringLiteral("M"), {306, row.y + 3}, bold13);
        panelLabel(this, QStringLiteral("Sonne"), {319, row.y + 8}, assets::uiFont(kPanelTextPx));
    }
    massFunction_->setAccessibleDescription(
        QStringLiteral("M³ sin³ i geteilt durch (M + m)², in Sonnenmassen"));
    minimumMass_->setAccessibleDescription(QStringLiteral(
        "Die kleinste Masse des Begleiters, die zur Kurve passt: bei 90° Inklination"));

    resize(400, 244);
}

std::optional<MassInclinationDiagram::Setting>
MassInclinationView::diagramSettingOf(const Figures& f) {
    if (!f.hasCurve())
        return std::nullopt;
    const orbit::SystemConstants& constants = systems::SystemAt(f.System).Constants;
    const double unit = systems::massUnitInSolarMasses(f.System) / 100.0;
    const orbit::SliderInfo& massSlider = orbit::SliderOf(orbit::Slider::CompactMass);
    MassInclinationDiagram::Setting s;
    s.massFunction = f.MassFunctionSun;
    s.starMass = f.StarMassSun;
    s.compactMass = f.Setup.Elements.MassBH / static_cast<double>(orbit::model::SolarMass);
    s.inclinationDeg = f.Setup.Elements.InclinationDeg;
    s.lightestMass = massSlider.Minimum * unit;
    s.heaviestMass = massSlider.Maximum * unit;
    // At an end of the curve as drawn, one more step along it would need a mass the slider
    // cannot set: the heaviest where the mass stands in the slider's upper half.
    using Limit = MassInclinationDiagram::Setting::Limit;
    const std::int32_t inclination = f.Positions.Inclination;
    const orbit::SliderInfo& inclinationSlider = orbit::SliderOf(orbit::Slider::Inclination);
    const std::optional<orbit::InclinationSpan> span =
        orbit::ReachableInclinations(s.massFunction, inclination, constants);
    const bool atEnd =
        span && ((span->First == inclination && inclination > inclinationSlider.Minimum) ||
                 (span->Last == inclination && inclination < inclinationSlider.Maximum));
    s.atLimit = !atEnd ? Limit::None
                : 2 * f.Positions.CompactMass > massSlider.Minimum + massSlider.Maximum
                    ? Limit::Heaviest
                    : Limit::Lightest;
    return s;
}

void MassInclinationView::showFigures(const Figures& f, const std::string& separator) {
    diagram_->setSetting(diagramSettingOf(f));
    massFunction_->setText(textOf(Figure::MassFunction, f, separator));
    minimumMass_->setText(textOf(Figure::MinimumMass, f, separator));
}

} // namespace app
