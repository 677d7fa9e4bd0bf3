// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/figures/figures.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QPainter;
class QPen;
class QWidget;

namespace app {

// The pieces the "Auswertung" panel is made of, in the look of the window's own panels.

// A label sized to its text, white unless told otherwise.
QLabel* panelLabel(QWidget* parent, const QString& text, QPoint pos, const QFont& font,
                   const QColor& colour = Qt::white);

// A read-only figure in the readouts' narrow face, named for screen readers by its
// caption, showing "–" until there is something to show.
QLineEdit* figureField(QWidget* parent, const QString& caption, QRect geometry);

// The plots' own colours where they echo the theme: their paper, the frame the theme
// draws round a field, and the theme's focus mark.
inline const QColor kPlotPaper{0xFF, 0xFF, 0xFF};
inline const QColor kPlotFrame{0x85, 0x93, 0xA1};
inline const QColor kPlotFocus{0xFF, 0xB4, 0x00};
// Text on the plots' paper: at least 4.5:1 against white, as on the panel's grey the
// white labels are (6.7:1).
inline const QColor kPlotText{0x00, 0x00, 0x00};
inline const QColor kPlotQuietText{0x4D, 0x4D, 0x4D}; // 8.5:1
// Notes on the panel's grey (#5C5C5C): 4.7:1.
inline const QColor kNoteAmber{0xFF, 0xD2, 0x7F};

// The pixel size of all text the panel paints or lays out: readable from the back of a
// classroom on a projector.
inline constexpr int kPanelTextPx = 12;

// A text a plot painted: where it went and in which colour. Each plot keeps the list of its
// last paint, so that tests can check that no two texts collide, none is cut off and each
// stands out from its paper.
struct DrawnLabel {
    QString text;
    QRectF box; // the text's box (its advance by the font's line height), in the plot's coordinates
    QColor colour;
    int pixelSize = 0; // of the font, in layout pixels
};
using DrawnLabels = std::vector<DrawnLabel>;

// The box `text` takes when drawn into `frame` with the alignment `flags` in the painter's
// font.
QRectF labelBox(const QPainter& p, const QRectF& frame, int flags, const QString& text);

// Draws `text` into `frame` with the painter's font and pen and records it.
QRectF drawLabel(QPainter& p, DrawnLabels& drawn, const QRectF& frame, int flags,
                 const QString& text);

// Whether `box` keeps clear of every recorded label (by `gap` pixels).
bool clearOf(const DrawnLabels& drawn, const QRectF& box, double gap = 1.0);

// A pen `width` pixels wide that the raster engine strokes on its fast path (a cosmetic
// pen) and that still covers `width` layout pixels on a screen with several device pixels
// per pixel, where a cosmetic pen of that width would shrink to a hairline.
QPen layoutPen(const QColor& colour, double width, const QPainter& p);

} // namespace app
