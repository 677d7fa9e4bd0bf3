// SPDX-License-Identifier: GPL-2.0-or-later
// A few settings of the bounded differential run; many more by hand with
// dunkle-tracer-differential.
#include "tracer_differential.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

TEST(TracerDifferential, RandomSettingsAndCalibrationsDrawWhatTheModelDraws) {
    const orbit_test::DifferentialReport r = orbit_test::RunDifferential(20240917, 24);
    EXPECT_EQ(r.settings, 24);
    EXPECT_EQ(r.mismatches, 0) << "first: " << r.firstMismatch;
    std::cout << r.settings << " settings, " << r.passes << " passes; close decisions: step "
              << r.close.Step << ", row " << r.close.Row << ", rough row " << r.close.RoughRow
              << ", column " << r.close.Column << ", racing " << r.close.Racing
              << "; extended evaluations " << r.extendedEvaluations << "\n";
}

} // namespace
