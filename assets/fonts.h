// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace assets {

// Registers the fonts compiled into the program. Idempotent; call once a
// QGuiApplication exists and before any widget is created.
void registerFonts();

// The face that stands in for "MS Sans Serif" everywhere in the window.
QString uiFamily();
// The serif face of the formulas.
QString serifFamily();

// The narrow face of the readouts: their boxes are small, and a number must never
// scroll out of sight.
QFont readoutFont(int pixelHeight);

// A font of the UI face at an exact pixel height, the way the layout tables give it.
QFont uiFont(int pixelHeight, bool bold = false, bool italic = false);

} // namespace assets
