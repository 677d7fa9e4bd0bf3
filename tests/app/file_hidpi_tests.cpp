// SPDX-License-Identifier: GPL-2.0-or-later
// The saved picture on a desktop at 200 %: the chart at the screen's device pixels, as the
// window shows it.
#include "app/files/exports.h"
#include "app/files/filemenu.h"
#include "app/window/form1.h"
#include "file_helpers.h"
#include "platform/paintbox.h"
#include "window_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace window_helpers;
using namespace file_helpers;

TEST(HighDpi, ThePictureHasTheScreensDevicePixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto form = std::make_unique<TForm1>();
    form->show();
    form->Button6->click();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    // The bare chart at the start, then a curve.
    for (const bool curve : {false, true}) {
        SCOPED_TRACE(curve ? "with a curve" : "at the start");
        if (curve) {
            form->RadioButton5->click();
            form->Button3->click();
        }
        QApplication::processEvents();
        answers.savePath = dir.filePath(QStringLiteral("bild.png"));
        form->Files->savePicture();
        ASSERT_TRUE(answers.messages.empty());
        const QImage saved(answers.savePath);
        ASSERT_EQ(saved.size(), QSize(1880, 2 * (470 + app::FigureBandHeight)));
        const QImage chart = rgb32(saved.copy(0, 0, 1880, 940));
        EXPECT_EQ(chart, rgb32(form->grab(ChartArea).toImage()));
        if (curve) {
            EXPECT_EQ(chart, rgb32(form->PaintBox1->presentedOnDevice()));
        }
        // 192 dots per inch: placed in a document, it takes the size it has on the screen.
        EXPECT_NEAR(saved.dotsPerMeterX() * 0.0254, 192, 0.5);
    }
}

} // namespace
