// SPDX-License-Identifier: GPL-2.0-or-later
// What one level of nested redraws costs in the window: the time of a redraw with nothing
// queued, and the stack that each queued slider change adds while redraws nest.
#include "app/form1.h"
#include "platform/scrollbar.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TForm1> openWindow() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->Panel4->hide();
    QApplication::processEvents();
    return form;
}

// Notes the stack address at which each key press reaches the scroll bar.
class StackProbe : public QObject {
public:
    std::vector<std::uintptr_t> depths;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
        return false;
    }
};

void Window_RedrawLevel(benchmark::State& state) {
    auto form = openWindow();
    for (auto _ : state)
        form->Button1->click();

    // Key presses queued behind "Start" each run one redraw level deeper than the last, up
    // to the nesting bound; the distance between their stack addresses is one level.
    StackProbe probe;
    form->ScrollBar2->installEventFilter(&probe);
    for (int i = 0; i < 4; ++i)
        QCoreApplication::postEvent(form->ScrollBar2,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    form->Button1->click();
    form->ScrollBar2->removeEventFilter(&probe);
    if (probe.depths.size() == 4)
        state.counters["stackBytesPerLevel"] =
            static_cast<double>(probe.depths[1] - probe.depths[3]) / 2;
    state.counters["maxLevels"] = TForm1::MaxRedrawNesting;
}
BENCHMARK(Window_RedrawLevel)->Name("Window/RedrawLevel")->Unit(benchmark::kMillisecond);

} // namespace
