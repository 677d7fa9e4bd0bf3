#include "platform/paintbox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace platform {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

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

void PaintBox::setCursorColumn(std::optional<int> column) {
    if (column == cursor_)
        return;
    if (cursor_)
        updateColumn(*cursor_);
    cursor_ = column;
    if (cursor_)
        updateColumn(*cursor_);
}

void PaintBox::updateColumn(int column) {
    update(QRect(column, 0, 1, height()));
}

void PaintBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    if (!presented_.isNull())
        p.drawImage(0, 0, presented_);
    if (cursor_)
        p.fillRect(QRect(*cursor_, 0, 1, height()), CursorColour);
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (onHover_)
        onHover_(static_cast<int>(event->position().x()));
    QWidget::mouseMoveEvent(event);
}

void PaintBox::leaveEvent(QEvent* event) {
    if (onHover_)
        onHover_(std::nullopt);
    QWidget::leaveEvent(event);
}

} // namespace platform
