// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/files/exports.h"

#include "app/views/fitqualityview.h"
#include "app/views/massinclinationview.h"
#include "assets/fonts.h"
#include "orbit/massfunction.h"
#include "orbit/numberformat.h"
#include "orbit/orbitsetup.h"
#include "platform/magnify.h"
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

QString systemCaption(int system) {
    return fromUtf8(systems::SystemAt(system).Caption);
}

std::string separatorOf(const QLocale& locale) {
    return locale.decimalPoint().toStdString();
}

// The visible star's mass in solar masses, with the readouts' decimal separator.
QString starMassText(const Figures& f) {
    return QString::fromStdString(orbit::FormatGeneral(f.StarMassSun, decimalSeparator()));
}

// The six settings as the readouts write them, the offset (which has no readout) in pixels.
struct SettingRow {
    QString caption;
    QString value;
    QString unit;
};
std::vector<SettingRow> settingRows(const Figures& f) {
    const std::string sep = decimalSeparator();
    auto at = [&](orbit::Readout readout) { return readoutText(readout, f, sep); };
    return {
        {QStringLiteral("Umlaufzeit T"), at(orbit::Readout::Period), QStringLiteral("Tage")},
        {QStringLiteral("Exzentrizität e"), at(orbit::Readout::Eccentricity), QString()},
        // The angles' readouts carry their degree sign.
        {QStringLiteral("Periastronwinkel ω"), at(orbit::Readout::Omega), QString()},
        {QStringLiteral("Masse des Begleiters M"), at(orbit::Readout::CompactMass),
         QStringLiteral("Sonnenmassen")},
        {QStringLiteral("Inklination i"), at(orbit::Readout::Inclination), QString()},
        {QStringLiteral("Zeitversatz"), QString::number(f.Positions.TimeOffset),
         QStringLiteral("Pixel")},
    };
}
std::vector<SettingRow> resultRows(const Figures& f) {
    const std::string sep = decimalSeparator();
    return {
        {QStringLiteral("Amplitude K"), readoutText(orbit::Readout::Amplitude, f, sep),
         QStringLiteral("km/s")},
        {QStringLiteral("große Halbachse a"), readoutText(orbit::Readout::SemiMajorAxis, f, sep),
         QStringLiteral("AU")},
        {QStringLiteral("Masse des sichtbaren Sterns"), starMassText(f),
         QStringLiteral("Sonnenmassen")},
    };
}
// The panel's figures, with their units, as a line of text names them.
std::vector<SettingRow> figureRows(const Figures& f, std::initializer_list<Figure> which) {
    std::vector<SettingRow> rows;
    for (const Figure figure : which)
        rows.push_back({captionOf(figure), textWithUnitOf(figure, f, decimalSeparator()), {}});
    return rows;
}

QString joined(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

// Where a curve pixel of the trace differs from the chart under it, that pixel as a solid
// block on the finer chart; the rest is the finer chart itself, as the screen shows it.
QImage fineChart(const Snapshot& s, int scale) {
    QImage fine =
        systems::composeChart(s.Numbers.System, scale).convertToFormat(QImage::Format_RGB32);
    const QImage trace = s.Trace.convertToFormat(QImage::Format_RGB32);
    if (fine.isNull() || trace.isNull())
        return trace;
    fine = fine.copy(0, 0, trace.width() * scale, trace.height() * scale);
    platform::overlayChangedPixels(fine, trace, s.Background.convertToFormat(QImage::Format_RGB32),
                                   scale);
    return fine;
}

} // namespace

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
    const Figures& f = s.Numbers;
    const QString kind = systems::systemDataMeasured(f.System)
                             ? QStringLiteral("gemessene Radialgeschwindigkeiten")
                             : QStringLiteral("simulierte Radialgeschwindigkeiten");
    p.drawText(QRect(left, y, logical.width() - 2 * left, 18), Qt::AlignLeft | Qt::AlignVCenter,
               systemCaption(f.System) + QStringLiteral(" – ") + kind);
    y += 20;
    p.setFont(regular);
    auto said = [](const SettingRow& r) {
        return r.caption + QStringLiteral(" = ") + joined(r.value, r.unit);
    };
    auto figure = [&](Figure which) {
        return captionOf(which) + QStringLiteral(": ") +
               textWithUnitOf(which, f, decimalSeparator());
    };
    const std::vector<SettingRow> setting = settingRows(f);
    const std::vector<SettingRow> results = resultRows(f);
    const QString gap = QStringLiteral("    ");
    const QString lines[] = {
        QStringList{said(setting[0]), said(setting[1]), said(setting[2]), said(setting[4])}.join(
            gap),
        QStringList{said(setting[3]), said(setting[5]), said(results[0]), said(results[1])}.join(
            gap),
        QStringList{figure(Figure::Rms), figure(Figure::Within2Sigma), figure(Figure::ChiSquare),
                    figure(Figure::BestSoFar)}
            .join(gap),
        QStringList{figure(Figure::MassFunction), figure(Figure::MinimumMass), said(results[2])}
            .join(gap),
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
    const Figures& f = s.Numbers;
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
    page.text(left, y, width * 0.55, systemCaption(f.System), assets::uiFont(22, true));
    page.text(left + width * 0.55, y + 8, 40, QStringLiteral("Name:"), body);
    page.rule(left + width * 0.55 + 36, right, y + 22);
    y += 32;
    page.text(left, y, width,
              (systems::systemDataMeasured(f.System) ? QStringLiteral("Gemessene")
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
    y += page.table(left, y, column, settingRows(f));
    y += 6;
    page.text(left, y, column, QStringLiteral("Ergebnisse"), heading);
    y += 18;
    y += page.table(left, y, column, resultRows(f));
    const double leftEnd = y;

    y = top;
    page.text(rightColumn, y, column, QStringLiteral("Wie gut passt die Kurve?"), heading);
    y += 18;
    y += page.table(
        rightColumn, y, column,
        figureRows(f, {Figure::Rms, Figure::Within2Sigma, Figure::ChiSquare, Figure::BestSoFar}));
    {
        // The panel's plot, made anew from the figures at the panel's size.
        ResidualPlot residuals;
        residuals.resize(ResidualPlot::PanelSize);
        showResiduals(residuals, f, decimalSeparator());
        const double h = column * residuals.height() / std::max(1, residuals.width());
        page.widget(residuals, QRectF(rightColumn, y + 2, column, h));
        y += h + 6;
    }
    y = std::max(y, leftEnd) + 10;

    // The masses that give the same curve.
    page.text(left, y, width, QStringLiteral("Masse und Inklination"), heading);
    y += 18;
    {
        MassInclinationDiagram diagram;
        diagram.resize(MassInclinationDiagram::PanelSize);
        diagram.setSetting(MassInclinationView::diagramSettingOf(f));
        const double h = column * diagram.height() / std::max(1, diagram.width());
        page.widget(diagram, QRectF(left, y, column, h));
        const double used = page.table(rightColumn, y, column,
                                       figureRows(f, {Figure::MassFunction, Figure::MinimumMass}));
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
    writer.setTitle(systemCaption(s.Numbers.System) + QStringLiteral(" – Arbeitsblatt"));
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
    const Figures& f = s.Numbers;
    Csv csv(locale);
    // The model's time is in days; where the chart counts in years or hours, the data
    // table's own time follows, as the chart's axis shows it.
    const systems::TimeUnit unit = systems::SystemAt(f.System).DataTime;
    const bool ownTime = unit != systems::TimeUnit::Days;
    QStringList header{QStringLiteral("Nr"), QStringLiteral("Zeit (Tage)")};
    if (ownTime)
        header.append(QStringLiteral("Zeit (%1)").arg(timeUnitName(unit)));
    header.append({QStringLiteral("Radialgeschwindigkeit (km/s)"),
                   QStringLiteral("Unsicherheit (km/s)"), QStringLiteral("Modell (km/s)"),
                   QStringLiteral("Residuum (km/s)"), QStringLiteral("innerhalb 2σ"),
                   QStringLiteral("Art")});
    csv.row(header);
    for (std::size_t i = 0; i < f.Dots.size(); ++i) {
        const DotFigures& d = f.Dots[i];
        QString model, residual, within;
        if (const std::optional<double> m = d.modelKmS()) {
            // The residual is the dot's velocity minus the model's at its time.
            model = csv.number(*m);
            residual = csv.number(d.Fit->ResidualKmS);
            within =
                orbit::CountsAsHit(d.Fit->Band) ? QStringLiteral("ja") : QStringLiteral("nein");
        }
        QStringList row{QString::number(i + 1), csv.time(d.Days)};
        if (ownTime)
            row.append(csv.time(d.ChartTime));
        row.append({csv.number(d.RvKmS), csv.number(d.ErrKmS), model, residual, within,
                    d.Measured ? QStringLiteral("gemessen") : QStringLiteral("simuliert")});
        csv.row(row);
    }

    const orbit::OrbitElements& e = f.Setup.Elements;
    const double solar = static_cast<double>(orbit::model::SolarMass);

    csv.row({});
    csv.row({QStringLiteral("Einstellung"), QStringLiteral("Wert"), QStringLiteral("Einheit")});
    csv.row({QStringLiteral("System"), systemCaption(f.System), QString()});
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
    csv.row({QStringLiteral("Amplitude K"), csv.number(f.Setup.Derived.Amplitude / 1000.0),
             QStringLiteral("km/s")});
    csv.row({QStringLiteral("große Halbachse a"),
             csv.number(f.Setup.Derived.SemiMajorAxis /
                        static_cast<double>(orbit::model::AstronomicalUnit)),
             QStringLiteral("AU")});
    csv.row({QStringLiteral("Masse des sichtbaren Sterns m"), csv.number(f.StarMassSun),
             QStringLiteral("Sonnenmassen")});
    csv.row({QStringLiteral("Massenfunktion f(M)"), csv.number(f.MassFunctionSun),
             QStringLiteral("Sonnenmassen")});
    csv.row({QStringLiteral("Mindestmasse (edge on)"), csv.number(f.MinimumMassSun),
             QStringLiteral("Sonnenmassen")});
    const std::optional<orbit::FitQuality>& q = f.Quality;
    csv.row({QStringLiteral("Abweichung (RMS)"), f.fitsDots() ? csv.number(q->RmsKmS) : QString(),
             QStringLiteral("km/s")});
    csv.row({QStringLiteral("Chi-Quadrat pro Punkt"),
             f.fitsDots() ? csv.number(q->ChiSquarePerPoint) : QString(), QString()});
    csv.row({QStringLiteral("Punkte innerhalb 2σ"),
             q ? QString::number(q->Within2Sigma) : QString(), QString()});
    csv.row({QStringLiteral("Von der Kurve abgedeckte Punkte"),
             q ? QString::number(q->Inside) : QString(), QString()});
    csv.row({QStringLiteral("Punkte"), QString::number(f.Dots.size()), QString()});
    return csv.bytes();
}

QString suggestedBaseName(const Snapshot& s) {
    QString name = systemCaption(s.Numbers.System);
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
