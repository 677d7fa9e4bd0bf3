// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/linecanvas.h"

#include <QImage>

namespace platform {

// The off-screen picture of the chart area: an opaque 32-bit bitmap with a move-to/line-to
// canvas over its pixels.
class TraceBitmap {
public:
    TraceBitmap(int width, int height);

    // Copies the background over the whole bitmap, unscaled at (0, 0). A background larger
    // than the bitmap is cut at its right and bottom edges. The bitmap remembers the
    // background, and its finer twin if there is one, for presenting on screens with more
    // device pixels than pixels.
    void reset(const QImage& background, const QImage& deviceBackground = {});

    orbit::LineCanvas& canvas() { return canvas_; }
    const QImage& image() const { return image_; }
    const QImage& background() const { return background_; }
    const QImage& deviceBackground() const { return deviceBackground_; }
    // A new finer twin of the same background (the screen changed); the pixels stay.
    void rebindBackground(const QImage& deviceBackground) { deviceBackground_ = deviceBackground; }

private:
    void bindCanvas();

    QImage image_;
    orbit::LineCanvas canvas_;
    QImage background_;
    QImage deviceBackground_;
};

} // namespace platform
