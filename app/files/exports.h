// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/figures/figures.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QIODevice;
class QLocale;
class QPagedPaintDevice;
class QPainter;
namespace app {

// What the chart area shows at one moment and the figures of its curve, taken once, for the
// picture, the worksheet page and the table made from it: all three then agree with the
// screen and with each other. The numbers come from the figures, never from a widget's text.
struct Snapshot {
    Figures Numbers;    // the setting and the curve the chart shows
    QImage Chart;       // the chart area's picture, a pixel per layout pixel
    QImage DeviceChart; // the same at the screen's device pixels where it has more; else null
    QImage Trace;       // the trace bitmap and the chart under it, to set finer
    QImage Background;
};

// The saved and copied picture: the chart area as the screen shows it, at its device
// pixels, and under it a band with the system, the setting and the panel's figures.
QImage chartPicture(const Snapshot& snapshot);
// Height of the band under the chart, in layout pixels.
inline constexpr int FigureBandHeight = 108;

// The worksheet page: one A4 page in portrait, painted onto any paged device (a PDF
// writer, a printer). Text and the diagrams are vectors; the chart is its picture at three
// device pixels per pixel.
void paintWorksheet(QPagedPaintDevice& device, const Snapshot& snapshot, const QDate& date);
bool writeWorksheetPdf(QIODevice& out, const Snapshot& snapshot, const QDate& date);

// The numbers as CSV: UTF-8, a header row with units, then each dot with its uncertainty,
// the model's velocity at its time and the residual, then the six settings and the
// quantities derived from them. With a decimal comma in `locale` the fields are separated
// by semicolons, otherwise by commas.
QByteArray csvOf(const Snapshot& snapshot, const QLocale& locale);

// What the files are called where the user has not named them yet: the system in it.
QString suggestedBaseName(const Snapshot& snapshot);

} // namespace app
