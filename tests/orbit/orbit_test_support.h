// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Shared pieces of the orbit tests: inputs from the reference table, a recorder of drawing
// calls, a picture to draw into, and a cosine of higher precision than cosl.

#include "orbit/linecanvas.h"
#include "orbit/orbitmodel.h"
#include "orbit/orbitsetup.h"
#include "orbit/sliders.h"
#include "orbit/tracer.h"
#include "systems/referencesystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

namespace orbit_test {

inline const systems::ReferenceSystem& systemAt(int index) {
    return systems::ReferenceSystems[static_cast<std::size_t>(index)];
}

inline orbit::SliderPositions bestFit(int index) {
    return systemAt(index).Fit;
}

inline orbit::TraceInput makeInput(int index, const orbit::SliderPositions& sliders) {
    const systems::ReferenceSystem& sys = systemAt(index);
    return orbit::SetUpOrbit(sliders, sys.Constants, sys.Calibration).Trace;
}

// A position drawn uniformly from the slider's range; the period up to the given system's own
// maximum.
template <class Rng> std::int32_t anyPosition(Rng& rng, orbit::Slider which, int system) {
    const orbit::SliderInfo& slider = orbit::SliderOf(which);
    const std::int32_t hi =
        which == orbit::Slider::Period ? systemAt(system).PeriodMax : slider.Maximum;
    return std::uniform_int_distribution<std::int32_t>(slider.Minimum, hi)(rng);
}

struct Call {
    enum Kind { Move, Pen, Line } kind;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool solid = false;
    bool operator==(const Call&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Call& c) {
    switch (c.kind) {
    case Call::Move:
        return os << "moveTo(" << c.x << ", " << c.y << ")";
    case Call::Pen:
        return os << (c.solid ? "solid" : "clear");
    case Call::Line:
        return os << "lineTo(" << c.x << ", " << c.y << ")";
    }
    return os;
}

class Recorder : public orbit::TraceSink {
public:
    std::vector<Call> calls;
    void moveTo(std::int32_t x, std::int32_t y) override { calls.push_back({Call::Move, x, y}); }
    void setPenSolid(bool solid) override { calls.push_back({Call::Pen, 0, 0, solid}); }
    void lineTo(std::int32_t x, std::int32_t y) override { calls.push_back({Call::Line, x, y}); }
};

// Traces with both arithmetics, with every call recorded and every sample kept; the calls,
// the samples (anomaly to the bit, column, row), the last anomaly and the last velocity must
// agree. Returns the fast trace's result, for its fallbacks.
inline orbit::TraceResult expectSameTrace(const orbit::TraceInput& input) {
    Recorder fast;
    Recorder extended;
    std::vector<orbit::TraceSample> fastSamples;
    std::vector<orbit::TraceSample> extendedSamples;
    const orbit::TraceResult f =
        orbit::TraceCurve(input, fast, orbit::TraceArithmetic::Fast, &fastSamples);
    const orbit::TraceResult e = orbit::TraceCurve(
        input, extended, orbit::TraceArithmetic::ExtendedPrecision, &extendedSamples);
    EXPECT_EQ(f.Passes, e.Passes);
    EXPECT_EQ(fast.calls.size(), extended.calls.size());
    const auto diff = std::mismatch(fast.calls.begin(), fast.calls.end(), extended.calls.begin(),
                                    extended.calls.end());
    EXPECT_TRUE(diff.first == fast.calls.end() && diff.second == extended.calls.end())
        << "first difference at call " << (diff.first - fast.calls.begin());
    EXPECT_EQ(f.TrueAnomaly, e.TrueAnomaly);
    EXPECT_EQ(f.RadialVelocity, e.RadialVelocity);
    EXPECT_EQ(fastSamples.size(), static_cast<std::size_t>(f.Passes));
    const auto sampleDiff = std::mismatch(
        fastSamples.begin(), fastSamples.end(), extendedSamples.begin(), extendedSamples.end(),
        [](const orbit::TraceSample& a, const orbit::TraceSample& b) {
            return std::bit_cast<std::uint64_t>(a.TrueAnomaly) ==
                       std::bit_cast<std::uint64_t>(b.TrueAnomaly) &&
                   a.X == b.X && a.Y == b.Y;
        });
    EXPECT_TRUE(sampleDiff.first == fastSamples.end() && sampleDiff.second == extendedSamples.end())
        << "first different sample " << (sampleDiff.first - fastSamples.begin());
    return f;
}

// A 940 x 470 trace bitmap over a background that no pen colour matches.
struct Picture {
    static constexpr int Width = 940;
    static constexpr int Height = 470;
    static constexpr std::uint32_t Background = 0xffeeddccu;
    static constexpr std::uint32_t Ink = 0xff000000u;

    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(std::size_t{Width} * Height, Background);
    orbit::LineCanvas canvas{orbit::PixelBuffer{pixels.data(), Width, Height, Width}};

    Picture() { canvas.setPenColor(Ink); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)];
    }
    bool inked(int x, int y) const { return at(x, y) == Ink; }
};

// cos and sin to about 2^-110, in pairs of extended values (hi + lo), for testing the
// precision of cosl and of the tracer's own sine table. Valid for |phi| < 2^50.
class PreciseSinCos {
public:
    // Each value as hi + lo.
    struct Result {
        long double cosHi, cosLo;
        long double sinHi, sinLo;
        long double cosError(long double v) const { return std::fabs((v - cosHi) - cosLo); }
        long double sinError(long double v) const { return std::fabs((v - sinHi) - sinLo); }
    };

    static Result of(double phi) {
        const long double turns = std::nearbyint(static_cast<long double>(phi) / TwoPiHi);
        // phi - turns * 2 pi, with turns * TwoPiHi exact as a pair.
        const Pair product = twoProduct(turns, TwoPiHi);
        Pair r = twoSum(static_cast<long double>(phi), -product.hi);
        r = add(r, Pair{-product.lo, 0});
        r = add(r, Pair{-turns * TwoPiLo, 0});
        return series(r);
    }

    // cos and sin of node * pi/256 + r, the tracer's grid of nodes (any node below 2^50).
    static Result ofNode(std::int64_t node, long double r) {
        return series(add(nodeAngle(((node % 512) + 512) % 512), Pair{r, 0}));
    }

    // |r - (phi - node * pi/256)|, to about 2^-110.
    static long double remainderError(double phi, std::int64_t node, double r) {
        Pair x = twoSum(static_cast<long double>(phi), -static_cast<long double>(r));
        const Pair angle = nodeAngle(node);
        x = add(x, Pair{-angle.hi, -angle.lo});
        return std::fabs(x.hi + x.lo);
    }

private:
    struct Pair {
        long double hi;
        long double lo;
    };
    static constexpr long double TwoPiHi = 0xc90fdaa22168c235p-61L;
    static constexpr long double TwoPiLo = -0xece675d1fc8f8cbbp-127L;

    // node * pi/256 as a pair: node * TwoPiHi/512 is exact as a pair for |node| < 2^50.
    static Pair nodeAngle(std::int64_t node) {
        const long double n = static_cast<long double>(node);
        const Pair product = twoProduct(n, TwoPiHi / 512);
        return add(product, Pair{n * (TwoPiLo / 512), 0});
    }

    // Taylor series of cos and sin at r, |r| <= 2 pi.
    static Result series(Pair r) {
        Pair c{1, 0};
        Pair s = r;
        Pair term = r;
        for (int n = 2; n < 80; ++n) {
            term = divide(multiply(term, r), static_cast<long double>(n));
            switch (n % 4) {
            case 0:
                c = add(c, term);
                break;
            case 1:
                s = add(s, term);
                break;
            case 2:
                c = add(c, negate(term));
                break;
            default:
                s = add(s, negate(term));
                break;
            }
        }
        return {c.hi, c.lo, s.hi, s.lo};
    }

    static Pair twoSum(long double a, long double b) {
        const long double s = a + b;
        const long double bb = s - a;
        return {s, (a - (s - bb)) + (b - bb)};
    }
    static Pair fastTwoSum(long double a, long double b) {
        const long double s = a + b;
        return {s, b - (s - a)};
    }
    static Pair split(long double a) {
        const long double t = 4294967297.0L * a; // 2^32 + 1 halves a 64-bit significand
        const long double hi = t - (t - a);
        return {hi, a - hi};
    }
    static Pair twoProduct(long double a, long double b) {
        const long double p = a * b;
        const Pair x = split(a), y = split(b);
        return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
    }
    static Pair add(Pair a, Pair b) {
        const Pair s = twoSum(a.hi, b.hi);
        return fastTwoSum(s.hi, s.lo + a.lo + b.lo);
    }
    static Pair negate(Pair a) { return {-a.hi, -a.lo}; }
    static Pair multiply(Pair a, Pair b) {
        const Pair p = twoProduct(a.hi, b.hi);
        return fastTwoSum(p.hi, p.lo + a.hi * b.lo + a.lo * b.hi);
    }
    static Pair divide(Pair a, long double n) {
        const long double q1 = a.hi / n;
        const Pair p = twoProduct(q1, n);
        const long double q2 = (((a.hi - p.hi) - p.lo) + a.lo) / n;
        return fastTwoSum(q1, q2);
    }
};

} // namespace orbit_test
