// SPDX-License-Identifier: GPL-2.0-or-later
// Every guard of the fast tracer, held to inputs where its decision is close: without the
// guard, the fast arithmetic would draw another pixel or call than the extended model.
// Random settings almost never come that close, so the inputs were searched out or built
// with bench/guardsearch.cpp (`dunkle-guard-search <guard> [count] [seed]`): from random
// slider settings, or from inputs beyond the sliders' reach (any TraceInput the tracer
// accepts), one calibration or the period is tuned unit by unit in the last place until the
// model's decision lies at a rounding boundary, and a case is kept where the fast value, as
// the tracer's tables give it, falls on the other side. The comment of each table says how
// its cases were found; the lemma is that of orbit/TRACER-BOUNDS.md the guard rests on. The
// last tests show the lemmas that make three conceivable guards unneeded.
#include "orbit/tracer.h"

#include "orbit_test_support.h"

#include "orbit/tracemath.h"
#include "orbit/tracesetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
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

// A whole TraceInput, for the cases beyond the sliders' reach.
struct Input {
    double periodSec;
    double eccentricity;
    double omegaRad;
    double amplitude;
    double sqrtOneMinusE2Cubed;
    std::int32_t timeOffsetPx;
    double timeStep;
    std::int32_t baselineY;
    double pixelsPerDay;
    double pixelsPerKmS;

    orbit::TraceInput input() const {
        orbit::TraceInput in;
        in.PeriodSec = periodSec;
        in.Eccentricity = eccentricity;
        in.OmegaRad = omegaRad;
        in.Amplitude = amplitude;
        in.SqrtOneMinusE2Cubed = sqrtOneMinusE2Cubed;
        in.TimeOffsetPx = timeOffsetPx;
        in.TimeStep = timeStep;
        in.Calibration = {baselineY, pixelsPerDay, pixelsPerKmS};
        return in;
    }
};

std::ostream& operator<<(std::ostream& os, const Input& c) {
    return os << std::hexfloat << "period " << c.periodSec << " e " << c.eccentricity << " omega "
              << c.omegaRad << " time step " << c.timeStep << " calibration " << c.baselineY << " "
              << c.pixelsPerDay << " " << c.pixelsPerKmS << std::defaultfloat;
}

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
// Lemma 5: small and near passes whose fast next is a power of two, +-2^e, where the
// midpoint towards zero lies half as far (2^(e-54)), while the model's next lies below it:
// vouched for but for the power-of-two test. Built, not hoped for: a pass whose next
// crosses +-2^e with a step of 2^e / 64 .. 2^e / 15, the period bisected until that next
// lies at the power, then tried unit by unit in the last place. `dunkle-guard-search pow2 4 1`.
const Case kPowersOfTwo[] = {
    {0, {216, 57, 9685, 2070, -486, 1733}, 0x1.6cefcf8417fb6p+17, 319, 0x1.bc6a7ef9db22dp+0, 0x1.428f5c28f5c29p+1}, // pass 65
    {4, {42, 86, 5232, 2649, -355, 266}, 0x1.1ccc9f0edfc87p+15, 285, 0x1.402a9d35a7328p-4, 0x1.916872b020c4ap-5}, // pass 44
    {2, {193, 135, 21566, 2405, -586, 871}, 0x1.4af094082a77ap+17, 196, 0x1.28f5c28f5c28fp-1, 0x1.dc28f5c28f5c3p+2}, // pass 59
    {5, {108, 208, 28714, 267, -663, 354}, 0x1.70e1934568e2p+16, 234, 0x1.b733333333333p+7, 0x1.162fc962fc963p-1}, // pass 26
};
// Inputs beyond the sliders' reach: period, eccentricity, omega, amplitude, (1 - e^2)^(3/2),
// offset, time step, BaselineY, PixelsPerDay, PixelsPerKmS.
//
// Lemma 8, small steps where the series' error decides: steps just below the small steps'
// limit (the remainder at the previous node reaches 0.0125), anomalies that stay small (the
// model's sum phi + omega rounds by far less) and rows far larger than the baseline (the
// model's own roundings, too); the tolerance without its series term would vouch for these
// rows. `dunkle-guard-search row-series 3 1`.
const Input kSeriesRows[] = {
    {0x1.5b365a30e0685p+23, 0x1.172474538ef35p-3, 0x1.6ae4fa39900a5p+1, 0x1.4a70447e1baa4p+13, 0x1.f1cc7e88e4042p-1, -449, 0x1.0ep+13, 0, 0x1.bc6a7ef9db22dp+0, 0x1.509eaec423fedp+6}, // pass 3304
    {0x1.7c6bc984a7afp+25, 0x1.45460aa64c2f8p-1, 0x1.1fbdf1356549bp-1, 0x1.c9f83035ffaccp+15, 0x1.d7a0d1221781ap-2, -10, 0x1.0ep+13, 0, 0x1.93f7ced916873p-1, 0x1.b78f321cbd6dep+8}, // pass 8625
    {0x1.f75cff0825a25p+26, 0x1.9b4a2339c0ebfp-1, 0x1.7daebc7a9aba8p+1, 0x1.0e64274325b2fp+16, 0x1.b0a6d92fddeedp-3, -514, 0x1.0ep+13, 0, 0x1.28f5c28f5c28fp-1, 0x1.176cb22183da1p+9}, // pass 7619
};
// Lemma 8, omega of 2^29 .. 2^31, where the model's sum phi + omega rounds by up to 2^-34:
// the shift of the sliders' omega, 2^-44, would vouch for these rows.
// `dunkle-guard-search row-omega 3 1`.
const Input kWideOmegaRows[] = {
    {0x1.14cp+15, 0x1.172474538ef35p-3, 0x1.34c4d1505a09cp+30, 0x1.665c8a5585477p+15, 0x1.f1cc7e88e4042p-1, -449, 0x1.0ep+13, 319, 0x1.bc6a7ef9db22dp+0, 0x1.4367e10339db8p+1}, // pass 1
    {0x1.368p+14, 0x1.237b4a2339c0fp-1, 0x1.aa36f4107b5d1p+29, 0x1.52df4eddcd5ep+18, 0x1.1c8180ac16f6bp-1, -244, 0x1.0ep+13, 237, 0x1.93f7ced916873p-1, 0x1.b1109f2230235p+2}, // pass 1
    {0x1.a94p+16, 0x1.fe90ff9724745p-3, 0x1.dbae1bf6b0ef5p+29, 0x1.cfd209662bb71p+18, 0x1.d10496ca5103ep-1, -325, 0x1.0ep+13, 196, 0x1.28f5c28f5c28fp-1, 0x1.dc11b567cd0cfp+2}, // pass 1
};
// Lemma 8 with Lemma 7 (c), racing rows whose sum phi + omega leaves phi's binade: circular
// orbits whose steps of 4 .. 32 put several passes into the top omega of [2^20, 2^21), omega
// in [128, 256), fine enough for its 64-bit roundings in the two binades to differ; the row
// with phi's binade's shift would be vouched for and rounds the other way, which the mantissa
// window refuses. `dunkle-guard-search row-edge 3 1`.
const Input kBinadeEdgeRows[] = {
    {0x1.16d8180407e78p+13, 0x0p+0, 0x1.78833635915bdp+7, 0x1.665c8a5585477p+15, 0x1p+0, -449, 0x1.0ep+13, 319, 0x1.2f4a2aacd5243p-5, 0x1.4156e848534f4p+1}, // pass 344675
    {0x1.0dda4eda5c2dep+12, 0x0p+0, 0x1.7547a68cfdd04p+7, 0x1.0bd070bd87c53p+19, 0x1p+0, -514, 0x1.0ep+13, 196, 0x1.4898e02337e12p-4, 0x1.dc04c1900caa5p+2}, // pass 166781
    {0x1.ad08c9e647ed9p+10, 0x0p+0, 0x1.c37871c418df4p+7, 0x1.38dd2532d6fd7p+16, 0x1p+0, -35, 0x1.0ep+13, 196, 0x1.106f6cc6b1e0fp-3, 0x1.dc8235ac5a32ep+2}, // pass 66290
};
// Lemma 11 (a), a column run whose guess K = ceil((c + 1/2) / columnsPerPass) lies one pass
// too far: the model's column value of pass K - 1 (the pass in the comment) is exactly
// c + 1/2 with c odd, which it rounds up to even, while columnsPerPass, rounded down, puts the
// quotient above K - 1; whole PixelsPerDay and time steps give such ties, and each lookup was
// simulated with the model's columns. `dunkle-guard-search column-run 3 1`.
const Input kColumnRuns[] = {
    {0x1.35ee08p+26, 0x1.887fcb923a29cp-2, 0x1.1568dc5f8d86dp+2, 0x1.5f8aa16394221p+13, 0x1.936b0cd3704e8p-1, -210, 0x1.c2p+7, 196, 0x1.dp+7, 0x1.dc28f5c28f5c3p+2}, // pass 936
    {0x1.d4b4p+23, 0x1.4a57a786c2268p-3, 0x1.43c11f8946a2ap-1, 0x1.bd6d51d5bed6ap+16, 0x1.ec2621b65a5afp-1, -742, 0x1.53p+8, 237, 0x1.4ap+7, 0x1.b111111111111p+2}, // pass 960
    {0x1.ae5p+17, 0x1.5119ce075f6fdp-4, 0x1.3c4af20be7fbep+0, 0x1.06beaf4ebdb9ap+18, 0x1.face9313c7547p-1, -229, 0x1.0ep+9, 234, 0x1.cp+4, 0x1.162fc962fc963p-1}, // pass 500
};
// clang-format on

// Every call and sample of each case as the model's, and the guard fired in each.
template <class Row, std::size_t N>
void expectModelsTraces(const Row (&cases)[N], std::int64_t orbit::TraceFallbacks::*cause) {
    for (const Row& c : cases) {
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
    expectModelsTraces(kSeriesRows, &orbit::TraceFallbacks::Row);
    expectModelsTraces(kWideOmegaRows, &orbit::TraceFallbacks::Row);
    expectModelsTraces(kBinadeEdgeRows, &orbit::TraceFallbacks::Row);
}

TEST(TracerGuards, ColumnsAtAHalfAreTheModels) {
    expectModelsTraces(kColumns, &orbit::TraceFallbacks::Column);
    expectModelsTraces(kColumnRuns, &orbit::TraceFallbacks::Column);
}

TEST(TracerGuards, NextAnomaliesNearAMidpointAreTheModels) {
    expectModelsTraces(kSteps, &orbit::TraceFallbacks::Step);
    expectModelsTraces(kPowersOfTwo, &orbit::TraceFallbacks::Step);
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

// Lemmas 8 and 9: a row beyond the 32-bit range throws std::overflow_error in the model, at
// the pass that leaves the range, after the same calls; the fast rows must send it there
// (a row is vouched for below 2^31 - 1 only, and a rough row off by 2^31 goes to the
// model). Built: the calibration puts the first pass that leaves the range where wanted,
// with the pen's move-to row inside it.
struct OverflowCase {
    const char* what;
    orbit::TraceInput input;
};

// The velocity of the first pass of a trace (past the first 20; if `midRun`, racing, drawn
// with a solid pen and in the middle of a column's run) whose velocity times `sign` (or,
// sign 0, its magnitude) exceeds every one before it by the part `margin`, from the model's
// samples; 0 if there is none.
double firstRecordVelocity(const orbit::TraceInput& in, int sign, double margin, bool midRun) {
    Recorder ignored;
    std::vector<orbit::TraceSample> samples;
    orbit::TraceCurve(in, ignored, orbit::TraceArithmetic::ExtendedPrecision, &samples);
    double highest = 0;
    for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
        const double velocity = orbit::SampleVelocity(in, samples[k].TrueAnomaly);
        const double v = sign == 0 ? std::fabs(velocity) : sign * velocity;
        const bool fits =
            !midRun ||
            (k > 0 && samples[k].TrueAnomaly >= 0x1p20 && samples[k].X > orbit::LeftMarginPx &&
             samples[k - 1].X == samples[k].X && samples[k + 1].X == samples[k].X);
        if (fits && k > 20 && v > highest * (1 + margin))
            return velocity;
        highest = std::max(highest, v);
    }
    return 0;
}

// The calibration changed so that the first pass whose row goes farther from `baseline`
// (`sign` as above; upwards for a positive velocity) than any before it by the part
// `margin` lies a quarter of that part beyond the 32-bit range: every pass before it, and
// the pen's move-to row, stay inside.
orbit::TraceInput rowBeyondTheRange(orbit::TraceInput in, std::int32_t baseline, int sign,
                                    double margin, bool midRun = false) {
    const double v = firstRecordVelocity(in, sign, margin, midRun);
    EXPECT_NE(v, 0.0);
    in.Calibration.BaselineY = baseline;
    const double edge = v > 0 ? -0x1p31 : 0x1p31;
    const double row = edge + (edge - baseline) * margin / 4;
    in.Calibration.PixelsPerKmS = (baseline - row) / v;
    return in;
}

TEST(TracerGuards, RowsBeyondThe32BitRangeThrowWhereTheModelThrows) {
    // A few orbits on the chart, starting between the extremes.
    orbit::TraceInput gaia = makeInput(systems::GaiaBH1, orbit::StartPositions);
    gaia.PeriodSec /= 4;
    gaia.OmegaRad = 1;
    // Racing from the third pass on: a circular orbit whose step is 2^19, 20 passes a column.
    orbit::TraceInput racing = gaia;
    racing.Eccentricity = 0;
    racing.SqrtOneMinusE2Cubed = 1;
    racing.PeriodSec = 2 * std::acos(-1.0) * racing.TimeStep / 0x1p19;
    racing.Calibration.PixelsPerDay = 0.05 * orbit::TimeAxis::SecondsPerDay / racing.TimeStep;
    racing.TimeOffsetPx = 0;
    const OverflowCase withSamples[] = {
        {"baseline near the bottom", rowBeyondTheRange(gaia, 2147480000, -1, 1e-3)},
        {"baseline near the top", rowBeyondTheRange(gaia, -2147480000, 1, 1e-3)},
        {"near steps",
         rowBeyondTheRange(makeInput(systems::GaiaNS1, {3, 600, 9000, 2000, 0, 900}), 0, 0, 1e-6)},
        {"racing", rowBeyondTheRange(racing, 0, 0, 1e-6, true)},
    };
    for (const OverflowCase& c : withSamples) {
        SCOPED_TRACE(c.what);
        Recorder fast;
        Recorder model;
        std::vector<orbit::TraceSample> fastSamples;
        std::vector<orbit::TraceSample> modelSamples;
        EXPECT_THROW(orbit::TraceCurve(c.input, model, orbit::TraceArithmetic::ExtendedPrecision,
                                       &modelSamples),
                     std::overflow_error);
        EXPECT_THROW(orbit::TraceCurve(c.input, fast, orbit::TraceArithmetic::Fast, &fastSamples),
                     std::overflow_error);
        EXPECT_GT(model.calls.size(), 20u) << "the trace should draw before it leaves the range";
        EXPECT_EQ(fast.calls, model.calls);
        EXPECT_EQ(fastSamples.size(), modelSamples.size());
    }
    // On the run canvas without samples, where racing rows far off the chart are taken
    // roughly: the first row beyond the range in the middle of a column's run.
    SCOPED_TRACE("racing, rough rows");
    const orbit::TraceInput rough = rowBeyondTheRange(racing, 235, 0, 1e-6, true);
    Picture fast;
    Picture model;
    EXPECT_THROW(orbit::TraceCurve(rough, model.canvas, orbit::TraceArithmetic::ExtendedPrecision),
                 std::overflow_error);
    EXPECT_THROW(orbit::TraceCurve(rough, fast.canvas), std::overflow_error);
    EXPECT_EQ(fast.pixels, model.pixels);
    EXPECT_NE(std::count(model.pixels.begin(), model.pixels.end(), Picture::Ink), 0);
}

// Lemma 12: with every step below the small steps' limit, the remainder at the previous
// node (the small steps' chain takes the step's series there) stays within the series'
// reach, so the mode needs no test of it. Orbits at the limit, wherever the tracer puts it:
// the shortest period it still traces in small steps, found by bisection; each pass's
// remainder from the model's anomalies as the chain computes it.
TEST(TracerGuards, SmallStepsStayWithinTheSeriesReach) {
    double largest = 0;
    for (const double e : {0.0, 0.3, 0.9}) {
        orbit::TraceInput in = makeInput(systems::GaiaBH1, orbit::StartPositions);
        in.Eccentricity = e;
        in.SqrtOneMinusE2Cubed = std::pow(1 - e * e, 1.5);
        in.Calibration.PixelsPerDay /= 8;
        auto small = [&](double period) {
            orbit::TraceInput t = in;
            t.PeriodSec = period;
            return orbit::FastSetup(t).smallSteps();
        };
        // Steps of 0.004 (small) and 0.04 (not), then the limit between them.
        const double atStep = in.PeriodSec * orbit::MaxAnomalyStep(in);
        double lo = atStep / 0.04;
        double hi = atStep / 0.004;
        ASSERT_FALSE(small(lo));
        ASSERT_TRUE(small(hi));
        while (std::nextafter(lo, hi) != hi)
            (small(lo + (hi - lo) / 2) ? hi : lo) = lo + (hi - lo) / 2;
        in.PeriodSec = hi;
        Recorder ignored;
        std::vector<orbit::TraceSample> samples;
        orbit::TraceCurve(in, ignored, orbit::TraceArithmetic::ExtendedPrecision, &samples);
        for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
            const double j =
                orbit::RoundHalfEven(samples[k].TrueAnomaly * orbit::AngleReduction::InvH);
            const double r = (samples[k + 1].TrueAnomaly - j * orbit::AngleReduction::H1) -
                             j * orbit::AngleReduction::H2;
            largest = std::max(largest, std::fabs(r));
        }
        orbit_test::expectSameTrace(in);
    }
    EXPECT_LE(largest, orbit::FastSetup::MaxRemainder);
    // The orbits come near the bound: h/2 plus the largest step.
    EXPECT_GT(largest, 0.0125);
}

// Lemma 7 (d): a racing pass whose step exceeds its anomaly is never vouched for, as the
// next anomaly then lies below twice the step and the slack of its binade is negative: so
// Fast2Sum needs no test of phi >= step. Every binade half of whose lower end the trace's
// largest step reaches, for slider settings and inputs beyond them.
TEST(TracerGuards, RacingBinadesWithinTwiceTheLargestStepHaveNoSlack) {
    std::vector<orbit::TraceInput> inputs;
    std::mt19937_64 rng(7);
    for (int i = 0; i < 60; ++i) {
        const int system = i % systems::SystemCount;
        orbit::SliderPositions s;
        for (const orbit::Slider which : orbit::AllSliders)
            orbit::PositionRef(s, which) = anyPosition(rng, which, system);
        s.Period = std::uniform_int_distribution<int>(1, 30)(rng);
        inputs.push_back(makeInput(system, s));
    }
    for (const double largest : {0x1p19, 0x1.fp19, 0x1p20, 0x1.8p21, 0x1p22, 0x1.fffp22}) {
        for (const double e : {0.0, 0.5, 0.99}) {
            orbit::TraceInput in = makeInput(systems::Sagittarius, orbit::StartPositions);
            in.Eccentricity = e;
            in.SqrtOneMinusE2Cubed = std::pow(1 - e * e, 1.5);
            in.PeriodSec *= orbit::MaxAnomalyStep(in) / largest;
            inputs.push_back(in);
        }
    }
    int binadesReached = 0;
    for (const orbit::TraceInput& in : inputs) {
        const orbit::FastSetup setup(in);
        if (!setup.applies())
            continue;
        const orbit::RacingTables tables(setup);
        const double largest = orbit::MaxAnomalyStep(in);
        for (int i = 0; i < orbit::TurnReduction::BinadeCount; ++i) {
            const int e = orbit::TurnReduction::FirstBinade + i;
            if (largest < std::ldexp(1.0 - 0x1p-40, e - 1))
                continue;
            ++binadesReached;
            EXPECT_LT(tables.binades[static_cast<std::size_t>(i)].nextSlack, 0)
                << "binade 2^" << e << ", largest step " << largest;
        }
    }
    EXPECT_GT(binadesReached, 20);
}

// Lemma 10 (b): a column value of 2^40 or more needs no test of its own: a column vouched for
// lies below 2^49, and beyond 2^31 no 32-bit origin brings it back, so it throws as the
// model's does at the same pass. The second pass's column from 2^31 to far beyond, both ways.
TEST(TracerGuards, ColumnsFarBeyondTheRangeThrowWhereTheModelThrows) {
    const orbit::TraceInput base = makeInput(systems::GaiaBH1, orbit::StartPositions);
    for (const double columnsPerPass :
         {0x1.00001p31, 0x1.0000000000001p39, 0x1p40, 0x1.8p40, 0x1p45, 0x1.fffffffffffffp48,
          0x1p49, 0x1p50, 0x1p53, 0x1p64, 1e300, -0x1p40, -0x1.8p44}) {
        SCOPED_TRACE(testing::Message() << "columns per pass " << columnsPerPass);
        orbit::TraceInput in = base;
        in.Calibration.PixelsPerDay = columnsPerPass * orbit::TimeAxis::SecondsPerDay / in.TimeStep;
        Recorder fast;
        Recorder model;
        std::vector<orbit::TraceSample> fastSamples;
        std::vector<orbit::TraceSample> modelSamples;
        EXPECT_THROW(
            orbit::TraceCurve(in, model, orbit::TraceArithmetic::ExtendedPrecision, &modelSamples),
            std::overflow_error);
        EXPECT_THROW(orbit::TraceCurve(in, fast, orbit::TraceArithmetic::Fast, &fastSamples),
                     std::overflow_error);
        EXPECT_EQ(fast.calls, model.calls);
        EXPECT_EQ(fastSamples.size(), modelSamples.size());
    }
}

} // namespace
