// SPDX-License-Identifier: GPL-2.0-or-later
// The window tests that matter on each screen of screen_cases.h, in an offscreen application
// whose one screen has that size and scale factor (--screen=NAME), with the program's own
// rounding of the scale factor.
#include "app/window/form1.h"
#include "assets/fonts.h"
#include "screen_cases.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string_view option = "--screen=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(option))
            continue;
        const std::string_view name = arg.substr(option.size());
        screen_cases::current = nullptr;
        for (const screen_cases::ScreenCase& c : screen_cases::kScreens)
            if (c.name == name)
                screen_cases::current = &c;
        if (!screen_cases::current) {
            std::fprintf(stderr, "unknown screen %s\n", argv[i]);
            return 2;
        }
    }
    const screen_cases::ScreenCase& screen = *screen_cases::current;
    // The offscreen platform reads its screens from a file; no frame around the windows, so
    // that a maximised window's client area is the screen.
    const std::string name =
        "dunkle-begleiter-screen-" + std::to_string(QCoreApplication::applicationPid()) + ".json";
#ifdef _WIN32
    // Qt splits the platform's arguments at colons, so the path can have no drive letter:
    // the file goes into the current folder.
    const std::filesystem::path config = name;
#else
    const std::filesystem::path config = std::filesystem::temp_directory_path() / name;
#endif
    {
        std::ofstream out(config);
        out << R"({"windowFrameMargins": false, "screens": [{"name": "Bildschirm", "x": 0, "y": 0, )"
            << R"("width": )" << screen.screen.width() << R"(, "height": )"
            << screen.screen.height() << R"(, "logicalDpi": )" << screen.dpi
            << R"(, "logicalBaseDpi": 96, "dpr": 1}]})";
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") +
                                   QByteArray::fromStdString(config.generic_string()));
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(TForm1::ScaleRounding);
    int result = 0;
    {
        QApplication app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        assets::registerFonts();
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove(config);
    return result;
}
