// SPDX-License-Identifier: GPL-2.0-or-later
// The run canvas is a drawing optimisation: whatever calls it gets, it must paint what the
// same calls paint on the LineCanvas itself and leave the pen where they leave it.
#include "orbit/columnruncanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kBackground = 0xffeeddccu;
constexpr std::uint32_t kInk = 0xff000000u;

struct Call {
    enum Kind { Move, Pen, Line, Down } kind;
    std::int32_t x;
    std::int32_t y;
    bool solid;
};

struct Drawn {
    std::vector<std::uint32_t> pixels;
    std::int32_t penX, penY;
    bool solid;
};

// The calls on a plain LineCanvas (Down is a lineTo in the pen's column), or through a
// ColumnRunCanvas, Down by the run held in registers as the tracer holds it. As in the
// tracer, a Down always changes the row.
Drawn draw(const std::vector<Call>& calls, int width, int height, bool runs) {
    Drawn d{std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, kBackground), 0, 0,
            true};
    orbit::LineCanvas canvas({d.pixels.data(), width, height, width});
    canvas.setPenColor(kInk);
    if (!runs) {
        for (const Call& c : calls) {
            if (c.kind == Call::Move)
                canvas.moveTo(c.x, c.y);
            else if (c.kind == Call::Pen)
                canvas.setPenSolid(c.solid);
            else
                canvas.lineTo(c.kind == Call::Down ? canvas.penX() : c.x, c.y);
        }
    } else {
        orbit::ColumnRunCanvas run(canvas);
        std::int32_t x = canvas.penX();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Call& c = calls[i];
            if (c.kind == Call::Down) {
                // A stretch of vertical segments, as the tracer's passes within a column.
                orbit::ColumnPen<orbit::ColumnRunCanvas> pen(run);
                pen.take(x);
                for (; i < calls.size() && calls[i].kind == Call::Down; ++i)
                    pen.down(calls[i].y);
                pen.give();
                --i;
            } else if (c.kind == Call::Move) {
                run.moveTo(c.x, c.y);
                x = c.x;
            } else if (c.kind == Call::Pen) {
                run.setPenSolid(c.solid);
            } else {
                run.lineTo(c.x, c.y);
                x = c.x;
            }
        }
    }
    d.penX = canvas.penX();
    d.penY = canvas.penY();
    d.solid = canvas.penSolid();
    return d;
}

void expectSameDrawing(const std::vector<Call>& calls, int width, int height) {
    const Drawn plain = draw(calls, width, height, false);
    const Drawn runs = draw(calls, width, height, true);
    const auto diff = std::mismatch(plain.pixels.begin(), plain.pixels.end(), runs.pixels.begin());
    EXPECT_TRUE(diff.first == plain.pixels.end())
        << "first different pixel: x " << (diff.first - plain.pixels.begin()) % width << ", y "
        << (diff.first - plain.pixels.begin()) / width;
    EXPECT_EQ(plain.penX, runs.penX);
    EXPECT_EQ(plain.penY, runs.penY);
    EXPECT_EQ(plain.solid, runs.solid);
}

// Hand-made shapes where a span's edges matter: a run's last end painted only where an earlier
// segment covers it, runs beyond both edges, a column revisited, the pen cleared mid-run.
TEST(ColumnRunCanvas, PaintsWhatTheSameCallsPaintOnTheCanvas) {
    const std::vector<std::vector<Call>> shapes = {
        {{Call::Move, 5, 5, true}, {Call::Line, 5, 9, true}, {Call::Line, 5, 2, true}},
        {{Call::Move, 3, 0, true},
         {Call::Down, 0, -5, true},
         {Call::Down, 0, 0, true},
         {Call::Down, 0, -1, true}},
        {{Call::Move, 3, 50, true},
         {Call::Down, 0, -100, true},
         {Call::Down, 0, 200, true},
         {Call::Line, 4, 7, true},
         {Call::Down, 0, 3, true}},
        {{Call::Move, 8, 4, true},
         {Call::Down, 0, 9, true},
         {Call::Line, 2, 4, true},
         {Call::Down, 0, 1, true},
         {Call::Line, 8, 6, true},
         {Call::Down, 0, 12, true}},
        {{Call::Move, 6, 3, true},
         {Call::Down, 0, 8, true},
         {Call::Pen, 0, 0, false},
         {Call::Down, 0, 14, true},
         {Call::Pen, 0, 0, true},
         {Call::Down, 0, 10, true}},
        {{Call::Move, -3, 5, true},
         {Call::Down, 0, 9, true},
         {Call::Line, 40, 5, true},
         {Call::Down, 0, 1, true}},
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "shape " << i);
        expectSameDrawing(shapes[i], 16, 16);
    }
}

// Random walks of mostly vertical segments through narrow and wide canvases, beyond the
// slots for waiting spans (2048 columns) too, with pen changes and moves among them.
TEST(ColumnRunCanvas, RandomCallsOnCanvasesOfAnySize) {
    std::mt19937 rng(5150);
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1, 1}, Size{7, 3}, Size{40, 30}, Size{2300, 12}}) {
        for (int trial = 0; trial < 40; ++trial) {
            auto uniform = [&](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(rng);
            };
            std::vector<Call> calls{
                {Call::Move, uniform(-2, size.width + 1), uniform(-5, 5), true}};
            std::int32_t x = calls[0].x;
            std::int32_t penY = calls[0].y;
            for (int k = 0; k < 300; ++k) {
                const int what = uniform(0, 99);
                const std::int32_t y = uniform(-3 * size.height - 3, 4 * size.height + 3);
                if (what < 80) {
                    // The tracer draws a vertical segment only where the row changes.
                    if (y == penY)
                        continue;
                    calls.push_back({Call::Down, 0, y, true});
                } else if (what < 90) {
                    // Forward, as the tracer's columns go; now and then a jump.
                    x += uniform(0, 6);
                    if (size.width > 2048 && uniform(0, 3) == 0)
                        x = std::max(x, uniform(2040, size.width + 2));
                    calls.push_back({Call::Line, x, y, true});
                } else if (what < 96) {
                    calls.push_back({Call::Pen, 0, 0, uniform(0, 1) == 1});
                } else {
                    x = std::max(x, uniform(-2, size.width + 1));
                    calls.push_back({Call::Move, x, y, true});
                }
                if (calls.back().kind != Call::Pen)
                    penY = y;
            }
            SCOPED_TRACE(testing::Message()
                         << size.width << " x " << size.height << " trial " << trial);
            expectSameDrawing(calls, size.width, size.height);
            if (HasFailure())
                return;
        }
    }
}

} // namespace
