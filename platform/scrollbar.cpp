// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scrollbar.h"

#include <QKeyEvent>

namespace platform {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSingleStep(1);
    setTracking(true);
    // QScrollBar already emits synchronously and only on a real change, also when a new
    // maximum clamps the value; that is exactly the change event we need.
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (onChange_)
            onChange_();
    });
}

void ScrollBar::setRange(int minimum, int maximum, int position, int largeChange) {
    const QSignalBlocker block(this);
    setMinimum(minimum);
    setMaximum(maximum);
    setPageStep(largeChange);
    setValue(position);
}

void ScrollBar::keyPressEvent(QKeyEvent* event) {
    // Qt's defaults swap left and right on a horizontal bar and skip it in the tab chain.
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        setPosition(position() + singleStep());
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        setPosition(position() - singleStep());
        break;
    case Qt::Key_PageDown:
        setPosition(position() + pageStep());
        break;
    case Qt::Key_PageUp:
        setPosition(position() - pageStep());
        break;
    case Qt::Key_Home:
        setPosition(minimum());
        break;
    case Qt::Key_End:
        setPosition(maximum());
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace platform
