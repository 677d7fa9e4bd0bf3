// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/charts.h"

#include <benchmark/benchmark.h>

namespace {

// What start-up spends on the six chart pictures.
void composeAll(benchmark::State& state) {
    for (auto _ : state) {
        auto charts = systems::composeAllCharts();
        benchmark::DoNotOptimize(charts.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(composeAll)->Name("Charts/ComposeAll")->Unit(benchmark::kMillisecond);
