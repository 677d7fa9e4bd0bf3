#include "assets/fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    assets::registerFonts();
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
