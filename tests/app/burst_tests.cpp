// SPDX-License-Identifier: GPL-2.0-or-later
// Bursts of queued input, as a slow school PC with fast key repeat or a macro tool produces
// them: thousands of events waiting while one redraw runs. The window takes them all in one
// go, draws once more, and ends exactly where the same input one event at a time ends.
#include "app/window/form1.h"
#include "platform/imagebox.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/tracebitmap.h"
#include "window_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace window_helpers;

// Everything the user can see of the window's state after a burst.
struct WindowState {
    std::vector<int> positions;
    int periodMaximum = 0;
    int system = 0;
    std::vector<std::string> readouts;
    std::string starMass;
    QImage traced;
    QImage presented;

    explicit WindowState(const TForm1& form)
        : periodMaximum(form.ScrollBar1->maximum()), system(form.checkedSystemIndex()),
          starMass(form.Label16->text().toStdString()), traced(form.traceBitmap()->image()),
          presented(form.PaintBox1->presented()) {
        for (const platform::ScrollBar* bar : form.scrollBars())
            positions.push_back(bar->position());
        for (const QLineEdit* edit : form.readouts())
            readouts.push_back(edit->text().toStdString());
    }
};

void expectSameState(const WindowState& burst, const WindowState& oneByOne) {
    EXPECT_EQ(burst.positions, oneByOne.positions);
    EXPECT_EQ(burst.periodMaximum, oneByOne.periodMaximum);
    EXPECT_EQ(burst.system, oneByOne.system);
    EXPECT_EQ(burst.readouts, oneByOne.readouts);
    EXPECT_EQ(burst.starMass, oneByOne.starMass);
    EXPECT_TRUE(burst.traced == oneByOne.traced) << "the trace bitmaps differ";
    EXPECT_TRUE(burst.presented == oneByOne.presented) << "the presented pictures differ";
}

// One user action, either queued behind a running redraw or performed on its own.
struct Action {
    enum Kind { Key, Fit, Switch } kind;
    int target; // scroll bar 1..6, or system index
    Qt::Key key = Qt::Key_unknown;

    void post(TForm1& form) const {
        switch (kind) {
        case Key: {
            QWidget* bar = form.scrollBars()[static_cast<std::size_t>(target - 1)];
            QCoreApplication::postEvent(bar, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            break;
        }
        case Fit:
            QMetaObject::invokeMethod(form.Button3, &QPushButton::click, Qt::QueuedConnection);
            break;
        case Switch:
            QMetaObject::invokeMethod(form.radioButtons()[static_cast<std::size_t>(target)],
                                      &QRadioButton::click, Qt::QueuedConnection);
            break;
        }
    }
    void perform(TForm1& form) const {
        switch (kind) {
        case Key: {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(form.scrollBars()[static_cast<std::size_t>(target - 1)],
                                        &event);
            break;
        }
        case Fit:
            form.Button3->click();
            break;
        case Switch:
            form.radioButtons()[static_cast<std::size_t>(target)]->click();
            break;
        }
    }
};

// Queues the actions behind a running redraw ("Start"), which meets them all.
std::unique_ptr<TForm1> burstOf(const std::vector<Action>& actions) {
    auto form = openWindow();
    for (const Action& a : actions)
        a.post(*form);
    form->Button1->click();
    QApplication::processEvents();
    return form;
}

// After a burst the window is in one piece: the chart, its calibration, the period range
// and the star's mass belong to the checked system, and the curve and the readouts are
// those of one direct draw at the final positions; after a switch, the bare chart.
void expectCoherentEnd(TForm1& form) {
    const int system = form.checkedSystemIndex();
    const systems::ReferenceSystem& row = systems::SystemAt(system);
    EXPECT_EQ(form.chartCalibration().BaselineY, row.Calibration.BaselineY);
    EXPECT_EQ(form.chartCalibration().PixelsPerDay, row.Calibration.PixelsPerDay);
    EXPECT_EQ(form.ScrollBar1->maximum(), row.PeriodMax);
    EXPECT_EQ(form.Label16->text().toStdString(), row.StarMassLabel);
    EXPECT_TRUE(form.Image->picture() ==
                form.chartHolders()[static_cast<std::size_t>(system)]->picture());
    if (!form.shownCurve()) {
        EXPECT_TRUE(form.PaintBox1->presented() ==
                    visiblePart(form.chartHolders()[static_cast<std::size_t>(system)]->picture()));
        EXPECT_EQ(form.Edit6->text(), QString());
        EXPECT_EQ(form.Edit7->text(), QString());
        return;
    }
    const WindowState afterBurst(form);
    form.Button1->click();
    expectSameState(afterBurst, WindowState(form));
}

TEST(Burst, FiveThousandQueuedKeyPressesEndInOneDirectDraw) {
    auto form = openWindow();
    form->ScrollBar3->setPosition(0);
    for (int i = 0; i < 5000; ++i)
        QCoreApplication::postEvent(form->ScrollBar3,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    form->Button1->click();
    EXPECT_EQ(form->ScrollBar3->position(), 5000);
    EXPECT_EQ(form->session().positions().Omega, 5000);
    // "Start" draws, takes the keys while its curve is traced, and draws their end once.
    EXPECT_EQ(form->drawCount(), 2);

    const WindowState afterBurst(*form);
    EXPECT_EQ(afterBurst.readouts[2], "50°");
    form->Button1->click(); // a direct draw at the same positions, nothing queued
    expectSameState(afterBurst, WindowState(*form));
}

// Inside a burst a fit or a switch runs in the middle of the handler before it, as every
// queued click does; whatever the order, the window ends in one piece.
TEST(Burst, MixedSlidersFitsAndSwitchesEndInOneCoherentState) {
    std::mt19937 rng(1655);
    const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_PageUp, Qt::Key_PageDown};
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const int lastKind : {Action::Key, Action::Fit, Action::Switch}) {
        std::vector<Action> actions;
        for (int i = 0; i < 5000; ++i) {
            const int r = pick(0, 99);
            if (r < 2)
                actions.push_back({Action::Fit, 0});
            else if (r < 4)
                actions.push_back({Action::Switch, pick(0, systems::SystemCount - 1)});
            else
                actions.push_back({Action::Key, pick(1, 6), keys[pick(0, 3)]});
        }
        // The burst ends in each kind of action: a slider change, a fit, a switch to a
        // system whose range clamps the period.
        actions.push_back({Action::Key, 2, Qt::Key_PageDown});
        if (lastKind == Action::Fit)
            actions.push_back({Action::Fit, 0});
        if (lastKind == Action::Switch) {
            actions.push_back({Action::Switch, systems::Sagittarius});
            actions.push_back({Action::Key, 1, Qt::Key_End});
            actions.push_back({Action::Switch, systems::J1655});
        }
        SCOPED_TRACE(lastKind);
        auto form = burstOf(actions);
        if (lastKind == Action::Switch) {
            EXPECT_TRUE(form->RadioButton6->isChecked());
            EXPECT_FALSE(form->shownCurve()) << "a switch last leaves the new chart bare";
        }
        expectCoherentEnd(*form);
        if (HasFailure())
            return;
    }
}

// A burst of slider keys alone ends exactly where the same keys one at a time end.
TEST(Burst, SliderKeysAloneEndWhereTheSameKeysOneAtATimeEnd) {
    std::mt19937 rng(4242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Qt::Key keys[] = {Qt::Key_Right,    Qt::Key_Left, Qt::Key_PageUp,
                            Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    std::vector<Action> actions;
    for (int i = 0; i < 4000; ++i)
        actions.push_back({Action::Key, pick(1, 6), keys[pick(0, i % 50 ? 3 : 5)]});
    auto burst = burstOf(actions);
    EXPECT_LE(burst->drawCount(), 2);

    auto calm = openWindow();
    calm->Button1->click();
    for (const Action& a : actions)
        a.perform(*calm);
    expectSameState(WindowState(*burst), WindowState(*calm));
}

TEST(Burst, ClearingInsideABurstEndsWithTheClearedChart) {
    std::vector<Action> actions(3000, Action{Action::Key, 6, Qt::Key_Left});
    auto burst = openWindow();
    for (const Action& a : actions)
        a.post(*burst);
    QMetaObject::invokeMethod(burst->Button4, &QPushButton::click, Qt::QueuedConnection);
    burst->Button1->click();

    auto calm = openWindow();
    calm->Button1->click();
    for (const Action& a : actions)
        a.perform(*calm);
    calm->Button4->click();
    expectSameState(WindowState(*burst), WindowState(*calm));
}

TEST(Burst, EndeInsideABurstClosesTheWindow) {
    auto form = openWindow();
    for (int i = 0; i < 2000; ++i)
        QCoreApplication::postEvent(form->ScrollBar4,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    QMetaObject::invokeMethod(form->Button2, &QPushButton::click, Qt::QueuedConnection);
    for (int i = 0; i < 2000; ++i)
        QCoreApplication::postEvent(form->ScrollBar4,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    form->Button1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ScrollBar4->position(), 4000);
    EXPECT_EQ(form->PaintBox1->presented(), form->traceBitmap()->image());
}

// Thousands of queued switches behind a redraw: each is taken in turn, none inside another,
// and the window ends with the chart of the last one.
TEST(Burst, ThousandsOfQueuedSwitchesEndOnTheLastSystemsChart) {
    auto form = openWindow();
    for (int i = 0; i < 6000; ++i) {
        QRadioButton* radio = i % 2 ? form->RadioButton2 : form->RadioButton3;
        QMetaObject::invokeMethod(radio, &QRadioButton::click, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(form->RadioButton4, &QRadioButton::click, Qt::QueuedConnection);
    form->Button1->click();
    EXPECT_EQ(form->drawCount(), 1) << "a switch shows its chart without a curve";
    EXPECT_TRUE(form->RadioButton4->isChecked());
    EXPECT_EQ(form->session().system(), systems::GaiaBH3);
    EXPECT_FALSE(form->shownCurve());
    EXPECT_EQ(form->PaintBox1->presented(), visiblePart(form->Image5->picture()));
    EXPECT_EQ(form->chartCalibration().BaselineY,
              systems::SystemAt(systems::GaiaBH3).Calibration.BaselineY);
    EXPECT_EQ(form->Label16->text(), QStringLiteral("0,76 M"));
}

} // namespace
