#include "app/form1.h"
#include "assets/fonts.h"
#include "platform/stylemanager.h"

#include <QApplication>

int main(int argc, char** argv) {
    // One layout pixel is one device pixel, whatever the display's DPI.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dunkle-begleiter"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dunkle Begleiter"));
    // Lets Wayland desktops tie the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(
        QStringLiteral("io.github.dunklebegleiter.DunkleBegleiter"));
    assets::registerFonts();
    platform::StyleManager::TrySetStyle(QStringLiteral("Aqua Light Slate"));

    TForm1 Form1;
    Form1.showMaximized();
    return QApplication::exec();
}
