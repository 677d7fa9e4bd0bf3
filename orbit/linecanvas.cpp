// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/linecanvas.h"

#include <algorithm>
#include <cstdint>

namespace orbit {

namespace {

using U64 = std::uint64_t;

// floor(a * b / c) for a, b < 2^34 and 0 < c: segment ends are 32-bit, so differences
// reach 2^32 and their products 2^66.
U64 mulDivFloor(U64 a, U64 b, U64 c) {
#if defined(__SIZEOF_INT128__)
    __extension__ using U128 = unsigned __int128;
    return static_cast<U64>(U128{a} * b / c);
#else
    if (a < (U64{1} << 32) && b < (U64{1} << 32))
        return a * b / c;
    // Shift-and-subtract division of the 128-bit product; only reached for segments whose
    // ends lie billions of pixels apart.
    const U64 aLo = a & 0xffffffffu, aHi = a >> 32;
    const U64 bLo = b & 0xffffffffu, bHi = b >> 32;
    const U64 ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo;
    const U64 mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    const U64 hi = aHi * bHi + (lh >> 32) + (hl >> 32) + (mid >> 32);
    const U64 lo = (mid << 32) | (ll & 0xffffffffu);
    U64 quotient = 0, rest = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const bool overflow = (rest >> 63) != 0;
        rest = (rest << 1) | ((bit >= 64 ? hi >> (bit - 64) : lo >> bit) & 1u);
        quotient <<= 1;
        if (overflow || rest >= c) {
            rest -= c;
            quotient |= 1u;
        }
    }
    return quotient;
#endif
}

U64 mulDivCeil(U64 a, U64 b, U64 c) {
    const U64 q = mulDivFloor(a, b, c);
    // The true remainder a*b - q*c lies in [0, c), so the wrapped 64-bit difference is it.
    return a * b - q * c != 0 ? q + 1 : q;
}

// A segment of n steps along its major axis moves A = |minor difference| pixels along the
// minor one. Pixel i (0 <= i < n) sits at minor offset q(i) = floor((2*i*A + n) / (2*n)):
// the exact position rounded to nearest, halves away from the start. These give the
// index ranges in which q stays at or above, or at or below, a bound.
struct Steps {
    U64 n;
    U64 a;

    // Smallest i with q(i) >= bound, or n when there is none.
    U64 firstAtLeast(std::int64_t bound) const {
        if (bound <= 0)
            return 0;
        if (static_cast<U64>(bound) > a)
            return n;
        return mulDivCeil(2 * static_cast<U64>(bound) - 1, n, 2 * a);
    }
    // Largest i with q(i) <= bound (bound >= 0); every index when bound >= A.
    U64 lastAtMost(std::int64_t bound) const {
        if (static_cast<U64>(bound) >= a)
            return n - 1;
        return mulDivCeil(2 * static_cast<U64>(bound) + 1, n, 2 * a) - 1;
    }
};

// Indices i for which start + sign * i lies in [0, size).
void visibleRange(std::int64_t start, int sign, std::int64_t size, std::int64_t& lo,
                  std::int64_t& hi) {
    if (sign > 0) {
        lo = -start;
        hi = size - 1 - start;
    } else {
        lo = start - (size - 1);
        hi = start;
    }
}

// Paints pixels 0 .. n-1 of the segment from (x0, y0) to (x1, y1), clipped to the buffer
// before any pixel is visited: the loop runs only over the visible indices, so a segment
// reaching millions of pixels off the buffer costs what its visible part costs.
void paintClipped(const PixelBuffer& buf, std::uint32_t color, std::int32_t x0, std::int32_t y0,
                  std::int32_t x1, std::int32_t y1) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t minor0 = xMajor ? y0 : x0;
    const std::int64_t majorSize = xMajor ? buf.width : buf.height;
    const std::int64_t minorSize = xMajor ? buf.height : buf.width;
    const int majorSign = dMajor < 0 ? -1 : 1;
    const int minorSign = dMinor < 0 ? -1 : 1;
    const Steps steps{static_cast<U64>(dMajor < 0 ? -dMajor : dMajor),
                      static_cast<U64>(dMinor < 0 ? -dMinor : dMinor)};

    std::int64_t lo = 0;
    std::int64_t hi = 0;
    visibleRange(major0, majorSign, majorSize, lo, hi);
    std::int64_t qLo = 0;
    std::int64_t qHi = 0;
    visibleRange(minor0, minorSign, minorSize, qLo, qHi);
    if (qHi < 0 || (qLo > 0 && static_cast<U64>(qLo) > steps.a))
        return;
    lo = std::max<std::int64_t>({lo, 0, static_cast<std::int64_t>(steps.firstAtLeast(qLo))});
    hi = std::min<std::int64_t>({hi, static_cast<std::int64_t>(steps.n) - 1,
                                 static_cast<std::int64_t>(steps.lastAtMost(qHi))});
    if (lo > hi)
        return;

    // q and its remainder at the first visible index: with P = lo*A = k*n + b,
    // (2P + n) / (2n) = k + (2b + n) / (2n).
    const U64 twoN = 2 * steps.n;
    const U64 product = static_cast<U64>(lo) * steps.a; // < 2^64: both factors < 2^32
    U64 q = product / steps.n;
    U64 rem = 2 * (product % steps.n) + steps.n;
    if (rem >= twoN) {
        rem -= twoN;
        ++q;
    }
    const std::ptrdiff_t stride = buf.stridePixels;
    const std::ptrdiff_t majorStep = xMajor ? majorSign : majorSign * stride;
    const std::ptrdiff_t minorStep = xMajor ? minorSign * stride : minorSign;
    const std::int64_t firstMajor = major0 + majorSign * lo;
    const std::int64_t firstMinor = minor0 + minorSign * static_cast<std::int64_t>(q);
    const std::int64_t px = xMajor ? firstMajor : firstMinor;
    const std::int64_t py = xMajor ? firstMinor : firstMajor;
    std::uint32_t* p = buf.pixels + py * stride + px;
    const U64 twoA = 2 * steps.a;
    for (std::int64_t i = lo;; ++i) {
        *p = color;
        if (i == hi)
            break;
        p += majorStep;
        rem += twoA;
        if (rem >= twoN) {
            rem -= twoN;
            p += minorStep;
        }
    }
}

} // namespace

void LineCanvas::fillColumn(std::int32_t x, std::int64_t y0, std::int64_t y1) const {
    if (!solid_ || buffer_.pixels == nullptr || x < 0 || x >= buffer_.width)
        return;
    const std::int64_t from = std::max<std::int64_t>(std::min(y0, y1), 0);
    const std::int64_t to = std::min<std::int64_t>(std::max(y0, y1), buffer_.height - 1);
    std::uint32_t* p = buffer_.pixels + from * buffer_.stridePixels + x;
    for (std::int64_t y = from; y <= to; ++y, p += buffer_.stridePixels)
        *p = color_;
}

void LineCanvas::fillColumns(std::int32_t x0, const std::int32_t* from, const std::int32_t* to,
                             std::int32_t count) const {
    if (!solid_ || buffer_.pixels == nullptr)
        return;
    // Only the columns inside the buffer, in chunks whose spans are copied to the stack: the
    // compiler then knows that painting a row does not change them, and writes each row of
    // a chunk whole, several pixels at a time.
    constexpr std::int32_t Chunk = 64;
    const std::uint32_t color = color_;
    const std::int32_t first = std::max(x0, 0) - x0;
    const std::int32_t last = std::min(x0 + count, buffer_.width) - x0;
    for (std::int32_t start = first; start < last; start += Chunk) {
        const std::int32_t n = std::min(Chunk, last - start);
        std::int32_t top[Chunk];
        std::int32_t bottom[Chunk];
        std::int32_t begin = buffer_.height;
        std::int32_t end = -1;
        for (std::int32_t i = 0; i < n; ++i) {
            top[i] = std::max(from[start + i], 0);
            bottom[i] = std::min(to[start + i], buffer_.height - 1);
            if (top[i] <= bottom[i]) {
                begin = std::min(begin, top[i]);
                end = std::max(end, bottom[i]);
            }
        }
        // Row by row only where the spans fill most of the rectangle around them; sparse
        // ones, column by column.
        std::int64_t covered = 0;
        for (std::int32_t i = 0; i < n; ++i)
            covered += std::max(bottom[i] - top[i] + 1, 0);
        if (4 * covered < std::int64_t{end - begin + 1} * n) {
            for (std::int32_t i = 0; i < n; ++i) {
                std::uint32_t* p =
                    buffer_.pixels + std::ptrdiff_t{top[i]} * buffer_.stridePixels + x0 + start + i;
                for (std::int32_t y = top[i]; y <= bottom[i]; ++y, p += buffer_.stridePixels)
                    *p = color;
            }
            continue;
        }
        for (std::int32_t y = begin; y <= end; ++y) {
            std::uint32_t* row =
                buffer_.pixels + std::ptrdiff_t{y} * buffer_.stridePixels + x0 + start;
            for (std::int32_t i = 0; i < n; ++i)
                row[i] = top[i] <= y && y <= bottom[i] ? color : row[i];
        }
    }
}

void LineCanvas::paintSegment(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                              std::int32_t y1) const {
    if (buffer_.pixels == nullptr || buffer_.width <= 0 || buffer_.height <= 0)
        return;
    paintClipped(buffer_, color_, x0, y0, x1, y1);
}

} // namespace orbit
