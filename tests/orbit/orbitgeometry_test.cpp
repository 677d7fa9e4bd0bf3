// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/orbitgeometry.h"

#include "orbit/numberformat.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace orbit_test;
using systems::GaiaBH1;

constexpr double kPi = 3.141592653589793;
constexpr double kAU = 149597870700.0;

double degrees(double d) {
    return d * kPi / 180;
}

double distance(orbit::PlaneVector p, orbit::PlaneVector q) {
    return std::hypot(p.X - q.X, p.Y - q.Y);
}

orbit::OrbitSetup setUp(int system, const orbit::SliderPositions& sliders) {
    const systems::ReferenceSystem& sys = systemAt(system);
    return orbit::SetUpOrbit(sliders, sys.Constants, sys.Calibration);
}

orbit::OrbitShape shapeOf(const orbit::OrbitSetup& setup, double lengthUnit = 1.0) {
    return orbit::MakeOrbitShape(setup.Elements, setup.Derived, lengthUnit);
}

// Where the periastron and the far point lie for the four quarter turns of omega. Seen from
// Earth (towards -Y), omega = 90 degrees puts the periastron straight behind the compact
// object.
TEST(OrbitGeometry, PeriastronAndFarPointForQuarterTurnsOfOmega) {
    struct Case {
        double omegaDeg;
        orbit::PlaneVector periastron;
    };
    constexpr std::array<Case, 4> kCases{{
        {0.0, {1.0, 0.0}},
        {90.0, {0.0, 1.0}},
        {180.0, {-1.0, 0.0}},
        {270.0, {0.0, -1.0}},
    }};
    constexpr double kTolerance = 1e-12;
    constexpr double a = 2.5;
    constexpr double e = 0.6;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "omega " << c.omegaDeg);
        const orbit::OrbitShape orbit{a, e, degrees(c.omegaDeg)};
        const orbit::PlaneVector p = orbit::PeriastronDirection(orbit);
        EXPECT_NEAR(p.X, c.periastron.X, kTolerance);
        EXPECT_NEAR(p.Y, c.periastron.Y, kTolerance);

        const orbit::PlaneVector near = orbit::OrbitPosition(orbit, 0.0);
        EXPECT_NEAR(near.X, a * (1 - e) * c.periastron.X, kTolerance);
        EXPECT_NEAR(near.Y, a * (1 - e) * c.periastron.Y, kTolerance);
        const orbit::PlaneVector far = orbit::OrbitPosition(orbit, orbit::StartAnomaly);
        EXPECT_NEAR(far.X, -a * (1 + e) * c.periastron.X, kTolerance);
        EXPECT_NEAR(far.Y, -a * (1 + e) * c.periastron.Y, kTolerance);

        // Earth does not turn with the orbit.
        EXPECT_EQ(orbit::EarthDirection.X, 0.0);
        EXPECT_EQ(orbit::EarthDirection.Y, -1.0);
    }
}

// The sign on the line of sight must be that of the velocity the tracer draws, for every
// stored fit at anomalies all around the orbit (and a few turns on).
TEST(OrbitGeometry, LineOfSightSignFollowsTheDrawnVelocity) {
    constexpr std::array<double, 12> kAnomalies{-3.1, -2.5, -1.9, -1.2, -0.6, -0.1,
                                                0.1,  0.7,  1.3,  2.0,  2.9,  40.0};
    int receding = 0;
    int approaching = 0;
    for (int system = 0; system < systems::SystemCount; ++system) {
        const orbit::OrbitSetup setup = setUp(system, bestFit(system));
        const orbit::OrbitShape orbit = shapeOf(setup);
        for (const double phi : kAnomalies) {
            SCOPED_TRACE(testing::Message() << systemAt(system).Caption << " phi " << phi);
            const double velocity = orbit::SampleVelocity(setup.Trace, phi);
            ASSERT_GT(std::fabs(velocity), 1e-3) << "choose anomalies away from the zeros";
            const int sign = orbit::LineOfSightSign(orbit, phi);
            EXPECT_EQ(sign, velocity > 0 ? 1 : -1);
            (sign > 0 ? receding : approaching) += 1;

            // The motion itself: a small step in phi moves the star along VelocityDirection,
            // and towards +Y exactly while it recedes.
            constexpr double h = 1e-6;
            const orbit::PlaneVector ahead = orbit::OrbitPosition(orbit, phi + h);
            const orbit::PlaneVector behind = orbit::OrbitPosition(orbit, phi - h);
            const double chord = distance(ahead, behind);
            const orbit::PlaneVector v = orbit::VelocityDirection(orbit, phi);
            EXPECT_NEAR(std::hypot(v.X, v.Y), 1.0, 1e-15);
            EXPECT_NEAR(v.X, (ahead.X - behind.X) / chord, 1e-8);
            EXPECT_NEAR(v.Y, (ahead.Y - behind.Y) / chord, 1e-8);
            EXPECT_EQ(ahead.Y > behind.Y, velocity > 0);
        }
    }
    // The table covers both halves of the curve.
    EXPECT_GT(receding, 10);
    EXPECT_GT(approaching, 10);
}

// The tracer starts at the far point; there the star is a (1 + e) from the focus, opposite
// the periastron.
TEST(OrbitGeometry, FirstSampleOfATraceIsTheFarPoint) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        SCOPED_TRACE(systemAt(system).Caption);
        const orbit::OrbitSetup setup = setUp(system, bestFit(system));
        const orbit::OrbitShape orbit = shapeOf(setup, kAU);
        Recorder recorder;
        std::vector<orbit::TraceSample> samples;
        orbit::TraceCurve(setup.Trace, recorder, orbit::TraceArithmetic::Fast, &samples);
        ASSERT_FALSE(samples.empty());

        const std::optional<double> phi = orbit::AnomalyAtTime(samples, setup.Trace.TimeStep, 0.0);
        ASSERT_TRUE(phi.has_value());
        const orbit::PlaneVector star = orbit::OrbitPosition(orbit, *phi);
        const orbit::PlaneVector periastron = orbit::PeriastronDirection(orbit);
        const double far = setup.Derived.SemiMajorAxis / kAU * (1 + setup.Elements.Eccentricity);
        EXPECT_NEAR(star.X, -far * periastron.X, 1e-12 * far);
        EXPECT_NEAR(star.Y, -far * periastron.Y, 1e-12 * far);
    }
}

TEST(OrbitGeometry, SemiMajorAxisIsTheReadoutsOwn) {
    for (int system = 0; system < systems::SystemCount; ++system) {
        const orbit::OrbitSetup setup = setUp(system, bestFit(system));
        const orbit::OrbitShape inAU = shapeOf(setup, kAU);
        EXPECT_EQ(orbit::FormatFixed(inAU.SemiMajorAxis, 2, ","),
                  orbit::FormatReadouts(setup.Elements, setup.Derived,
                                        ",")[orbit::IndexOf(orbit::Readout::SemiMajorAxis)])
            << systemAt(system).Caption;
        EXPECT_EQ(shapeOf(setup).SemiMajorAxis, setup.Derived.SemiMajorAxis);
    }
}

// The star's anomaly at a chart time comes from the very samples the tracer drew.
TEST(OrbitGeometry, AnomalyAtTimeInterpolatesTheTracedSamples) {
    const orbit::OrbitSetup setup = setUp(GaiaBH1, bestFit(GaiaBH1));
    Recorder recorder;
    std::vector<orbit::TraceSample> samples;
    orbit::TraceCurve(setup.Trace, recorder, orbit::TraceArithmetic::Fast, &samples);
    ASSERT_GT(samples.size(), 100u);
    const double step = setup.Trace.TimeStep;
    const std::size_t last = samples.size() - 1;
    const auto phiOf = [&](std::size_t k) { return samples[k].TrueAnomaly; };

    struct Case {
        const char* what;
        double time;
        double expected;
    };
    const Case cases[] = {
        {"start", 0.0, phiOf(0)},
        {"a sample", 37 * step, phiOf(37)},
        {"halfway", 37.5 * step, (phiOf(37) + phiOf(38)) / 2},
        {"a quarter on", 61.25 * step, phiOf(61) + 0.25 * (phiOf(62) - phiOf(61))},
        {"just before the last", (static_cast<double>(last) - 0.5) * step,
         (phiOf(last - 1) + phiOf(last)) / 2},
        {"the last sample", static_cast<double>(last) * step, phiOf(last)},
        {"before the start", -3.5 * step, phiOf(0)},
        {"after the end", static_cast<double>(last + 10) * step, phiOf(last)},
    };
    for (const Case& c : cases) {
        const std::optional<double> phi = orbit::AnomalyAtTime(samples, step, c.time);
        ASSERT_TRUE(phi.has_value()) << c.what;
        EXPECT_NEAR(*phi, c.expected, 1e-12) << c.what;
    }

    // Between two samples the anomaly never leaves their interval.
    for (std::size_t k = 0; k + 1 < samples.size(); k += 97) {
        const double phi =
            *orbit::AnomalyAtTime(samples, step, (static_cast<double>(k) + 0.7) * step);
        EXPECT_GE(phi, phiOf(k));
        EXPECT_LE(phi, phiOf(k + 1));
    }

    EXPECT_FALSE(orbit::AnomalyAtTime({}, step, 0.0).has_value());
    EXPECT_FALSE(orbit::AnomalyAtTime(samples, 0.0, 0.0).has_value());
    EXPECT_FALSE(orbit::AnomalyAtTime(samples, step, std::nan("")).has_value());
    const std::vector<orbit::TraceSample> one{samples.front()};
    EXPECT_EQ(orbit::AnomalyAtTime(one, step, 5 * step), phiOf(0));
}

// The polyline lies on the ellipse r(phi) with its focus at the origin, and the box holds it
// tightly.
TEST(OrbitGeometry, PolylineAndBoxFollowTheEllipse) {
    struct Case {
        double a;
        double e;
        double omegaDeg;
    };
    constexpr std::array<Case, 6> kCases{{
        {1.0, 0.0003, 0.0},
        {1.37, 0.432, 16.51},
        {2.5, 0.9993, 90.0},
        {1000.0, 0.884, 66.3},
        {0.05, 0.5, 200.0},
        {3.0, 0.7, 315.0},
    }};
    constexpr int kSegments = 4096;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " e " << c.e << " omega " << c.omegaDeg);
        const orbit::OrbitShape orbit{c.a, c.e, degrees(c.omegaDeg)};
        const std::vector<orbit::PlaneVector> points = orbit::OrbitPolyline(orbit, kSegments);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(kSegments) + 1);
        EXPECT_EQ(points.front().X, points.back().X);
        EXPECT_EQ(points.front().Y, points.back().Y);
        EXPECT_NEAR(distance(points.front(), orbit::OrbitPosition(orbit, 0.0)), 0.0, 1e-12 * c.a);

        const orbit::PlaneBox box = orbit::OrbitBounds(orbit);
        EXPECT_LT(box.MinX, 0.0);
        EXPECT_LT(box.MinY, 0.0);
        EXPECT_GT(box.MaxX, 0.0);
        EXPECT_GT(box.MaxY, 0.0);
        const orbit::PlaneVector otherFocus{-2 * c.a * c.e * std::cos(orbit.OmegaRad),
                                            -2 * c.a * c.e * std::sin(orbit.OmegaRad)};
        orbit::PlaneBox seen{points[0].X, points[0].Y, points[0].X, points[0].Y};
        for (const orbit::PlaneVector& p : points) {
            // The sum of the distances to the two foci is 2a ...
            const double focal = std::hypot(p.X, p.Y) + distance(p, otherFocus);
            ASSERT_NEAR(focal, 2 * c.a, 1e-12 * c.a);
            // ... and the distance from the focus is r at the point's own anomaly.
            const double phi = std::atan2(p.Y, p.X) - orbit.OmegaRad;
            ASSERT_NEAR(std::hypot(p.X, p.Y), orbit::OrbitRadius(orbit, phi), 1e-12 * c.a);
            seen = {std::fmin(seen.MinX, p.X), std::fmin(seen.MinY, p.Y), std::fmax(seen.MaxX, p.X),
                    std::fmax(seen.MaxY, p.Y)};
        }
        // Points are never outside the box, and reach its sides to within the sagitta of a
        // segment.
        const double sagitta = c.a * 1e-6;
        EXPECT_LE(box.MinX, seen.MinX + 1e-12 * c.a);
        EXPECT_GE(box.MinX, seen.MinX - sagitta);
        EXPECT_LE(box.MinY, seen.MinY + 1e-12 * c.a);
        EXPECT_GE(box.MinY, seen.MinY - sagitta);
        EXPECT_GE(box.MaxX, seen.MaxX - 1e-12 * c.a);
        EXPECT_LE(box.MaxX, seen.MaxX + sagitta);
        EXPECT_GE(box.MaxY, seen.MaxY - 1e-12 * c.a);
        EXPECT_LE(box.MaxY, seen.MaxY + sagitta);
    }
}

// The star's peak speed against its curve: K (1 + e) / sin i for every best fit and a few
// settings across the sliders, and S2 at the sliders' extremes far beyond light.
TEST(OrbitGeometry, PeakOrbitalSpeedIsTheAmplitudeUndoneOfItsInclination) {
    std::vector<std::pair<int, orbit::SliderPositions>> settings;
    for (int system = 0; system < systems::SystemCount; ++system)
        settings.push_back({system, systems::SystemAt(system).Fit});
    settings.push_back({GaiaBH1, {100, 999, 9000, 1, -150, 300}});
    settings.push_back({GaiaBH1, {25000, 0, 0, 4000, -150, 1750}});
    for (const auto& [system, sliders] : settings) {
        const orbit::OrbitSetup s = setUp(system, sliders);
        const double peak =
            orbit::PeakOrbitalSpeed(s.Elements, s.Derived, systemAt(system).Constants.MassStar);
        const double e = s.Elements.Eccentricity;
        const double sinI = std::sin(degrees(s.Elements.InclinationDeg));
        EXPECT_NEAR(peak, s.Derived.Amplitude * (1 + e) / sinI, 1e-9 * peak)
            << systemAt(system).Caption << " T " << sliders.Period << " e " << sliders.Eccentricity;
    }
    // Gaia BH1's best fit: K = 65.357 km/s, e = 0.4323, i = 126.8 degrees.
    const orbit::OrbitSetup bh1 = setUp(GaiaBH1, systems::SystemAt(GaiaBH1).Fit);
    EXPECT_NEAR(
        orbit::PeakOrbitalSpeed(bh1.Elements, bh1.Derived, systemAt(GaiaBH1).Constants.MassStar),
        65357 * 1.4323 / std::sin(degrees(126.8)), 5);
    // S2 with the shortest period, the heaviest mass and the highest eccentricity seen edge
    // on: a speed the sliders allow and light does not.
    const orbit::OrbitSetup extreme = setUp(systems::Sagittarius, {1, 999, 0, 4000, -150, 900});
    EXPECT_GT(orbit::PeakOrbitalSpeed(extreme.Elements, extreme.Derived,
                                      systemAt(systems::Sagittarius).Constants.MassStar),
              10 * orbit::SpeedOfLight);
}

} // namespace
