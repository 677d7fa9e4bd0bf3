// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "assets/screenpictures.h"

#include <QString>

#include <array>
#include <cstddef>

// Reads back, from the data screen's text, what each system's entry says about its points.
namespace data_screen_wording {

enum class Wording { Measured, Simulated, Unclear };

// All text blocks of a picture, one after the other.
inline QString allText(const assets::ComposedPicture& picture) {
    QString text;
    for (const assets::PlacedText& t : picture.texts)
        text += t.plainText + QLatin1Char('\n');
    return text;
}

// What the entry of one system (radio-button order) says: each note opens by calling the
// points measured or not. Unclear if it says both, neither, or the entry is missing. The
// screen in English says it in English.
inline Wording entryWording(const QString& text, std::size_t system, bool english = false) {
    // J1655-40 has no heading of its own; its note starts with the name.
    static constexpr std::array<const char*, std::tuple_size_v<assets::MeasuredData>> Heads{
        "GAIA BH1:\n", "GAIA NS1\n", "GAIA BH2\n", "GAIA BH3\n", "SAGITTARIUS Stern S2\n",
        "J1655-40: "};
    QString head = QString::fromUtf8(Heads.at(system));
    if (english)
        head.replace(QStringLiteral("Stern"), QStringLiteral("star"));
    const QString measuredNote = english ? QStringLiteral("The points are real measurements")
                                         : QStringLiteral("Die Punkte sind echte Messwerte");
    const QString simulatedNote = english ? QStringLiteral("The points are not measurements")
                                          : QStringLiteral("Die Punkte sind keine Messwerte");
    const bool measured = text.contains(head + measuredNote);
    const bool simulated = text.contains(head + simulatedNote);
    if (measured == simulated)
        return Wording::Unclear;
    return measured ? Wording::Measured : Wording::Simulated;
}

inline const char* name(Wording w) {
    switch (w) {
    case Wording::Measured:
        return "measured";
    case Wording::Simulated:
        return "simulated";
    case Wording::Unclear:
        break;
    }
    return "unclear";
}

} // namespace data_screen_wording
