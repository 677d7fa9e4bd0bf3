// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/files/exports.h"

#include "app/views/analysispanel.h"
#include "app/views/fitqualityview.h"
#include "app/window/form1.h"
#include "app/views/massinclinationview.h"
#include "assets/fonts.h"
#include "orbit/massfunction.h"
#include "orbit/numberformat.h"
#include "orbit/orbitsetup.h"
#include "platform/paintbox.h"
#include "platform/tracebitmap.h"
#include "systems/charts.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"
#include "systems/rvdata.h"

#include <QFontMetrics>
#include <QIODevice>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

namespace {

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString captionOf(int system) {
    return fromUtf8(systems::SystemAt(system).Caption);
}

std::string separatorOf(const QLocale& locale) {
    return locale.decimalPoint().toStdString();
}

// The visible star's mass in solar masses, with the readouts' decimal separator.
QString starMassText(int system) {
    const double solarMasses =
        systems::SystemAt(system).Constants.MassStar / static_cast<double>(orbit::model::SolarMass);
    return QString::fromStdString(orbit::FormatGeneral(solarMasses, separatorOf(QLocale())));
}

// The six settings as the readouts write them, the offset (which has no readout) in pixels.
struct SettingRow {
    QString caption;
    QString value;
    QString unit;
};
std::vector<SettingRow> settingRows(const Snapshot& s) {
    const auto& r = s.Readouts;
    auto at = [&](orbit::Readout readout) { return r[orbit::IndexOf(readout)]; };
    return {
        {QStringLiteral("Umlaufzeit T"), at(orbit::Readout::Period), QStringLiteral("Tage")},
        {QStringLiteral("Exzentrizität e"), at(orbit::Readout::Eccentricity), QString()},
        // The angles' readouts carry their degree sign.
        {QStringLiteral("Periastronwinkel ω"), at(orbit::Readout::Omega), QString()},
        {QStringLiteral("Masse des Begleiters M"), at(orbit::Readout::CompactMass),
         QStringLiteral("Sonnenmassen")},
        {QStringLiteral("Inklination i"), at(orbit::Readout::Inclination), QString()},
        {QStringLiteral("Zeitversatz"), QString::number(s.Positions.TimeOffset),
         QStringLiteral("Pixel")},
    };
}
std::vector<SettingRow> resultRows(const Snapshot& s) {
    const auto& r = s.Readouts;
    return {
        {QStringLiteral("Amplitude K"), r[orbit::IndexOf(orbit::Readout::Amplitude)],
         QStringLiteral("km/s")},
        {QStringLiteral("große Halbachse a"), r[orbit::IndexOf(orbit::Readout::SemiMajorAxis)],
         QStringLiteral("AU")},
        {QStringLiteral("Masse des sichtbaren Sterns"), starMassText(s.System),
         QStringLiteral("Sonnenmassen")},
    };
}

QString joined(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

// Where a curve pixel of the trace differs from the chart under it, that pixel as a solid
// block on the finer chart; the rest is the finer chart itself, as the screen shows it.
QImage fineChart(const Snapshot& s, int scale) {
    QImage fine = systems::composeChart(s.System, scale).convertToFormat(QImage::Format_RGB32);
    const QImage trace = s.Trace.convertToFormat(QImage::Format_RGB32);
    const QImage under = s.Background.convertToFormat(QImage::Format_RGB32);
    if (fine.isNull() || trace.isNull())
        return trace;
    fine = fine.copy(0, 0, trace.width() * scale, trace.height() * scale);
    const int width = std::min(trace.width(), under.width());
    const int height = std::min(trace.height(), under.height());
    for (int y = 0; y < height; ++y) {
        const auto* drawn = reinterpret_cast<const QRgb*>(trace.constScanLine(y));
        const auto* plain = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (drawn[x] == plain[x])
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                auto* row = reinterpret_cast<QRgb*>(fine.scanLine(y * scale + dy));
                std::fill_n(row + x * scale, scale, drawn[x]);
            }
        }
    }
    return fine;
}

} // namespace

Snapshot snapshotOf(const TForm1& form) {
    Snapshot s;
    const app::Setting& setting = form.session().setting();
    s.Curve = form.shownCurve();
    s.System = s.Curve ? s.Curve->System : setting.System;
    s.Positions = s.Curve ? s.Curve->Positions : setting.Positions;

    // The readouts as the window writes them, for this setting even where the window
    // shows none yet (before the first curve, after a switch).
    const systems::ReferenceSystem& row = systems::SystemAt(s.System);
    const orbit::OrbitSetup setup = orbit::SetUpOrbit(s.Positions, row.Constants, row.Calibration);
    const orbit::ReadoutTexts texts =
        orbit::FormatReadouts(setup.Elements, setup.Derived, separatorOf(QLocale()));
    for (std::size_t i = 0; i < texts.size(); ++i)
        s.Readouts[i] = QString::fromStdString(texts[i]);

    const AnalysisPanel& panel = *form.Analysis;
    const FitQualityView& fit = *panel.fitQuality();
    const MassInclinationView& mass = *panel.massInclination();
    const QString sun = QStringLiteral(" Sonnenmassen");
    auto figure = [](const QLineEdit* field, const QString& unit = {}) {
        const QString text = field->text();
        return Snapshot::Figure{field->accessibleName(),
                                text.isEmpty() || text == QStringLiteral("–") ? text : text + unit};
    };
    s.Figures = {figure(fit.rmsField()),
                 figure(fit.withinField()),
                 figure(fit.chiSquareField()),
                 figure(fit.bestField()),
                 figure(mass.massFunctionField(), sun),
                 figure(mass.minimumMassField(), sun)};

    const platform::PaintBox& box = *form.PaintBox1;
    const platform::TraceBitmap& bitmap = *form.traceBitmap();
    s.Trace = bitmap.image();
    s.Background = bitmap.background();
    // Until the first curve or clearing is presented, the chart area shows the chart
    // picture through the paint box: the trace bitmap holds just that.
    s.Chart = box.hasPresented() ? box.presented() : bitmap.image();
    const QImage& device = box.hasPresented() ? box.presentedOnDevice() : bitmap.deviceBackground();
    if (!device.isNull() && device.devicePixelRatio() == form.devicePixelRatioF())
        s.DeviceChart = device;
    s.Diagram = mass.diagram();
    s.Residuals = fit.plot();
    return s;
}

// ---- The picture ----

QImage chartPicture(const Snapshot& s) {
    const QImage& chart = s.DeviceChart.isNull() ? s.Chart : s.DeviceChart;
    const int scale =
        s.DeviceChart.isNull() ? 1 : static_cast<int>(s.DeviceChart.devicePixelRatio());
    const QSize logical = s.Chart.size();
    QImage picture(QSize(logical.width(), logical.height() + FigureBandHeight) * scale,
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    // Viewers and word processors then place it at its size on the screen.
    const int dotsPerMeter = static_cast<int>(std::lround(96.0 * scale / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::white);
    // The chart's device pixels as they are: copied, not painted, so nothing is resampled.
    const QImage device = chart.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(device.height(), logical.height() * scale); ++y)
        std::memcpy(
            picture.scanLine(y), device.constScanLine(y),
            static_cast<std::size_t>(std::min(device.bytesPerLine(), picture.bytesPerLine())));

    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    const int left = 12;
    int y = logical.height() + 6;
    const QFont bold = assets::uiFont(14, true);
    const QFont regular = assets::uiFont(12);
    p.setFont(bold);
    const QString kind = systems::systemDataMeasured(s.System)
                             ? QStringLiteral("gemessene Radialgeschwindigkeiten")
                             : QStringLiteral("simulierte Radialgeschwindigkeiten");
    p.drawText(QRect(left, y, logical.width() - 2 * left, 18), Qt::AlignLeft | Qt::AlignVCenter,
               captionOf(s.System) + QStringLiteral(" – ") + kind);
    y += 20;
    p.setFont(regular);
    auto said = [](const SettingRow& r) {
        return r.caption + QStringLiteral(" = ") + joined(r.value, r.unit);
    };
    auto figure = [&](std::size_t i) {
        return i < s.Figures.size()
                   ? s.Figures[i].caption + QStringLiteral(": ") + s.Figures[i].text
                   : QString();
    };
    const std::vector<SettingRow> setting = settingRows(s);
    const std::vector<SettingRow> results = resultRows(s);
    const QString gap = QStringLiteral("    ");
    const QString lines[] = {
        QStringList{said(setting[0]), said(setting[1]), said(setting[2]), said(setting[4])}.join(
            gap),
        QStringList{said(setting[3]), said(setting[5]), said(results[0]), said(results[1])}.join(
            gap),
        QStringList{figure(0), figure(1), figure(2), figure(3)}.join(gap),
        QStringList{figure(4), figure(5), said(results[2])}.join(gap),
    };
    const QFontMetrics metrics(regular);
    for (const QString& line : lines) {
        // Never cut off unseen: a line too long for the picture ends in an ellipsis.
        p.drawText(QRect(left, y, logical.width() - 2 * left, 18),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   metrics.elidedText(line, Qt::ElideRight, logical.width() - 2 * left));
        y += 19;
    }
    return picture;
}

// ---- The worksheet page ----

namespace {

constexpr double kPageWidth = 595.276; // A4 in points
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 42.0;

class Page {
public:
    explicit Page(QPainter& p) : p_(p) {}

    void text(double x, double y, double width, const QString& s, const QFont& font,
              Qt::Alignment align = Qt::AlignLeft, const QColor& colour = Qt::black) {
        p_.setFont(font);
        p_.setPen(colour);
        p_.drawText(QRectF(x, y, width, font.pixelSize() * 1.4), align | Qt::AlignVCenter, s);
    }
    void rule(double x1, double x2, double y, double width = 0.6,
              const QColor& colour = QColor(0x60, 0x60, 0x60)) {
        p_.setPen(QPen(colour, width));
        p_.drawLine(QPointF(x1, y), QPointF(x2, y));
    }
    // A table of captions and values, one row per line; returns the height it took.
    double table(double x, double y, double width, const std::vector<SettingRow>& rows) {
        const QFont font = assets::uiFont(10);
        const QFontMetricsF metrics(font);
        const double step = 15;
        const double captions = std::min(140.0, width * 0.6);
        for (const SettingRow& r : rows) {
            text(x, y, captions, metrics.elidedText(r.caption, Qt::ElideRight, captions - 4), font);
            text(x + captions, y, width - captions,
                 metrics.elidedText(joined(r.value, r.unit), Qt::ElideRight, width - captions),
                 font);
            y += step;
        }
        return step * static_cast<double>(rows.size());
    }
    // A widget painted as it paints itself, scaled into `target`. It paints into a picture
    // first, which records its lines and text as they are: on a printer, Qt would otherwise
    // paint the widget into a bitmap and print that.
    void widget(QWidget& w, const QRectF& target) {
        QPicture picture;
        w.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        p_.save();
        p_.setClipRect(target);
        p_.translate(target.topLeft());
        // A picture plays back scaled from the screen's resolution to the device's; the
        // page's coordinates already are the device's, so that scale is taken out again.
        const QPaintDevice& device = *p_.device();
        p_.scale(target.width() / w.width() * picture.logicalDpiX() / device.logicalDpiX(),
                 target.height() / w.height() * picture.logicalDpiY() / device.logicalDpiY());
        p_.drawPicture(0, 0, picture);
        p_.restore();
        p_.setPen(QPen(QColor(0x85, 0x93, 0xA1), 0.5));
        p_.drawRect(target);
    }
    QPainter& painter() { return p_; }

private:
    QPainter& p_;
};

} // namespace

void paintWorksheet(QPagedPaintDevice& device, const Snapshot& s, const QDate& date) {
    QPainter p(&device);
    // Points from the page's top left corner, whatever the device's resolution and margins;
    // a page other than A4 (a printer set to Letter) takes the page scaled to fit.
    const QPageLayout layout = device.pageLayout();
    const QRectF paint = layout.paintRectPoints();
    const QRectF full = layout.fullRectPoints();
    const double fit = std::min({1.0, full.width() / kPageWidth, full.height() / kPageHeight});
    p.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    p.translate(-paint.left(), -paint.top());
    p.scale(fit, fit);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The chart's thin lines and small text would blur in JPEG, which PDF output uses
    // for pictures unless told otherwise.
    p.setRenderHint(QPainter::LosslessImageRendering);
    Page page(p);

    const double left = kMargin;
    const double right = kPageWidth - kMargin;
    const double width = right - left;
    const QLocale german(QLocale::German, QLocale::Germany);
    const QFont small = assets::uiFont(9);
    const QFont body = assets::uiFont(10);
    const QFont heading = assets::uiFont(12, true);
    const QColor grey(0x55, 0x55, 0x55);

    double y = 34;
    page.text(left, y, width / 2, QStringLiteral("Dunkle Begleiter – Arbeitsblatt"), small,
              Qt::AlignLeft, grey);
    page.text(left + width / 2, y, width / 2,
              QStringLiteral("Datum: ") + german.toString(date, QStringLiteral("d. MMMM yyyy")),
              small, Qt::AlignRight, grey);
    y += 18;
    page.text(left, y, width * 0.55, captionOf(s.System), assets::uiFont(22, true));
    page.text(left + width * 0.55, y + 8, 40, QStringLiteral("Name:"), body);
    page.rule(left + width * 0.55 + 36, right, y + 22);
    y += 32;
    page.text(left, y, width,
              (systems::systemDataMeasured(s.System) ? QStringLiteral("Gemessene")
                                                     : QStringLiteral("Simulierte")) +
                  QStringLiteral(" Radialgeschwindigkeiten des sichtbaren Sterns und die "
                                 "eingestellte Bahn"),
              body);
    y += 18;

    // The chart, finer than the screen so that its text stays sharp on paper.
    const double chartHeight = width * s.Trace.height() / std::max(1, s.Trace.width());
    const QRectF chartRect(left, y, width, chartHeight);
    if (!s.Trace.isNull())
        p.drawImage(chartRect, fineChart(s, 3));
    p.setPen(QPen(QColor(0x85, 0x93, 0xA1), 0.5));
    p.drawRect(chartRect);
    y += chartHeight + 14;

    // Left: the setting and what follows from it; right: how well the curve fits.
    const double column = (width - 18) / 2;
    const double rightColumn = left + column + 18;
    const double top = y;
    page.text(left, y, column, QStringLiteral("Einstellung"), heading);
    y += 18;
    y += page.table(left, y, column, settingRows(s));
    y += 6;
    page.text(left, y, column, QStringLiteral("Ergebnisse"), heading);
    y += 18;
    y += page.table(left, y, column, resultRows(s));
    const double leftEnd = y;

    y = top;
    page.text(rightColumn, y, column, QStringLiteral("Wie gut passt die Kurve?"), heading);
    y += 18;
    std::vector<SettingRow> fitRows;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, s.Figures.size()); ++i)
        fitRows.push_back({s.Figures[i].caption, s.Figures[i].text, QString()});
    y += page.table(rightColumn, y, column, fitRows);
    if (s.Residuals) {
        const double h = column * s.Residuals->height() / std::max(1, s.Residuals->width());
        page.widget(*s.Residuals, QRectF(rightColumn, y + 2, column, h));
        y += h + 6;
    }
    y = std::max(y, leftEnd) + 10;

    // The masses that give the same curve.
    page.text(left, y, width, QStringLiteral("Masse und Inklination"), heading);
    y += 18;
    if (s.Diagram) {
        MassInclinationDiagram diagram;
        diagram.resize(s.Diagram->size());
        diagram.setSetting(s.Diagram->setting());
        const double h = column * diagram.height() / std::max(1, diagram.width());
        page.widget(diagram, QRectF(left, y, column, h));
        std::vector<SettingRow> massRows;
        for (std::size_t i = 4; i < s.Figures.size(); ++i)
            massRows.push_back({s.Figures[i].caption, s.Figures[i].text, QString()});
        const double used = page.table(rightColumn, y, column, massRows);
        p.setFont(small);
        p.setPen(grey);
        p.drawText(QRectF(rightColumn, y + used + 6, column, h - used - 6),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("Jedes Paar aus Masse und Inklination auf der Kurve links ergibt "
                                  "dieselbe Radialgeschwindigkeitskurve. Die Messung allein legt "
                                  "daher nur eine Mindestmasse fest."));
        y += h + 16;
    }

    // Room for the student's answer.
    page.text(left, y, width, QStringLiteral("Antwort:"), heading);
    y += 22;
    const double bottom = 800;
    while (y + 20 <= bottom) {
        y += 20;
        page.rule(left, right, y);
    }
    page.text(left, 812, width,
              QStringLiteral("Erstellt mit Dunkle Begleiter am ") +
                  german.toString(date, QStringLiteral("d. MMMM yyyy")),
              small, Qt::AlignLeft, grey);
}

bool writeWorksheetPdf(QIODevice& out, const Snapshot& s, const QDate& date) {
    QPdfWriter writer(&out);
    writer.setTitle(captionOf(s.System) + QStringLiteral(" – Arbeitsblatt"));
    writer.setCreator(QStringLiteral("Dunkle Begleiter"));
    writer.setResolution(600);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    paintWorksheet(writer, s, date);
    return true;
}

// ---- The table ----

namespace {

class Csv {
public:
    explicit Csv(const QLocale& locale)
        : decimal_(separatorOf(locale)), field_(decimal_ == "," ? ';' : ',') {}

    void row(const QStringList& fields) {
        QStringList out;
        for (const QString& f : fields)
            out.append(quoted(f));
        text_ += out.join(QLatin1Char(field_)) + QStringLiteral("\r\n");
    }
    QString number(double v) const {
        return std::isfinite(v) ? QString::fromStdString(orbit::FormatGeneral(v, decimal_))
                                : QString();
    }
    // A dot's time in days: the tables give at most ten digits; more would show only the
    // binary rounding of the conversion to days.
    QString time(double days) const {
        QString t = QString::number(days, 'g', 10);
        t.replace(QLatin1Char('.'), QString::fromStdString(decimal_));
        return t;
    }
    QByteArray bytes() const {
        // The byte order mark tells spreadsheets the file is UTF-8; without it, some read
        // it in the system's 8-bit code page and spoil the umlauts and units.
        return QByteArrayLiteral("\xEF\xBB\xBF") + text_.toUtf8();
    }

private:
    QString quoted(const QString& f) const {
        if (!f.contains(QLatin1Char(field_)) && !f.contains(QLatin1Char('"')) &&
            !f.contains(QLatin1Char('\n')) && !f.contains(QLatin1Char('\r')))
            return f;
        QString q = f;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }

    std::string decimal_;
    char field_;
    QString text_;
};

} // namespace

QByteArray csvOf(const Snapshot& s, const QLocale& locale) {
    Csv csv(locale);
    const std::span<const orbit::FitPoint> points = systems::fitPoints(s.System);
    const std::span<const systems::DataPoint> data = systems::dataPoints(s.System);
    const bool fits = s.Curve && s.Curve->Fits.size() == points.size();
    // The model's time is in days; where the chart counts in years or hours, the data
    // table's own time follows, as the chart's axis shows it.
    QString ownTime;
    switch (systems::SystemAt(s.System).DataTime) {
    case systems::TimeUnit::YearsFrom1995:
        ownTime = QStringLiteral("Zeit (Jahr)");
        break;
    case systems::TimeUnit::HoursFromChartZero:
        ownTime = QStringLiteral("Zeit (Stunden)");
        break;
    case systems::TimeUnit::Days:
        break;
    }
    QStringList header{QStringLiteral("Nr"), QStringLiteral("Zeit (Tage)")};
    if (!ownTime.isEmpty())
        header.append(ownTime);
    header.append({QStringLiteral("Radialgeschwindigkeit (km/s)"),
                   QStringLiteral("Unsicherheit (km/s)"), QStringLiteral("Modell (km/s)"),
                   QStringLiteral("Residuum (km/s)"), QStringLiteral("innerhalb 2σ"),
                   QStringLiteral("Art")});
    csv.row(header);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const orbit::FitPoint& p = points[i];
        QString model, residual, within;
        if (fits && s.Curve->Fits[i].Inside) {
            const orbit::PointFit& f = s.Curve->Fits[i];
            // The residual is the dot's velocity minus the model's at its time.
            model = csv.number(p.RvKmS - f.ResidualKmS);
            residual = csv.number(f.ResidualKmS);
            within = orbit::CountsAsHit(f.Band) ? QStringLiteral("ja") : QStringLiteral("nein");
        }
        const bool measured = i < data.size() && data[i].measured;
        QStringList row{QString::number(i + 1), csv.time(p.Days)};
        if (!ownTime.isEmpty())
            row.append(i < data.size() ? csv.time(data[i].t) : QString());
        row.append({csv.number(p.RvKmS), csv.number(p.ErrKmS), model, residual, within,
                    measured ? QStringLiteral("gemessen") : QStringLiteral("simuliert")});
        csv.row(row);
    }

    const systems::ReferenceSystem& row = systems::SystemAt(s.System);
    const orbit::OrbitSetup setup = orbit::SetUpOrbit(s.Positions, row.Constants, row.Calibration);
    const orbit::OrbitElements& e = setup.Elements;
    const double solar = static_cast<double>(orbit::model::SolarMass);
    const double starMass = row.Constants.MassStar / solar;
    const double massFunction = orbit::MassFunction(e, row.Constants.MassStar);

    csv.row({});
    csv.row({QStringLiteral("Einstellung"), QStringLiteral("Wert"), QStringLiteral("Einheit")});
    csv.row({QStringLiteral("System"), captionOf(s.System), QString()});
    csv.row({QStringLiteral("Umlaufzeit T"),
             csv.number(e.PeriodSec / static_cast<double>(orbit::model::SecondsPerDay)),
             QStringLiteral("Tage")});
    csv.row({QStringLiteral("Exzentrizität e"), csv.number(e.Eccentricity), QString()});
    csv.row({QStringLiteral("Periastronwinkel ω"),
             csv.number(e.OmegaRad * 180.0 / static_cast<double>(orbit::model::Pi)),
             QStringLiteral("Grad")});
    csv.row({QStringLiteral("Masse des Begleiters M"), csv.number(e.MassBH / solar),
             QStringLiteral("Sonnenmassen")});
    csv.row(
        {QStringLiteral("Inklination i"), csv.number(e.InclinationDeg), QStringLiteral("Grad")});
    csv.row(
        {QStringLiteral("Zeitversatz"), QString::number(e.TimeOffsetPx), QStringLiteral("Pixel")});

    csv.row({});
    csv.row(
        {QStringLiteral("Abgeleitete Größe"), QStringLiteral("Wert"), QStringLiteral("Einheit")});
    csv.row({QStringLiteral("Amplitude K"), csv.number(setup.Derived.Amplitude / 1000.0),
             QStringLiteral("km/s")});
    csv.row({QStringLiteral("große Halbachse a"),
             csv.number(setup.Derived.SemiMajorAxis /
                        static_cast<double>(orbit::model::AstronomicalUnit)),
             QStringLiteral("AU")});
    csv.row({QStringLiteral("Masse des sichtbaren Sterns m"), csv.number(starMass),
             QStringLiteral("Sonnenmassen")});
    csv.row({QStringLiteral("Massenfunktion f(M)"), csv.number(massFunction),
             QStringLiteral("Sonnenmassen")});
    csv.row({QStringLiteral("Mindestmasse (edge on)"),
             csv.number(orbit::MinimumCompactMass(massFunction, starMass)),
             QStringLiteral("Sonnenmassen")});
    const orbit::FitQuality* q = s.Curve ? &s.Curve->Quality : nullptr;
    const bool covered = q && q->Inside > 0;
    csv.row({QStringLiteral("Abweichung (RMS)"), covered ? csv.number(q->RmsKmS) : QString(),
             QStringLiteral("km/s")});
    csv.row({QStringLiteral("Chi-Quadrat pro Punkt"),
             covered ? csv.number(q->ChiSquarePerPoint) : QString(), QString()});
    csv.row({QStringLiteral("Punkte innerhalb 2σ"),
             q ? QString::number(q->Within2Sigma) : QString(), QString()});
    csv.row({QStringLiteral("Von der Kurve abgedeckte Punkte"),
             q ? QString::number(q->Inside) : QString(), QString()});
    csv.row({QStringLiteral("Punkte"), QString::number(points.size()), QString()});
    return csv.bytes();
}

QString suggestedBaseName(const Snapshot& s) {
    QString name = captionOf(s.System);
    // Only letters, digits and dashes: the name must be a file name on every system.
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    while (name.contains(QStringLiteral("__")))
        name.replace(QStringLiteral("__"), QStringLiteral("_"));
    if (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name;
}

} // namespace app
