// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/tracemath.h"

#include "orbit/extendedmath.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using orbit_test::PreciseSinCos;

TEST(TraceMath, RoundHalfEvenRoundsToNearestWithTiesToEven) {
    struct Case {
        long double value;
        long double expected;
    };
    const Case cases[] = {
        {2.5L, 2},
        {3.5L, 4},
        {-2.5L, -2},
        {-3.5L, -4},
        {0.5L, 0},
        {1.5L, 2},
        {2.4999999L, 2},
        {2.5000001L, 3},
        {-0.4L, 0},
        {123456.5L, 123456},
        {-7.0L, -7},
        {0x1p40L + 0.5L, 0x1p40L},
        {0x1p40L + 1.5L, 0x1p40L + 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orbit::RoundHalfEven(c.value), c.expected) << static_cast<double>(c.value);
        const double d = static_cast<double>(c.value);
        if (static_cast<long double>(d) == c.value) { // the case survives as a double
            EXPECT_EQ(orbit::RoundHalfEven(d), static_cast<double>(c.expected)) << d;
        }
    }
}

// Arguments where the reductions are hardest to keep exact: ordinary angles, the far turns
// the tracer reaches, nodes, zeros of cosine and sine, halfway between nodes, and both sides
// of the switch between the two reductions.
std::vector<double> testAngles() {
    std::mt19937_64 rng(20240611);
    std::vector<double> angles;
    const double ranges[] = {4.0, 100.0, 1.2e5, 0x1p20, 1e9, 1.1e12, 0x1p41};
    for (double range : ranges) {
        std::uniform_real_distribution<double> angle(-range, range);
        for (int i = 0; i < 3000; ++i)
            angles.push_back(angle(rng));
    }
    std::uniform_int_distribution<int> node(-4000000, 4000000);
    std::uniform_real_distribution<double> jitter(-1e-9, 1e-9);
    for (int i = 0; i < 3000; ++i) {
        const long double k = node(rng);
        angles.push_back(static_cast<double>(k * (orbit::model::Pi / 256)) + jitter(rng));
        angles.push_back(static_cast<double>(k * (orbit::model::Pi / 2)));
        angles.push_back(static_cast<double>((k + 0.5L) * (orbit::model::Pi / 256)));
    }
    for (double edge : {0x1p20, -0x1p20})
        for (int i = -50; i < 50; ++i)
            angles.push_back(std::nextafter(edge, 0.0) + i * 1e-10 * edge);
    return angles;
}

// The remainders carry the tracer's cosines; checked against a remainder some 50 bits more
// precise. Both reductions where they apply, the narrow one below 2^20 only.
TEST(TraceMath, AngleReductionStaysWithinItsBound) {
    using orbit::AngleReduction;
    long double worst = 0;
    for (double phi : testAngles()) {
        struct Way {
            const char* name;
            orbit::ReducedAngle (*reduce)(double);
            bool applies;
        };
        const Way ways[] = {
            {"narrow", AngleReduction::narrow, std::fabs(phi) < AngleReduction::NarrowLimit},
            {"wide", AngleReduction::wide, std::fabs(phi) < AngleReduction::ReductionLimit},
            {"reduce", AngleReduction::reduce, std::fabs(phi) < AngleReduction::ReductionLimit},
        };
        for (const Way& way : ways) {
            if (!way.applies)
                continue;
            const orbit::ReducedAngle a = way.reduce(phi);
            const long double error = PreciseSinCos::remainderError(phi, a.node, a.r);
            worst = std::max(worst, error);
            ASSERT_LE(error, AngleReduction::ReductionError) << way.name << " phi " << phi;
            const double limit = std::fabs(phi) < AngleReduction::NarrowLimit
                                     ? orbit::NodeSpacing * (0.5 + 0x1p-20)
                                     : AngleReduction::RemainderLimit;
            ASSERT_LE(std::fabs(a.r), limit) << way.name << " phi " << phi;
        }
    }
    std::cout << "worst reduction error " << static_cast<double>(worst * 0x1p64L) << " * 2^-64\n";
}

// The racing passes' reduction by turns of 2^-64: every binade it covers, its edges, and the
// angles where rounding the node is closest to a tie (halfway between nodes) or to a node.
TEST(TraceMath, TurnReductionStaysWithinItsBound) {
    using orbit::TurnReduction;
    std::vector<double> angles;
    for (double phi : testAngles())
        if (phi >= 0x1p20 && phi < 0x1p41)
            angles.push_back(phi);
    std::mt19937_64 rng(4141);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    std::uniform_real_distribution<double> jitter(-1e-6, 1e-6);
    for (int e = TurnReduction::FirstBinade;
         e < TurnReduction::FirstBinade + TurnReduction::BinadeCount; ++e) {
        const double low = std::ldexp(1.0, e);
        const double high = std::ldexp(1.0, e + 1);
        for (double edge : {low, std::nextafter(low, high), std::nextafter(high, low)})
            angles.push_back(edge);
        for (int i = 0; i < 2000; ++i)
            angles.push_back(low * unit(rng));
        // Halfway between two nodes and at a node, as near as the binade's doubles get.
        const long double step = orbit::model::Pi / 256;
        const long double first = std::ceil(static_cast<long double>(low) / step);
        for (int i = 0; i < 200; ++i) {
            const long double node = first + std::floor(static_cast<long double>(unit(rng) - 1) *
                                                        (static_cast<long double>(low) / step));
            for (long double at : {node, node + 0.5L}) {
                const double phi = static_cast<double>(at * step);
                if (phi >= low && phi < high)
                    angles.push_back(phi);
            }
        }
    }
    long double worst = 0;
    for (double phi : angles) {
        const orbit::ReducedAngle a = TurnReduction::reduce(phi);
        ASSERT_GE(a.node, 0) << "phi " << phi;
        ASSERT_LT(a.node, orbit::NodesPerTurn) << "phi " << phi;
        ASSERT_LE(std::fabs(a.r), orbit::NodeSpacing * (0.5 + 0x1p-40)) << "phi " << phi;
        // The node in full, to hold r to the remainder of phi itself.
        const long double full =
            std::nearbyint((static_cast<long double>(phi) - a.r) / (orbit::model::Pi / 256));
        const auto node = static_cast<std::int64_t>(full);
        ASSERT_EQ(node % orbit::NodesPerTurn, a.node) << "phi " << phi;
        const long double error = PreciseSinCos::remainderError(phi, node, a.r);
        worst = std::max(worst, error);
        ASSERT_LE(error, TurnReduction::Error) << "phi " << phi;
    }
    // Outside its range the index says so, whatever the bits.
    for (double phi : {0x1p20 - 1, 0x1p41, -0x1p30, 0.0, -0.0, std::nan(""), HUGE_VAL, 1e300})
        EXPECT_GE(TurnReduction::indexOf(std::bit_cast<std::uint64_t>(phi)),
                  static_cast<std::uint64_t>(TurnReduction::BinadeCount))
            << phi;
    std::cout << "worst turn reduction error " << static_cast<double>(worst * 0x1p64L)
              << " * 2^-64\n";
}

// The series behind the anomaly step (no shift) and the rows (shifted by omega), held to the
// bounds the tracer's proofs use, out to the largest remainder each mode produces: the
// remainder of the reduction moved by up to a node either way, and for the racing step's
// chain by up to a node and a half. NodeSeries carries the step, NodeCosine the rows; both
// are held to every shape, NodeCosine out to the rows' remainders.
void expectSeriesWithinTheirBounds(double rho, bool rows) {
    SCOPED_TRACE(testing::Message() << "rho " << rho);
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    struct Shape {
        double alpha;
        double beta;
        double psi; // NaN: no shift
    };
    const Shape shapes[] = {
        {1.0, 0.9993, std::nan("")}, // the anomaly step at the highest eccentricity
        {0.031, 0.031 * 0.0003, std::nan("")},
        {3e-4, 3e-4 * 0.884, std::nan("")},
        {285.0, -7e5, 0.0}, // a racing orbit's rows
        {319.0, -166.0, 2.88},
        {-12.5, 40.0, 6.2831},
        {0.0, 1.0, 1e-7},
    };
    long double worstRatio = 0;
    long double worstCosineRatio = 0;
    long double worstRoughRatio = 0;
    for (const Shape& shape : shapes) {
        const bool shifted = !std::isnan(shape.psi);
        const double cosPsi =
            shifted ? static_cast<double>(std::cos(static_cast<long double>(shape.psi))) : 1.0;
        const double sinPsi =
            shifted ? static_cast<double>(std::sin(static_cast<long double>(shape.psi))) : 0.0;
        const orbit::NodeSeries series(shape.alpha, shape.beta, cosPsi, sinPsi);
        const orbit::NodeCosine cosine(shape.alpha, shape.beta, cosPsi, sinPsi);
        const double gamma =
            shifted ? orbit::NodeSeries::NodeGammaShifted : orbit::NodeSeries::NodeGammaExact;
        const PreciseSinCos::Result psi = PreciseSinCos::of(shifted ? shape.psi : 0.0);
        for (int i = 0; i < 3000; ++i) {
            const std::int64_t node =
                std::uniform_int_distribution<std::int64_t>(-3000000, 3000000)(rng);
            const double r = rho * unit(rng);
            const PreciseSinCos::Result at = PreciseSinCos::ofNode(node, r);
            // cos and sin of node h + r + psi, from the pairs.
            const long double c = (at.cosHi + at.cosLo) * (psi.cosHi + psi.cosLo) -
                                  (at.sinHi + at.sinLo) * (psi.sinHi + psi.sinLo);
            const long double exact = shape.alpha + shape.beta * c;
            // A value within 2^-53 relative |v| plus |beta| absolute of the truth.
            auto expectWithin = [&](const char* what, double v, int relative, double absolute,
                                    long double& worst) {
                const long double bound =
                    0x1p-53L * relative * std::fabs(v) + std::fabs(shape.beta) * absolute;
                const long double error = std::fabs(v - exact);
                ASSERT_LE(error, bound) << what << " alpha " << shape.alpha << " beta "
                                        << shape.beta << " node " << node << " r " << r;
                worst = std::max(worst, error / bound);
            };
            expectWithin("series", series(node, r), 4, orbit::NodeSeries::absoluteError(rho, gamma),
                         worstRatio);
            if (testing::Test::HasFatalFailure())
                return;
            if (!rows)
                continue;
            expectWithin("NodeCosine", cosine(node, r), 2,
                         orbit::NodeCosine::absoluteError(rho, gamma), worstCosineRatio);
            expectWithin("rough", cosine.rough(node, r), 2,
                         orbit::NodeCosine::roughError(rho, gamma), worstRoughRatio);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
    std::cout << "rho " << rho << ": series errors reach " << static_cast<double>(worstRatio)
              << " of their bound, NodeCosine's " << static_cast<double>(worstCosineRatio)
              << ", its rough value's " << static_cast<double>(worstRoughRatio) << "\n";
}

TEST(TraceMath, NodeSeriesStayWithinTheirBound) {
    for (const double rho : {0.0132, 0.0195})
        expectSeriesWithinTheirBounds(rho, rho <= 0.0132);
}

// The node table is what every series starts from.
TEST(TraceMath, NodeValuesAreTheRoundedCosinesAndSines) {
    const auto& nodes = orbit::NodeValues();
    for (int j = 0; j < orbit::NodesPerTurn; ++j) {
        const PreciseSinCos::Result exact = PreciseSinCos::ofNode(j, 0);
        const orbit::NodeValue n = nodes[static_cast<std::size_t>(j)];
        EXPECT_LE(exact.cosError(n.cos), orbit::NodeSeries::NodeGammaExact) << "node " << j;
        EXPECT_LE(exact.sinError(n.sin), orbit::NodeSeries::NodeGammaExact) << "node " << j;
    }
}

// The extended model's own cosine: the tracer's bounds take it within 2^-63 of the truth.
// Proved (orbit/EXTENDED-MATH.md): within 2^-65 + 2^-122 for every argument; the
// extended-math test holds it to that at the sums phi + omega too.
TEST(TraceMath, ExtendedCosIsWithinTheBoundTheTracerAssumes) {
    long double worst = 0;
    for (double phi : testAngles()) {
        const long double error = PreciseSinCos::of(phi).cosError(orbit::ExtendedCos(phi));
        worst = std::max(worst, error);
        ASSERT_LE(error, 0x1p-63L) << "phi " << phi;
    }
    std::cout << "worst ExtendedCos error " << static_cast<double>(worst * 0x1p64L) << " * 2^-64\n";
}

} // namespace
