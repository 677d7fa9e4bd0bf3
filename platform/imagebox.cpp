#include "platform/imagebox.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void ImageBox::paintEvent(QPaintEvent* event) {
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(0, 0, picture_);
}

} // namespace platform
