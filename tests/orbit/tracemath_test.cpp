#include "orbit/tracemath.h"

#include "orbit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

// Arguments where the precision of cos and sin is hardest to keep: ordinary angles, the
// far turns the tracer reaches, table nodes, zeros of cosine and sine, and both sides of
// the switch between the two range reductions.
std::vector<double> testAngles() {
    std::mt19937_64 rng(20240611);
    std::vector<double> angles;
    const double ranges[] = {4.0, 100.0, 1.2e5, 0x1p20, 1e9, 1.1e12, 0x1p41};
    for (double range : ranges) {
        std::uniform_real_distribution<double> angle(-range, range);
        for (int i = 0; i < 4000; ++i)
            angles.push_back(angle(rng));
    }
    std::uniform_int_distribution<int> node(-4000000, 4000000);
    std::uniform_real_distribution<double> jitter(-1e-9, 1e-9);
    for (int i = 0; i < 4000; ++i) {
        const long double k = node(rng);
        angles.push_back(static_cast<double>(k * (orbit::model::Pi / 128)) + jitter(rng));
        angles.push_back(static_cast<double>(k * (orbit::model::Pi / 2)));
        angles.push_back(static_cast<double>((k + 0.5L) * (orbit::model::Pi / 128)));
    }
    for (double edge : {0x1p20, -0x1p20})
        for (int i = -50; i < 50; ++i)
            angles.push_back(std::nextafter(edge, 0.0) + i * 1e-10 * edge);
    return angles;
}

// The fast tracer vouches for its results with two bounds; both are checked here against
// a cosine about 40 bits more precise than either.
TEST(TraceMath, CosineBoundsTheFastTracerReliesOn) {
    const orbit::TableSinCos table;
    long double worstTable = 0;
    long double worstCosl = 0;
    for (double phi : testAngles()) {
        const PreciseSinCos::Result exact = PreciseSinCos::of(phi);
        const orbit::TableSinCos::Result fast = table(phi);
        const long double tableError = std::max(exact.cosError(fast.cos), exact.sinError(fast.sin));
        const long double coslError = exact.cosError(std::cos(static_cast<long double>(phi)));
        worstTable = std::max(worstTable, tableError);
        worstCosl = std::max(worstCosl, coslError);
        ASSERT_LE(tableError, orbit::TableSinCos::ErrorBound) << "phi " << phi;
        ASSERT_LE(coslError, 0x1p-63L) << "phi " << phi;
    }
    // Not a bound, just a look at how much room is left.
    std::cout << "worst table error " << static_cast<double>(worstTable * 0x1p53L)
              << " * 2^-53, worst cosl error " << static_cast<double>(worstCosl * 0x1p64L)
              << " * 2^-64\n";
}

} // namespace
