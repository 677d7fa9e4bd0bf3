#include "app/form1.h"
#include "assets/fonts.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    assets::registerFonts();
    TForm1 form;
    form.showMaximized();
    return app.exec();
}
