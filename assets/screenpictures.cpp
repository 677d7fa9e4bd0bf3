// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/screenpictures.h"

#include "assets/screencontent.h"
#include "assets/textlayout.h"

namespace assets {

// Builds each screen's picture by passing its fixed size, text blocks and rules to compose at the
// given scale; the image-only functions use scale 1 and drop the layout.
ComposedPicture composeInformationPictureWithLayout(int scale) {
    return compose(InformationPictureSize, informationBlocks(scale), informationRules(), scale);
}

ComposedPicture composeDataPictureWithLayout(const MeasuredData& measured, int scale) {
    return compose(DataPictureSize, dataBlocks(measured), dataRules(), scale);
}

QImage composeInformationPicture() {
    return composeInformationPictureWithLayout().image;
}

// The measured flags reach only the data blocks, where they decide how each system's notes are
// worded.
QImage composeDataPicture(const MeasuredData& measured) {
    return composeDataPictureWithLayout(measured).image;
}

} // namespace assets
