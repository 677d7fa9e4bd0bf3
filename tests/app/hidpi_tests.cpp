// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/window/form1.h"
#include "platform/paintbox.h"
#include "platform/tracebitmap.h"
#include "window_helpers.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace window_helpers;

TEST(HighDpi, TheWindowRunsAtTwoDevicePixelsPerPixel) {
    TForm1 form;
    form.show();
    EXPECT_EQ(form.devicePixelRatioF(), 2.0);
    // The layout stays in its own numbers.
    EXPECT_EQ(form.PaintBox1->geometry(), QRect(8, 8, 940, 470));
}

// Every pixel of the 1x trace is a solid 2 x 2 block on the screen, where the 1x trace has
// it; between them the chart shows at the finer resolution.
TEST(HighDpi, EveryCurvePixelIsASolidBlockAtItsPlace) {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->Button6->click();
    for (int system : {systems::GaiaBH1, systems::Sagittarius, systems::J1655}) {
        SCOPED_TRACE(systems::SystemAt(system).Caption);
        form->radioButtons()[static_cast<std::size_t>(system)]->click();
        form->Button3->click();
        QApplication::processEvents();
        const QImage trace = rgb32(form->traceBitmap()->image());
        const QImage background = rgb32(form->traceBitmap()->background());
        const QPixmap grabbed = form->grab(ChartArea);
        ASSERT_EQ(grabbed.devicePixelRatio(), 2.0);
        const QImage screen = rgb32(grabbed.toImage());
        ASSERT_EQ(screen.size(), QSize(1880, 940));
        int curvePixels = 0;
        for (int y = 0; y < trace.height(); ++y)
            for (int x = 0; x < trace.width(); ++x) {
                if (trace.pixel(x, y) == background.pixel(x, y))
                    continue;
                ++curvePixels;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        ASSERT_EQ(screen.pixel(2 * x + dx, 2 * y + dy), trace.pixel(x, y))
                            << "curve pixel " << x << ", " << y;
            }
        EXPECT_GT(curvePixels, 500);
        // The rest is the chart itself, set at the finer resolution.
        EXPECT_EQ(form->traceBitmap()->deviceBackground().devicePixelRatio(), 2.0);
        EXPECT_EQ(screen, rgb32(form->PaintBox1->presentedOnDevice()));
    }
}

} // namespace
