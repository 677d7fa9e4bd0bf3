// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

// An image control: draws its picture unscaled at its top-left corner.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    // The picture, and optionally the same picture at a finer resolution for screens with
    // more than one device pixel per pixel (a QImage with that device pixel ratio). The box
    // shows the fine one where the screen's ratio matches it.
    void setPicture(const QImage& picture, const QImage& devicePicture = {});
    const QImage& picture() const { return picture_; }
    const QImage& devicePicture() const { return devicePicture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage devicePicture_;
};

} // namespace platform
