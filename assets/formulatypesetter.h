// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A small box typesetter for the model's formulas. Qt's rich text has no fractions or roots,
// so each formula is set into an image of its own, and the image is placed in the text like
// a word. All lengths are in units of the formula's font size, so the whole formula scales
// with one number.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

namespace assets {

struct Box {
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    virtual ~Box() = default;
    // origin: the left end of the box's baseline.
    virtual void draw(QPainter& p, QPointF origin) const = 0;
};
using BoxPtr = std::shared_ptr<const Box>;

// Builders that read almost like the formula itself.
class FormulaSet {
public:
    explicit FormulaSet(qreal px) : px_(px) {}

    BoxPtr up(const QString& s) const;  // upright text
    BoxPtr var(const QString& s) const; // an italic variable
    BoxPtr row(std::vector<BoxPtr> items) const;
    // Binary operators and relations get a little air on both sides; the centred dot less.
    BoxPtr op(const QString& s) const;
    BoxPtr times() const;
    BoxPtr space(qreal em) const;
    BoxPtr frac(BoxPtr num, BoxPtr den) const;
    BoxPtr root(BoxPtr inner) const;
    BoxPtr brackets(BoxPtr inner) const; // round brackets as tall as what they enclose
    BoxPtr sup(BoxPtr base, const QString& exponent) const;
    BoxPtr sub(BoxPtr base, const QString& index) const;
    BoxPtr dotted(const QString& letter) const; // with the dot of the time derivative
    qreal px() const { return px_; }

private:
    qreal px_;
};

// One formula in blue with its number "(n)" at the right margin, as wide as the column it
// goes into; `scale` device pixels per pixel.
QImage formulaImage(const BoxPtr& formula, int number, int width, qreal px, int scale = 1);

} // namespace assets
