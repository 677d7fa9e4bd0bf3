// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/form1.h"
#include "assets/fonts.h"
#include "orbit/orbitmodel.h"
#include "platform/stylemanager.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    // Before anything computes: the model's pixels need the x87 unit's full precision.
    const bool extendedPrecision = orbit::UseExtendedPrecision();
    // The window follows the desktop's scale factor, rounded to a whole number of device
    // pixels per layout pixel (125 % shows at 1, 150 % and 175 % at 2): the chart and its
    // curve then stay crisp, every pixel a solid block, while text is set at the device's
    // own resolution.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dunkle-begleiter"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dunkle Begleiter"));
    // Lets Wayland desktops tie the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(
        QStringLiteral("io.github.dunklebegleiter.DunkleBegleiter"));
    assets::registerFonts();
    platform::StyleManager::TrySetStyle(QStringLiteral("Aqua Light Slate"));

    if (!extendedPrecision)
        QMessageBox::warning(nullptr, QStringLiteral("Dunkle Begleiter"),
                             QStringLiteral("Dieser Rechner rechnet nicht mit der vollen "
                                            "Genauigkeit, die das Programm braucht. Kurven und "
                                            "Anzeigen können in der letzten Stelle abweichen."));

    TForm1 Form1;
    Form1.showMaximized();
    return QApplication::exec();
}
