// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/window/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Notices the first paint of the window: the moment its first frame is ready.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The window's construction (all eight pictures composed) up to its first frame, with the
// information screen on top. The process start and Qt's own start-up are not in it; the
// first iteration pays for the fonts' first use.
void Startup_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        FirstPaint probe;
        auto form = std::make_unique<TForm1>();
        form->installEventFilter(&probe);
        form->showMaximized();
        while (!probe.painted)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Startup_FirstFrame)->Name("Startup/FirstFrame")->Unit(benchmark::kMillisecond);

} // namespace
