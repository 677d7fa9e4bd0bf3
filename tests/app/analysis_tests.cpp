// The "Auswertung" panel beside the window's layout: it follows every redraw, it is found by
// its fields' accessible names, and it leaves the layout and the chart area as they are.
#include "app/analysispanel.h"
#include "app/fitqualityview.h"
#include "app/form1.h"
#include "chart_area.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/tracebitmap.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace testing_chart_area;

std::unique_ptr<TForm1> openWindow(QSize size = {1364, 800}) {
    auto form = std::make_unique<TForm1>();
    form->resize(size);
    form->show();
    form->Button6->click(); // "zum Programm"
    QApplication::processEvents();
    return form;
}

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

const char* const kFigures[] = {"Abweichung (RMS)", "Getroffene Punkte", "Chi-Quadrat pro Punkt"};

TEST(Analysis, FiguresFollowEveryRedrawAndShowADashWithoutACurve) {
    auto form = openWindow();
    for (const char* name : kFigures)
        EXPECT_EQ(field(*form, name), QStringLiteral("–")) << name << " at start";

    form->Button3->click(); // the stored best fit of Gaia BH1
    const app::FitQualityView* view = form->Analysis->fitQuality();
    const orbit::FitQuality& q = view->quality();
    EXPECT_EQ(q.Inside, q.Points);
    EXPECT_EQ(field(*form, "Abweichung (RMS)"),
              QString::fromStdString(app::FigureText(q.RmsKmS, ",")) + QStringLiteral(" km/s"));
    EXPECT_EQ(field(*form, "Getroffene Punkte"),
              QStringLiteral("%1 von %2").arg(q.Touched).arg(q.Points));
    EXPECT_EQ(field(*form, "Chi-Quadrat pro Punkt"),
              QString::fromStdString(app::FigureText(q.ChiSquarePerPoint, ",")));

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
    EXPECT_EQ(field(*form, "Getroffene Punkte"),
              QStringLiteral("%1 von %2 (%3 außerhalb der Kurve)")
                  .arg(q.Touched)
                  .arg(q.Points)
                  .arg(q.Points - q.Inside));
}

TEST(Analysis, BestFitSoFarIsKeptPerSystemAndRestoresItsPositions) {
    auto form = openWindow();
    app::FitQualityView* view = form->Analysis->fitQuality();
    EXPECT_EQ(field(*form, "Bester Fit bisher"), QStringLiteral("–"));
    EXPECT_FALSE(view->restoreButton()->isEnabled());

    form->Button3->click();
    const orbit::SliderPositions best = form->redrawInput().Sliders;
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
    EXPECT_EQ(form->redrawInput().Sliders, best);
    EXPECT_EQ(field(*form, "Abweichung (RMS)"), bestText);
}

TEST(Analysis, HiddenUnderTheScreensAndInANarrowWindow) {
    auto form = openWindow();
    EXPECT_TRUE(form->Analysis->isVisible());
    form->Button5->click(); // "Info"
    EXPECT_FALSE(form->Analysis->isVisible());
    form->Button7->click();
    EXPECT_TRUE(form->Analysis->isVisible());
    form->Button9->click(); // "Daten"
    EXPECT_FALSE(form->Analysis->isVisible());
    form->Button11->click();
    EXPECT_TRUE(form->Analysis->isVisible());

    form->resize(1100, 800);
    QApplication::processEvents();
    EXPECT_FALSE(form->Analysis->isVisible());
    form->resize(1356, 800);
    QApplication::processEvents();
    EXPECT_TRUE(form->Analysis->isVisible());
    EXPECT_EQ(form->Analysis->geometry(), QRect(956, 8, 400, 701));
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
