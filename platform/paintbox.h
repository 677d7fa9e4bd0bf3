// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {

// The paint surface over the chart area. It keeps the picture last presented on it, so a
// repaint (restoring the window, a screen hidden over it) shows that picture again instead
// of dropping the curve. Until something is presented it paints nothing and the
// background picture beneath shows through.
//
// On top of the presented picture it can draw a cursor: a thin vertical line in one column,
// an overlay that never enters the picture itself. Moving it repaints that column only.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Copies the picture and puts it on the screen at once.
    void present(const QImage& picture);
    // The same for a picture drawn over `background`, where the screen has more device
    // pixels than pixels and `deviceBackground` is that background at its resolution:
    // the background shows at that resolution, and every pixel the picture changed on it
    // (the curve) as a solid block of device pixels, so that the curve stays crisp.
    void present(const QImage& picture, const QImage& background, const QImage& deviceBackground);
    bool hasPresented() const { return !presented_.isNull(); }
    const QImage& presented() const { return presented_; }
    // What is drawn on a screen with more device pixels than pixels, if anything.
    const QImage& presentedOnDevice() const { return device_; }

    void setCursorColumn(std::optional<int> column);
    std::optional<int> cursorColumn() const { return cursor_; }
    static inline const QColor CursorColour{0xE0, 0x70, 0x00};

    // Where the mouse rests over the surface (its column), and when it leaves.
    void setOnHover(std::function<void(std::optional<int> column)> handler) {
        onHover_ = std::move(handler);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void takePicture(const QImage& picture);
    void updateColumn(int column);

    QImage presented_;
    QImage device_;
    std::optional<int> cursor_;
    std::function<void(std::optional<int>)> onHover_;
};

} // namespace platform
