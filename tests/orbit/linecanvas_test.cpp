// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/linecanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kPaper = 0x00abcdefu;
constexpr std::uint32_t kInk = 0xff102030u;

struct Buffer {
    int width;
    int height;
    std::ptrdiff_t stride;
    std::vector<std::uint32_t> pixels;

    Buffer(int w, int h, int padding = 3)
        : width(w), height(h), stride(w + padding),
          pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), kPaper) {}
    orbit::PixelBuffer view() { return {pixels.data(), width, height, stride}; }
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * stride + x)];
    }
    std::set<std::pair<int, int>> inked() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) == kInk)
                    out.insert({x, y});
        return out;
    }
};

using Pixels = std::set<std::pair<int, int>>;

// The rule written the plain way: walk every step of the major axis and step the minor
// axis whenever the exact line has reached the midpoint to the next pixel (so an exact
// half steps, away from the start). The start pixel is painted, the end pixel is not.
Pixels naiveLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width,
                 int height) {
    Pixels out;
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t n = xMajor ? adx : ady, a = xMajor ? ady : adx;
    const std::int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    std::int64_t minor = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        // Step the minor axis while i*a/n >= minor + 1/2.
        while (2 * i * a >= (2 * minor + 1) * n)
            ++minor;
        const std::int64_t x = xMajor ? x0 + sMajor * i : x0 + sMinor * minor;
        const std::int64_t y = xMajor ? y0 + sMinor * minor : y0 + sMajor * i;
        if (x >= 0 && x < width && y >= 0 && y < height)
            out.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    return out;
}

// For segments too long to walk: each pixel of the buffer along the major axis tells its
// step index, and the minor offset follows from the rounding rule directly.
Pixels directLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int width,
                  int height) {
    __extension__ using I128 = __int128;
    Pixels out;
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t n = xMajor ? adx : ady, a = xMajor ? ady : adx;
    const std::int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    for (std::int64_t m = 0; m < (xMajor ? width : height); ++m) {
        const std::int64_t i = (m - major0) * sMajor;
        if (i < 0 || i >= n)
            continue;
        const auto q = static_cast<std::int64_t>((I128{2} * i * a + n) / (I128{2} * n));
        const std::int64_t minor = minor0 + sMinor * q;
        const std::int64_t x = xMajor ? m : minor, y = xMajor ? minor : m;
        if (x >= 0 && x < width && y >= 0 && y < height)
            out.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    return out;
}

Pixels draw(Buffer& b, int x0, int y0, int x1, int y1) {
    orbit::LineCanvas canvas(b.view());
    canvas.setPenColor(kInk);
    canvas.moveTo(x0, y0);
    canvas.lineTo(x1, y1);
    EXPECT_EQ(canvas.penX(), x1);
    EXPECT_EQ(canvas.penY(), y1);
    return b.inked();
}

TEST(LineCanvas, PaintsTheStartPixelAndNotTheEndPixel) {
    struct Case {
        int x0, y0, x1, y1;
        Pixels expected;
    };
    const Case cases[] = {
        {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {4, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}}},
        {2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
        {0, 0, 1, 0, {{0, 0}}},
        {5, 5, 5, 5, {}},               // zero length paints nothing
        {0, 0, 2, 1, {{0, 0}, {1, 1}}}, // an exact half steps away from the start
        {2, 1, 0, 0, {{2, 1}, {1, 0}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {-3, 2, 3, 2, {{0, 2}, {1, 2}, {2, 2}}}, // clipped at the left edge
        {6, 7, 9, 7, {}},                        // wholly below the buffer
    };
    for (const Case& c : cases) {
        Buffer b(8, 6);
        EXPECT_EQ(draw(b, c.x0, c.y0, c.x1, c.y1), c.expected)
            << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        // The padding of each row stays untouched.
        for (int y = 0; y < b.height; ++y)
            for (std::ptrdiff_t x = b.width; x < b.stride; ++x)
                ASSERT_EQ(b.pixels[static_cast<std::size_t>(y * b.stride + x)], kPaper);
    }
}

TEST(LineCanvas, ClearPenOnlyMovesAndSolidPenUsesThePenColour) {
    Buffer b(10, 10);
    orbit::LineCanvas canvas(b.view());
    canvas.setPenColor(kInk);
    canvas.moveTo(0, 0);
    canvas.setPenSolid(false);
    canvas.lineTo(5, 5);
    EXPECT_TRUE(b.inked().empty());
    EXPECT_EQ(canvas.penX(), 5);
    canvas.setPenSolid(true);
    canvas.lineTo(5, 8);
    EXPECT_EQ(b.inked(), (Pixels{{5, 5}, {5, 6}, {5, 7}}));
    canvas.setPenColor(0xff00ff00u);
    canvas.lineTo(6, 8);
    EXPECT_EQ(b.at(5, 8), 0xff00ff00u);
}

// A column run paints both ends and everything between, in either order, clipped to the
// buffer, with the pen's colour, and only with a solid pen; the pen stays where it was.
TEST(LineCanvas, FillColumnPaintsTheClippedSpan) {
    struct Case {
        int x;
        std::int64_t y0, y1;
        bool solid;
        Pixels expected;
    };
    const Case cases[] = {
        {2, 1, 3, true, {{2, 1}, {2, 2}, {2, 3}}},
        {2, 3, 1, true, {{2, 1}, {2, 2}, {2, 3}}},
        {0, 4, 4, true, {{0, 4}}},
        {7, -5000000000, 1, true, {{7, 0}, {7, 1}}},
        {1, 4, 5000000000, true, {{1, 4}, {1, 5}}},
        {3, -9, -1, true, {}},
        {3, 6, 9, true, {}},
        {-1, 0, 5, true, {}},
        {8, 0, 5, true, {}},
        {4, 0, 5, false, {}},
    };
    for (const Case& c : cases) {
        Buffer b(8, 6);
        orbit::LineCanvas canvas(b.view());
        canvas.setPenColor(kInk);
        canvas.setPenSolid(c.solid);
        canvas.moveTo(5, 5);
        canvas.fillColumn(c.x, c.y0, c.y1);
        EXPECT_EQ(b.inked(), c.expected) << "x " << c.x << " rows " << c.y0 << ".." << c.y1;
        EXPECT_EQ(canvas.penX(), 5);
        EXPECT_EQ(canvas.penY(), 5);
        for (int y = 0; y < b.height; ++y)
            for (std::ptrdiff_t x = b.width; x < b.stride; ++x)
                ASSERT_EQ(b.pixels[static_cast<std::size_t>(y * b.stride + x)], kPaper);
    }
}

// Spans of many columns painted row by row: exactly what fillColumn paints for each, for
// columns partly or wholly outside the buffer, spans beyond either edge or empty, and only
// with a solid pen; the padding right of the buffer and the pen stay untouched.
TEST(LineCanvas, FillColumnsPaintsWhatFillColumnPaintsForEachSpan) {
    struct Case {
        int width, height;
        int x0, count;
        bool solid;
    };
    const Case cases[] = {
        {8, 6, 0, 8, true},    {8, 6, -3, 5, true},     {8, 6, 5, 9, true},
        {8, 6, -4, 20, true},  {8, 6, 9, 3, true},      {8, 6, -9, 4, true},
        {8, 6, 0, 8, false},   {1, 1, 0, 1, true},      {200, 3, 0, 200, true},
        {3, 150, -1, 5, true}, {130, 40, 0, 130, true},
    };
    std::mt19937_64 rng(4711);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            // Spans as the run canvas leaves them: rows within the buffer, or none.
            std::vector<std::int32_t> from(static_cast<std::size_t>(c.count));
            std::vector<std::int32_t> to(static_cast<std::size_t>(c.count));
            std::uniform_int_distribution<int> row(0, c.height - 1);
            for (int i = 0; i < c.count; ++i) {
                const auto k = static_cast<std::size_t>(i);
                from[k] = row(rng);
                to[k] = row(rng);
                if (round % 4 == 1 && i % 3 == 0)
                    to[k] = from[k] - 1 - (i % 2); // none
                if (round % 4 == 2)
                    std::tie(from[k], to[k]) = std::pair{0, c.height - 1};
                if (round % 4 == 3 && from[k] > to[k])
                    std::swap(from[k], to[k]);
                if (round % 8 == 4) // short spans far apart: painted column by column
                    to[k] = std::min(from[k] + i % 2, c.height - 1);
            }
            Buffer got(c.width, c.height);
            Buffer expected(c.width, c.height);
            orbit::LineCanvas canvas(got.view());
            orbit::LineCanvas reference(expected.view());
            for (orbit::LineCanvas* each : {&canvas, &reference}) {
                each->setPenColor(kInk);
                each->setPenSolid(c.solid);
                each->moveTo(2, 1);
            }
            canvas.fillColumns(c.x0, from.data(), to.data(), c.count);
            for (int i = 0; i < c.count; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (from[k] <= to[k])
                    reference.fillColumn(c.x0 + i, from[k], to[k]);
            }
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " columns " << c.x0
                                            << " + " << c.count << " round " << round);
            EXPECT_EQ(got.pixels, expected.pixels);
            // And as many pixels as the visible spans hold, so that the match is not one
            // of two untouched buffers.
            std::size_t held = 0;
            for (int i = 0; i < c.count; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (c.solid && c.x0 + i >= 0 && c.x0 + i < c.width && from[k] <= to[k])
                    held += static_cast<std::size_t>(to[k] - from[k] + 1);
            }
            EXPECT_EQ(got.inked().size(), held);
            EXPECT_EQ(canvas.penX(), 2);
            EXPECT_EQ(canvas.penY(), 1);
        }
    }
}

// Random segments, from short ones inside the buffer to ones reaching the 1.4 million
// pixels off it that the tracer produces: clipping must not change a single pixel.
TEST(LineCanvas, ClippedLinesPaintExactlyWhatTheFullLinePaintsInside) {
    std::mt19937_64 rng(99);
    const int sizes[][2] = {{940, 470}, {1, 1}, {7, 3}, {2, 50}};
    const int reaches[] = {20, 1000, 1400000};
    std::int64_t painted = 0;
    for (const auto& size : sizes) {
        Buffer got(size[0], size[1]);
        Buffer expected(size[0], size[1]);
        orbit::LineCanvas canvas(got.view());
        canvas.setPenColor(kInk);
        for (int reach : reaches) {
            std::uniform_int_distribution<int> coord(-reach, reach + size[0]);
            std::uniform_int_distribution<int> row(-reach, reach + size[1]);
            const int count = reach > 100000 ? 25 : 400;
            for (int k = 0; k < count; ++k) {
                const int x0 = coord(rng), y0 = row(rng), x1 = coord(rng), y1 = row(rng);
                std::fill(got.pixels.begin(), got.pixels.end(), kPaper);
                std::fill(expected.pixels.begin(), expected.pixels.end(), kPaper);
                canvas.moveTo(x0, y0);
                canvas.lineTo(x1, y1);
                const Pixels reference = naiveLine(x0, y0, x1, y1, size[0], size[1]);
                for (const auto& [x, y] : reference)
                    expected.pixels[static_cast<std::size_t>(y * expected.stride + x)] = kInk;
                ASSERT_TRUE(got.pixels == expected.pixels)
                    << x0 << "," << y0 << " -> " << x1 << "," << y1 << " in " << size[0] << "x"
                    << size[1];
                painted += static_cast<std::int64_t>(reference.size());
            }
        }
    }
    EXPECT_GT(painted, 10000); // the cases do reach into the buffers
}

TEST(LineCanvas, SegmentsAcrossThe32BitRangeClipExactly) {
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    // A small buffer: the extremes are in the coordinates, not in the buffer's size.
    constexpr int W = 97, H = 61;
    std::uniform_int_distribution<std::int32_t> near(-20, 2 * W);
    int painted = 0;
    for (int k = 0; k < 3000; ++k) {
        // One end near the buffer, so that the line crosses it, the other anywhere.
        const std::int32_t x0 = near(rng), y0 = near(rng) / 2;
        const std::int32_t x1 = any(rng), y1 = k % 2 ? any(rng) : near(rng);
        for (const bool reversed : {false, true}) {
            Buffer b(W, H, 0);
            const Pixels got = reversed ? draw(b, x1, y1, x0, y0) : draw(b, x0, y0, x1, y1);
            const Pixels expected =
                reversed ? directLine(x1, y1, x0, y0, W, H) : directLine(x0, y0, x1, y1, W, H);
            ASSERT_EQ(got, expected) << x0 << "," << y0 << " <-> " << x1 << "," << y1;
            painted += static_cast<int>(got.size());
        }
    }
    EXPECT_GT(painted, 30000);
    // The direct evaluation agrees with the walk where walking is affordable.
    for (int k = 0; k < 200; ++k) {
        const int x0 = near(rng), y0 = near(rng), x1 = near(rng) * 3, y1 = near(rng) * 7;
        ASSERT_EQ(directLine(x0, y0, x1, y1, W, H), naiveLine(x0, y0, x1, y1, W, H));
    }
}

} // namespace
