#include "app/pictures.h"

#include "systems/referencesystems.h"

#include <QPainter>

namespace app {

std::array<QImage, 6> chartPictures() {
    // Plain axes at each calibration's zero until the real charts are drawn.
    std::array<QImage, 6> charts;
    for (std::size_t i = 0; i < charts.size(); ++i) {
        QImage image(940, i == systems::J1655 ? 471 : 470, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::black);
        const int zeroRow = systems::ReferenceSystems[i].Calibration.BaselineY;
        p.drawLine(50, 20, 50, 450);
        p.drawLine(50, zeroRow, 938, zeroRow);
        charts[i] = image;
    }
    return charts;
}

QImage informationPicture() {
    return {};
}
QImage dataPicture() {
    return {};
}

} // namespace app
