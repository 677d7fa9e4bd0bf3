// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/paintbox.h"

#include "platform/magnify.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace platform {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    // Move events then arrive without a pressed button, so the hover handler hears of every column
    // the pointer crosses.
    setMouseTracking(true);
}

void PaintBox::present(const QImage& picture, const QImage& background,
                       const QImage& deviceBackground) {
    const qreal ratio = deviceBackground.devicePixelRatio();
    // The ratio is truncated here and compared back below: ratio 1.5 gives 1 and ratio 2.5 gives 2
    // ≠ 2.5, so both take the plain path. Only a whole ratio of at least 2 takes the device path.
    const int scale = static_cast<int>(ratio);
    const bool fine = !deviceBackground.isNull() && scale >= 2 && scale == ratio &&
                      picture.format() == QImage::Format_RGB32 &&
                      background.format() == QImage::Format_RGB32 &&
                      deviceBackground.format() == QImage::Format_RGB32;
    if (!fine) {
        present(picture);
        return;
    }
    // The device buffer is reused while its size holds and reallocated only when the picture's
    // size or the scale changes.
    if (device_.size() != picture.size() * scale)
        device_ = QImage(picture.size() * scale, QImage::Format_RGB32);
    device_.setDevicePixelRatio(scale);
    // Only the shorter row length and the shared rows are copied, so a background of another size
    // cannot overrun either image.
    const auto deviceRowBytes =
        static_cast<std::size_t>(std::min(device_.bytesPerLine(), deviceBackground.bytesPerLine()));
    for (int y = 0; y < std::min(device_.height(), deviceBackground.height()); ++y)
        std::memcpy(device_.scanLine(y), deviceBackground.constScanLine(y), deviceRowBytes);
    // The overlay has to follow the copy so that the changed pixels land on the fresh background.
    overlayChangedPixels(device_, picture, background, scale);
    takePicture(picture);
}

void PaintBox::present(const QImage& picture) {
    // With no device picture, paintEvent falls back to the plain picture.
    device_ = QImage();
    takePicture(picture);
}

void PaintBox::takePicture(const QImage& picture) {
    // A deep copy into the picture we already own: sharing would make the next trace
    // detach (and reallocate) the trace bitmap.
    if (presented_.size() != picture.size() || presented_.format() != picture.format())
        presented_ = QImage(picture.size(), picture.format());
    const auto rowBytes = static_cast<std::size_t>(picture.bytesPerLine());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(presented_.scanLine(y), picture.constScanLine(y), rowBytes);
    // Once something is presented, the widget reports that it paints its own pixels, so Qt no
    // longer erases behind it. Before that the attribute is off and the background beneath shows
    // through.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // repaint() paints at once instead of queueing; a hidden widget is skipped and paints when
    // shown.
    if (isVisible())
        repaint();
}

void PaintBox::setCursorColumn(std::optional<int> column) {
    // An unchanged column, including no cursor before and after, needs no repaint.
    if (column == cursor_)
        return;
    // The old column is repainted to wipe its line, then the new one is repainted to draw it.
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
    // The device picture is used only while its ratio matches the screen's; after a move to a
    // screen with another ratio, the plain picture is drawn.
    if (!device_.isNull() && device_.devicePixelRatio() == devicePixelRatioF())
        p.drawImage(0, 0, device_);
    else if (!presented_.isNull())
        p.drawImage(0, 0, presented_);
    // The cursor is painted last, over the picture, and is never written into either stored image.
    if (cursor_)
        p.fillRect(QRect(*cursor_, 0, 1, height()), CursorColour);
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    // The position is truncated to a column: x 12.7 reports column 12.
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
