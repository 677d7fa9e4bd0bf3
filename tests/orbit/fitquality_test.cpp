// SPDX-License-Identifier: GPL-2.0-or-later
// The definitions behind the fit figures, on fixtures small enough to check by hand.
#include "orbit/fitquality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// One day per pass, one column per day, 10 rows per km/s, K = 1 km/s, a circular orbit
// with omega = 0: a sample's velocity is cos(phi) km/s.
orbit::TraceInput dayStepInput(std::int32_t offset = 0) {
    orbit::TraceInput in;
    in.PeriodSec = 100 * 86400.0;
    in.Eccentricity = 0.0;
    in.OmegaRad = 0.0;
    in.Amplitude = 1000.0; // m/s
    in.SqrtOneMinusE2Cubed = 1.0;
    in.TimeOffsetPx = offset;
    in.TimeStep = 86400.0;
    in.Calibration = {100, 1.0, 10.0};
    return in;
}

const double kPi = std::numbers::pi;

TEST(FitQuality, ResidualAgainstTheSamplesInterpolatedByHand) {
    const orbit::TraceInput in = dayStepInput();
    // Velocities 1, 0, -1 km/s at days 0, 1, 2 of the curve.
    const std::vector<orbit::TraceSample> samples{
        {0.0, 50, 90}, {kPi / 2, 51, 100}, {kPi, 52, 110}};
    const std::vector<orbit::FitPoint> points{
        {0.25, 2.0, 0.5, 50, 80},  // curve 1 - 0.25 = 0.75: residual 1.25, chi 2.5
        {1.5, -1.0, 1.0, 52, 110}, // curve -0.5: residual -0.5, chi 0.5
    };
    std::vector<orbit::PointFit> fits;
    const orbit::FitQuality q = orbit::EvaluateFit(in, samples, points, 3.5, &fits);
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_TRUE(fits[0].Inside);
    EXPECT_NEAR(fits[0].ResidualKmS, 1.25, 1e-12);
    EXPECT_NEAR(fits[1].ResidualKmS, -0.5, 1e-12);
    EXPECT_EQ(q.Points, 2);
    EXPECT_EQ(q.Inside, 2);
    EXPECT_NEAR(q.RmsKmS, std::sqrt((1.25 * 1.25 + 0.25) / 2), 1e-12);
    EXPECT_NEAR(q.ChiSquarePerPoint, (2.5 * 2.5 + 0.5 * 0.5) / 2, 1e-12);
}

TEST(FitQuality, DotsOutsideTheTracedTimesCountInNoFigureButTheirNumber) {
    // The curve starts 3 days after the chart's zero (offset 3 columns at one per day).
    const orbit::TraceInput in = dayStepInput(3);
    const std::vector<orbit::TraceSample> samples{
        {0.0, 53, 90}, {kPi / 2, 54, 100}, {kPi, 55, 110}};
    const std::vector<orbit::FitPoint> points{
        {2.9, 0.0, 1.0, 53, 100}, // just before the curve's start
        {3.5, 0.5, 1.0, 54, 95},  // covered: curve 0.5, residual 0
        {5.0, 0.0, 1.0, 55, 100}, // on the last sample: no sample after it
        {7.0, 0.0, 1.0, 57, 100}, // after the curve
    };
    std::vector<orbit::PointFit> fits;
    const orbit::FitQuality q = orbit::EvaluateFit(in, samples, points, 3.5, &fits);
    EXPECT_EQ(q.Points, 4);
    EXPECT_EQ(q.Inside, 1);
    EXPECT_FALSE(fits[0].Inside);
    EXPECT_TRUE(fits[1].Inside);
    EXPECT_FALSE(fits[2].Inside);
    EXPECT_FALSE(fits[3].Inside);
    EXPECT_FALSE(fits[0].Touched);
    EXPECT_NEAR(q.RmsKmS, 0.0, 1e-12);
    EXPECT_EQ(q.Touched, fits[1].Touched ? 1 : 0);
}

// Distances to the polyline as drawn: from the move-to point through the samples, leaving
// out the segments drawn with the clear pen (those ending left of column 50).
TEST(FitQuality, TouchedDotsLieWithinTheirRadiusOfTheDrawnPolyline) {
    struct Case {
        const char* what;
        std::int32_t offset;
        std::vector<orbit::TraceSample> samples;
        orbit::FitPoint dot;
        double distance;
    };
    // The move-to point lies in the curve's first column, on row
    // round(100 + 0.00027376 * 1000 m/s * 10) = 103.
    const Case cases[] = {
        {"on a steep segment",
         0,
         {{0, 50, 100}, {0, 51, 110}, {0, 52, 120}},
         {1.0, 0, 1, 51, 113},
         3 / std::sqrt(101.0)},
        {"beside the move-to segment, drawn at offset 0",
         0,
         {{0, 50, 90}, {0, 51, 90}},
         {0.0, 0, 1, 52, 102},
         2.0},
        {"beside a vertex", 0, {{0, 50, 100}, {0, 51, 100}}, {0.0, 0, 1, 45, 100}, 5.0},
        {"near clear segments only",
         -3,
         {{0, 47, 100}, {0, 48, 100}, {0, 49, 100}, {0, 53, 140}},
         {-2.5, 0, 1, 44, 100},
         5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const orbit::TraceInput in = dayStepInput(c.offset);
        std::vector<orbit::PointFit> fits;
        const std::vector<orbit::FitPoint> dots{c.dot};
        const orbit::FitQuality q = orbit::EvaluateFit(in, c.samples, dots, 3.5, &fits);
        ASSERT_TRUE(fits[0].Inside);
        EXPECT_NEAR(fits[0].DistancePx, c.distance, 1e-9);
        EXPECT_EQ(fits[0].Touched, c.distance <= 3.5);
        EXPECT_EQ(q.Touched, c.distance <= 3.5 ? 1 : 0);
    }
}

TEST(FitQuality, NoSamplesNoFigures) {
    const std::vector<orbit::FitPoint> dots{{1.0, 0, 1, 51, 100}};
    const orbit::FitQuality q = orbit::EvaluateFit(dayStepInput(), {}, dots, 3.5);
    EXPECT_EQ(q.Points, 1);
    EXPECT_EQ(q.Inside, 0);
    EXPECT_EQ(q.Touched, 0);
}

} // namespace

namespace {

TEST(FitQuality, ResidualScaleFitsTheTypicalResidualsAndLetsOutliersGo) {
    auto fitsOf = [](std::initializer_list<double> residuals) {
        std::vector<orbit::PointFit> fits;
        for (const double r : residuals)
            fits.push_back({true, r, 0.0, true});
        return fits;
    };
    struct Case {
        const char* what;
        std::vector<orbit::PointFit> fits;
        double halfRange;
        double tick;
    };
    std::vector<orbit::PointFit> s2Like = fitsOf({});
    for (int i = 0; i < 42; ++i)
        s2Like.push_back({true, (i % 2 ? 1 : -1) * 20.0 * (i % 7) / 6, 0.0, true});
    s2Like.push_back({true, 793.0, 0.0, true});
    s2Like.push_back({true, 784.0, 0.0, true});
    const Case cases[] = {
        {"small residuals", fitsOf({0.1, -0.2, 0.15, 0.05}), 0.2, 0.1},
        {"a few km/s", fitsOf({2.0, -3.1, 1.0, 0.5, -2.9}), 4.0, 2.0},
        {"exactly two steps", fitsOf({-8.0}), 10.0, 5.0},
        {"S2: two periastron dots far out", s2Like, 40.0, 20.0},
        {"no covered dots", {}, 2.0, 1.0},
        {"a perfect curve", fitsOf({0.0, 0.0}), 0.01, 0.005},
    };
    for (const Case& c : cases) {
        const orbit::ResidualScale s = orbit::ChooseResidualScale(c.fits);
        EXPECT_DOUBLE_EQ(s.HalfRangeKmS, c.halfRange) << c.what;
        EXPECT_DOUBLE_EQ(s.TickStepKmS, c.tick) << c.what;
    }
    // Dots the curve does not cover play no part.
    std::vector<orbit::PointFit> withOutside = fitsOf({1.0});
    withOutside.push_back({false, 500.0, 0.0, false});
    EXPECT_DOUBLE_EQ(orbit::ChooseResidualScale(withOutside).HalfRangeKmS, 2.0);
}

} // namespace
