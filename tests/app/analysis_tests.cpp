// SPDX-License-Identifier: GPL-2.0-or-later
// The "Auswertung" panel beside the window's layout: it follows every redraw, it is found by
// its fields' accessible names, and it leaves the layout and the chart area as they are.
#include "app/views/analysispanel.h"
#include "app/views/fitqualityview.h"
#include "app/window/form1.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/tracebitmap.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace window_helpers;

// A read-only field of the panel, found the way a screen reader finds it.
QString field(const TForm1& form, const char* accessibleName) {
    for (QLineEdit* edit : form.Analysis->findChildren<QLineEdit*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
        if (a && a->text(QAccessible::Name) == QString::fromUtf8(accessibleName))
            return a->text(QAccessible::Value);
    }
    ADD_FAILURE() << "no field named " << accessibleName;
    return {};
}

const char* const kFigures[] = {"Abweichung (RMS)", "Punkte innerhalb 2σ", "Chi-Quadrat pro Punkt"};

TEST(Analysis, FiguresFollowEveryRedrawAndShowADashWithoutACurve) {
    auto form = openWindow();
    for (const char* name : kFigures)
        EXPECT_EQ(field(*form, name), QStringLiteral("–")) << name << " at start";

    form->Button3->click(); // the stored best fit of Gaia BH1
    const app::FitQualityView* view = form->Analysis->fitQuality();
    const orbit::FitQuality& q = view->quality();
    EXPECT_EQ(q.Inside, q.Points);
    EXPECT_EQ(field(*form, "Abweichung (RMS)"),
              app::figureNumber(q.RmsKmS, ",") + QStringLiteral(" km/s"));
    EXPECT_EQ(field(*form, "Punkte innerhalb 2σ"),
              QStringLiteral("%1 von %2").arg(q.Within2Sigma).arg(q.Points));
    // Gaia BH1's best fit, as its data's README records it: 14 of the 41 points within 2σ.
    EXPECT_EQ(field(*form, "Punkte innerhalb 2σ"), QStringLiteral("14 von 41"));
    EXPECT_EQ(field(*form, "Chi-Quadrat pro Punkt"), app::figureNumber(q.ChiSquarePerPoint, ","));

    // A slider change redraws the figures with it.
    const QString before = field(*form, "Abweichung (RMS)");
    form->ScrollBar2->setPosition(form->ScrollBar2->position() + 50);
    EXPECT_NE(field(*form, "Abweichung (RMS)"), before);

    form->Button4->click(); // "Löschen"
    for (const char* name : kFigures)
        EXPECT_EQ(field(*form, name), QStringLiteral("–")) << name << " after Löschen";

    form->Button1->click();
    form->RadioButton3->click(); // a switch shows the new chart without a curve
    for (const char* name : kFigures)
        EXPECT_EQ(field(*form, name), QStringLiteral("–")) << name << " after a switch";
}

TEST(Analysis, DotsLeftOfTheCurvesStartAreCountedApart) {
    auto form = openWindow();
    form->Button3->click();
    form->ScrollBar5->setPosition(200); // the curve now starts on day 115
    const orbit::FitQuality& q = form->Analysis->fitQuality()->quality();
    ASSERT_GT(q.Points - q.Inside, 0);
    EXPECT_EQ(field(*form, "Punkte innerhalb 2σ"),
              QStringLiteral("%1 von %2 (%3 außerhalb der Kurve)")
                  .arg(q.Within2Sigma)
                  .arg(q.Points)
                  .arg(q.Points - q.Inside));
}

TEST(Analysis, BestFitSoFarIsKeptPerSystemAndRestoresItsPositions) {
    auto form = openWindow();
    app::FitQualityView* view = form->Analysis->fitQuality();
    EXPECT_EQ(field(*form, "Bester Fit bisher"), QStringLiteral("–"));
    EXPECT_FALSE(view->restoreButton()->isEnabled());

    form->Button3->click();
    const orbit::SliderPositions best = form->session().positions();
    const QString bestText = field(*form, "Bester Fit bisher");
    EXPECT_EQ(bestText, field(*form, "Abweichung (RMS)"));
    // Worse settings leave the best as it was.
    form->ScrollBar3->setPosition(9000);
    form->ScrollBar4->setPosition(300);
    EXPECT_EQ(field(*form, "Bester Fit bisher"), bestText);

    // Another system has a best of its own.
    form->RadioButton2->click();
    EXPECT_EQ(field(*form, "Bester Fit bisher"), QStringLiteral("–"));
    form->Button3->click();
    const QString ns1Best = field(*form, "Bester Fit bisher");
    EXPECT_NE(ns1Best, QStringLiteral("–"));

    // Back to Gaia BH1: its own best, restored through the sliders, redrawing as it goes.
    form->RadioButton1->click();
    EXPECT_EQ(field(*form, "Bester Fit bisher"), bestText);
    const int draws = form->drawCount();
    view->restoreButton()->click();
    EXPECT_GT(form->drawCount(), draws);
    EXPECT_EQ(form->session().positions(), best);
    EXPECT_EQ(field(*form, "Abweichung (RMS)"), bestText);
}

TEST(Analysis, HiddenUnderTheScreensOnly) {
    for (const QSize size : {QSize(1366, 709), QSize(1100, 800)}) {
        auto form = openWindow(size);
        EXPECT_TRUE(form->Analysis->isVisible());
        form->Button5->click(); // "Info"
        EXPECT_FALSE(form->Analysis->isVisible());
        form->Button7->click();
        EXPECT_TRUE(form->Analysis->isVisible());
        form->Button9->click(); // "Daten"
        EXPECT_FALSE(form->Analysis->isVisible());
        form->Button11->click();
        EXPECT_TRUE(form->Analysis->isVisible());
    }
}

// Beside the controls where the client area takes both side by side, scrolling up and down
// at most (with the 12-pixel scroll bar, 1366 pixels are enough); below them where it does
// not, and then the window scrolls up and down only.
TEST(Analysis, BesideTheControlsWhereTheyFitBelowThemWhereNot) {
    struct Case {
        QSize clientArea;
        bool beside;
        bool vertical; // the vertical scroll bar shows
    };
    const Case cases[] = {
        {{1366, 709}, true, false}, {{1354, 709}, true, false},  {{1353, 709}, false, true},
        {{1366, 700}, true, true},  {{1365, 700}, false, true},  {{1280, 741}, false, true},
        {{960, 510}, false, true},  {{1920, 1021}, true, false},
    };
    const QRect beside(954, 8, 400, 701);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientArea.width() << " x " << c.clientArea.height());
        auto form = openWindow(c.clientArea);
        EXPECT_TRUE(form->Analysis->isVisible());
        EXPECT_EQ(form->Analysis->geometry(),
                  c.beside ? beside : QRect(QPoint(10, 717), beside.size()));
        EXPECT_FALSE(form->Scroller->horizontalScrollBar()->isVisible());
        EXPECT_EQ(form->Scroller->verticalScrollBar()->isVisible(), c.vertical);
        // The whole panel lies within the content, the layout's margin below it.
        EXPECT_TRUE(form->Content->rect().contains(form->Analysis->geometry()));
        if (!c.beside) {
            EXPECT_EQ(form->Content->height(), 717 + 701 + 8);
        }
    }
}

// The panel adds to the layout and takes nothing from it: the chart area shows exactly the
// trace bitmap, in a window with the panel and in one too narrow for it.
TEST(Analysis, NeverChangesAPixelOfTheChartArea) {
    for (const QSize size : {QSize(1364, 800), QSize(1086, 800)}) {
        auto form = openWindow(size);
        for (QRadioButton* radio : {form->RadioButton5, form->RadioButton1}) {
            radio->click();
            form->Button3->click();
            EXPECT_EQ(screenChart(*form), rgb32(form->traceBitmap()->image()));
        }
    }
}

} // namespace

// ---- The mass-inclination diagram and the orbit view ----

#include "app/views/massinclinationview.h"
#include "app/views/orbitview.h"
#include "orbit/massfunction.h"
#include "orbit/orbitmodel.h"
#include "orbit/orbitsetup.h"

#include <QMouseEvent>
#include <QTest>

namespace {

double germanNumber(QString text) {
    text.replace(QLatin1Char(','), QLatin1Char('.')).remove(QChar(0xA0));
    bool ok = false;
    const double v = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return v;
}

// The model's amplitude (km/s) of a setting of the checked system.
double amplitudeKmS(const TForm1& form, const orbit::SliderPositions& sliders) {
    const systems::ReferenceSystem& row = systems::SystemAt(form.checkedSystemIndex());
    return orbit::SetUpOrbit(sliders, row.Constants, row.Calibration).Derived.Amplitude / 1000;
}

void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Independently of the program's own functions: f = M^3 sin^3 i / (M + m)^2, and the
// minimum mass as the root of M^3 = f (M + m)^2 by bisection.
TEST(Analysis, MassFunctionAndMinimumMassOfEveryBestFit) {
    auto form = openWindow();
    for (int system = 0; system < systems::SystemCount; ++system) {
        SCOPED_TRACE(systems::SystemAt(system).Caption);
        form->radioButtons()[static_cast<std::size_t>(system)]->click();
        form->Button3->click();
        const systems::ReferenceSystem& row = systems::SystemAt(system);
        const double unit = row.Constants.MegaSolarMassUnit ? 1e6 : 1.0;
        const double m = row.Constants.MassStar / 1.989e30;
        const double bigM = row.Fit.CompactMass / 100.0 * unit;
        const double s = std::sin(row.Fit.Inclination / 10.0 * 3.141592653589793 / 180);
        const double f = bigM * bigM * bigM * s * s * s / ((bigM + m) * (bigM + m));
        double lo = 0, hi = 1e9;
        for (int k = 0; k < 200; ++k) {
            const double mid = (lo + hi) / 2;
            (mid * mid * mid < f * (mid + m) * (mid + m) ? lo : hi) = mid;
        }
        const app::MassInclinationView* view = form->Analysis->massInclination();
        EXPECT_NEAR(germanNumber(field(*form, "Massenfunktion f(M)")), f, 0.005 * f);
        EXPECT_NEAR(germanNumber(field(*form, "Mindestmasse (edge on)")), lo, 0.005 * lo);
        ASSERT_TRUE(view->diagram()->setting());
        EXPECT_EQ(view->diagram()->setting()->inclinationDeg, row.Fit.Inclination / 10.0);
    }
}

// Dragging along the curve moves inclination and mass together and leaves the curve as it
// was: the amplitude stays within what one step of the mass slider changes.
TEST(Analysis, DraggingAlongTheMassInclinationCurveKeepsTheAmplitude) {
    auto form = openWindow();
    form->Button3->click(); // Gaia BH1's best fit: i = 126.8 degrees
    const orbit::SliderPositions start = form->session().positions();
    const double k0 = amplitudeKmS(*form, start);
    app::MassInclinationDiagram* diagram = form->Analysis->massInclination()->diagram();
    const double y = diagram->height() / 2.0;

    auto expectOnTheCurve = [&](int inclinationPosition) {
        const orbit::SliderPositions now = form->session().positions();
        EXPECT_EQ(now.Inclination, inclinationPosition);
        EXPECT_NE(now.CompactMass, start.CompactMass);
        // One mass step either way brackets the original amplitude.
        orbit::SliderPositions lighter = now, heavier = now;
        --lighter.CompactMass;
        ++heavier.CompactMass;
        const double k = germanNumber(form->Edit6->text());
        const double step = std::max(amplitudeKmS(*form, heavier) - amplitudeKmS(*form, now),
                                     amplitudeKmS(*form, now) - amplitudeKmS(*form, lighter));
        EXPECT_LE(std::fabs(k - k0), step + 0.005) << "i " << inclinationPosition / 10.0;
        EXPECT_EQ(form->Edit5->text(), QString::number(inclinationPosition / 10.0, 'g', 4)
                                               .replace(QLatin1Char('.'), QLatin1Char(',')) +
                                           QStringLiteral("°"));
    };
    mouse(diagram, QEvent::MouseButtonPress, {diagram->xOfInclination(60), y}, Qt::LeftButton);
    expectOnTheCurve(600);
    mouse(diagram, QEvent::MouseMove, {diagram->xOfInclination(90), y}, Qt::LeftButton);
    expectOnTheCurve(900);
    mouse(diagram, QEvent::MouseMove, {diagram->xOfInclination(150), y}, Qt::LeftButton);
    expectOnTheCurve(1500);
    mouse(diagram, QEvent::MouseButtonRelease, {diagram->xOfInclination(150), y}, Qt::NoButton);

    // The keyboard does the same, a degree per key.
    diagram->setFocus();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(diagram, &left);
    expectOnTheCurve(1490);
}

TEST(Analysis, HoveringOverTheChartMovesOnlyTheCursorAndTheStar) {
    auto form = openWindow();
    form->Button3->click();
    const app::OrbitView* orbitView = form->Analysis->orbitView();
    ASSERT_TRUE(orbitView->starAnomaly());
    // Until the mouse comes, the star is at the chart's first visible time, day 0 (the curve
    // starts left of the chart, on day -48).
    const std::shared_ptr<const orbit::Curve> shown = form->shownCurve();
    ASSERT_TRUE(shown);
    const std::optional<double> atDayZero = orbit::AnomalyAtTime(
        shown->Samples, shown->Axis.TimeStep, shown->Axis.secondsAt(orbit::LeftMarginPx));
    EXPECT_EQ(orbitView->starAnomaly(), atDayZero);
    EXPECT_NE(*orbitView->starAnomaly(), orbit::StartAnomaly);

    const QImage traced = form->traceBitmap()->image();
    const int draws = form->drawCount();
    mouse(form->PaintBox1, QEvent::MouseMove, {500, 200}, Qt::NoButton);
    EXPECT_EQ(form->PaintBox1->cursorColumn(), 500);
    const QImage screen = screenChart(*form);
    for (int y = 0; y < screen.height(); ++y)
        ASSERT_EQ(QColor(screen.pixel(500, y)), platform::PaintBox::CursorColour) << "row " << y;
    EXPECT_EQ(screen.copy(0, 0, 500, 470), rgb32(traced).copy(0, 0, 500, 470));
    EXPECT_EQ(form->traceBitmap()->image(), traced);
    EXPECT_EQ(form->drawCount(), draws);

    // The star at that time, from the curve's own samples.
    const std::shared_ptr<const orbit::Curve>& curve = form->shownCurve();
    ASSERT_TRUE(curve);
    const orbit::TraceInput& in = curve->Setup.Trace;
    const double seconds =
        (500 - orbit::LeftMarginPx - in.TimeOffsetPx) / in.Calibration.PixelsPerDay * 86400;
    EXPECT_EQ(orbitView->starAnomaly(), orbit::AnomalyAtTime(curve->Samples, in.TimeStep, seconds));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->PaintBox1, &leave);
    EXPECT_FALSE(form->PaintBox1->cursorColumn());
    EXPECT_EQ(screenChart(*form), rgb32(traced));
    EXPECT_EQ(orbitView->starAnomaly(), atDayZero);
}

// The orbit view takes the keyboard: Tab reaches it after the panel's figures, and its keys
// step the time, which the chart marks as it marks the mouse's; nothing is traced.
TEST(Analysis, KeysInTheOrbitViewStepTheChartsTime) {
    auto form = openWindow();
    form->Button3->click();
    app::OrbitView* orbitView = form->Analysis->orbitView();
    QWidget* last = form->Analysis->massInclination()->minimumMassField();
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), orbitView);

    const QImage traced = form->traceBitmap()->image();
    const int draws = form->drawCount();
    QTest::keyClick(orbitView, Qt::Key_Right);
    QTest::keyClick(orbitView, Qt::Key_Right);
    EXPECT_EQ(form->PaintBox1->cursorColumn(), orbit::LeftMarginPx + 20);
    const QImage screen = screenChart(*form);
    EXPECT_EQ(QColor(screen.pixel(orbit::LeftMarginPx + 20, 100)),
              platform::PaintBox::CursorColour);
    EXPECT_EQ(orbitView->shownColumn(), orbit::LeftMarginPx + 20.0);
    EXPECT_TRUE(orbitView->readout().startsWith(QStringLiteral("Tag 11,5:")))
        << orbitView->readout().toStdString();
    EXPECT_EQ(form->traceBitmap()->image(), traced);
    EXPECT_EQ(form->drawCount(), draws);
}

// Past the inclination where Gaia BH1's curve needs more than the mass slider's 40 solar
// masses, a drag stops: at the last inclination whose mass the slider can still set, the
// curve (amplitude and mass function) as it was, and a note that says so. Before, the mass was
// clamped and the curve changed: K from 65,36 to 10,94 km/s.
TEST(Analysis, DraggingAlongTheMassCurveStopsAtTheMassSlidersEnd) {
    auto form = openWindow();
    form->Button3->click();
    const QString k0 = form->Edit6->text();
    const QString f0 = field(*form, "Massenfunktion f(M)");
    app::MassInclinationDiagram* diagram = form->Analysis->massInclination()->diagram();
    EXPECT_TRUE(diagram->limitNote().isEmpty());
    const systems::ReferenceSystem& bh1 = systems::SystemAt(systems::GaiaBH1);
    const double f =
        orbit::MassFunction(orbit::ConvertSliders(bh1.Fit, false), bh1.Constants.MassStar);
    const std::optional<orbit::InclinationSpan> span =
        orbit::ReachableInclinations(f, bh1.Fit.Inclination, bh1.Constants);
    ASSERT_TRUE(span);
    ASSERT_GT(span->First, 45);

    const double y = diagram->height() / 2.0;
    mouse(diagram, QEvent::MouseButtonPress, {diagram->xOfInclination(60), y}, Qt::LeftButton);
    mouse(diagram, QEvent::MouseMove, {diagram->xOfInclination(4.5), y}, Qt::LeftButton);
    mouse(diagram, QEvent::MouseButtonRelease, {diagram->xOfInclination(4.5), y}, Qt::NoButton);
    EXPECT_EQ(form->session().positions().Inclination, span->First);
    // Within the last inclination step's worth of mass below the slider's 40 solar masses.
    EXPECT_LE(form->session().positions().CompactMass, 4000);
    EXPECT_GT(form->session().positions().CompactMass, 3900);
    EXPECT_LE(std::fabs(germanNumber(form->Edit6->text()) - germanNumber(k0)), 0.05)
        << form->Edit6->text().toStdString();
    EXPECT_EQ(field(*form, "Massenfunktion f(M)"), f0);
    EXPECT_EQ(diagram->limitNote(), QStringLiteral("Regler M_BH am Ende: 40,0"));

    // The keys go no further either; back along the curve the note goes.
    diagram->setFocus();
    QTest::keyClick(diagram, Qt::Key_Left);
    EXPECT_EQ(form->session().positions().Inclination, span->First);
    QTest::keyClick(diagram, Qt::Key_Right);
    EXPECT_GT(form->session().positions().Inclination, span->First);
    EXPECT_LT(form->session().positions().CompactMass, 4000);
    EXPECT_TRUE(diagram->limitNote().isEmpty());
}

// Seen face on every mass gives the same flat curve: there is no curve to move along, and a
// drag changes nothing.
TEST(Analysis, FromFaceOnTheDiagramMovesNothing) {
    auto form = openWindow();
    form->Button3->click();
    form->ScrollBar6->setPosition(0);
    const orbit::SliderPositions faceOn = form->session().positions();
    ASSERT_EQ(faceOn.Inclination, 0);
    app::MassInclinationDiagram* diagram = form->Analysis->massInclination()->diagram();
    const int draws = form->drawCount();
    const double y = diagram->height() / 2.0;
    mouse(diagram, QEvent::MouseButtonPress, {diagram->xOfInclination(90), y}, Qt::LeftButton);
    mouse(diagram, QEvent::MouseButtonRelease, {diagram->xOfInclination(90), y}, Qt::NoButton);
    diagram->setFocus();
    QTest::keyClick(diagram, Qt::Key_Right);
    EXPECT_EQ(form->session().positions(), faceOn);
    EXPECT_EQ(form->drawCount(), draws);
}

} // namespace

// ---- The views on their own, handed a curve ----

#include "app/views/fitqualityview.h"
#include "systems/fitpoints.h"

namespace {

std::shared_ptr<const orbit::Curve> curveOf(int system, const orbit::SliderPositions& positions) {
    const systems::ReferenceSystem& row = systems::SystemAt(system);
    return std::make_shared<const orbit::Curve>(orbit::MakeCurve(
        {system, positions, row.Constants, row.Calibration, systems::fitPoints(system)}));
}

// A view shows the curve it is handed and keeps nothing of the window: handed none, or one of
// another system than the chart's, it shows no figures.
TEST(AnalysisViews, ShowTheCurveTheyAreHandedAndNothingElse) {
    const auto fit = curveOf(systems::GaiaBH1, systems::SystemAt(systems::GaiaBH1).Fit);
    const app::Figures figures = app::figuresOf(fit->System, fit->Positions, fit.get());
    app::FitQualityView quality;
    quality.showFigures(figures, ",");
    EXPECT_EQ(quality.quality().RmsKmS, fit->Quality.RmsKmS);
    EXPECT_EQ(quality.rmsField()->text(),
              app::figureNumber(fit->Quality.RmsKmS, ",") + QStringLiteral(" km/s"));
    EXPECT_EQ(quality.bestField()->text(), QStringLiteral("–"));
    EXPECT_FALSE(quality.restoreButton()->isEnabled());

    quality.showFigures(app::figuresOf(systems::GaiaNS1, fit->Positions, nullptr, 1.5), ",");
    EXPECT_EQ(quality.rmsField()->text(), QStringLiteral("–")) << "the bare chart";
    EXPECT_EQ(quality.quality().Points,
              static_cast<int>(systems::fitPoints(systems::GaiaNS1).size()));
    EXPECT_EQ(quality.bestField()->text(), QStringLiteral("1,50 km/s"));
    EXPECT_TRUE(quality.restoreButton()->isEnabled());

    app::MassInclinationView mass;
    mass.showFigures(figures, ",");
    ASSERT_TRUE(mass.diagram()->setting());
    EXPECT_EQ(mass.diagram()->setting()->inclinationDeg, 126.8);
    EXPECT_EQ(mass.massFunctionField()->text(), QStringLiteral("3,93"));
    mass.showFigures(app::figuresOf(fit->System, fit->Positions, nullptr), ",");
    EXPECT_FALSE(mass.diagram()->setting());
    EXPECT_EQ(mass.massFunctionField()->text(), QStringLiteral("–"));

    app::OrbitView orbitView;
    orbitView.showCurve(fit, ",");
    ASSERT_TRUE(orbitView.starAnomaly());
    // At the chart's first visible time, day 0: the curve starts left of it, on day -48.
    EXPECT_EQ(orbitView.starAnomaly(),
              orbit::AnomalyAtTime(fit->Samples, fit->Axis.TimeStep,
                                   fit->Axis.secondsAt(orbit::LeftMarginPx)));
    orbitView.showCurve(nullptr, ",");
    EXPECT_FALSE(orbitView.starAnomaly());
}

} // namespace
