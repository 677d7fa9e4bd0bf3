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
    // than the bitmap is cut at its right and bottom edges.
    void reset(const QImage& background);

    orbit::LineCanvas& canvas() { return canvas_; }
    const QImage& image() const { return image_; }

private:
    void bindCanvas();

    QImage image_;
    orbit::LineCanvas canvas_;
};

} // namespace platform
