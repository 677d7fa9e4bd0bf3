// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/curve.h"

#include "orbit/orbitmodel.h"
#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orbit_test;

// Three dots on the Gaia BH1 chart, one left of any curve's start.
const std::vector<orbit::FitPoint> kDots{
    {-200.0, 10.0, 2.0}, {40.0, 20.0, 1.0}, {120.0, -5.0, 3.0}};

// Takes the system's constants and calibration from its reference row and pairs them with the
// given slider positions; the dots default to an empty span, so the curve is then fitted against
// no points.
orbit::CurveRequest requestFor(int system, const orbit::SliderPositions& positions,
                               std::span<const orbit::FitPoint> dots = {}) {
    const systems::ReferenceSystem& row = systemAt(system);
    return {system, positions, row.Constants, row.Calibration, dots};
}

// Compares the fields one by one instead of the whole value, so a failure names the field and, for
// the samples, the pass where the two curves part.
void expectSameCurve(const orbit::Curve& a, const orbit::Curve& b) {
    EXPECT_EQ(a.System, b.System);
    EXPECT_EQ(a.Positions, b.Positions);
    EXPECT_EQ(a.Setup.Trace.Amplitude, b.Setup.Trace.Amplitude);
    EXPECT_EQ(a.Axis.OriginColumn, b.Axis.OriginColumn);
    // ASSERT stops here, so the loop below never reads past the end of the shorter sample list.
    ASSERT_EQ(a.Samples.size(), b.Samples.size());
    for (std::size_t k = 0; k < a.Samples.size(); ++k) {
        ASSERT_EQ(a.Samples[k].TrueAnomaly, b.Samples[k].TrueAnomaly) << "pass " << k;
        ASSERT_EQ(a.Samples[k].X, b.Samples[k].X) << "pass " << k;
        ASSERT_EQ(a.Samples[k].Y, b.Samples[k].Y) << "pass " << k;
    }
    EXPECT_EQ(a.LastVelocity, b.LastVelocity);
    EXPECT_EQ(a.Quality.Inside, b.Quality.Inside);
    EXPECT_EQ(a.Quality.RmsKmS, b.Quality.RmsKmS);
}

TEST(Curve, TheWorkedExampleReadsAsTheWindowShowsIt) {
    const orbit::Curve curve =
        orbit::MakeCurve(requestFor(systems::GaiaBH1, orbit::StartPositions));
    // Formats with "," as the decimal mark, which is why 23.49 reads "23,49".
    const orbit::ReadoutTexts texts =
        orbit::FormatReadouts(curve.Setup.Elements, curve.Setup.Derived, ",");
    EXPECT_EQ(texts,
              (orbit::ReadoutTexts{"200", "0,000", "0\u00b0", "1", "90\u00b0", "23,49", "0,83"}));
    // Looking the axis up through IndexOf checks that the enum maps to the seventh slot, the one
    // holding "0,83".
    EXPECT_EQ(texts[orbit::IndexOf(orbit::Readout::SemiMajorAxis)], "0,83");
    EXPECT_EQ(curve.Axis.OriginColumn, orbit::LeftMarginPx - 150);
}

// The picture, the samples and the last velocity are those of the tracer alone, on every
// system; with or without a picture, and made twice, the curve is the same value.
TEST(Curve, IsTheTracersCurveWhateverItIsDrawnOn) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        SCOPED_TRACE(systemAt(system).Caption);
        const orbit::CurveRequest request = requestFor(system, bestFit(system));
        Picture drawn;
        const orbit::Curve curve = orbit::MakeCurve(request, drawn.canvas);

        Picture alone;
        std::vector<orbit::TraceSample> samples;
        // The tracer alone, run with Fast arithmetic and a sample list, gives the reference that
        // the curve's pixels, pass count, last velocity and final sample must match.
        const orbit::TraceResult result =
            orbit::TraceCurve(makeInput(system, bestFit(system)), alone.canvas,
                              orbit::TraceArithmetic::Fast, &samples);
        EXPECT_EQ(drawn.pixels, alone.pixels);
        EXPECT_EQ(static_cast<std::int64_t>(curve.Samples.size()), result.Passes);
        EXPECT_EQ(curve.LastVelocity, result.RadialVelocity);
        EXPECT_EQ(curve.Samples.back().X, samples.back().X);

        // MakeCurve without a canvas, and again on the canvas already drawn, must give an equal
        // curve, so drawing never changes the value.
        expectSameCurve(curve, orbit::MakeCurve(request));
        expectSameCurve(curve, orbit::MakeCurve(request, drawn.canvas));
    }
}

TEST(Curve, CarriesItsFitFiguresAgainstTheDotsItWasGiven) {
    const orbit::CurveRequest request =
        requestFor(systems::GaiaBH1, bestFit(systems::GaiaBH1), kDots);
    const orbit::Curve curve = orbit::MakeCurve(request);
    std::vector<orbit::PointFit> fits;
    // The expected figures come from EvaluateFit on the curve's own trace and samples, so the
    // curve must carry exactly what that call gives for the same dots.
    const orbit::FitQuality expected =
        orbit::EvaluateFit(curve.Setup.Trace, curve.Samples, kDots, &fits);
    EXPECT_EQ(curve.Quality.Points, 3);
    EXPECT_EQ(curve.Quality.Inside, expected.Inside);
    EXPECT_EQ(curve.Quality.RmsKmS, expected.RmsKmS);
    EXPECT_EQ(curve.Quality.Within2Sigma, expected.Within2Sigma);
    // One fit per dot, in the order of kDots.
    ASSERT_EQ(curve.Fits.size(), 3u);
    EXPECT_FALSE(curve.Fits[0].Inside) << "day -200 lies before the curve's start";
    EXPECT_TRUE(curve.Fits[1].Inside);
    EXPECT_EQ(curve.Fits[1].ResidualKmS, fits[1].ResidualKmS);
}

TEST(Curve, ACoordinateOutsideThe32BitRangeThrows) {
    // The start positions give a valid curve in the worked example; only the calibration differs
    // here.
    orbit::CurveRequest request = requestFor(systems::GaiaBH1, orbit::StartPositions);
    // No slider position gets here; a calibration with absurd scale does.
    request.Calibration = orbit::ChartCalibration{319, 1.736, 1e12};
    EXPECT_THROW(orbit::MakeCurve(request), std::overflow_error);
}

} // namespace
