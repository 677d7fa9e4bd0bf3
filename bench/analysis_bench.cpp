// SPDX-License-Identifier: GPL-2.0-or-later
// The "Auswertung" panel's cost on top of a redraw: the fit figures from the samples the
// trace keeps, and painting the panel's upper part.
#include "app/views/analysispanel.h"
#include "app/views/fitqualityview.h"
#include "app/views/massinclinationview.h"
#include "app/views/orbitview.h"
#include "app/window/form1.h"
#include "orbit/curve.h"
#include "orbit/fitquality.h"
#include "orbit/linecanvas.h"
#include "orbit/orbitsetup.h"
#include "orbit/tracer.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace {

constexpr int kWidth = 940;
constexpr int kHeight = 470;
// The slowest redraw the sliders allow, as in Redraw/Worst.
constexpr orbit::SliderPositions kWorst{1, 999, 0, 4000, -800, 900};

// Redraw/Worst with the samples kept and the figures computed from them, as the window
// does it; the panel's painting is not in it.
void BM_WorstWithFitQuality(benchmark::State& state) {
    const systems::ReferenceSystem& s2 = systems::SystemAt(systems::Sagittarius);
    const orbit::TraceInput input = orbit::SetUpOrbit(kWorst, s2.Constants, s2.Calibration).Trace;
    std::vector<std::uint32_t> background(std::size_t{kWidth} * kHeight);
    for (std::size_t i = 0; i < background.size(); ++i)
        background[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    std::vector<std::uint32_t> trace(background.size());
    orbit::LineCanvas canvas(orbit::PixelBuffer{trace.data(), kWidth, kHeight, kWidth});
    canvas.setPenColor(0xff000000u);
    const std::span<const orbit::FitPoint> points = systems::fitPoints(systems::Sagittarius);
    std::vector<orbit::TraceSample> samples;
    std::vector<orbit::PointFit> fits;
    orbit::FitQuality q;
    for (auto _ : state) {
        std::copy(background.begin(), background.end(), trace.begin());
        orbit::TraceCurve(input, canvas, orbit::TraceArithmetic::Fast, &samples);
        q = orbit::EvaluateFit(input, samples, points, &fits);
        benchmark::DoNotOptimize(q);
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = static_cast<double>(samples.size());
    state.counters["sampleMB"] =
        static_cast<double>(samples.capacity() * sizeof(orbit::TraceSample)) / (1 << 20);
    state.counters["within2Sigma"] = q.Within2Sigma;
}
BENCHMARK(BM_WorstWithFitQuality)
    ->Name("Redraw/WorstWithFitQuality")
    ->Unit(benchmark::kMillisecond);

// The curve of Gaia BH1's best fit as the window makes it.
std::shared_ptr<const orbit::Curve> bestFitCurve() {
    const systems::ReferenceSystem& bh1 = systems::SystemAt(systems::GaiaBH1);
    return std::make_shared<const orbit::Curve>(
        orbit::MakeCurve({systems::GaiaBH1, bh1.Fit, bh1.Constants, bh1.Calibration,
                          systems::fitPoints(systems::GaiaBH1)}));
}

// Painting the figures and the residual plot of the Gaia BH1 best fit.
void BM_PaintFitQuality(benchmark::State& state) {
    const std::shared_ptr<const orbit::Curve> curve = bestFitCurve();
    app::FitQualityView view;
    view.showFigures(
        app::figuresOf(systems::GaiaBH1, curve->Positions, curve.get(), curve->Quality.RmsKmS),
        ",");
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintFitQuality)->Name("Analysis/PaintFitQuality")->Unit(benchmark::kMillisecond);

// Painting the mass-inclination part (diagram and figures) and the orbit view, each
// after a change of the setting, as a redraw brings it.
void BM_PaintMassAndOrbit(benchmark::State& state) {
    const std::shared_ptr<const orbit::Curve> curve = bestFitCurve();
    const app::Figures figures = app::figuresOf(systems::GaiaBH1, curve->Positions, curve.get());
    app::MassInclinationView mass;
    mass.showFigures(figures, ",");
    app::OrbitView orbitView;
    orbitView.resize(376, 168);
    orbitView.showCurve(curve, ",");
    QImage massImage(mass.size(), QImage::Format_RGB32);
    QImage orbitImage(orbitView.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        mass.showFigures(figures, ",");
        orbitView.showCurve(curve, ",");
        mass.render(&massImage);
        orbitView.render(&orbitImage);
        benchmark::DoNotOptimize(massImage.constBits());
        benchmark::DoNotOptimize(orbitImage.constBits());
    }
}
BENCHMARK(BM_PaintMassAndOrbit)->Name("Analysis/PaintMassAndOrbit")->Unit(benchmark::kMillisecond);

// One step of the mouse over the chart in the window: the cursor column moves, the star
// moves, and both are painted. Nothing is traced.
void BM_HoverUpdate(benchmark::State& state) {
    TForm1 form;
    form.show();
    form.Panel4->hide();
    form.Button3->click();
    QApplication::processEvents();
    const int draws = form.drawCount();
    int column = 100;
    for (auto _ : state) {
        column = column < 900 ? column + 7 : 100;
        const QPointF at(column, 200);
        QMouseEvent move(QEvent::MouseMove, at, form.PaintBox1->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.PaintBox1, &move);
        // What the two repaints draw: the strip of the chart between the old and the new
        // cursor, and the orbit view.
        benchmark::DoNotOptimize(
            form.PaintBox1->grab(QRect(column - 7, 0, 8, form.PaintBox1->height())));
        benchmark::DoNotOptimize(form.Analysis->orbitView()->grab());
    }
    state.counters["redraws"] = form.drawCount() - draws;
}
BENCHMARK(BM_HoverUpdate)->Name("Analysis/HoverUpdate")->Unit(benchmark::kMillisecond);

// Resident memory of this process in MiB, where the system tells it.
double residentMiB() {
#ifdef __linux__
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
        std::fclose(f);
        if (read == 2)
            return static_cast<double>(resident) * 4096 / (1 << 20);
    }
#endif
    return 0;
}

// A class hour in fast motion: slider changes, fits, switches, clearing and the mouse over
// the chart, over and over. The memory the process holds must not grow with it; the
// counter says by how much it grew between the first tenth of the run and its end.
void BM_SteadyUse(benchmark::State& state) {
    TForm1 form;
    form.show();
    form.Panel4->hide();
    QApplication::processEvents();
    std::mt19937 rng(2026);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto bars = form.scrollBars();
    const std::int64_t total = state.max_iterations;
    double early = 0;
    std::int64_t done = 0;
    for (auto _ : state) {
        const int action = pick(0, 99);
        if (action < 85) {
            platform::ScrollBar* bar = bars[static_cast<std::size_t>(pick(0, 5))];
            bar->setPosition(pick(bar->minimum(), bar->maximum()));
        } else if (action < 90) {
            form.Button3->click();
        } else if (action < 95) {
            form.radioButtons()[static_cast<std::size_t>(pick(0, systems::SystemCount - 1))]
                ->click();
        } else if (action < 97) {
            form.Button4->click();
        } else {
            const QPointF at(pick(0, 939), 200);
            QMouseEvent move(QEvent::MouseMove, at, form.PaintBox1->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(form.PaintBox1, &move);
        }
        QApplication::processEvents();
        if (++done == std::max<std::int64_t>(total / 10, 1))
            early = residentMiB();
    }
    state.counters["residentMiB"] = residentMiB();
    state.counters["growthMiB"] = residentMiB() - early;
}
BENCHMARK(BM_SteadyUse)->Name("Window/SteadyUse")->Iterations(20000)->Unit(benchmark::kMillisecond);

} // namespace
