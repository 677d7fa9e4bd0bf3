// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "assets/screenpictures.h"
#include "systems/referencesystems.h"

#include <QImage>

#include <array>

namespace app {

// The pictures the window holds, composed when it is created; at `scale` device pixels per
// pixel for screens that have more of them.
std::array<QImage, systems::SystemCount> chartPictures(int scale = 1);
// A screen's picture, and its whole text as a screen reader should have it.
struct ScreenPicture {
    QImage image;
    QString text;
};
ScreenPicture informationScreen(int scale = 1);
ScreenPicture dataScreen(int scale = 1);

// Which systems' tables hold measured values, as the data screen needs to know.
assets::MeasuredData measuredData();

// Whether the information screen covers the window when it is first shown.
inline constexpr bool InformationScreenAtStart = true;

} // namespace app
