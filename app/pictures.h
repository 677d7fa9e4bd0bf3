#pragma once

#include "assets/screenpictures.h"
#include "systems/referencesystems.h"

#include <QImage>

#include <array>

namespace app {

// The pictures the window holds, composed when it is created.
std::array<QImage, systems::SystemCount> chartPictures();
// A screen's picture, and its whole text as a screen reader should have it.
struct ScreenPicture {
    QImage image;
    QString text;
};
ScreenPicture informationScreen();
ScreenPicture dataScreen();

// Which systems' tables hold measured values, as the data screen needs to know.
assets::MeasuredData measuredData();

// Whether the information screen covers the window when it is first shown.
inline constexpr bool InformationScreenAtStart = true;

} // namespace app
