// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/views/panelwidgets.h"

#include "assets/fonts.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace app {

QLabel* panelLabel(QWidget* parent, const QString& text, QPoint pos, const QFont& font,
                   const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->move(pos);
    // Sizing comes last, after the font is set, so the label fits its text in that font.
    label->adjustSize();
    return label;
}

QLineEdit* figureField(QWidget* parent, const QString& caption, QRect geometry) {
    auto* field = new QLineEdit(parent);
    // The caption serves as both object name and accessible name, so tests and screen readers can
    // find the field by it.
    field->setObjectName(caption);
    field->setAccessibleName(caption);
    field->setReadOnly(true);
    field->setGeometry(geometry);
    field->setFont(assets::readoutFont(13));
    field->setText(noFigure());
    return field;
}

QRectF labelBox(const QPainter& p, const QRectF& frame, int flags, const QString& text) {
    // The metrics are taken on the painter's device, so the box matches what drawText lays out
    // there.
    return QFontMetricsF(p.font(), p.device()).boundingRect(frame, flags, text);
}

QRectF drawLabel(QPainter& p, DrawnLabels& drawn, const QRectF& frame, int flags,
                 const QString& text) {
    QRectF box;
    // drawText fills `box` with the text's actual bounds, which are recorded with the current pen
    // colour and font pixel size.
    p.drawText(frame, flags, text, &box);
    drawn.push_back({text, box, p.pen().color(), p.font().pixelSize()});
    return box;
}

bool clearOf(const DrawnLabels& drawn, const QRectF& box, double gap) {
    // The box grows by `gap` on every side: with gap 1, a 10 x 10 box is tested as 12 x 12. An
    // empty list always passes.
    const QRectF wider = box.adjusted(-gap, -gap, gap, gap);
    for (const DrawnLabel& label : drawn)
        if (label.box.intersects(wider))
            return false;
    return true;
}

QPen layoutPen(const QColor& colour, double width, const QPainter& p) {
    const QPaintDevice* device = p.device();
    // A cosmetic pen's width counts device pixels, so width 2 at ratio 2 becomes 4. Without a
    // device, the ratio is 1.
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    QPen pen(colour, width * ratio);
    pen.setCosmetic(true);
    return pen;
}

} // namespace app
