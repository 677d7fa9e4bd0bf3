#include "orbit/linecanvas.h"

namespace orbit {

void LineCanvas::lineTo(std::int32_t x, std::int32_t y) {
    // Placeholder until the rasteriser lands: only moves the pen.
    x_ = x;
    y_ = y;
}

} // namespace orbit
