// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/panelwidgets.h"

#include "assets/fonts.h"

#include <QLabel>
#include <QLineEdit>

namespace app {

QLabel* panelLabel(QWidget* parent, const QString& text, QPoint pos, const QFont& font,
                   const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    // The colour is set on the label's own palette as WindowText, the role a QLabel draws its text
    // in.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->move(pos);
    // Sized after font and text are in place, so the size fits them.
    label->adjustSize();
    return label;
}

QLineEdit* figureField(QWidget* parent, const QString& caption, QRect geometry) {
    auto* field = new QLineEdit(parent);
    // The caption is never shown; it serves only as object name and accessible name.
    field->setObjectName(caption);
    field->setAccessibleName(caption);
    field->setReadOnly(true);
    field->setGeometry(geometry);
    field->setFont(assets::readoutFont(13));
    field->setText(noFigure());
    return field;
}

QString noFigure() {
    return QStringLiteral("–");
}

} // namespace app
