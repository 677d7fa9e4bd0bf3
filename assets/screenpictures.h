// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>

namespace assets {

// For each system, in radio-button order (Gaia BH1, Gaia NS1, Gaia BH2, Gaia BH3, S2,
// J1655-40): whether its chart shows measured values rather than points simulated from a
// published orbit. The data screen words its notes after these flags, which the caller takes
// from the compiled tables, so that the screen cannot claim more than the data hold.
using MeasuredData = std::array<bool, 6>;

// The two pictures of the information and data screens. They are composed when the program
// starts rather than stored as bitmaps, so their German text stays editable in the source.
// Both need registerFonts() to have run; without the built-in faces the text falls back to
// whatever the system offers and may no longer fit.

// 1028 x 686, RGB32: title, two columns of text and the model's three formulas.
QImage composeInformationPicture();
// 987 x 620, RGB32: the publications behind the chart data and the systems' distances.
QImage composeDataPicture(const MeasuredData& measured);
// Either picture can also be had at `scale` device pixels per pixel (its size times the
// scale, with that device pixel ratio): the same layout, set at the finer resolution.

// One laid-out block of text: where it may go, where its lines actually went, and what it says.
struct PlacedText {
    QRect allowed;
    QRectF used;
    QString plainText;        // as a screen reader should read it, formulas in words
    QList<QRectF> paragraphs; // where each paragraph's lines went, in the text's order
    int pixelSize = 0;        // the size it was set at: its own, or smaller where it did not fit
};

struct ComposedPicture {
    QImage image;
    QList<PlacedText> texts;
};

// The same pictures together with their text layout, so that a caller can check that every
// block stayed inside the area meant for it.
ComposedPicture composeInformationPictureWithLayout(int scale = 1);
ComposedPicture composeDataPictureWithLayout(const MeasuredData& measured, int scale = 1);

} // namespace assets
