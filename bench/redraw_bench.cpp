// SPDX-License-Identifier: GPL-2.0-or-later
// A complete redraw as the window performs it, without the window: reset the off-screen
// 940 x 470 trace buffer from the background, trace every pass, draw the lines.
#include "orbit/linecanvas.h"
#include "orbit/orbitsetup.h"
#include "orbit/sliders.h"
#include "orbit/tracer.h"
#include "systems/referencesystems.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 940;
constexpr int kHeight = 470;

struct Scene {
    orbit::TraceInput input;
    std::vector<std::uint32_t> background;
    std::vector<std::uint32_t> trace;
};

Scene makeScene(systems::SystemIndex index, const orbit::SliderPositions& sliders) {
    const systems::ReferenceSystem& sys = systems::SystemAt(index);
    Scene scene;
    scene.input = orbit::SetUpOrbit(sliders, sys.Constants, sys.Calibration).Trace;
    scene.background.resize(std::size_t{kWidth} * kHeight);
    for (std::size_t i = 0; i < scene.background.size(); ++i)
        scene.background[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    scene.trace.resize(scene.background.size());
    return scene;
}

orbit::SliderPositions bestFit(systems::SystemIndex index) {
    return systems::SystemAt(index).Fit;
}

// With `withSamples`, every pass is also recorded, into one buffer reused from redraw to
// redraw as the window's curve record is.
void redraw(benchmark::State& state, Scene scene, orbit::TraceArithmetic arithmetic,
            bool withSamples = false) {
    orbit::LineCanvas canvas(orbit::PixelBuffer{scene.trace.data(), kWidth, kHeight, kWidth});
    canvas.setPenColor(0xff000000u);
    orbit::TraceResult result;
    std::vector<orbit::TraceSample> samples;
    for (auto _ : state) {
        std::copy(scene.background.begin(), scene.background.end(), scene.trace.begin());
        result =
            orbit::TraceCurve(scene.input, canvas, arithmetic, withSamples ? &samples : nullptr);
        benchmark::DoNotOptimize(scene.trace.data());
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    state.counters["passes"] = static_cast<double>(result.Passes);
    state.counters["extendedEvaluations"] = static_cast<double>(result.ExtendedEvaluations);
    // The decisions the fast tracer's bounds could not vouch for, by cause.
    const orbit::TraceFallbacks& f = result.Fallbacks;
    state.counters["fallbackStep"] = static_cast<double>(f.Step);
    state.counters["fallbackRow"] = static_cast<double>(f.Row);
    state.counters["fallbackRoughRow"] = static_cast<double>(f.RoughRow);
    state.counters["fallbackColumn"] = static_cast<double>(f.Column);
    state.counters["fallbackRacing"] = static_cast<double>(f.Racing);
}

// The start-up state of the window: "Gaia BH1" with the sliders at their start positions.
const orbit::SliderPositions kGaiaBH1Start = orbit::StartPositions;
// The slowest redraw the sliders allow: 216,273 passes at a period of 0.01 day.
const orbit::SliderPositions kWorst{1, 999, 0, 4000, -800, 900};

void BM_GaiaBH1Start(benchmark::State& state) {
    redraw(state, makeScene(systems::GaiaBH1, kGaiaBH1Start), orbit::TraceArithmetic::Fast);
}
void BM_SagittariusBestFit(benchmark::State& state) {
    redraw(state, makeScene(systems::Sagittarius, bestFit(systems::Sagittarius)),
           orbit::TraceArithmetic::Fast);
}
void BM_Worst(benchmark::State& state) {
    redraw(state, makeScene(systems::Sagittarius, kWorst), orbit::TraceArithmetic::Fast);
}
// The same redraws recording their samples, as a window redraw does.
void BM_GaiaBH1StartWithSamples(benchmark::State& state) {
    redraw(state, makeScene(systems::GaiaBH1, kGaiaBH1Start), orbit::TraceArithmetic::Fast, true);
}
void BM_SagittariusBestFitWithSamples(benchmark::State& state) {
    redraw(state, makeScene(systems::Sagittarius, bestFit(systems::Sagittarius)),
           orbit::TraceArithmetic::Fast, true);
}
void BM_WorstWithSamples(benchmark::State& state) {
    redraw(state, makeScene(systems::Sagittarius, kWorst), orbit::TraceArithmetic::Fast, true);
}
// The same redraws in the extended arithmetic the fast one reproduces, for comparison.
void BM_ExtendedSagittariusBestFit(benchmark::State& state) {
    redraw(state, makeScene(systems::Sagittarius, bestFit(systems::Sagittarius)),
           orbit::TraceArithmetic::ExtendedPrecision);
}
void BM_ExtendedWorst(benchmark::State& state) {
    redraw(state, makeScene(systems::Sagittarius, kWorst),
           orbit::TraceArithmetic::ExtendedPrecision);
}

} // namespace

BENCHMARK(BM_GaiaBH1Start)->Name("Redraw/GaiaBH1Start")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SagittariusBestFit)->Name("Redraw/SagittariusBestFit")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Worst)->Name("Redraw/Worst")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaiaBH1StartWithSamples)
    ->Name("Redraw/GaiaBH1StartWithSamples")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SagittariusBestFitWithSamples)
    ->Name("Redraw/SagittariusBestFitWithSamples")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstWithSamples)->Name("Redraw/WorstWithSamples")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedSagittariusBestFit)
    ->Name("Redraw/Extended/SagittariusBestFit")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedWorst)->Name("Redraw/Extended/Worst")->Unit(benchmark::kMillisecond);
