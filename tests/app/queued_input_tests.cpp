// SPDX-License-Identifier: GPL-2.0-or-later
// Input that arrives while a curve is being drawn, as on a busy school laptop: two clicks or
// keys sent at once, a drag faster than the curves, key repeat. Queued, every input must
// count and the window must end exactly where the same input one event at a time ends.
#include "app/files/filemenu.h"
#include "app/files/sessionfile.h"
#include "app/views/analysispanel.h"
#include "app/views/fitqualityview.h"
#include "app/views/massinclinationview.h"
#include "app/views/orbitview.h"
#include "app/views/panelwidgets.h"
#include "app/window/form1.h"
#include "file_helpers.h"
#include "orbit/massfunction.h"
#include "orbit/orbitmodel.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/tracebitmap.h"
#include "window_helpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace window_helpers;

// Everything the user can see: the controls, the readouts, the chart and the panel.
struct Seen {
    int system = 0;
    std::vector<int> positions;
    std::vector<std::string> readouts;
    std::vector<std::string> panel;
    QImage presented;
    std::optional<int> chartCursor; // the time the orbit view's keys chose
    std::array<std::optional<app::Session::Best>, systems::SystemCount> bestFits;

    explicit Seen(const TForm1& form)
        : system(form.checkedSystemIndex()), bestFits(form.session().stored().BestFits) {
        for (const platform::ScrollBar* bar : form.scrollBars())
            positions.push_back(bar->position());
        for (const QLineEdit* edit : form.readouts())
            readouts.push_back(edit->text().toStdString());
        for (const QLineEdit* edit : form.Analysis->findChildren<QLineEdit*>())
            panel.push_back(edit->text().toStdString());
        presented = form.PaintBox1->presented();
        chartCursor = form.PaintBox1->cursorColumn();
    }
};

void expectSame(const Seen& queued, const Seen& oneByOne) {
    EXPECT_EQ(queued.bestFits, oneByOne.bestFits);
    EXPECT_EQ(queued.system, oneByOne.system);
    EXPECT_EQ(queued.positions, oneByOne.positions);
    EXPECT_EQ(queued.readouts, oneByOne.readouts);
    EXPECT_EQ(queued.chartCursor, oneByOne.chartCursor);
    EXPECT_EQ(queued.panel, oneByOne.panel);
    EXPECT_TRUE(queued.presented == oneByOne.presented) << "the charts differ";
}

// The session and the controls agree, and the chart shows one direct draw of the setting.
void expectCoherent(TForm1& form) {
    const app::Setting& s = form.session().setting();
    EXPECT_EQ(form.checkedSystemIndex(), s.System);
    for (const orbit::Slider slider : orbit::AllSliders)
        EXPECT_EQ(form.scrollBarOf(slider)->position(), orbit::PositionOf(s.Positions, slider));
    if (!form.shownCurve())
        return;
    EXPECT_EQ(form.shownCurve()->Positions, s.Positions);
    const Seen now(form);
    form.Button1->click();
    expectSame(now, Seen(form));
}

// One input, performed at once or posted behind whatever runs.
struct Input {
    std::function<void(TForm1&)> perform;
    std::function<void(TForm1&)> post;
};

Input shortcut(int key, Qt::KeyboardModifiers modifiers) {
    auto press = [key, modifiers](TForm1& f) {
        // Shortcuts go to the active window; two windows are open here.
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, static_cast<Qt::Key>(key), modifiers);
    };
    return {press, [press](TForm1& f) {
                QMetaObject::invokeMethod(
                    &f, [press, &f] { press(f); }, Qt::QueuedConnection);
            }};
}
const Input kUndo = shortcut(Qt::Key_Z, Qt::ControlModifier);
const Input kRedo = shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);

Input click(QAbstractButton* (*button)(TForm1&)) {
    return {[button](TForm1& f) { button(f)->click(); },
            [button](TForm1& f) {
                QMetaObject::invokeMethod(button(f), &QAbstractButton::click, Qt::QueuedConnection);
            }};
}

Input keyOn(QWidget* (*target)(TForm1&), Qt::Key key) {
    return {[target, key](TForm1& f) {
                QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(target(f), &event);
            },
            [target, key](TForm1& f) {
                QCoreApplication::postEvent(target(f),
                                            new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            }};
}

app::MassInclinationDiagram* diagramOf(TForm1& f) {
    return f.Analysis->massInclination()->diagram();
}

QMouseEvent* mouseEvent(QWidget* w, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons{} : Qt::MouseButtons{Qt::LeftButton};
    return new QMouseEvent(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
}

// A click on the mass-inclination diagram at an inclination: press and release.
Input diagramClick(double degrees) {
    auto events = [degrees](TForm1& f) {
        app::MassInclinationDiagram* d = diagramOf(f);
        const QPointF at(d->xOfInclination(degrees), d->height() / 2.0);
        return std::vector<QMouseEvent*>{mouseEvent(d, QEvent::MouseButtonPress, at),
                                         mouseEvent(d, QEvent::MouseButtonRelease, at)};
    };
    return {[events](TForm1& f) {
                for (QMouseEvent* e : events(f)) {
                    QApplication::sendEvent(diagramOf(f), e);
                    delete e;
                }
            },
            [events](TForm1& f) {
                for (QMouseEvent* e : events(f))
                    QCoreApplication::postEvent(diagramOf(f), e);
            }};
}

// Runs `inputs` on a window prepared by `prepare`, once posted all at once behind a redraw
// and once one at a time, and compares what the user sees at the end.
struct Outcome {
    std::unique_ptr<TForm1> queued;
    std::unique_ptr<TForm1> oneByOne;
};
Outcome runBothWays(const std::function<void(TForm1&)>& prepare, const std::vector<Input>& inputs) {
    Outcome o{openWindow(), openWindow()};
    prepare(*o.queued);
    prepare(*o.oneByOne);
    for (const Input& i : inputs)
        i.post(*o.queued);
    QApplication::processEvents();
    for (const Input& i : inputs) {
        i.perform(*o.oneByOne);
        QApplication::processEvents();
    }
    expectSame(Seen(*o.queued), Seen(*o.oneByOne));
    expectCoherent(*o.queued);
    return o;
}

void bh1Fit(TForm1& f) {
    f.Button3->click();
}

// "optimaler Fit" on Gaia BH1, then the omega slider focused, as a student would leave it.
void bh1FitOmegaFocused(TForm1& f) {
    f.Button3->click();
    f.ScrollBar3->setFocus();
}

const Input kOmegaRight = keyOn([](TForm1& f) -> QWidget* { return f.ScrollBar3; }, Qt::Key_Right);
const Input kGaiaNs1 = click([](TForm1& f) -> QAbstractButton* { return f.RadioButton2; });
const Input kClear = click([](TForm1& f) -> QAbstractButton* { return f.Button4; });

// The settings that undo goes back through, from the current one; the session is left at
// the oldest.
std::vector<app::Setting> undoChain(TForm1& f) {
    std::vector<app::Setting> chain{f.session().setting()};
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t before = f.session().revision();
        f.session().undo();
        if (f.session().revision() == before)
            break;
        chain.push_back(f.session().setting());
    }
    return chain;
}

void expectSameUndoChains(Outcome& o) {
    EXPECT_EQ(undoChain(*o.queued), undoChain(*o.oneByOne));
}

QString field(TForm1& f, QLineEdit* (app::MassInclinationView::*which)() const) {
    return (f.Analysis->massInclination()->*which)()->text();
}

const orbit::SliderPositions& bh1FitPositions() {
    return systems::SystemAt(systems::GaiaBH1).Fit;
}

TEST(QueuedInput, UndoThenRedoEndsAtTheFit) {
    const Outcome o = runBothWays(bh1Fit, {kUndo, kRedo});
    EXPECT_EQ(o.queued->session().positions(), bh1FitPositions());
}

TEST(QueuedInput, ASwitchThenUndoEndsOnTheFirstSystemWithItsFit) {
    const Outcome o = runBothWays(
        bh1Fit, {click([](TForm1& f) -> QAbstractButton* { return f.RadioButton2; }), kUndo});
    EXPECT_EQ(o.queued->session().system(), systems::GaiaBH1);
    EXPECT_EQ(o.queued->session().positions(), bh1FitPositions());
    // The undone switch draws the restored setting: curve, readouts and panel.
    ASSERT_TRUE(o.queued->shownCurve());
    EXPECT_EQ(o.queued->Edit6->text(), QStringLiteral("65,36"));
}

TEST(QueuedInput, AFitThenUndoGoesBackToTheSettingBeforeTheFit) {
    const Outcome o = runBothWays(
        [](TForm1& f) {
            f.ScrollBar1->setFocus();
            QTest::keyClick(f.ScrollBar1, Qt::Key_Right);
        },
        {click([](TForm1& f) -> QAbstractButton* { return f.Button3; }), kUndo});
    EXPECT_EQ(o.queued->session().positions().Period, 20001);
    EXPECT_EQ(o.queued->Edit1->text(), QStringLiteral("200,01"));
}

// Along the curve the mass function stays that of the fit, whatever order the clicks are
// taken in, and however many there are.
TEST(QueuedInput, ClicksAlongTheMassCurveKeepTheCurve) {
    const Outcome two = runBothWays(bh1Fit, {diagramClick(45), diagramClick(150)});
    TForm1& f = *two.queued;
    EXPECT_EQ(f.session().positions().Inclination,
              std::lround(diagramOf(f)->inclinationAt(diagramOf(f)->xOfInclination(150)) * 10));
    EXPECT_EQ(field(f, &app::MassInclinationView::massFunctionField), QStringLiteral("3,93"));
    EXPECT_EQ(f.Edit6->text(), QStringLiteral("65,36"));

    auto many = openWindow();
    bh1Fit(*many);
    for (int i = 0; i < 5000; ++i)
        diagramClick(i % 2 ? 150 : 45).post(*many);
    QApplication::processEvents();
    expectSame(Seen(*many), Seen(*two.oneByOne));
}

// A session opened while a curve is drawn replaces the whole state: the curve drawn for the
// old one is no best fit of the new one, and is not what a saved file keeps.
TEST(QueuedInput, ASessionOpenedWhileACurveIsDrawnKeepsItsOwnBestFits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    app::Session::Stored held;
    held.System = systems::GaiaBH2;
    held.Positions[systems::GaiaBH2] = systems::SystemAt(systems::GaiaBH2).Fit;
    const QString path = dir.filePath(QStringLiteral("bh2.dbsitzung"));
    ASSERT_TRUE(file_helpers::writeFile(path, app::sessionfile::write(held)));
    file_helpers::Answers answers;
    answers.openPath = path;
    const Input open = shortcut(Qt::Key_O, Qt::ControlModifier);

    Outcome o = runBothWays(
        [&](TForm1& f) {
            f.Files->setDialogs(file_helpers::fakeDialogs(answers));
            bh1FitOmegaFocused(f);
        },
        {kOmegaRight, open});
    for (TForm1* f : {o.queued.get(), o.oneByOne.get()}) {
        EXPECT_EQ(f->session().system(), systems::GaiaBH2);
        for (int system = 0; system < systems::SystemCount; ++system) {
            if (system != systems::GaiaBH2) {
                EXPECT_FALSE(f->session().bestFit(system)) << system;
            }
        }
        // Back on Gaia BH1 nothing was reached yet in this session.
        f->RadioButton1->click();
        EXPECT_EQ(f->Analysis->fitQuality()->bestField()->text(), app::noFigure());
        EXPECT_FALSE(app::sessionfile::write(f->session().stored()).contains("18539"));
    }
    expectSameUndoChains(o);
}

// A click on the mass-inclination diagram behind a switch of system or "Löschen" finds the
// bare chart, as a slower hand would: nothing to move along.
TEST(QueuedInput, ADiagramClickBehindASwitchOrClearDoesWhatItDoesSlowly) {
    const Input orbitViewKey =
        keyOn([](TForm1& f) -> QWidget* { return f.Analysis->orbitView(); }, Qt::Key_Right);
    for (const Input& bareChart : {kGaiaNs1, kClear}) {
        Outcome o = runBothWays(bh1FitOmegaFocused,
                                {kOmegaRight, bareChart, diagramClick(50), orbitViewKey});
        EXPECT_FALSE(o.queued->shownCurve());
        expectSameUndoChains(o);
    }
    // And the other way round: behind "Start" on a bare chart the click finds the curve that
    // "Start" brings, although the diagram has not shown it yet.
    const Input start = click([](TForm1& f) -> QAbstractButton* { return f.Button1; });
    Outcome o = runBothWays([](TForm1& f) { f.Button3->click(), f.Button4->click(); },
                            {start, diagramClick(50)});
    EXPECT_EQ(
        o.queued->session().positions().Inclination,
        std::lround(diagramOf(*o.queued)->inclinationAt(diagramOf(*o.queued)->xOfInclination(50)) *
                    10));
    expectSameUndoChains(o);
}

// Face on the mass function is zero and every mass gives the same flat curve: the diagram's
// axis is then that of a fresh start, not the one of the curve before.
TEST(QueuedInput, FaceOnTheDiagramHasTheAxisOfAFreshStart) {
    const Input massHome = keyOn([](TForm1& f) -> QWidget* { return f.ScrollBar4; }, Qt::Key_Home);
    const Input inclinationHome =
        keyOn([](TForm1& f) -> QWidget* { return f.ScrollBar6; }, Qt::Key_Home);
    Outcome o = runBothWays(bh1Fit, {massHome, inclinationHome});

    auto fresh = openWindow();
    for (const orbit::Slider slider : orbit::AllSliders)
        fresh->session().setPosition(slider,
                                     orbit::PositionOf(o.queued->session().positions(), slider));
    QApplication::processEvents();
    ASSERT_EQ(fresh->session().setting(), o.queued->session().setting());
    const app::MassInclinationDiagram* d = diagramOf(*o.queued);
    const app::MassInclinationDiagram* f = diagramOf(*fresh);
    EXPECT_EQ(d->massBottom(), f->massBottom());
    EXPECT_EQ(d->massTop(), f->massTop());
    EXPECT_EQ(diagramOf(*o.queued)->grab().toImage(), diagramOf(*fresh)->grab().toImage());
}

TEST(QueuedInput, UndoAfterASwitchDrawsTheRestoredSetting) {
    auto form = openWindow();
    form->Button3->click();
    const QImage fitted = form->traceBitmap()->image();
    form->RadioButton2->click();
    EXPECT_FALSE(form->shownCurve());
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(form->RadioButton1->isChecked());
    ASSERT_TRUE(form->shownCurve());
    EXPECT_EQ(form->traceBitmap()->image(), fitted);
    EXPECT_EQ(form->PaintBox1->presented(), fitted);
    EXPECT_NE(form->Edit7->text(), QString());
}

// ---- On a slow machine: every curve takes 20 ms ----

std::unique_ptr<TForm1> slowWindow() {
    auto form = openWindow();
    form->setAfterTraceForTests([] { QThread::msleep(20); });
    return form;
}

// f(M) of the setting, and how far one step of the mass slider moves it there.
struct MassFunctionNow {
    double value;
    double oneStep;
};
MassFunctionNow massFunctionOf(const app::Setting& s) {
    const orbit::SystemConstants& c = systems::SystemAt(s.System).Constants;
    auto f = [&](orbit::SliderPositions p) {
        return orbit::MassFunction(orbit::ConvertSliders(p, c.MegaSolarMassUnit), c.MassStar);
    };
    orbit::SliderPositions up = s.Positions;
    ++up.CompactMass;
    return {f(s.Positions), f(up) - f(s.Positions)};
}

TEST(SlowMachine, FortyKeysOnTheDiagramAndOnASliderAreFortySteps) {
    auto form = slowWindow();
    form->Button3->click(); // Gaia BH1: i = 126.8 degrees
    const MassFunctionNow start = massFunctionOf(form->session().setting());
    const int draws = form->drawCount();
    for (int i = 0; i < 40; ++i)
        keyOn([](TForm1& f) -> QWidget* { return diagramOf(f); }, Qt::Key_Left).post(*form);
    QApplication::processEvents();
    // From 127 degrees (the setting's own, rounded) 40 degrees down.
    EXPECT_EQ(form->session().positions().Inclination, 870);
    EXPECT_LE(form->drawCount() - draws, 3) << "keys taken while a curve is drawn coalesce";
    const MassFunctionNow end = massFunctionOf(form->session().setting());
    EXPECT_LE(std::fabs(end.value - start.value), std::fabs(end.oneStep));

    const int omega = form->ScrollBar3->position();
    for (int i = 0; i < 40; ++i)
        keyOn([](TForm1& f) -> QWidget* { return f.ScrollBar3; }, Qt::Key_Right).post(*form);
    QApplication::processEvents();
    EXPECT_EQ(form->ScrollBar3->position(), omega + 40);
    expectCoherent(*form);
}

TEST(SlowMachine, ADragAlongTheMassCurveKeepsItsMassFunctionAndIsOneUndoStep) {
    auto form = slowWindow();
    form->Button3->click();
    const app::Setting before = form->session().setting();
    const MassFunctionNow start = massFunctionOf(before);
    app::MassInclinationDiagram* d = diagramOf(*form);
    const double y = d->height() / 2.0;
    auto x = [&](int k) { return d->xOfInclination(126.0 - k * 1.4); }; // to 57.4 degrees
    QCoreApplication::postEvent(d, mouseEvent(d, QEvent::MouseButtonPress, {x(0), y}));
    for (int k = 1; k < 50; ++k)
        QCoreApplication::postEvent(d, mouseEvent(d, QEvent::MouseMove, {x(k), y}));
    QCoreApplication::postEvent(d, mouseEvent(d, QEvent::MouseButtonRelease, {x(49), y}));
    QApplication::processEvents();

    const app::Setting after = form->session().setting();
    EXPECT_EQ(after.Positions.Inclination, std::lround(d->inclinationAt(x(49)) * 10));
    const MassFunctionNow end = massFunctionOf(after);
    EXPECT_LE(std::fabs(end.value - start.value), std::fabs(end.oneStep));
    expectCoherent(*form);

    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->session().setting(), before) << "the whole drag is one undo step";
}

// "optimaler Fit" sets six sliders at once: one undo step, and the best fit so far is only
// ever a setting the user really had, never one on the way.
TEST(SlowMachine, AFitIsOneStepAndTheBestFitIsAlwaysAWholeSetting) {
    auto form = slowWindow();
    std::vector<app::Setting> had{form->session().setting()};
    QObject::connect(&form->session(), &app::Session::changed, form.get(),
                     [&](app::Session::Change) { had.push_back(form->session().setting()); });
    for (int system = 0; system < systems::SystemCount; ++system) {
        SCOPED_TRACE(systems::SystemAt(system).Caption);
        form->radioButtons()[static_cast<std::size_t>(system)]->click();
        const app::Setting beforeFit = form->session().setting();
        form->Button3->click();
        EXPECT_EQ(form->session().positions(), systems::SystemAt(system).Fit);
        const std::optional<app::Session::Best>& best = form->session().bestFit(system);
        ASSERT_TRUE(best);
        EXPECT_NE(std::find(had.begin(), had.end(), app::Setting{system, best->Positions}),
                  had.end());
        EXPECT_EQ(best->Positions, systems::SystemAt(system).Fit);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form->session().setting(), beforeFit);
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
}

} // namespace
