// SPDX-License-Identifier: GPL-2.0-or-later
// Every guard of the fast tracer, held to inputs where its decision is close: without the
// guard, the fast arithmetic would draw another pixel or call than the extended model.
// Random settings almost never come that close, so the inputs were searched out with
// bench/guardsearch.cpp (`dunkle-guard-search <guard> 4 1`): from random slider settings,
// one calibration or the period is tuned unit by unit in the last place until the model's
// decision lies at a rounding boundary, and a case is kept where the fast value, as the
// tracer's tables give it, falls on the other side. The comment of each row says which
// pass is close and how; the lemma is that of orbit/TRACER-BOUNDS.md the guard rests on.
#include "orbit/tracer.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace orbit_test;

// A slider setting of a system with the period and the calibration as searched out.
struct Case {
    int system;
    orbit::SliderPositions sliders;
    double periodSec;
    std::int32_t baselineY;
    double pixelsPerDay;
    double pixelsPerKmS;

    orbit::TraceInput input() const {
        orbit::TraceInput in = makeInput(system, sliders);
        in.PeriodSec = periodSec;
        in.Calibration = {baselineY, pixelsPerDay, pixelsPerKmS};
        return in;
    }
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    const auto& s = c.sliders;
    return os << systemAt(c.system).Caption << " sliders " << s.Period << " " << s.Eccentricity
              << " " << s.Omega << " " << s.CompactMass << " " << s.TimeOffset << " "
              << s.Inclination << " period " << c.periodSec;
}

// Lemma 8, small steps: the row value at the previous node's remainder (out to 0.0126,
// where the cosine's short polynomials are least exact) within 1e-13 of a half.
// `dunkle-guard-search row-small 4 1`.
// clang-format off
const Case kSmallStepRows[] = {
    {2, {62801, 86, 10507, 3213, -325, 486}, 0x1.9df8bp+25, 196, 0x1.28f5c28f5c28fp-1, 0x1.df85829fe24dbp+2}, // pass 15697
    {3, {229063, 209, 11583, 453, -681, 125}, 0x1.797bf4p+27, 267, 0x1.8b09546c51028p-3, 0x1.2bab60ea9489cp+1}, // pass 52778
    {4, {553144, 267, 19078, 1594, -610, 1075}, 0x1.c7c6dp+28, 285, 0x1.402a9d35a7328p-4, 0x1.9cd49fad2ccfap-5}, // pass 71144
    {0, {24974, 148, 33493, 3490, -638, 1433}, 0x1.493f4p+24, 319, 0x1.bc6a7ef9db22dp+0, 0x1.443bb0fc5dbddp+1}, // pass 4850
};
// Lemma 8, near steps beyond 2^18, where the model's sum phi + omega rounds by up to 2^-45,
// a shift the near rows leave to the bound: the first two are off by more than the model's
// own roundings. `dunkle-guard-search row-near 4 1`.
const Case kNearRows[] = {
    {1, {1, 569, 22868, 358, -244, 1422}, 0x1.bp+9, 237, 0x1.93f7ced916873p-1, 0x1.b0ff20988832p+2}, // pass 3147
    {4, {3, 647, 28448, 1571, -270, 718}, 0x1.44p+11, 285, 0x1.402a9d35a7328p-4, 0x1.915cacd4a6457p-5}, // pass 8446
    {2, {2, 183, 2042, 768, -788, 153}, 0x1.bp+10, 196, 0x1.28f5c28f5c28fp-1, 0x1.dc1d667135f66p+2}, // pass 7900
    {3, {1, 231, 32806, 2306, 124, 44}, 0x1.bp+9, 267, 0x1.8b09546c51028p-3, 0x1.479ce98726f39p+1}, // pass 12137
};
// Lemma 8, near steps again, the fast row off by more than the tolerance would allow
// without the 2^-44 shift of the model's sum. `dunkle-guard-search row-shift 3 2`.
const Case kShiftedNearRows[] = {
    {0, {2, 174, 19125, 1119, -488, 1486}, 0x1.bp+10, 319, 0x1.bc6a7ef9db22dp+0, 0x1.4389d2647cd72p+1}, // pass 7759
    {1, {3, 724, 12263, 3719, -651, 1405}, 0x1.44p+11, 237, 0x1.93f7ced916873p-1, 0x1.b111839644d26p+2}, // pass 4117
    {2, {3, 833, 10546, 246, -638, 1237}, 0x1.44p+11, 196, 0x1.28f5c28f5c28fp-1, 0x1.dc4953d3eefefp+2}, // pass 4799
};
// Lemma 8, racing rows: the anomaly's exact remainder plus the binade's shift.
// `dunkle-guard-search row-racing 4 1`.
const Case kRacingRows[] = {
    {3, {1, 12, 3044, 3, -666, 416}, 0x1.bp+9, 267, 0x1.8b09546c51028p-3, 0x1.504607c8809f2p+1}, // pass 75016
    {4, {2, 923, 878, 3060, -51, 1375}, 0x1.bp+10, 285, 0x1.402a9d35a7328p-4, 0x1.9164e7a5ac9e2p-5}, // pass 118889
    {2, {3, 780, 9750, 563, -27, 853}, 0x1.44p+11, 196, 0x1.28f5c28f5c28fp-1, 0x1.dc2981ac6533fp+2}, // pass 15607
    {3, {3, 681, 23010, 3519, -35, 78}, 0x1.44p+11, 267, 0x1.8b09546c51028p-3, 0x1.4711d48b1377bp+1}, // pass 43749
};
// Lemma 10: PixelsPerDay tuned until the column value of a pass lies at a half, where the
// double product k * columnsPerPass rounds the other way. `dunkle-guard-search column 4 1`.
const Case kColumns[] = {
    {0, {3347, 136, 16244, 85, -449, 1641}, 0x1.6101p+21, 319, 0x1.bc48702e39a4p+0, 0x1.428f5c28f5c29p+1}, // pass 3633
    {1, {7443, 569, 22868, 358, -244, 1422}, 0x1.88808p+22, 237, 0x1.940a9a631f685p-1, 0x1.b111111111111p+2}, // pass 3187
    {3, {374496, 458, 11023, 1288, -687, 215}, 0x1.34934p+28, 267, 0x1.8cb3dff00f374p-3, 0x1.47ae147ae147bp+1}, // pass 5653
    {4, {486333, 647, 28448, 1571, -270, 718}, 0x1.90b9dep+28, 285, 0x1.3f91da7fdd379p-4, 0x1.916872b020c4ap-5}, // pass 28262
};
// Lemmas 4 and 5: small and near passes whose fast next differs from the model's although
// a quarter of the step's bound would vouch for it. `dunkle-guard-search step 4 1`.
const Case kSteps[] = {
    {0, {41, 136, 16244, 85, -449, 1641}, 0x1.14cp+15, 319, 0x1.bc6a7ef9db22dp+0, 0x1.428f5c28f5c29p+1}, // pass 83
    {1, {142, 74, 20515, 2541, -711, 1002}, 0x1.df4p+16, 237, 0x1.93f7ced916873p-1, 0x1.b111111111111p+2}, // pass 502
    {5, {238, 392, 19078, 1594, -610, 1075}, 0x1.91ap+17, 234, 0x1.b733333333333p+7, 0x1.162fc962fc963p-1}, // pass 594
    {2, {262, 162, 28646, 1978, -249, 1312}, 0x1.ba2p+17, 196, 0x1.28f5c28f5c28fp-1, 0x1.dc28f5c28f5c3p+2}, // pass 17
};
// Lemma 7: racing passes whose fast next differs from the model's although the binade's
// slack without the step's line would vouch for it. `dunkle-guard-search racing 4 1`.
const Case kRacing[] = {
    {4, {2, 966, 32119, 2728, -161, 1584}, 0x1.bp+10, 285, 0x1.402a9d35a7328p-4, 0x1.916872b020c4ap-5}, // pass 1020
    {4, {1, 941, 7571, 1292, -271, 1667}, 0x1.bp+9, 285, 0x1.402a9d35a7328p-4, 0x1.916872b020c4ap-5}, // pass 697
    {0, {2, 908, 22990, 2323, -310, 377}, 0x1.bp+10, 319, 0x1.bc6a7ef9db22dp+0, 0x1.428f5c28f5c29p+1}, // pass 4025
    {1, {1, 486, 31476, 3653, -528, 815}, 0x1.bp+9, 237, 0x1.93f7ced916873p-1, 0x1.b111111111111p+2}, // pass 15250
};
// Lemma 9: racing rows in the middle of a column's run whose model row is the canvas's first
// or last while the first-order value lies beyond that edge (BaselineY moves the row onto
// the edge; a few passes per column, so that the runs do not cover the chart anyway).
// `dunkle-guard-search rough 4 1`.
const Case kRoughRows[] = {
    {2, {1, 803, 17085, 1080, -514, 1349}, 0x1.bp+9, -256199, 0x1.2feb79d37cb86p+1, 0x1.2602e7ccdecbap+6}, // pass 2742
    {0, {2, 966, 32119, 2728, -161, 1584}, 0x1.bp+10, 28236, 0x1.a5ca40db6a98ep+1, 0x1.6b44aad5c83d4p+2}, // pass 513
    {5, {1, 810, 30819, 3484, -745, 849}, 0x1.bp+9, 6559, 0x1.91207822b6bb7p+1, 0x1.cc82991e7ab93p-1}, // pass 24846
    {1, {2, 694, 6468, 1860, -206, 827}, 0x1.bp+10, -171494, 0x1.120117bf9c012p+0, 0x1.959fb40fc493ap+6}, // pass 9807
};
// clang-format on

// Every call and sample of each case as the model's, and the guard fired in each.
template <std::size_t N>
void expectModelsTraces(const Case (&cases)[N], std::int64_t orbit::TraceFallbacks::*cause) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c);
        const orbit::TraceResult r = expectSameTrace(c.input());
        EXPECT_GE(r.Fallbacks.*cause, 1) << "the case is no longer close for its guard";
    }
}

TEST(TracerGuards, RowsAtAHalfAreTheModelsInEveryMode) {
    expectModelsTraces(kSmallStepRows, &orbit::TraceFallbacks::Row);
    expectModelsTraces(kNearRows, &orbit::TraceFallbacks::Row);
    expectModelsTraces(kShiftedNearRows, &orbit::TraceFallbacks::Row);
    expectModelsTraces(kRacingRows, &orbit::TraceFallbacks::Row);
}

TEST(TracerGuards, ColumnsAtAHalfAreTheModels) {
    expectModelsTraces(kColumns, &orbit::TraceFallbacks::Column);
}

TEST(TracerGuards, NextAnomaliesNearAMidpointAreTheModels) {
    expectModelsTraces(kSteps, &orbit::TraceFallbacks::Step);
    expectModelsTraces(kRacing, &orbit::TraceFallbacks::Racing);
}

// Rough rows are taken on the run canvas without samples only, so these are drawn on a
// canvas and compared with the model's picture, pixel for pixel.
TEST(TracerGuards, RoughRowsNextToTheChartArePaintedAsTheModelPaintsThem) {
    for (const Case& c : kRoughRows) {
        SCOPED_TRACE(testing::Message() << c);
        const orbit::TraceInput input = c.input();
        Picture fast;
        Picture model;
        const orbit::TraceResult r = orbit::TraceCurve(input, fast.canvas);
        orbit::TraceCurve(input, model.canvas, orbit::TraceArithmetic::ExtendedPrecision);
        EXPECT_EQ(fast.pixels, model.pixels);
        EXPECT_EQ(fast.canvas.penY(), model.canvas.penY());
        EXPECT_GE(r.Fallbacks.RoughRow, 1) << "the case is no longer close for its guard";
    }
}

// The fallbacks by cause over the whole set: each cause fires, so each way back to the
// model is taken somewhere and compared.
TEST(TracerGuards, EveryCauseOfFallbackFiresOverTheCases) {
    orbit::TraceFallbacks total;
    auto add = [&](const orbit::TraceFallbacks& f) {
        total.Step += f.Step;
        total.Row += f.Row;
        total.RoughRow += f.RoughRow;
        total.Column += f.Column;
        total.Racing += f.Racing;
    };
    for (const auto* table :
         {&kSmallStepRows, &kNearRows, &kRacingRows, &kColumns, &kSteps, &kRacing}) {
        for (const Case& c : *table) {
            struct Null : orbit::TraceSink {
                void moveTo(std::int32_t, std::int32_t) override {}
                void setPenSolid(bool) override {}
                void lineTo(std::int32_t, std::int32_t) override {}
            } sink;
            add(orbit::TraceCurve(c.input(), sink).Fallbacks);
        }
    }
    for (const Case& c : kRoughRows) {
        Picture picture;
        add(orbit::TraceCurve(c.input(), picture.canvas).Fallbacks);
    }
    EXPECT_GE(total.Step, 1);
    EXPECT_GE(total.Row, 1);
    EXPECT_GE(total.RoughRow, 1);
    EXPECT_GE(total.Column, 1);
    EXPECT_GE(total.Racing, 1);
    // The extended arithmetic counts none.
    struct Null : orbit::TraceSink {
        void moveTo(std::int32_t, std::int32_t) override {}
        void setPenSolid(bool) override {}
        void lineTo(std::int32_t, std::int32_t) override {}
    } sink;
    EXPECT_EQ(orbit::TraceCurve(kSteps[0].input(), sink, orbit::TraceArithmetic::ExtendedPrecision)
                  .Fallbacks.total(),
              0);
}

} // namespace
