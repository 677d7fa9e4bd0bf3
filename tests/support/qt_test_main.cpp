// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/fonts.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs this binary at build time without the test's environment.
    // qputenv, not setenv: the tests are cross-built for Windows too, where MinGW has none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Readout texts in the tests are written with a decimal comma, as on a German system.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    assets::registerFonts();
    return RUN_ALL_TESTS();
}
