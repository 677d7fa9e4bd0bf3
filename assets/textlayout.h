// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Columns of German text for the screens' pictures: each block is one rich-text document,
// laid out for the picture itself, so that the metrics used for line breaking are the ones
// used for drawing. Long words carry "~" where they may be broken.

#include "assets/screenpictures.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <vector>

namespace assets {

// A picture placed in the text like a word (a formula), with the words a screen reader
// says in its place.
struct EmbeddedImage {
    QString name; // as the html refers to it: <img src="name"/>
    QImage image;
    QString spoken;
};

struct TextBlock {
    QRect allowed;
    QString html;
    int pixelSize = 14;
    int paragraphGap = 7;
    // Line pitch in pixels; 0 keeps the face's own.
    int lineHeight = 0;
    std::vector<EmbeddedImage> images;
};

// A thin grey rule: one dark row over a light one, from `from` to `lastColumn`.
struct Rule {
    QPoint from;
    int lastColumn;
};

// A white picture of `size` with the rules and the blocks drawn on it, and where each
// block's lines went, with its plain text. A block that does not fit its area is set smaller
// until it does. At `scale` device pixels per pixel the text is set at that finer resolution
// with the same lines and breaks.
ComposedPicture compose(QSize size, const std::vector<TextBlock>& blocks,
                        const std::vector<Rule>& rules, int scale = 1);

// Justified paragraphs, one per item.
QString paragraphs(std::initializer_list<QString> items);

} // namespace assets
