// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/magnify.h"

#include <algorithm>

namespace platform {

void overlayChangedPixels(QImage& fine, const QImage& picture, const QImage& under, int scale) {
    if (scale < 1 || fine.isNull())
        return;
    // The copied area is the overlap of all three pictures, with `fine` counted in whole blocks: a
    // `fine` 401 device pixels wide at scale 2 gives 200 columns, so a leftover odd device column
    // is never written.
    const int width = std::min({picture.width(), under.width(), fine.width() / scale});
    const int height = std::min({picture.height(), under.height(), fine.height() / scale});
    for (int y = 0; y < height; ++y) {
        const auto* drawn = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* plain = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // A pixel the drawing left unchanged keeps whatever `fine` already holds there.
            if (drawn[x] == plain[x])
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                // Pixel row y fills device rows y*scale to y*scale+scale-1: at scale 2, row 3
                // fills rows 6 and 7, and column x fills columns 2x and 2x+1.
                auto* row = reinterpret_cast<QRgb*>(fine.scanLine(y * scale + dy));
                std::fill_n(row + x * scale, scale, drawn[x]);
            }
        }
    }
}

} // namespace platform
