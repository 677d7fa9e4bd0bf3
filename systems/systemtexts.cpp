// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/systemtexts.h"

#include "systems/referencesystems.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <string_view>

namespace systems {

namespace {

// The captions once more, where the translation tools find them; the table in
// referencesystems.h stays free of Qt. The compiler checks that both say the same.
constexpr std::array<const char*, SystemCount> kCaptions{
    //: Caption of a reference system's radio button: a name, kept as it is.
    QT_TRANSLATE_NOOP("ReferenceSystem", "Gaia BH1"),
    //: Caption of a reference system's radio button: a name, kept as it is.
    QT_TRANSLATE_NOOP("ReferenceSystem", "Gaia NS1"),
    //: Caption of a reference system's radio button: a name, kept as it is.
    QT_TRANSLATE_NOOP("ReferenceSystem", "Gaia BH2"),
    //: Caption of a reference system's radio button: a name, kept as it is.
    QT_TRANSLATE_NOOP("ReferenceSystem", "Gaia BH3"),
    //: Caption of a reference system's radio button: the star S2 (also called S02) near the
    //: black hole Sagittarius A* in the centre of the Milky Way.
    QT_TRANSLATE_NOOP("ReferenceSystem", "Sagittarius (Stern S02)"),
    //: Caption of a reference system's radio button: a name, kept as it is.
    QT_TRANSLATE_NOOP("ReferenceSystem", "J1655-40"),
};

static_assert([] {
    for (std::size_t i = 0; i < kCaptions.size(); ++i)
        if (std::string_view(kCaptions[i]) != ReferenceSystems[i].Caption)
            return false;
    return true;
}());

bool inTable(int systemIndex) {
    return systemIndex >= 0 && systemIndex < SystemCount;
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString systemCaption(int systemIndex) {
    if (!inTable(systemIndex))
        return {};
    return QCoreApplication::translate("ReferenceSystem",
                                       kCaptions[static_cast<std::size_t>(systemIndex)]);
}

QString starMassLabel(int systemIndex) {
    if (!inTable(systemIndex))
        return {};
    // The table writes the mass the German way, with a comma; the number is all that changes.
    QString label = fromUtf8(SystemAt(systemIndex).StarMassLabel);
    label.replace(QLatin1Char(','), QLocale().decimalPoint());
    return label;
}

} // namespace systems
