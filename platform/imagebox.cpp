// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/imagebox.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

// update() only schedules a repaint; painting happens in paintEvent.
void ImageBox::setPicture(const QImage& picture, const QImage& devicePicture) {
    picture_ = picture;
    devicePicture_ = devicePicture;
    update();
}

void ImageBox::paintEvent(QPaintEvent* event) {
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    // The device picture is drawn only when its pixel ratio equals the widget's; otherwise the
    // plain picture is drawn.
    const bool fine =
        !devicePicture_.isNull() && devicePicture_.devicePixelRatio() == devicePixelRatioF();
    p.drawImage(0, 0, fine ? devicePicture_ : picture_);
}

} // namespace platform
