// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>

namespace platform {

// Over `fine`, a picture at `scale` device pixels per pixel, every pixel where `picture`
// differs from `under` (the plain chart it was drawn on: the curve) as a solid block of
// scale x scale device pixels; the rest of `fine` stays as it is. A whole number, done by
// hand, so that no filtering of a painter touches a pixel. All three are Format_RGB32;
// pixels beyond any of them are left alone.
void overlayChangedPixels(QImage& fine, const QImage& picture, const QImage& under, int scale);

} // namespace platform
