// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/analysispanel.h"
#include "app/window/form1.h"
#include "app/views/presentationview.h"
#include "platform/scrollbar.h"
#include "platform/tracebitmap.h"
#include "screen_cases.h"
#include "systems/charts.h"
#include "systems/referencesystems.h"
#include "window_helpers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace window_helpers;

const screen_cases::ScreenCase& screen() {
    return *screen_cases::current;
}

// The window as the program starts it.
std::unique_ptr<TForm1> startMaximised() {
    auto form = std::make_unique<TForm1>();
    form->showMaximized();
    form->activateWindow();
    QApplication::processEvents();
    return form;
}

// Whatever of the control its panel lets show can be scrolled into the client area.
bool reachable(TForm1& form, QWidget* w) {
    form.Scroller->ensureWidgetVisible(w, 0, 0);
    QApplication::processEvents();
    const QRect viewport = form.Scroller->viewport()->rect();
    const QRect shown = w->visibleRegion().boundingRect();
    const QRect at(w->mapTo(form.Scroller->viewport(), shown.topLeft()), shown.size());
    return !shown.isEmpty() && viewport.contains(at);
}

// Every control the keyboard can reach on the content, the panel's among them.
std::vector<QWidget*> controls(const TForm1& form) {
    std::vector<QWidget*> found;
    for (QWidget* w : form.Content->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form.Content))
            found.push_back(w);
    return found;
}

// The information screen as the program starts with it, the data screen, then the window
// behind them: the screens' buttons, the panel and every control can be reached, and only
// up and down need scrolling once the screens are closed.
void expectEveryControlReachable(TForm1& form) {
    ASSERT_TRUE(form.Panel4->isVisible()) << "the information screen at start-up";
    for (QWidget* w : {form.Button7, form.Button6})
        EXPECT_TRUE(reachable(form, w)) << w->objectName().toStdString();
    form.Button9->click();
    EXPECT_TRUE(reachable(form, form.Button11));
    form.Button11->click();
    form.Button6->click();
    QApplication::processEvents();

    EXPECT_TRUE(form.Analysis->isVisible());
    EXPECT_EQ(form.Analysis->pos(),
              screen().panelBeside ? app::AnalysisPanel::Geometry.topLeft() : TForm1::PanelBelow);
    EXPECT_FALSE(form.Scroller->horizontalScrollBar()->isVisible());
    const std::vector<QWidget*> all = controls(form);
    EXPECT_GE(all.size(), 26u + 9u) << "the layout's controls and the panel's";
    for (QWidget* w : all)
        EXPECT_TRUE(reachable(form, w)) << w->objectName().toStdString();
    EXPECT_TRUE(reachable(form, form.PresentationButton));
}

TEST(Screen, StartsMaximisedAtAWholeNumberOfDevicePixelsPerPixel) {
    auto form = startMaximised();
    EXPECT_EQ(form->devicePixelRatioF(), screen().ratio);
    EXPECT_EQ(form->geometry(), form->screen()->availableGeometry());
    // Restored, it has the layout's size, not the one it was maximised to.
    form->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(form->size(), TForm1::NormalSize);
}

// The client area a window manager with a taskbar leaves the maximised window.
TEST(Screen, ThePanelShowsAndEveryControlCanBeReached) {
    auto form = startMaximised();
    form->showNormal();
    form->setGeometry(QRect(QPoint(0, 0), screen().client));
    QApplication::processEvents();
    ASSERT_EQ(form->size(), screen().client);
    expectEveryControlReachable(*form);
}

// An X11 display without a window manager: the request to maximise is left unanswered and
// the window would stay at its normal size, taller than any of these screens.
TEST(Screen, WhereNothingMaximisesItTheWindowTakesTheAvailableArea) {
    auto form = std::make_unique<TForm1>();
    form->showMaximized();
    // The offscreen platform carries the request out only once the events run: until then
    // the window stands as nothing had answered it.
    ASSERT_EQ(form->size(), TForm1::NormalSize);
    form->fitIntoScreen();
    EXPECT_EQ(form->geometry(), form->screen()->availableGeometry());
    QApplication::processEvents();
    expectEveryControlReachable(*form);

    // A window within the screen is left as it is, maximised or not: a tiling window
    // manager may give it less than the whole screen.
    auto tiled = std::make_unique<TForm1>();
    const QSize half = tiled->screen()->availableGeometry().size() / 2;
    tiled->resize(half);
    tiled->show();
    QApplication::processEvents();
    tiled->setWindowState(Qt::WindowMaximized); // carried out once the events run
    ASSERT_TRUE(tiled->isMaximized());
    ASSERT_TRUE(tiled->screen()->availableGeometry().contains(tiled->frameGeometry()));
    tiled->fitIntoScreen();
    EXPECT_EQ(tiled->size(), half);
}

// Every pixel of the trace that differs from the plain chart is a solid block of k x k
// device pixels on the view, k the magnification times the device pixel ratio; everything
// else is the chart set at k device pixels per pixel.
void expectMagnifiedChart(const TForm1& form) {
    app::PresentationView& view = *form.Presentation;
    const int k = view.scale() * screen().ratio;
    ASSERT_TRUE(view.rect().contains(view.chartRect()));
    const QImage shown = rgb32(view.grab(view.chartRect()).toImage());
    ASSERT_EQ(shown.size(), QSize(940, 470) * k);
    const QImage trace = rgb32(form.traceBitmap()->image());
    const QImage plain = rgb32(systems::composeChart(form.session().system(), 1));
    const QImage fine = rgb32(systems::composeChart(form.session().system(), k));
    int curvePixels = 0;
    for (int y = 0; y < 470; ++y)
        for (int x = 0; x < 940; ++x) {
            const bool curve = trace.pixel(x, y) != plain.pixel(x, y);
            curvePixels += curve;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const QPoint at(k * x + dx, k * y + dy);
                    ASSERT_EQ(shown.pixel(at), curve ? trace.pixel(x, y) : fine.pixel(at))
                        << "pixel " << x << ", " << y << (curve ? " of the curve" : "");
                }
        }
    EXPECT_GT(curvePixels, 500);
}

TEST(Screen, ThePresentationViewMagnifiesTheChartByTheLargestWholeNumberThatFits) {
    auto form = startMaximised();
    form->Button6->click();
    form->RadioButton5->click(); // Sagittarius (Stern S02): its curve runs off the chart
    form->Button3->click();
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "F11" : "the button");
        if (byKey)
            QTest::keyClick(form.get(), Qt::Key_F11);
        else
            form->PresentationButton->click();
        QApplication::processEvents();
        app::PresentationView& view = *form->Presentation;
        ASSERT_TRUE(view.isVisible());
        EXPECT_TRUE(form->isFullScreen());
        EXPECT_EQ(view.size(), form->screen()->geometry().size());
        EXPECT_EQ(view.scale(), screen().presentationScale);
        expectMagnifiedChart(*form);
        // The figures in their cells, on the screen.
        for (const QLabel* label : view.figureValues()) {
            EXPECT_TRUE(view.rect().contains(label->geometry()));
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        }
        EXPECT_TRUE(view.rect().contains(view.closeButton()->geometry()));

        // The sliders answer the keys, and the view follows: "Start" traces this curve too.
        const int period = form->ScrollBar1->position();
        QTest::keyClick(form->Presentation, Qt::Key_Left);
        EXPECT_EQ(form->ScrollBar1->position(), period - 1);
        expectMagnifiedChart(*form);
        QTest::keyClick(form->Presentation, Qt::Key_Right);
        EXPECT_EQ(form->ScrollBar1->position(), period);

        if (byKey)
            QTest::keyClick(form->Presentation, Qt::Key_Escape);
        else
            view.closeButton()->click();
        QApplication::processEvents();
        EXPECT_FALSE(view.isVisible());
        EXPECT_FALSE(form->isFullScreen());
        EXPECT_TRUE(form->isMaximized());
    }
}

} // namespace
