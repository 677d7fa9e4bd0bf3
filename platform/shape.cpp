// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/shape.h"

#include <QPainter>

namespace platform {

Shape::Shape(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through the shape to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBrushColor(const QColor& color) {
    brush_ = color;
    update();
}

void Shape::setCornerRadius(int radius) {
    radius_ = radius;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(brush_);
    // A half-pixel inset puts the one-pixel pen on the outermost whole pixel rows and columns
    // instead of straddling the widget's edges.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (radius_ > 0) {
        // Antialiasing is on only for rounded corners; square edges stay hard.
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(r, radius_, radius_);
    } else {
        p.drawRect(r);
    }
}

} // namespace platform
