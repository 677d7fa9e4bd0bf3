// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace chart_pixels {

inline QRgb rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

inline QRgb rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFFu;
}

// Visibly different: antialiased fringes that are barely there do not count.
inline bool differs(QRgb a, QRgb b, int threshold = 48) {
    return std::abs(qRed(a) - qRed(b)) > threshold || std::abs(qGreen(a) - qGreen(b)) > threshold ||
           std::abs(qBlue(a) - qBlue(b)) > threshold;
}

// The bounding box of the pixels in `area` that satisfy `isInk`; empty if there are none.
inline QRect inkBox(const QImage& image, const QRect& area,
                    const std::function<bool(QRgb)>& isInk) {
    int left = area.right() + 1, right = area.left() - 1;
    int top = area.bottom() + 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(rgb(image, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

inline QRect inkBoxOn(const QImage& image, const QRect& area, QRgb background) {
    return inkBox(image, area, [background](QRgb c) { return differs(c, background); });
}

} // namespace chart_pixels
