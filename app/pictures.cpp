/*
 * Hands each of the window's pictures on to the composing functions of systems and assets, without
 * change.
 */
#include "app/pictures.h"

#include "assets/screenpictures.h"
#include "systems/charts.h"

namespace app {

std::array<QImage, systems::SystemCount> chartPictures() {
    return systems::composeAllCharts();
}
QImage informationPicture() {
    return assets::composeInformationPicture();
}
QImage dataPicture() {
    return assets::composeDataPicture();
}

} // namespace app
