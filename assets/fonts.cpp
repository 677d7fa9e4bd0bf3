#include "assets/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace assets {

namespace {
QString g_uiFamily = QStringLiteral("Liberation Sans");
QString g_serifFamily = QStringLiteral("Liberation Serif");
QString g_narrowFamily = QStringLiteral("Liberation Sans Narrow");
bool g_registered = false;

QString addFont(const char* path) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}
} // namespace

void registerFonts() {
    if (g_registered)
        return;
    g_registered = true;
    const QString sans = addFont(":/assets/fonts/LiberationSans-Regular.ttf");
    addFont(":/assets/fonts/LiberationSans-Bold.ttf");
    addFont(":/assets/fonts/LiberationSans-Italic.ttf");
    addFont(":/assets/fonts/LiberationSans-BoldItalic.ttf");
    const QString serif = addFont(":/assets/fonts/LiberationSerif-Regular.ttf");
    addFont(":/assets/fonts/LiberationSerif-Italic.ttf");
    addFont(":/assets/fonts/LiberationSerif-Bold.ttf");
    const QString narrow = addFont(":/assets/fonts/LiberationSansNarrow-Regular.ttf");
    if (!sans.isEmpty())
        g_uiFamily = sans;
    if (!serif.isEmpty())
        g_serifFamily = serif;
    if (!narrow.isEmpty())
        g_narrowFamily = narrow;
}

QString uiFamily() { return g_uiFamily; }
QString serifFamily() { return g_serifFamily; }

QFont readoutFont(int pixelHeight) {
    QFont f = uiFont(pixelHeight);
    f.setFamily(g_narrowFamily);
    return f;
}

QFont uiFont(int pixelHeight, bool bold, bool italic) {
    QFont f(g_uiFamily);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    // The same pixels on every machine: no hinting that depends on the system's settings.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace assets
