// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

namespace systems {

// What the window shows of a reference system (index in radio-button order), in the current
// language; empty for an index outside the table. The table's Caption stays the German one:
// session files name a system by it, whatever language they were saved in.

// The radio button's caption: the German "Sagittarius (Stern S02)" in English is
// "Sagittarius (star S02)"; the other captions are names.
QString systemCaption(int systemIndex);

// Label16's text, the visible star's mass: "0,93 M" in German, "0.93 M" in English, with the
// decimal separator of the default locale.
QString starMassLabel(int systemIndex);

} // namespace systems
