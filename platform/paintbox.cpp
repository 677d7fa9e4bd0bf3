#include "platform/paintbox.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace platform {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

void PaintBox::present(const QImage& picture) {
    // A deep copy into the picture we already own: sharing would make the next trace
    // detach (and reallocate) the trace bitmap.
    if (presented_.size() != picture.size() || presented_.format() != picture.format())
        presented_ = QImage(picture.size(), picture.format());
    const auto rowBytes = static_cast<std::size_t>(picture.bytesPerLine());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(presented_.scanLine(y), picture.constScanLine(y), rowBytes);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    if (isVisible())
        repaint();
}

void PaintBox::paintEvent(QPaintEvent* event) {
    if (presented_.isNull())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(0, 0, presented_);
}

} // namespace platform
