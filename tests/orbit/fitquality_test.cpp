// SPDX-License-Identifier: GPL-2.0-or-later
// The definitions behind the fit figures, on fixtures small enough to check by hand.
#include "orbit/fitquality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
        {0.25, 2.0, 0.5}, // curve 1 - 0.25 = 0.75: residual 1.25, chi 2.5
        {1.5, -1.0, 1.0}, // curve -0.5: residual -0.5, chi 0.5
        {0.5, 1.25, 0.5}, // curve 0.5: residual 0.75, chi 1.5
    };
    std::vector<orbit::PointFit> fits;
    const orbit::FitQuality q = orbit::EvaluateFit(in, samples, points, &fits);
    ASSERT_EQ(fits.size(), 3u);
    EXPECT_TRUE(fits[0].Inside);
    EXPECT_NEAR(fits[0].ResidualKmS, 1.25, 1e-12);
    EXPECT_NEAR(fits[1].ResidualKmS, -0.5, 1e-12);
    EXPECT_NEAR(fits[2].ResidualKmS, 0.75, 1e-12);
    EXPECT_EQ(fits[0].Band, orbit::ResidualBand::Beyond);
    EXPECT_EQ(fits[1].Band, orbit::ResidualBand::Within1Sigma);
    EXPECT_EQ(fits[2].Band, orbit::ResidualBand::Within2Sigma);
    EXPECT_EQ(q.Points, 3);
    EXPECT_EQ(q.Inside, 3);
    EXPECT_EQ(q.Within1Sigma, 1);
    EXPECT_EQ(q.Within2Sigma, 2);
    EXPECT_NEAR(q.RmsKmS, std::sqrt((1.25 * 1.25 + 0.25 + 0.75 * 0.75) / 3), 1e-12);
    EXPECT_NEAR(q.ChiSquarePerPoint, (2.5 * 2.5 + 0.5 * 0.5 + 1.5 * 1.5) / 3, 1e-12);
}

// A dot counts as hit when its residual is at most twice its uncertainty; the residual plot
// colours it by the band. Both bounds belong to the inner band.
TEST(FitQuality, BandOfAResidualAgainstItsUncertainty) {
    using enum orbit::ResidualBand;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double residual;
        double sigma;
        orbit::ResidualBand band;
    };
    const Case cases[] = {
        {"on the curve", 0.0, 1.0, Within1Sigma},
        {"exactly sigma above", 1.5, 1.5, Within1Sigma},
        {"exactly sigma below", -1.5, 1.5, Within1Sigma},
        {"just beyond sigma", std::nextafter(1.5, inf), 1.5, Within2Sigma},
        {"exactly 2 sigma above", 0.2, 0.1, Within2Sigma},
        {"exactly 2 sigma below", -3.0, 1.5, Within2Sigma},
        {"just beyond 2 sigma", std::nextafter(3.0, inf), 1.5, Beyond},
        {"just beyond 2 sigma below", -std::nextafter(3.0, inf), 1.5, Beyond},
        {"S2 at periastron: +793 km/s at 36 km/s", 793.0, 36.0, Beyond},
        {"a wild curve: 187 km/s off a 0.1 km/s dot", -187.0, 0.1, Beyond},
        {"no uncertainty, on the curve", 0.0, 0.0, Within1Sigma},
        {"no uncertainty, a little off", 1e-9, 0.0, Beyond},
        {"a negative uncertainty", 0.5, -1.0, Beyond},
        {"a NaN residual", std::numeric_limits<double>::quiet_NaN(), 1.0, Beyond},
        {"an infinite residual", inf, 1.0, Beyond},
    };
    for (const Case& c : cases) {
        const orbit::ResidualBand band = orbit::BandOf(c.residual, c.sigma);
        EXPECT_EQ(band, c.band) << c.what;
        EXPECT_EQ(orbit::CountsAsHit(band), c.band != Beyond) << c.what;
    }
}

TEST(FitQuality, DotsOutsideTheTracedTimesCountInNoFigureButTheirNumber) {
    // The curve starts 3 days after the chart's zero (offset 3 columns at one per day).
    const orbit::TraceInput in = dayStepInput(3);
    const std::vector<orbit::TraceSample> samples{
        {0.0, 53, 90}, {kPi / 2, 54, 100}, {kPi, 55, 110}};
    const std::vector<orbit::FitPoint> points{
        {2.9, 0.0, 1.0}, // just before the curve's start
        {3.5, 0.5, 1.0}, // covered: curve 0.5, residual 0
        {5.0, 0.0, 1.0}, // on the last sample: no sample after it
        {7.0, 0.0, 1.0}, // after the curve
    };
    std::vector<orbit::PointFit> fits;
    const orbit::FitQuality q = orbit::EvaluateFit(in, samples, points, &fits);
    EXPECT_EQ(q.Points, 4);
    EXPECT_EQ(q.Inside, 1);
    EXPECT_FALSE(fits[0].Inside);
    EXPECT_TRUE(fits[1].Inside);
    EXPECT_FALSE(fits[2].Inside);
    EXPECT_FALSE(fits[3].Inside);
    // A dot the curve does not cover is no hit, however near its velocity lies.
    EXPECT_EQ(fits[0].Band, orbit::ResidualBand::Beyond);
    EXPECT_EQ(fits[3].Band, orbit::ResidualBand::Beyond);
    EXPECT_NEAR(q.RmsKmS, 0.0, 1e-12);
    EXPECT_EQ(q.Within1Sigma, 1);
    EXPECT_EQ(q.Within2Sigma, 1);
}

TEST(FitQuality, NoSamplesNoFigures) {
    const std::vector<orbit::FitPoint> dots{{1.0, 0, 1}};
    const orbit::FitQuality q = orbit::EvaluateFit(dayStepInput(), {}, dots);
    EXPECT_EQ(q.Points, 1);
    EXPECT_EQ(q.Inside, 0);
    EXPECT_EQ(q.Within2Sigma, 0);
}

} // namespace

namespace {

TEST(FitQuality, ResidualScaleFitsTheTypicalResidualsAndLetsOutliersGo) {
    auto fitsOf = [](std::initializer_list<double> residuals) {
        std::vector<orbit::PointFit> fits;
        for (const double r : residuals)
            fits.push_back({true, r});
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
        s2Like.push_back({true, (i % 2 ? 1 : -1) * 20.0 * (i % 7) / 6});
    s2Like.push_back({true, 793.0});
    s2Like.push_back({true, 784.0});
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
    withOutside.push_back({false, 500.0});
    EXPECT_DOUBLE_EQ(orbit::ChooseResidualScale(withOutside).HalfRangeKmS, 2.0);
}

} // namespace
