// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/files/filemenu.h"
#include "app/window/form1.h"
#include "assets/fonts.h"
#include "orbit/orbitmodel.h"
#include "platform/stylemanager.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

int main(int argc, char** argv) {
    // Before anything computes: the model's pixels need the x87 unit's full precision.
    const bool extendedPrecision = orbit::UseExtendedPrecision();
    // The window follows the desktop's scale factor, rounded to a whole number of device
    // pixels per layout pixel (see TForm1::ScaleRounding): the chart and its curve then stay
    // crisp, every pixel a solid block, while text is set at the device's own resolution.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(TForm1::ScaleRounding);
#ifdef _WIN32
    // The charts' texts rasterised by FreeType, as on Linux, not by GDI: the same pixels on
    // every system. A platform chosen by the user (QT_QPA_PLATFORM, -platform) still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dunkle-begleiter"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dunkle Begleiter"));
    // Lets Wayland desktops tie the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(
        QStringLiteral("io.github.dunklebegleiter.DunkleBegleiter"));
    assets::registerFonts();
    // Qt's own dialogs (files, printing) speak German like the rest of the program, where
    // Qt's translations are installed.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    platform::StyleManager::TrySetStyle(QStringLiteral("Aqua Light Slate"));

    if (!extendedPrecision)
        QMessageBox::warning(nullptr, QStringLiteral("Dunkle Begleiter"),
                             QStringLiteral("Dieser Rechner rechnet nicht mit der vollen "
                                            "Genauigkeit, die das Programm braucht. Kurven und "
                                            "Anzeigen können in der letzten Stelle abweichen."));

    TForm1 Form1;
    Form1.showMaximized();
    // A session file to open: a double-click on one, or its name on the command line. It is
    // opened once the window is on the screen, so that a message about it has a window.
    if (const QString path = app::sessionPathFromArguments(QApplication::arguments());
        !path.isEmpty())
        QTimer::singleShot(0, &Form1, [&Form1, path] { Form1.Files->openSessionFile(path); });
    return QApplication::exec();
}
