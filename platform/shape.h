// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A filled rectangle (optionally with rounded corners) outlined by a one-pixel black pen.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);

    void setBrushColor(const QColor& color);
    void setCornerRadius(int radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_ = Qt::white;
    int radius_ = 0;
};

} // namespace platform
