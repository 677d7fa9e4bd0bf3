// SPDX-License-Identifier: GPL-2.0-or-later
// The fast tracer against the extended model over N random settings and calibrations from a
// seed (tests/orbit/tracer_differential.h):
//   dunkle-tracer-differential [settings = 1000] [seed = 1]
#include "tracer_differential.h"

#include <cstdio>
#include <cstdlib>

// Exit status 1 on any mismatch and 0 only when none, so a script running this fails with the
// first differing decision printed.
int main(int argc, char** argv) {
    // A first argument that std::atoi cannot parse gives 0, so no settings run.
    const int settings = argc > 1 ? std::atoi(argv[1]) : 1000;
    // Parsed in base 10; the same seed and count repeat the same random settings and calibrations.
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const orbit_test::DifferentialReport r = orbit_test::RunDifferential(seed, settings);
    std::printf("%d settings, %lld passes, seed %llu\n", r.settings,
                static_cast<long long>(r.passes), static_cast<unsigned long long>(seed));
    // How many decisions of each kind came close to the bounds, one count per kind.
    std::printf("close decisions: step %lld, row %lld, rough row %lld, column %lld, racing %lld\n",
                static_cast<long long>(r.close.Step), static_cast<long long>(r.close.Row),
                static_cast<long long>(r.close.RoughRow), static_cast<long long>(r.close.Column),
                static_cast<long long>(r.close.Racing));
    std::printf("evaluated by the extended model: %lld\n",
                static_cast<long long>(r.extendedEvaluations));
    std::printf("mismatches: %d%s%s\n", r.mismatches, r.mismatches ? ", first: " : "",
                r.firstMismatch.c_str());
    return r.mismatches == 0 ? 0 : 1;
}
