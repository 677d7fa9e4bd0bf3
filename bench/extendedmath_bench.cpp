// SPDX-License-Identifier: GPL-2.0-or-later
// The cost of one call of the model's own cosine beside the C library's cosl, on the
// arguments the tracer gives it: anomalies below 2^20 plus omega, and racing ones up to 2^41.
#include "orbit/extendedmath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

std::vector<long double> arguments(double range) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<long double> args(4096);
    for (long double& x : args)
        x = static_cast<long double>(unit(rng) * range) + unit(rng) * 3;
    return args;
}

long double libraryCos(long double x) {
    return std::cos(x);
}

void cosine(benchmark::State& state, long double (*cos)(long double), double range) {
    const std::vector<long double> args = arguments(range);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cos(args[i]));
        i = (i + 1) & (args.size() - 1);
    }
}

} // namespace

BENCHMARK_CAPTURE(cosine, OwnSmall, orbit::ExtendedCos, 0x1p20)->Name("Math/ExtendedCos/Below2^20");
BENCHMARK_CAPTURE(cosine, LibrarySmall, libraryCos, 0x1p20)->Name("Math/Cosl/Below2^20");
BENCHMARK_CAPTURE(cosine, OwnRacing, orbit::ExtendedCos, 0x1p41)
    ->Name("Math/ExtendedCos/Below2^41");
BENCHMARK_CAPTURE(cosine, LibraryRacing, libraryCos, 0x1p41)->Name("Math/Cosl/Below2^41");
