// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/analysispanel.h"
#include "app/files/filemenu.h"
#include "app/views/fitqualityview.h"
#include "app/window/form1.h"
#include "app/views/massinclinationview.h"
#include "app/views/presentationview.h"
#include "orbit/sliders.h"
#include "platform/scrollbar.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"
#include "window_helpers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace window_helpers;

// The four figures say what the panel's fields say of the same curve.
TEST(Presentation, ItsFiguresAreThePanelsOfTheSameCurve) {
    auto form = openWindow();
    const app::PresentationView& view = *form->Presentation;
    form->showPresentation();
    for (const QLabel* value : view.figureValues())
        EXPECT_EQ(value->text(), QStringLiteral("–")) << "no curve yet";
    QTest::keyClick(form->Presentation, Qt::Key_F11);
    for (QRadioButton* radio : {form->RadioButton1, form->RadioButton5, form->RadioButton3}) {
        SCOPED_TRACE(radio->text().toStdString());
        radio->click();
        form->Button3->click();
        form->showPresentation();
        const auto& values = view.figureValues();
        EXPECT_EQ(values[0]->text() + QStringLiteral(" km/s"),
                  form->Analysis->fitQuality()->rmsField()->text());
        const int dots = static_cast<int>(systems::fitPoints(form->session().system()).size());
        const int within = form->shownCurve()->Quality.Within2Sigma;
        EXPECT_EQ(values[1]->text(), QStringLiteral("%1 von %2").arg(within).arg(dots));
        EXPECT_TRUE(
            form->Analysis->fitQuality()->withinField()->text().startsWith(values[1]->text()));
        EXPECT_EQ(values[2]->text(),
                  form->Analysis->massInclination()->massFunctionField()->text());
        EXPECT_EQ(values[3]->text(), form->Analysis->massInclination()->minimumMassField()->text());
        // "Löschen" takes the curve and its figures away.
        form->Button4->click();
        EXPECT_EQ(values[0]->text(), QStringLiteral("–"));
        QTest::keyClick(form->Presentation, Qt::Key_Escape);
    }
}

// Down and Up, Tab and Shift+Tab pick a slider in the order of the rows on screen, round
// and round; the other keys do on the picked slider what they do on the slider itself.
TEST(Presentation, KeysPickASliderAndMoveIt) {
    auto form = openWindow();
    QTest::keyClick(form.get(), Qt::Key_F11);
    app::PresentationView* view = form->Presentation;
    ASSERT_TRUE(view->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), view);
    const std::vector<platform::ScrollBar*> rows = {form->ScrollBar1, form->ScrollBar2,
                                                    form->ScrollBar3, form->ScrollBar4,
                                                    form->ScrollBar6, form->ScrollBar5};
    const int count = static_cast<int>(rows.size());
    EXPECT_EQ(view->activeSlider(), 0);
    EXPECT_TRUE(view->sliderLine()->text().contains(QStringLiteral("Umlaufzeit T")));
    struct Pick {
        Qt::Key key;
        int step;
    };
    for (const Pick pick : {Pick{Qt::Key_Down, 1}, Pick{Qt::Key_Tab, 1}, Pick{Qt::Key_Up, -1},
                            Pick{Qt::Key_Backtab, -1}}) {
        for (int i = 1; i <= count; ++i) {
            const int before = view->activeSlider();
            QTest::keyClick(view, pick.key);
            EXPECT_EQ(view->activeSlider(), (before + pick.step + count) % count)
                << QKeySequence(pick.key).toString().toStdString() << " from " << before;
            EXPECT_EQ(QApplication::focusWidget(), view) << "Tab stays in the view";
        }
    }
    // The inclination: its name and value on the line.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(view->activeSlider(), 4);
    EXPECT_TRUE(view->sliderLine()->text().contains(QStringLiteral("Inklination")));

    platform::ScrollBar* bar = form->ScrollBar6;
    const orbit::SliderInfo& info = orbit::SliderOf(orbit::Slider::Inclination);
    struct Move {
        Qt::Key key;
        int expected;
    };
    const Move moves[] = {{Qt::Key_Right, 901},
                          {Qt::Key_Left, 900},
                          {Qt::Key_PageDown, 900 + info.LargeStep},
                          {Qt::Key_PageUp, 900},
                          {Qt::Key_End, info.Maximum},
                          {Qt::Key_Home, info.Minimum}};
    for (const Move& m : moves) {
        const int draws = form->drawCount();
        QTest::keyClick(view, m.key);
        EXPECT_EQ(bar->position(), m.expected) << QKeySequence(m.key).toString().toStdString();
        EXPECT_EQ(form->drawCount(), draws + 1);
        EXPECT_TRUE(view->sliderLine()->text().contains(form->Edit5->text()));
    }
    // The window's keys still work: Ctrl+Z takes the moves of the slider back, in one step
    // as in the window.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bar->position(), 900);
    EXPECT_EQ(form->ScrollBar1->position(), orbit::SliderOf(orbit::Slider::Period).Start);
}

TEST(Presentation, EscF11AndTheButtonLeaveItAsTheWindowWas) {
    auto form = openWindow(QSize(1200, 800));
    form->ScrollBar3->setFocus();
    const Qt::WindowStates states = form->windowState();
    struct Way {
        const char* name;
        void (*leave)(TForm1&);
    };
    const Way ways[] = {
        {"Esc", [](TForm1& f) { QTest::keyClick(f.Presentation, Qt::Key_Escape); }},
        {"F11", [](TForm1& f) { QTest::keyClick(f.Presentation, Qt::Key_F11); }},
        {"Zurück", [](TForm1& f) { f.Presentation->closeButton()->click(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTest::keyClick(form.get(), Qt::Key_F11);
        ASSERT_TRUE(form->Presentation->isVisible());
        EXPECT_TRUE(form->windowState() & Qt::WindowFullScreen);
        EXPECT_EQ(form->Presentation->geometry(), form->rect());
        way.leave(*form);
        EXPECT_FALSE(form->Presentation->isVisible());
        EXPECT_EQ(form->windowState(), states);
        EXPECT_EQ(QApplication::focusWidget(), form->ScrollBar3);
        // Leaving picks no other slider: the next presentation starts where this one ended.
        EXPECT_EQ(form->Presentation->activeSlider(), 0);
    }
    // F1 asks for help in the window: the presentation makes room for the information screen.
    QTest::keyClick(form.get(), Qt::Key_F11);
    QTest::keyClick(form->Presentation, Qt::Key_F1);
    EXPECT_FALSE(form->Presentation->isVisible());
    EXPECT_TRUE(form->Panel4->isVisible());
}

// In the panel's title row, left of the room kept free at its right end.
TEST(Presentation, ItsButtonSitsInThePanelsTitleRowAndInTheTabChain) {
    auto form = openWindow();
    const QPushButton* button = form->PresentationButton;
    EXPECT_EQ(button->parentWidget(), form->Analysis);
    EXPECT_TRUE(button->isVisible());
    EXPECT_LE(button->geometry().bottom(), 30);
    EXPECT_LE(button->geometry().right() + 1, form->Analysis->width() - 110);
    EXPECT_EQ(button->text(), QStringLiteral("Präsentation"));
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("F11")));
    // After the layout's controls.
    EXPECT_EQ(form->Button11->nextInFocusChain(), button);
    // Then the "Datei" menu beside it, then the figures.
    auto nextInTabChain = [](const QWidget* w) {
        QWidget* next = w->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    const QWidget* menu = form->Files->menuButton();
    EXPECT_EQ(nextInTabChain(button), menu);
    EXPECT_EQ(nextInTabChain(menu), form->Analysis->fitQuality()->rmsField());
}

} // namespace
