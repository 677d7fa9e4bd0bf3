// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/tracebitmap.h"

#include <algorithm>
#include <cstring>

namespace platform {

TraceBitmap::TraceBitmap(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    // A bitmap that is never reset shows a white area.
    image_.fill(Qt::white);
    bindCanvas();
}

void TraceBitmap::bindCanvas() {
    // bits() detaches; the image is never shared, so the pointer stays valid.
    canvas_.setBuffer({reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(),
                       image_.height(), image_.bytesPerLine() / 4});
}

void TraceBitmap::reset(const QImage& background, const QImage& deviceBackground) {
    // A null background leaves the pixels and both remembered backgrounds untouched.
    if (background.isNull())
        return;
    // Shared, not copied: the pictures never change.
    background_ = background;
    deviceBackground_ = deviceBackground;
    // Converting to RGB32 lets rows be copied bytewise into the 32-bit bitmap.
    const QImage src = background.format() == QImage::Format_RGB32
                           ? background
                           : background.convertToFormat(QImage::Format_RGB32);
    // Only the overlap is copied: a 300×200 background on a 250×250 bitmap copies 200 rows of 250
    // pixels, and rows 200 to 249 keep their earlier pixels.
    const int rows = std::min(src.height(), image_.height());
    const auto rowBytes =
        static_cast<std::size_t>(std::min(src.width(), image_.width())) * sizeof(std::uint32_t);
    for (int y = 0; y < rows; ++y)
        std::memcpy(image_.scanLine(y), src.constScanLine(y), rowBytes);
    // The canvas is pointed at the image's buffer again after writing through scanLine().
    bindCanvas();
}

} // namespace platform
