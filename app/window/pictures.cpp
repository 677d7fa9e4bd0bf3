// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/window/pictures.h"

#include "assets/screenpictures.h"
#include "systems/charts.h"
#include "systems/referencesystems.h"
#include "systems/rvdata.h"

#include <QStringList>

#include <cstddef>
#include <tuple>

namespace app {

// MeasuredData must have exactly one flag per reference system, so the loop in measuredData asks
// every system once and kShortNames in the data screen lines up with it.
static_assert(std::tuple_size_v<assets::MeasuredData> == systems::SystemCount,
              "one flag per reference system");

std::array<QImage, systems::SystemCount> chartPictures(int scale) {
    return systems::composeAllCharts(scale);
}
namespace {

// Joins the plain text of each placed text block in its stored order, with a blank line between
// blocks: blocks "A" and "B" give "A\n\nB".
ScreenPicture screenOf(const assets::ComposedPicture& composed) {
    QStringList blocks;
    for (const assets::PlacedText& t : composed.texts)
        blocks.append(t.plainText);
    return {composed.image, blocks.join(QStringLiteral("\n\n"))};
}

} // namespace

ScreenPicture informationScreen(int scale) {
    return screenOf(assets::composeInformationPictureWithLayout(scale));
}
ScreenPicture dataScreen(int scale) {
    return screenOf(assets::composeDataPictureWithLayout(measuredData(), scale));
}

assets::MeasuredData measuredData() {
    assets::MeasuredData measured{};
    // Entry i belongs to system i; the cast is there because systemDataMeasured takes an int
    // index.
    for (std::size_t i = 0; i < measured.size(); ++i)
        measured[i] = systems::systemDataMeasured(static_cast<int>(i));
    return measured;
}

} // namespace app
