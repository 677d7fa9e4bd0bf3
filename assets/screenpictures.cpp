#include "assets/screenpictures.h"

#include "assets/screencontent.h"
#include "assets/textlayout.h"

namespace assets {

ComposedPicture composeInformationPictureWithLayout() {
    return compose(InformationPictureSize, informationBlocks(), informationRules());
}

ComposedPicture composeDataPictureWithLayout(const MeasuredData& measured) {
    return compose(DataPictureSize, dataBlocks(measured), dataRules());
}

QImage composeInformationPicture() {
    return composeInformationPictureWithLayout().image;
}

QImage composeDataPicture(const MeasuredData& measured) {
    return composeDataPictureWithLayout(measured).image;
}

} // namespace assets
