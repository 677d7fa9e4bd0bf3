// SPDX-License-Identifier: GPL-2.0-or-later
// Everyone in the class: names for screen readers, the keyboard alone, and small screens.
#include "app/views/analysispanel.h"
#include "app/window/form1.h"
#include "app/session/settinghistory.h"
#include "platform/imagebox.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace window_helpers;

// Every interface below `root` in the accessibility tree, as a screen reader walks it.
void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            walk(child, visit);
}

TEST(Accessibility, EveryInteractiveControlHasAUniqueGermanName) {
    auto form = openWindow();
    form->Button6->click();
    std::map<QString, int> names;
    int interactive = 0;
    walk(QAccessible::queryAccessibleInterface(form.get()), [&](QAccessibleInterface* a) {
        auto* w = qobject_cast<QWidget*>(a->object());
        // What a user can reach with the keyboard is what must be named.
        if (!w || !(w->focusPolicy() & Qt::TabFocus))
            return;
        ++interactive;
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << w->objectName().toStdString();
        ++names[name];
    });
    // The layout's 26 controls and the panel's.
    EXPECT_GE(interactive, 26 + 8);
    for (const auto& [name, count] : names)
        EXPECT_EQ(count, 1) << name.toStdString();
    // Some of them by the words the issue of names is about.
    auto nameOf = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(nameOf(form->ScrollBar1), QStringLiteral("Umlaufzeit T"));
    EXPECT_EQ(nameOf(form->ScrollBar5), QStringLiteral("Zeitversatz"));
    EXPECT_EQ(nameOf(form->Edit6), QStringLiteral("Amplitude in km/s"));
    EXPECT_EQ(nameOf(form->Button3), QStringLiteral("optimaler Fit"));
    EXPECT_EQ(nameOf(form->RadioButton5), QStringLiteral("Sagittarius (Stern S02)"));
    EXPECT_TRUE(nameOf(form->Button7).startsWith(QStringLiteral("Schließen")));
    EXPECT_TRUE(nameOf(form->Button11).startsWith(QStringLiteral("Schließen")));
    // The labels beside the bars point at them.
    EXPECT_EQ(form->Label2->buddy(), form->ScrollBar2);
}

TEST(Accessibility, TheScreensAndTheChartCanBeRead) {
    auto form = openWindow();
    auto describe = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    const QString info = describe(form->Image2);
    EXPECT_TRUE(info.contains(QStringLiteral("Kurvenanpassung: Radialgeschwindigkeiten von GAIA")));
    EXPECT_TRUE(info.contains(QStringLiteral("Formel 1: v_z von phi von t gleich")));
    EXPECT_TRUE(info.contains(QStringLiteral("Formel 3: phi Punkt von t")));
    EXPECT_TRUE(info.contains(QStringLiteral("Kurvenanpassung („curve fitting“)")));
    const QString data = describe(form->Image6);
    EXPECT_TRUE(data.contains(QStringLiteral("Die Daten der Radialgeschwindigkeiten")));
    EXPECT_TRUE(data.contains(QStringLiteral("Sagittarius: 26 670 Lichtjahre")));

    EXPECT_EQ(describe(form->PaintBox1),
              QStringLiteral("Radialgeschwindigkeiten von Gaia BH1: 41 gemessene Punkte. Keine "
                             "Kurve eingezeichnet."));
    form->Button6->click();
    form->RadioButton3->click();
    form->Button3->click();
    EXPECT_EQ(describe(form->PaintBox1),
              QStringLiteral("Radialgeschwindigkeiten von Gaia BH2: 37 simulierte Punkte. Eine "
                             "berechnete Kurve ist eingezeichnet."));
}

TEST(Keyboard, TabToTheEccentricityAndPageDown) {
    auto form = openWindow();
    form->Button6->click();
    form->ScrollBar1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->ScrollBar2);
    QTest::keyClick(form->ScrollBar2, Qt::Key_PageDown);
    EXPECT_EQ(form->ScrollBar2->position(), 10);
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("0,010"));
}

TEST(Keyboard, F1AndEscOpenAndCloseTheScreens) {
    auto form = openWindow();
    form->Button6->click();
    ASSERT_TRUE(form->Panel4->isHidden());
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_FALSE(form->Panel4->isHidden());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->Panel4->isHidden());
    // With both screens up, Esc closes the data screen on top first.
    form->Button5->click();
    form->Button9->click();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->Panel6->isHidden());
    EXPECT_FALSE(form->Panel4->isHidden());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->Panel4->isHidden());
}

TEST(Keyboard, UndoAndRedoRestoreThePositionsExactly) {
    auto form = openWindow();
    form->Button6->click();
    auto undo = [&] { QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier); };
    auto redo = [&] {
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    };
    auto positions = [&] { return form->session().positions(); };

    const orbit::SliderPositions start = positions();
    // A run of changes to one slider is one step.
    form->ScrollBar2->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(form->ScrollBar2, Qt::Key_PageDown);
    const orbit::SliderPositions afterKeys = positions();
    form->Button3->click(); // a fit: one step
    const orbit::SliderPositions fitted = positions();
    form->RadioButton6->click(); // a switch: a step of its own, clamping the period
    const orbit::SliderPositions switched = positions();
    ASSERT_EQ(switched.Period, 500);

    undo();
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(positions(), fitted);
    undo();
    EXPECT_EQ(positions(), afterKeys);
    undo();
    EXPECT_EQ(positions(), start);
    undo(); // nothing before the start
    EXPECT_EQ(positions(), start);

    redo();
    EXPECT_EQ(positions(), afterKeys);
    redo();
    EXPECT_EQ(positions(), fitted);
    redo();
    EXPECT_TRUE(form->RadioButton6->isChecked());
    EXPECT_EQ(positions(), switched);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("5"));

    // A move along the mass-inclination curve changes two sliders and is one step.
    form->Button3->click();
    const orbit::SliderPositions beforeMove = positions();
    QWidget* diagram = form->findChild<QWidget*>(QStringLiteral("MassInclinationDiagram"));
    ASSERT_NE(diagram, nullptr);
    diagram->setFocus();
    QTest::keyClick(diagram, Qt::Key_Left);
    ASSERT_NE(positions().CompactMass, beforeMove.CompactMass);
    ASSERT_NE(positions().Inclination, beforeMove.Inclination);
    undo();
    EXPECT_EQ(positions(), beforeMove);
}

// A run that never ends keeps only the latest steps, and those undo and redo exactly.
TEST(Keyboard, TheHistoryKeepsTheLatestStepsOnly) {
    using app::SettingHistory;
    auto settingAt = [](int step) {
        app::Setting s;
        s.System = step % 6;
        s.Positions.Period = step;
        return s;
    };
    SettingHistory history(settingAt(0));
    constexpr int Steps = 3 * static_cast<int>(SettingHistory::MaxSteps) + 123;
    for (int step = 1; step <= Steps; ++step) {
        history.noteStep(settingAt(step));
        ASSERT_LE(history.size(), SettingHistory::MaxSteps);
    }
    const int kept = static_cast<int>(history.size());
    ASSERT_GE(kept, static_cast<int>(SettingHistory::MaxSteps - SettingHistory::DroppedAtOnce));
    for (int back = 1; back < kept; ++back) {
        const std::optional<app::Setting> s = history.undo();
        ASSERT_TRUE(s.has_value()) << back;
        ASSERT_EQ(*s, settingAt(Steps - back));
    }
    EXPECT_FALSE(history.undo().has_value());
    for (int forward = kept - 2; forward >= 0; --forward)
        ASSERT_EQ(history.redo(), settingAt(Steps - forward));
    EXPECT_FALSE(history.redo().has_value());
}

// On a screen smaller than the layout the window scrolls: every control of the layout and
// each screen's buttons can be brought into view. Where the panel does not fit beside the
// controls it goes below them, and the window scrolls up and down only. At full size there
// is nothing to scroll.
TEST(SmallScreens, EveryControlCanBeScrolledIntoView) {
    struct Case {
        QSize clientArea;
        bool horizontal, vertical; // the scroll bars that show
    };
    const Case cases[] = {{{1280, 675}, false, true},
                          {{1024, 723}, false, true},
                          {{1366, 723}, false, false},
                          {{1064, 720}, false, true}};
    for (const Case& c : cases) {
        const QSize size = c.clientArea;
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        auto form = openWindow(size);
        // Whatever of the control its panel lets show lies within the window's client area.
        auto reachable = [&](QWidget* w) {
            form->Scroller->ensureWidgetVisible(w, 0, 0);
            QApplication::processEvents();
            const QRect viewport = form->Scroller->viewport()->rect();
            const QRect shown = w->visibleRegion().boundingRect();
            const QRect at(w->mapTo(form->Scroller->viewport(), shown.topLeft()), shown.size());
            return !shown.isEmpty() && viewport.contains(at);
        };
        // The screens' own buttons, with the screens shown.
        form->Button5->click();
        for (QWidget* w : {form->Button7, form->Button6})
            EXPECT_TRUE(reachable(w)) << w->objectName().toStdString();
        form->Button9->click();
        EXPECT_TRUE(reachable(form->Button11));
        form->Button11->click();
        form->Button6->click();
        const auto bars = form->scrollBars();
        std::vector<QWidget*> controls(bars.begin(), bars.end());
        for (QWidget* w : form->radioButtons())
            controls.push_back(w);
        for (QWidget* w : {form->Button1, form->Button3, form->Button2, form->Button4,
                           form->Button5, form->Button9, form->Button8})
            controls.push_back(w);
        for (QWidget* w : controls)
            EXPECT_TRUE(reachable(w)) << w->objectName().toStdString();

        EXPECT_EQ(form->Scroller->horizontalScrollBar()->isVisible(), c.horizontal);
        EXPECT_EQ(form->Scroller->verticalScrollBar()->isVisible(), c.vertical);
        if (!c.horizontal && !c.vertical) {
            EXPECT_EQ(form->Content->size(), size);
        }
    }
}

} // namespace
