// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own share of a redraw: the curve, its figures, the readouts and the panel
// after a click on "Start"; and a burst of queued key presses behind one redraw, which the
// window takes in one go and draws once more.
#include "app/window/form1.h"
#include "platform/scrollbar.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TForm1> openWindow() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->Panel4->hide();
    QApplication::processEvents();
    return form;
}

void Window_Redraw(benchmark::State& state) {
    auto form = openWindow();
    form->Button3->click(); // Gaia BH1's best fit, with every figure of the panel
    for (auto _ : state)
        form->Button1->click();
}
BENCHMARK(Window_Redraw)->Name("Window/Redraw")->Unit(benchmark::kMillisecond);

// A thousand key presses waiting while one redraw runs, as fast key repeat on a slow PC
// leaves them: every one moves the slider, and only the last setting is drawn again.
void Window_QueuedKeys(benchmark::State& state) {
    auto form = openWindow();
    const int draws = form->drawCount();
    int round = 0;
    for (auto _ : state) {
        const Qt::Key key = ++round % 2 ? Qt::Key_Right : Qt::Key_Left;
        for (int i = 0; i < 1000; ++i)
            QCoreApplication::postEvent(form->ScrollBar3,
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        form->Button1->click();
    }
    state.counters["drawsPerBurst"] =
        static_cast<double>(form->drawCount() - draws) / static_cast<double>(round);
}
BENCHMARK(Window_QueuedKeys)->Name("Window/QueuedKeys")->Unit(benchmark::kMillisecond);

} // namespace
