// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/fonts.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Test discovery runs this binary at build time without the test's environment.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Readout texts in the tests are written with a decimal comma, as on a German system.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    assets::registerFonts();
    return RUN_ALL_TESTS();
}
