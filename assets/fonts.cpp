// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace assets {

namespace {

// The families as the font database names them once the built-in fonts are registered.
struct Families {
    // These names are used until registerFonts runs, and wherever a file fails to load;
    // registerFonts replaces each one with the family name the font database reports.
    QString ui = QStringLiteral("Liberation Sans");
    QString serif = QStringLiteral("Liberation Serif");
    QString narrow = QStringLiteral("Liberation Sans Narrow");
    bool registered = false;
};

// A function-local static, so every caller shares one instance, created on the first call.
Families& families() {
    static Families f;
    return f;
}

// Gives the first family name the loaded file declares, or an empty string if the file did not
// load or declares no family; callers then keep the default name.
QString addFont(const char* path) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}
} // namespace

void registerFonts() {
    Families& f = families();
    if (f.registered)
        return;
    // The flag is set before loading, so a second call returns at once even if the first call
    // loaded nothing.
    f.registered = true;
    const QString sans = addFont(":/assets/fonts/LiberationSans-Regular.ttf");
    // Bold and italic files only add styles to the family; their names are the same as the regular
    // one, so they are not kept.
    addFont(":/assets/fonts/LiberationSans-Bold.ttf");
    addFont(":/assets/fonts/LiberationSans-Italic.ttf");
    addFont(":/assets/fonts/LiberationSans-BoldItalic.ttf");
    const QString serif = addFont(":/assets/fonts/LiberationSerif-Regular.ttf");
    addFont(":/assets/fonts/LiberationSerif-Italic.ttf");
    addFont(":/assets/fonts/LiberationSerif-Bold.ttf");
    const QString narrow = addFont(":/assets/fonts/LiberationSansNarrow-Regular.ttf");
    if (!sans.isEmpty())
        f.ui = sans;
    if (!serif.isEmpty())
        f.serif = serif;
    if (!narrow.isEmpty())
        f.narrow = narrow;
}

QString uiFamily() {
    return families().ui;
}
QString serifFamily() {
    return families().serif;
}

// Takes uiFont's size, hinting and antialiasing settings and changes only the family.
QFont readoutFont(int pixelHeight) {
    QFont f = uiFont(pixelHeight);
    f.setFamily(families().narrow);
    return f;
}

QFont uiFont(int pixelHeight, bool bold, bool italic) {
    QFont f(families().ui);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    // The same pixels on every machine: no hinting that depends on the system's settings.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace assets
