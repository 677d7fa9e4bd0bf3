// SPDX-License-Identifier: GPL-2.0-or-later
// What leaves the program: the picture shows the chart's own pixels, the table's numbers are
// the panel's, and the worksheet is one page whose text a PDF reader finds.
#include "app/files/exports.h"
#include "app/files/filemenu.h"
#include "app/views/analysispanel.h"
#include "app/views/fitqualityview.h"
#include "app/window/form1.h"
#include "file_helpers.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "systems/fitpoints.h"
#include "systems/rvdata.h"
#include "window_helpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace window_helpers;
using namespace file_helpers;

// A window on `system` with a curve near its fit: the fit, the period a little off.
std::unique_ptr<TForm1> windowNearTheFit(int system, Answers& answers) {
    auto form = openWindow();
    form->Files->setDialogs(fakeDialogs(answers));
    form->radioButtons()[static_cast<std::size_t>(system)]->click();
    form->Button3->click();
    form->ScrollBar1->setPosition(form->ScrollBar1->position() + 1);
    return form;
}

// ---- The table, read back without the program's help ----

// RFC 4180 as a spreadsheet reads it: fields split at the separator outside quotes, "" a
// quote inside them, rows ending in CR LF.
std::vector<std::vector<std::string>> parseCsv(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            row.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && row.empty()) << "the last row does not end in CR LF";
    return rows;
}

double numberOf(std::string s, char decimal) {
    for (char& c : s)
        if (c == decimal)
            c = '.';
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    EXPECT_TRUE(!s.empty() && end == s.c_str() + s.size()) << "not a number: " << s;
    return v;
}

// The row of a second block whose first field is `caption`.
const std::vector<std::string>* rowNamed(const std::vector<std::vector<std::string>>& rows,
                                         const std::string& caption) {
    for (const auto& r : rows)
        if (!r.empty() && r[0] == caption)
            return &r;
    return nullptr;
}

TEST(Exports, TheTableHoldsThePanelsResidualsAndTheSetting) {
    struct Case {
        int system;
        QLocale locale;
        char separator;
        char decimal;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const Case cases[] = {
        {systems::GaiaBH1, german, ';', ','},     {systems::GaiaNS1, german, ';', ','},
        {systems::GaiaBH2, german, ';', ','},     {systems::GaiaBH3, german, ';', ','},
        {systems::Sagittarius, german, ';', ','}, {systems::J1655, german, ';', ','},
        {systems::GaiaBH1, english, ',', '.'},    {systems::Sagittarius, english, ',', '.'}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(captionOf(c.system).toStdString() + " " + c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        Answers answers;
        auto form = windowNearTheFit(c.system, answers);
        answers.savePath = dir.filePath(QStringLiteral("daten.csv"));
        form->Files->exportData();
        QLocale::setDefault(german);
        ASSERT_TRUE(answers.messages.empty());
        const QByteArray bytes = contentsOf(answers.savePath);
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no UTF-8 byte order mark";
        const auto rows = parseCsv(bytes.mid(3).toStdString(), c.separator);
        ASSERT_FALSE(rows.empty());
        // Where the chart counts in years or hours, the table's own time comes second.
        std::vector<std::string> header{"Nr", "Zeit (Tage)"};
        if (c.system == systems::Sagittarius)
            header.push_back("Zeit (Jahr)");
        if (c.system == systems::J1655)
            header.push_back("Zeit (Stunden)");
        const std::size_t own = header.size() - 2; // 0 or 1 column more
        for (const char* h : {"Radialgeschwindigkeit (km/s)", "Unsicherheit (km/s)",
                              "Modell (km/s)", "Residuum (km/s)", "innerhalb 2σ", "Art"})
            header.push_back(h);
        EXPECT_EQ(rows[0], header);

        const orbit::Curve& curve = *form->shownCurve();
        const auto points = systems::fitPoints(c.system);
        ASSERT_GT(rows.size(), points.size());
        double squares = 0;
        double chi = 0;
        int covered = 0;
        int within = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::vector<std::string>& full = rows[i + 1];
            ASSERT_EQ(full.size(), header.size()) << "row " << i + 1;
            EXPECT_EQ(full[0], std::to_string(i + 1));
            EXPECT_NEAR(numberOf(full[1], c.decimal), points[i].Days,
                        1e-9 * std::fabs(points[i].Days));
            if (own) {
                EXPECT_NEAR(numberOf(full[2], c.decimal), systems::dataPoints(c.system)[i].t, 1e-6);
            }
            // The columns after the times.
            std::vector<std::string> r{full[0], full[1]};
            r.insert(r.end(), full.begin() + 2 + static_cast<std::ptrdiff_t>(own), full.end());
            const double rv = numberOf(r[2], c.decimal);
            const double err = numberOf(r[3], c.decimal);
            EXPECT_EQ(rv, points[i].RvKmS);
            EXPECT_EQ(err, points[i].ErrKmS);
            const orbit::PointFit& fit = curve.Fits[i];
            if (!fit.Inside) {
                EXPECT_EQ(r[4], "");
                EXPECT_EQ(r[5], "");
                continue;
            }
            const double model = numberOf(r[4], c.decimal);
            const double residual = numberOf(r[5], c.decimal);
            const double tolerance = 1e-12 * std::max(1.0, std::fabs(rv));
            EXPECT_NEAR(residual, fit.ResidualKmS, tolerance) << "row " << i + 1;
            EXPECT_NEAR(rv - model, residual, tolerance) << "row " << i + 1;
            ++covered;
            // Within 2 sigma, judged from the table's own numbers.
            EXPECT_EQ(r[6], std::fabs(residual) <= 2 * err ? "ja" : "nein") << "row " << i + 1;
            within += r[6] == "ja";
            squares += residual * residual;
            chi += (residual / err) * (residual / err);
        }
        // The figures recomputed from the table are those the panel shows.
        ASSERT_GT(covered, 0);
        const std::string sep(1, c.decimal);
        const app::FitQualityView& panel = *form->Analysis->fitQuality();
        EXPECT_EQ(panel.rmsField()->text().toStdString(),
                  app::figureNumber(std::sqrt(squares / covered), sep).toStdString() + " km/s");
        EXPECT_EQ(panel.chiSquareField()->text().toStdString(),
                  app::figureNumber(chi / covered, sep).toStdString());
        EXPECT_TRUE(panel.withinField()->text().startsWith(QString::number(within) +
                                                           QStringLiteral(" von ")));

        // The settings and what follows from them, against the readouts.
        auto value = [&](const char* caption) {
            const auto* r = rowNamed(rows, caption);
            EXPECT_NE(r, nullptr) << caption;
            return r && r->size() >= 2 ? numberOf((*r)[1], c.decimal) : NAN;
        };
        auto readout = [&](QLineEdit* edit) {
            QString text = edit->text();
            text.remove(QStringLiteral("°"));
            return numberOf(text.toStdString(), c.decimal);
        };
        EXPECT_NEAR(value("Umlaufzeit T"), readout(form->Edit1), 1e-9 * readout(form->Edit1));
        EXPECT_NEAR(value("Periastronwinkel ω"), readout(form->Edit3), 1e-9 * 360);
        EXPECT_NEAR(value("Masse des Begleiters M"), readout(form->Edit4),
                    1e-9 * readout(form->Edit4));
        EXPECT_NEAR(value("Inklination i"), readout(form->Edit5), 1e-9 * 180);
        EXPECT_EQ(value("Zeitversatz"), form->session().positions().TimeOffset);
        // The amplitude's readout is rounded to its box.
        EXPECT_NEAR(value("Amplitude K"), readout(form->Edit6),
                    0.006 * std::max(1.0, readout(form->Edit6)));
        EXPECT_NEAR(value("Abweichung (RMS)"), curve.Quality.RmsKmS, 1e-12 * curve.Quality.RmsKmS);
        EXPECT_EQ(value("Punkte"), static_cast<double>(points.size()));
        const auto* system = rowNamed(rows, "System");
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(QString::fromStdString((*system)[1]), captionOf(c.system));
    }
}

// Without a curve on the chart the table still has the dots and the setting; the model's
// columns stay empty.
TEST(Exports, WithoutACurveTheModelsColumnsAreEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Answers answers;
    auto form = windowNearTheFit(systems::GaiaBH3, answers);
    form->Button4->click(); // "Löschen"
    ASSERT_EQ(form->shownCurve(), nullptr);
    answers.savePath = dir.filePath(QStringLiteral("leer.csv"));
    form->Files->exportData();
    const auto rows = parseCsv(contentsOf(answers.savePath).mid(3).toStdString(), ';');
    const auto points = systems::fitPoints(systems::GaiaBH3);
    ASSERT_GT(rows.size(), points.size());
    for (std::size_t i = 1; i <= points.size(); ++i) {
        EXPECT_EQ(rows[i][4], "");
        EXPECT_EQ(rows[i][5], "");
    }
    const auto* rms = rowNamed(rows, "Abweichung (RMS)");
    ASSERT_NE(rms, nullptr);
    EXPECT_EQ((*rms)[1], "");
    EXPECT_NE(rowNamed(rows, "Amplitude K"), nullptr);
}

// ---- The picture ----

TEST(Exports, ThePictureShowsTheChartsOwnPixelsAndCtrlCCopiesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Right after the start, with the bare chart, and with curves near the fits.
    for (const int system :
         {-1, int{systems::GaiaBH1}, int{systems::Sagittarius}, int{systems::J1655}}) {
        SCOPED_TRACE(system < 0 ? std::string("at the start") : captionOf(system).toStdString());
        Answers answers;
        auto form = system < 0 ? openWindow() : windowNearTheFit(system, answers);
        form->Files->setDialogs(fakeDialogs(answers));
        answers.savePath = dir.filePath(QStringLiteral("bild"));
        form->Files->savePicture();
        ASSERT_TRUE(answers.messages.empty());
        EXPECT_TRUE(answers.suggested.endsWith(QStringLiteral("_Diagramm.png")));
        const QImage saved(answers.savePath + QStringLiteral(".png"));
        ASSERT_FALSE(saved.isNull());
        ASSERT_EQ(saved.size(), QSize(940, 470 + app::FigureBandHeight));
        const QImage chart = rgb32(saved.copy(0, 0, 940, 470));
        EXPECT_EQ(chart, screenChart(*form));
        if (system >= 0) {
            EXPECT_EQ(chart, rgb32(form->PaintBox1->presented()));
        }
        // The band under it carries text.
        const QImage band = rgb32(saved.copy(0, 470, 940, app::FigureBandHeight));
        int dark = 0;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x)
                dark += qGray(band.pixel(x, y)) < 128;
        EXPECT_GT(dark, 2000);

        // Ctrl+C anywhere in the window copies the same picture.
        QApplication::clipboard()->clear();
        form->ScrollBar3->setFocus();
        QTest::keyClick(form->ScrollBar3, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(rgb32(QApplication::clipboard()->image()), rgb32(saved));
    }
}

// A readout with the focus keeps Ctrl+C for its own text.
TEST(Exports, CtrlCInAReadoutCopiesItsText) {
    Answers answers;
    auto form = windowNearTheFit(systems::GaiaBH1, answers);
    QApplication::clipboard()->clear();
    form->Edit1->setFocus();
    form->Edit1->selectAll();
    QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), form->Edit1->text());
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

// ---- The worksheet ----

// pdftotext and pdfinfo of poppler-utils, which scripts/test.sh installs.
QString popplerTool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool havePoppler() {
    for (const char* tool : {"pdfinfo", "pdftotext", "pdfimages"})
        if (popplerTool(tool).isEmpty())
            return false;
    return true;
}

// One page, A4, with the system's name, the readouts and the figures as text, and only
// the chart as a picture: the diagrams and the text are vectors. Where poppler cannot
// run (the Windows build under Wine), the page count and size are read from the file.
void expectWorksheet(const QString& pdf, const TForm1& form, int system) {
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    EXPECT_TRUE(QString::fromLatin1(bytes).contains(
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 595(\\.0*)? 842(\\.0*)?\\]"))));
    if (!havePoppler())
        return;
    const QString info = run(popplerTool("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // Words of the page; the layout keeps its lines.
    const QString text =
        run(popplerTool("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList expected{
        captionOf(system), QStringLiteral("Name:"), QStringLiteral("Antwort:"),
        QLocale(QLocale::German).toString(QDate::currentDate(), QStringLiteral("d. MMMM yyyy"))};
    for (QLineEdit* readout : form.readouts())
        expected.append(readout->text());
    const app::FitQualityView& fit = *form.Analysis->fitQuality();
    for (QLineEdit* figure : {fit.rmsField(), fit.withinField(), fit.chiSquareField()})
        expected.append(figure->text());
    for (const QString& word : expected) {
        ASSERT_FALSE(word.isEmpty());
        EXPECT_TRUE(text.contains(word)) << "not on the page: " << word.toStdString();
    }
    // The panel's plots are drawn at their place and size: their own labels lie within
    // the page's right column, in small type.
    const QString boxes =
        run(popplerTool("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const char* label : {"Residuen", "Sonnenmassen"}) {
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">%1</word>")
                .arg(QString::fromLatin1(label)));
        int found = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext(); ++found) {
            const QRegularExpressionMatch m = it.next();
            const double xMin = m.captured(1).toDouble(), yMin = m.captured(2).toDouble();
            const double xMax = m.captured(3).toDouble(), yMax = m.captured(4).toDouble();
            EXPECT_GE(xMin, 42) << label;
            EXPECT_LE(xMax, 595 - 42) << label;
            EXPECT_LE(yMax, 842 - 30) << label;
            EXPECT_LT(yMax - yMin, 14) << label << " is set too large";
        }
        EXPECT_GT(found, 0) << label << " is not on the page";
    }
    const QStringList images = run(popplerTool("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header of two lines, then one line per picture: the chart, kept without loss.
    ASSERT_EQ(images.size(), 3) << images.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(images[2].contains(QStringLiteral("jpeg"))) << images[2].toStdString();
}

TEST(Exports, TheWorksheetIsOnePageWithItsFiguresAsText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int system : {systems::GaiaNS1, systems::Sagittarius}) {
        SCOPED_TRACE(captionOf(system).toStdString());
        Answers answers;
        auto form = windowNearTheFit(system, answers);
        answers.savePath = dir.filePath(QStringLiteral("blatt.pdf"));
        form->Files->savePdf();
        ASSERT_TRUE(answers.messages.empty());
        expectWorksheet(answers.savePath, *form, system);

        // Printing paints the same page; here the printer writes a PDF.
        const QString printed = dir.filePath(QStringLiteral("gedruckt.pdf"));
        answers.print = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        };
        form->Files->print();
        ASSERT_TRUE(answers.messages.empty());
        expectWorksheet(printed, *form, system);

        // A print dialog that is cancelled prints nothing.
        QFile::remove(printed);
        answers.print = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return false;
        };
        form->Files->print();
        EXPECT_FALSE(QFileInfo::exists(printed));
    }
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdfimages) cannot be run: one A4 "
                        "page was read from each file, but not its text";
}

// ---- The menu ----

TEST(Exports, TheMenuSitsAtTheRightOfThePanelsTitleAndNamesItsKeys) {
    auto form = openWindow();
    const QToolButton* button = form->Files->menuButton();
    EXPECT_EQ(button->parentWidget(), form->Analysis);
    const QRect at = button->geometry();
    EXPECT_GE(at.left(), app::AnalysisPanel::Geometry.width() - 110);
    EXPECT_LE(at.right(), app::AnalysisPanel::Geometry.width() - 12);
    EXPECT_LE(at.bottom(), 28);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Datei"));
    EXPECT_EQ(button->menu(), form->Files->menu());
    struct Entry {
        QAction* action;
        const char* text;
        QKeySequence keys;
    };
    const app::FileCommands::Actions& a = form->Files->actions();
    const Entry entries[] = {
        {a.savePicture, "Bild speichern…", {}},
        {a.copyPicture, "Bild kopieren", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {a.print, "Drucken…", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {a.savePdf, "Als PDF speichern…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {a.exportData, "Daten exportieren…", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {a.saveSession, "Sitzung speichern…", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {a.openSession, "Sitzung öffnen…", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {a.editNote, "Hinweis zur Sitzung…", {}},
    };
    for (const Entry& e : entries) {
        ASSERT_NE(e.action, nullptr) << e.text;
        EXPECT_EQ(e.action->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(e.action->shortcut(), e.keys) << e.text;
        EXPECT_TRUE(form->Files->menu()->actions().contains(e.action)) << e.text;
    }

    // The keys work from the whole window, also where the panel is hidden: each asks for a
    // path and, cancelled, writes nothing.
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    form->Button5->click(); // the information screen hides the panel
    ASSERT_FALSE(form->Analysis->isVisible());
    form->Button6->setFocus();
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_O),
          QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
          QKeySequence(Qt::CTRL | Qt::Key_E)})
        QTest::keySequence(form->Button6, keys);
    EXPECT_EQ(answers.asked, 5);
    EXPECT_TRUE(answers.messages.empty());
}

// Qt's file dialog keeps the folders it visited; the program keeps nothing between runs.
QString rejectAStandardSaveDialog() {
    QWidget parent;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    const QString path = app::FileDialogs::standard().saveFileName(
        &parent, QStringLiteral("Bild speichern"), QDir::temp().filePath(QStringLiteral("x.png")),
        QStringLiteral("PNG-Bilder (*.png)"));
    EXPECT_TRUE(shown);
    return path;
}

#ifdef _WIN32

// There Qt keeps it in the registry, under a key every Qt program shares. This changes the
// registry of the user who runs it and puts back what it found; under Wine the tests have a
// prefix of their own.
TEST(Dialogs, TheFileDialogsHistoryStaysOutOfTheUsersSettings) {
    QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    const QString qtKey = QStringLiteral("QtProject");
    auto dialogGroup = [&] {
        QSettings qt(QSettings::UserScope, qtKey);
        qt.beginGroup(QStringLiteral("FileDialog"));
        QVariantMap values;
        for (const QString& key : qt.allKeys())
            values.insert(key, qt.value(key));
        return values;
    };
    const bool existed = software.childGroups().contains(qtKey, Qt::CaseInsensitive);
    const QVariantMap found = existed ? dialogGroup() : QVariantMap();
    auto restore = [&] {
        QSettings qt(QSettings::UserScope, qtKey);
        qt.remove(QStringLiteral("FileDialog"));
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            qt.setValue(QStringLiteral("FileDialog/") + it.key(), it.value());
    };

    // Without Qt's key, the dialog leaves none behind.
    software.remove(qtKey);
    software.sync();
    EXPECT_TRUE(rejectAStandardSaveDialog().isEmpty());
    software.sync();
    EXPECT_FALSE(software.childGroups().contains(qtKey, Qt::CaseInsensitive))
        << "the dialog left its history in the registry";

    // With another program's history there, that history stays as it was, and only it.
    const QVariantMap other{
        {QStringLiteral("lastVisited"), QStringLiteral("file:///C:/Unterricht")},
        {QStringLiteral("history"), QStringList{QStringLiteral("file:///C:/Unterricht")}},
        {QStringLiteral("viewMode"), QStringLiteral("Detail")}};
    {
        QSettings qt(QSettings::UserScope, qtKey);
        for (auto it = other.cbegin(); it != other.cend(); ++it)
            qt.setValue(QStringLiteral("FileDialog/") + it.key(), it.value());
    }
    EXPECT_TRUE(rejectAStandardSaveDialog().isEmpty());
    const QVariantMap after = dialogGroup();
    EXPECT_TRUE(after == other) << "the dialog's group now holds: "
                                << after.keys().join(QStringLiteral(", ")).toStdString();

    if (existed)
        restore();
    else
        software.remove(qtKey);
}

#else

// There it goes into a folder of this run's own, not into the user's settings.
TEST(Dialogs, TheFileDialogsHistoryStaysOutOfTheUsersSettings) {
    EXPECT_TRUE(rejectAStandardSaveDialog().isEmpty());
    const QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_TRUE(QFileInfo::exists(qt.fileName())) << "the dialog kept no history at all";
    EXPECT_TRUE(qt.fileName().startsWith(QDir::tempPath())) << qt.fileName().toStdString();
    EXPECT_FALSE(qt.fileName().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

#endif

} // namespace
