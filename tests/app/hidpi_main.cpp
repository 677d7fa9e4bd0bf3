// SPDX-License-Identifier: GPL-2.0-or-later
// The window tests that matter on screens with two device pixels per pixel, run in an
// offscreen application scaled by two, the way a desktop set to 200 % (or to 175 %, which
// the program rounds to 2) shows it.
#include "assets/fonts.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // qputenv, not setenv: the tests are cross-built for Windows too, where MinGW has none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    assets::registerFonts();
    return RUN_ALL_TESTS();
}
