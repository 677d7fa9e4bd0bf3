// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/imagebox.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/stylemanager.h"
#include "platform/tracebitmap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The change handler captures `this`, so each entry in `seen` is written into the object that
// installed it, always in the order the calls came in.
struct RecordingBar {
    platform::ScrollBar bar;
    std::vector<int> seen; // the position the handler saw, once per call

    RecordingBar(int minimum, int maximum, int position) {
        // The fourth argument is the page step. The keyboard test relies on it: PageDown from 100
        // lands on 110. The range is set before the handler exists, so nothing can be logged
        // during construction.
        bar.setRange(minimum, maximum, position, 10);
        // The handler reads the position again each time it is called, so an entry is the value
        // after the change, not the requested one.
        bar.setOnChange([this] { seen.push_back(bar.position()); });
    }
};

// Requested values are clamped into the range first. The handler runs only when the clamped value
// differs from the current position.
TEST(ScrollBar, StoredSettingsRunNoHandlerAndSetterFiresOnlyOnRealChange) {
    RecordingBar r(1, 25000, 20000);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(r.bar.position(), 20000);

    r.bar.setPosition(20000);
    EXPECT_TRUE(r.seen.empty()) << "an unchanged position must not fire";

    // Because the handler is called synchronously, `seen` can be checked right after the setter
    // returns, with no event loop.
    r.bar.setPosition(18539);
    ASSERT_EQ(r.seen, std::vector<int>{18539}) << "the handler runs inside the setter";

    r.bar.setPosition(30000); // clamped to the maximum
    r.bar.setPosition(99999); // clamps to the same maximum: no change
    // 30000 clamps to 25000 and fires. 99999 also clamps to 25000, which is now the current value,
    // so no second entry appears.
    EXPECT_EQ(r.seen, (std::vector<int>{18539, 25000}));
    // -5 clamps to the minimum of 1, which is a real change, so it is logged.
    r.bar.setPosition(-5);
    EXPECT_EQ(r.seen.back(), 1);
}

// Lowering the maximum below the current position pulls the position down to the new maximum. The
// handler sees 500, not 20000.
TEST(ScrollBar, NewMaximumClampsAndFiresOnlyWhenThePositionMoves) {
    RecordingBar r(1, 25000, 20000);
    r.bar.setMax(700000); // raising never fires
    EXPECT_TRUE(r.seen.empty());
    r.bar.setMax(100000); // still above the position
    EXPECT_TRUE(r.seen.empty());
    r.bar.setMax(500);
    EXPECT_EQ(r.seen, std::vector<int>{500});
    EXPECT_EQ(r.bar.position(), 500);
}

// Every key starts from a fresh bar at position 100 in the range 1 to 4000. Arrow keys move by one
// and page keys by the page step of 10. Home and End jump to the ends. Each press logs exactly one
// change.
TEST(ScrollBar, KeyboardAsOnWindows) {
    struct Case {
        int key;
        int expected;
    };
    const Case cases[] = {
        {Qt::Key_Right, 101},    {Qt::Key_Down, 101},  {Qt::Key_Left, 99}, {Qt::Key_Up, 99},
        {Qt::Key_PageDown, 110}, {Qt::Key_PageUp, 90}, {Qt::Key_Home, 1},  {Qt::Key_End, 4000},
    };
    for (const Case& c : cases) {
        RecordingBar r(1, 4000, 100);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(&r.bar, &press);
        EXPECT_EQ(r.bar.position(), c.expected) << "key " << c.key;
        EXPECT_EQ(r.seen, std::vector<int>{c.expected}) << "key " << c.key;
    }
    RecordingBar r(1, 4000, 100);
    // A focus policy without the Tab bit would leave the bars reachable only by mouse.
    EXPECT_NE(r.bar.focusPolicy() & Qt::TabFocus, 0) << "Tab must reach the scroll bars";
}

// The error reporter and the active style are process-wide. The test clears the style sheet and
// the reporter at its end so later tests start without them.
TEST(StyleManager, FindsTheBuiltInThemeWithoutRegardToCaseAndReportsUnknownNames) {
    std::vector<QString> errors;
    platform::StyleManager::SetErrorReporter([&](const QString& m) { errors.push_back(m); });

    EXPECT_TRUE(platform::StyleManager::TrySetStyle(QStringLiteral("aqua LIGHT slate")));
    // The lookup ignores case, but the reported name keeps the theme's own capitalisation.
    EXPECT_EQ(platform::StyleManager::ActiveStyleName(), QStringLiteral("Aqua Light Slate"));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QScrollBar")));
    EXPECT_TRUE(errors.empty());

    EXPECT_FALSE(platform::StyleManager::TrySetStyle(QStringLiteral("Carbon")));
    ASSERT_EQ(errors.size(), 1u);
    // Reports come through the installed reporter in German wording, one per failed lookup.
    EXPECT_EQ(errors[0], QStringLiteral("Stil 'Carbon' nicht gefunden"));
    EXPECT_EQ(platform::StyleManager::ActiveStyleName(), QStringLiteral("Aqua Light Slate"))
        << "a failed lookup leaves the look as it is";

    // The second argument switches the report off. The lookup still fails and returns false.
    EXPECT_FALSE(platform::StyleManager::TrySetStyle(QStringLiteral("Carbon"), false));
    EXPECT_EQ(errors.size(), 1u) << "no report when not asked for one";

    qApp->setStyleSheet(QString());
    platform::StyleManager::SetErrorReporter(nullptr);
}

// Always opaque RGB32, so pixel() reads back the fill with alpha 0xFF.
QImage filled(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A fresh bitmap is white. reset() takes the top-left 940 by 470 of a background that is one row
// taller. Row 469 is kept and the extra row is dropped.
TEST(TraceBitmap, ResetCopiesTheBackgroundCutToTheBitmap) {
    platform::TraceBitmap bitmap(940, 470);
    EXPECT_EQ(bitmap.image().pixel(5, 5), qRgb(255, 255, 255)) << "white when created";

    QImage background = filled(940, 471, qRgb(233, 233, 233));
    background.setPixel(10, 469, qRgb(1, 2, 3));
    bitmap.reset(background);
    EXPECT_EQ(bitmap.image().size(), QSize(940, 470));
    EXPECT_EQ(bitmap.image().pixel(10, 469), qRgb(1, 2, 3));
    EXPECT_EQ(bitmap.image().pixel(939, 0), qRgb(233, 233, 233));

    // The canvas draws into the bitmap's own pixels; the next reset covers the line.
    auto& canvas = bitmap.canvas();
    // ARGB with full alpha: opaque black.
    canvas.setPenColor(0xff000000u);
    canvas.setPenSolid(true);
    canvas.moveTo(100, 100);
    canvas.lineTo(100, 110);
    // No flush is needed. The canvas writes straight into the image that image() returns.
    EXPECT_EQ(bitmap.image().pixel(100, 100), qRgb(0, 0, 0));
    // reset() overwrites the drawn line as well, leaving only background pixels.
    bitmap.reset(background);
    EXPECT_EQ(bitmap.image().pixel(100, 100), qRgb(233, 233, 233));
}

TEST(PaintBox, ShowsTheLastPresentedPictureAfterARepaint) {
    QWidget window;
    window.resize(200, 100);
    // The image box is created first and the paint box second, over the same rectangle. The paint
    // box is therefore on top of the image box.
    platform::ImageBox image(&window);
    image.setGeometry(0, 0, 200, 100);
    image.setPicture(filled(200, 100, qRgb(0, 0, 255)));
    platform::PaintBox box(&window);
    box.setGeometry(0, 0, 200, 100);
    window.show();

    // Until present() is called, the paint box draws nothing opaque, so the blue picture below is
    // what is grabbed.
    EXPECT_EQ(window.grab().toImage().pixel(50, 50), qRgb(0, 0, 255))
        << "before anything is presented the background shows through";

    QImage presented = filled(200, 100, qRgb(255, 0, 0));
    box.present(presented);
    // Refilling the caller's image afterwards must not change what is shown. present() therefore
    // cannot keep referring to the caller's pixels.
    presented.fill(qRgb(0, 255, 0)); // the paint box keeps its own copy
    window.update();
    // Pending events are processed before the grab, so the grab reflects the window after the
    // requested repaint.
    QApplication::processEvents();
    EXPECT_EQ(window.grab().toImage().pixel(50, 50), qRgb(255, 0, 0));
}

} // namespace
