#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

// The paint surface over the chart area. It keeps the picture last presented on it, so a
// repaint (restoring the window, a screen hidden over it) shows that picture again instead
// of dropping the curve. Until something is presented it paints nothing and the
// background picture beneath shows through.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Copies the picture and puts it on the screen at once.
    void present(const QImage& picture);
    bool hasPresented() const { return !presented_.isNull(); }
    const QImage& presented() const { return presented_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage presented_;
};

} // namespace platform
