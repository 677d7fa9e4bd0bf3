// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QScrollBar>

#include <functional>

namespace platform {

// A horizontal scroll bar with the semantics the window relies on: setting the position
// clamps it into [minimum, maximum] and runs the change handler inside the setter, and
// only when the position really changed; lowering the maximum below the position clamps
// it the same way. The keyboard works as Windows users expect it, and the bar takes focus.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    // Stored settings, applied before a handler is attached (they run no handler).
    void setRange(int minimum, int maximum, int position, int largeChange);

    int position() const { return value(); }
    void setPosition(int position) { setValue(position); }
    void setMax(int maximum) { setMaximum(maximum); }

    // The change handler. Attached after the stored settings are loaded.
    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onChange_;
};

} // namespace platform
