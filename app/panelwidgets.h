// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace app {

// The pieces the "Auswertung" panel is made of, in the look of the window's own panels.

// A label sized to its text, white unless told otherwise.
QLabel* panelLabel(QWidget* parent, const QString& text, QPoint pos, const QFont& font,
                   const QColor& colour = Qt::white);

// A read-only figure in the readouts' narrow face, named for screen readers by its
// caption, showing "–" until there is something to show.
QLineEdit* figureField(QWidget* parent, const QString& caption, QRect geometry);

// What a figure shows while there is nothing to show.
QString noFigure();

// The plots' own colours where they echo the theme: their paper, the frame the theme
// draws round a field, and the theme's focus mark.
inline const QColor kPlotPaper{0xFF, 0xFF, 0xFF};
inline const QColor kPlotFrame{0x85, 0x93, 0xA1};
inline const QColor kPlotFocus{0xFF, 0xB4, 0x00};

} // namespace app
