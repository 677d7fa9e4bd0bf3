#pragma once

#include "systems/referencesystems.h"

#include <QImage>

#include <array>

namespace app {

// The pictures the window holds, composed when it is created.
std::array<QImage, systems::SystemCount> chartPictures();
QImage informationPicture();
QImage dataPicture();

// Whether the information screen covers the window when it is first shown.
inline constexpr bool InformationScreenAtStart = true;

} // namespace app
