// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/formulatypesetter.h"

#include "assets/fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// Pure blue; formulaImage sets it as the pen, and every box draws its bars and strokes in the
// pen's colour.
const QColor kFormulaBlue(0x00, 0x00, 0xFF);

QFont formulaFont(qreal px, bool italic) {
    QFont f(serifFamily());
    // The size is rounded to whole pixels and is never below 1: a px of 0.4 gives 1, and 11.9
    // gives 12.
    f.setPixelSize(std::max(1, qRound(px)));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

class TextBox : public Box {
public:
    TextBox(QString text, qreal px, bool italic)
        : text_(std::move(text)), font_(formulaFont(px, italic)) {
        // Italic letters lean over their advance; a little extra room keeps a following upright
        // bracket from touching them.
        width = QFontMetricsF(font_).horizontalAdvance(text_) + (italic ? 0.08 * px : 0.0);
        // Fixed heights rather than the glyphs' own, so that "2π" and "sin(i)" above a
        // fraction bar keep the same distance from it.
        ascent = 0.70 * px;
        descent = 0.22 * px;
    }
    void draw(QPainter& p, QPointF origin) const override {
        p.setFont(font_);
        p.drawText(origin, text_);
    }

private:
    QString text_;
    QFont font_;
};

class SpaceBox : public Box {
public:
    explicit SpaceBox(qreal w) { width = w; }
    void draw(QPainter&, QPointF) const override {}
};

// Lays its items side by side on one baseline: widths 5 and 7 with ascents 10 and 12 give a width
// of 12 and an ascent of 12.
class RowBox : public Box {
public:
    explicit RowBox(std::vector<BoxPtr> items) : items_(std::move(items)) {
        for (const BoxPtr& b : items_) {
            width += b->width;
            ascent = std::max(ascent, b->ascent);
            descent = std::max(descent, b->descent);
        }
    }
    void draw(QPainter& p, QPointF origin) const override {
        qreal x = origin.x();
        // Each item is drawn at the running x, which then moves on by that item's width.
        for (const BoxPtr& b : items_) {
            b->draw(p, QPointF(x, origin.y()));
            x += b->width;
        }
    }

private:
    std::vector<BoxPtr> items_;
};

class FractionBox : public Box {
public:
    // axis_ is the height of the bar above the baseline. At px 17 the axis is 4.25 and gap and pad
    // are 2.04 each, so the width is the wider part plus 4.08. The ascent covers the whole
    // numerator, and the descent covers the 1-pixel bar, the gap and the whole denominator, minus
    // the axis.
    FractionBox(BoxPtr num, BoxPtr den, qreal px)
        : num_(std::move(num)), den_(std::move(den)), axis_(0.25 * px), gap_(0.12 * px) {
        const qreal pad = 0.12 * px;
        width = std::max(num_->width, den_->width) + 2 * pad;
        ascent = axis_ + gap_ + num_->ascent + num_->descent;
        descent = 1 + gap_ + den_->ascent + den_->descent - axis_;
    }
    void draw(QPainter& p, QPointF origin) const override {
        // A bar on whole pixels stays one crisp pixel high instead of two grey ones.
        const qreal barTop = std::floor(origin.y() - axis_);
        p.fillRect(QRectF(origin.x(), barTop, width, 1), p.pen().color());
        num_->draw(p,
                   QPointF(origin.x() + (width - num_->width) / 2, barTop - gap_ - num_->descent));
        den_->draw(
            p, QPointF(origin.x() + (width - den_->width) / 2, barTop + 1 + gap_ + den_->ascent));
    }

private:
    BoxPtr num_;
    BoxPtr den_;
    qreal axis_;
    qreal gap_;
};

class RootBox : public Box {
public:
    RootBox(BoxPtr inner, qreal px) : inner_(std::move(inner)), px_(px) {
        sign_ = 0.62 * px;
        // sign_ is the width of the radical sign; the extra ascent makes room above the inner box
        // for the 1-pixel overbar.
        width = sign_ + inner_->width + 0.06 * px;
        ascent = inner_->ascent + 0.12 * px + 1;
        descent = inner_->descent + 0.04 * px;
    }
    void draw(QPainter& p, QPointF origin) const override {
        const qreal x = origin.x();
        const qreal top = std::floor(origin.y() - ascent);
        const qreal bottom = origin.y() + descent;
        // The point 0.30 px above the baseline where the short tick meets the thick downstroke.
        const qreal mid = origin.y() - 0.30 * px_;
        const QColor c = p.pen().color();
        p.save();
        p.setPen(QPen(c, 0.06 * px_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // The sign has three strokes: a thin tick, a thick stroke down to the bottom, and a thin
        // stroke up to the top. save and restore give the caller's pen back afterwards.
        p.drawLine(QPointF(x + 0.04 * px_, mid + 0.06 * px_), QPointF(x + 0.16 * px_, mid));
        p.setPen(QPen(c, 0.10 * px_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(QPointF(x + 0.16 * px_, mid), QPointF(x + 0.32 * px_, bottom));
        p.setPen(QPen(c, 0.06 * px_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawLine(QPointF(x + 0.32 * px_, bottom), QPointF(x + sign_ - 0.04 * px_, top + 0.5));
        p.restore();
        // The overbar starts 0.06 px inside the sign so the two join, and it runs to the box's
        // right edge.
        p.fillRect(QRectF(x + sign_ - 0.06 * px_, top, width - sign_ + 0.06 * px_, 1), c);
        inner_->draw(p, QPointF(x + sign_, origin.y()));
    }

private:
    BoxPtr inner_;
    qreal px_;
    qreal sign_ = 0;
};

// Round brackets that grow with what they enclose: the glyph of the serif face, stretched.
class BracketBox : public Box {
public:
    BracketBox(BoxPtr inner, qreal px) : inner_(std::move(inner)), font_(formulaFont(px, false)) {
        const QFontMetricsF fm(font_);
        glyph_ = fm.tightBoundingRect(QStringLiteral("("));
        const qreal plainAscent = 0.70 * px;
        const qreal plainDescent = 0.22 * px;
        const qreal margin = 0.06 * px;
        // The bracket always reaches at least the plain text's height, and otherwise reaches the
        // inner box plus a small margin.
        top_ = std::max(inner_->ascent + margin, plainAscent);
        bottom_ = std::max(inner_->descent + margin, plainDescent);
        // The glyph of "(" in the face spans a little more than the plain text height.
        scale_ = std::max(1.0, (top_ + bottom_) / glyph_.height());
        if (scale_ <= 1.0) {
            // When no stretch is needed, the glyph's own outline sets the extent, so a plain
            // bracket matches the text around it.
            top_ = -glyph_.top();
            bottom_ = glyph_.bottom();
        }
        // The width grows by only a quarter of the vertical stretch: a scale_ of 2 widens each
        // side by a factor of 1.25.
        side_ = fm.horizontalAdvance(QStringLiteral("(")) * (1 + 0.25 * (scale_ - 1));
        width = 2 * side_ + inner_->width;
        ascent = top_;
        descent = bottom_;
    }
    void draw(QPainter& p, QPointF origin) const override {
        drawGlyph(p, QStringLiteral("("), origin.x(), origin.y());
        inner_->draw(p, QPointF(origin.x() + side_, origin.y()));
        drawGlyph(p, QStringLiteral(")"), origin.x() + side_ + inner_->width, origin.y());
    }

private:
    void drawGlyph(QPainter& p, const QString& g, qreal x, qreal baseline) const {
        const QFontMetricsF fm(font_);
        const QRectF r = fm.tightBoundingRect(g);
        p.save();
        p.setFont(font_);
        const qreal sx = 1 + 0.25 * (scale_ - 1);
        // Map the glyph's own top to the bracket's top and stretch it down to the bottom.
        p.translate(x + (side_ - r.width() * sx) / 2 - r.left() * sx, baseline - top_);
        p.scale(sx, scale_);
        // Drawing at -r.top() puts the glyph's top at y 0 of the translated system, which is the
        // bracket's top.
        p.drawText(QPointF(0, -r.top()), g);
        p.restore();
    }

    BoxPtr inner_;
    QFont font_;
    QRectF glyph_;
    qreal top_ = 0;
    qreal bottom_ = 0;
    qreal scale_ = 1;
    qreal side_ = 0;
};

// Superscripts and subscripts. raise > 0 lifts the script, raise < 0 lowers it.
class ScriptBox : public Box {
public:
    ScriptBox(BoxPtr base, BoxPtr script, qreal raise, qreal kern)
        : base_(std::move(base)), script_(std::move(script)), raise_(raise), kern_(kern) {
        width = base_->width + kern_ + script_->width;
        // A positive raise lifts the script's ascent above the base. A negative raise, as in sub,
        // adds to the descent instead.
        ascent = std::max(base_->ascent, raise_ + script_->ascent);
        descent = std::max(base_->descent, script_->descent - raise_);
    }
    void draw(QPainter& p, QPointF origin) const override {
        base_->draw(p, origin);
        script_->draw(p, QPointF(origin.x() + base_->width + kern_, origin.y() - raise_));
    }

private:
    BoxPtr base_;
    BoxPtr script_;
    qreal raise_;
    qreal kern_;
};

// A letter with the dot of the time derivative over it. The combining dot of the face does not
// sit well on an italic φ, so the dot is placed by the letter's own outline.
class DotAccentBox : public Box {
public:
    DotAccentBox(const QString& letter, qreal px) : letter_(letter, px, true) {
        const QFontMetricsF fm(formulaFont(px, true));
        const QRectF r = fm.tightBoundingRect(letter);
        radius_ = 0.075 * px;
        // r.top() is negative above the baseline, so the centre sits 0.20 px above the letter's
        // top and 0.06 px to the right, following the lean of the italic.
        centre_ = QPointF(r.center().x() + 0.06 * px, r.top() - 0.20 * px);
        width = letter_.width;
        // The ascent grows to reach the top of the dot, so nothing drawn above the box can overlap
        // it.
        ascent = std::max(letter_.ascent, -(centre_.y() - radius_));
        descent = letter_.descent;
    }
    void draw(QPainter& p, QPointF origin) const override {
        letter_.draw(p, origin);
        const QColor c = p.pen().color();
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(origin + centre_, radius_, radius_);
        p.restore();
    }

private:
    TextBox letter_;
    qreal radius_ = 0;
    QPointF centre_;
};

} // namespace

BoxPtr FormulaSet::up(const QString& s) const {
    return std::make_shared<TextBox>(s, px_, false);
}
BoxPtr FormulaSet::var(const QString& s) const {
    return std::make_shared<TextBox>(s, px_, true);
}
BoxPtr FormulaSet::row(std::vector<BoxPtr> items) const {
    return std::make_shared<RowBox>(std::move(items));
}
BoxPtr FormulaSet::op(const QString& s) const {
    return row({space(0.20), up(s), space(0.20)});
}
BoxPtr FormulaSet::times() const {
    return row({space(0.12), up(QStringLiteral("·")), space(0.12)});
}
BoxPtr FormulaSet::space(qreal em) const {
    // Lengths are in em of px_: space(0.20) at px 17 is 3.4 pixels.
    return std::make_shared<SpaceBox>(em * px_);
}
BoxPtr FormulaSet::frac(BoxPtr num, BoxPtr den) const {
    return std::make_shared<FractionBox>(std::move(num), std::move(den), px_);
}
BoxPtr FormulaSet::root(BoxPtr inner) const {
    return std::make_shared<RootBox>(std::move(inner), px_);
}
BoxPtr FormulaSet::brackets(BoxPtr inner) const {
    return std::make_shared<BracketBox>(std::move(inner), px_);
}
BoxPtr FormulaSet::sup(BoxPtr base, const QString& exponent) const {
    const BoxPtr script = std::make_shared<TextBox>(exponent, 0.70 * px_, false);
    // The exponent is set at 70 % size. At px 17 the script ascent is 8.33 and an upright base has
    // ascent 11.9, so 11.9 − 4.58 = 7.32 beats the 6.8 minimum. A taller base such as brackets
    // lifts the exponent further.
    const qreal raise = std::max(0.40 * px_, base->ascent - 0.55 * script->ascent);
    return std::make_shared<ScriptBox>(std::move(base), script, raise, 0.03 * px_);
}
BoxPtr FormulaSet::sub(BoxPtr base, const QString& index) const {
    const BoxPtr script = std::make_shared<TextBox>(index, 0.70 * px_, true);
    // The index is italic, lowered by 0.20 px, with no kern.
    return std::make_shared<ScriptBox>(std::move(base), script, -0.20 * px_, 0.0);
}
BoxPtr FormulaSet::dotted(const QString& letter) const {
    return std::make_shared<DotAccentBox>(letter, px_);
}

// One formula with its number at the right margin, as wide as the column it goes into.
QImage formulaImage(const BoxPtr& formula, int number, int width, qreal px, int scale) {
    const QFont numberFont = formulaFont(px, false);
    const QString label = QStringLiteral("(%1)").arg(number);
    const qreal labelWidth = QFontMetricsF(numberFont).horizontalAdvance(label);
    const int pad = 4;
    // The baseline and the height are whole pixels, with 4 pixels of air above the rounded-up
    // ascent and below the rounded-up descent.
    const int baseline = pad + int(std::ceil(formula->ascent));
    const int height = baseline + int(std::ceil(formula->descent)) + pad;

    // The buffer is in device pixels. The ratio lets the painter keep working in logical pixels,
    // so the layout is the same at any scale.
    QImage img(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    // Transparent, so only the glyphs and bars cover the page behind the image.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kFormulaBlue);
    // Centred on the column unless that would run into the number.
    const qreal room = width - labelWidth - 0.8 * px;
    // For example, with width 464, a label 20 wide and px 17, room is 430.4. A formula 300 wide is
    // centred at 82; one 420 wide moves left to 10.4. The clamp at 0 keeps the formula's left end
    // inside the image.
    const qreal x = std::max(0.0, std::min((width - formula->width) / 2, room - formula->width));
    formula->draw(p, QPointF(x, baseline));
    p.setFont(numberFont);
    // The number ends flush with the right edge, on the formula's baseline.
    p.drawText(QPointF(width - labelWidth, baseline), label);
    return img;
}

} // namespace assets
