#pragma once

#include "assets/screenpictures.h"
#include "systems/referencesystems.h"

#include <QImage>

#include <array>

namespace app {

// The pictures the window holds, composed when it is created.
std::array<QImage, systems::SystemCount> chartPictures();
QImage informationPicture();
QImage dataPicture();

// Which systems' tables hold measured values, as the data screen needs to know.
assets::MeasuredData measuredData();

// Whether the information screen covers the window when it is first shown.
inline constexpr bool InformationScreenAtStart = true;

} // namespace app
