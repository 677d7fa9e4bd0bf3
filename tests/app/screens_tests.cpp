// SPDX-License-Identifier: GPL-2.0-or-later
#include "../support/data_screen_wording.h"
#include "app/window/form1.h"
#include "app/window/pictures.h"
#include "platform/imagebox.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/tracebitmap.h"
#include "systems/referencesystems.h"
#include "systems/rvdata.h"
#include "window_helpers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace window_helpers;

// Returns only the part of Image1's picture that visiblePart keeps, so it can be compared pixel
// for pixel with what screenChart reads off the window.
QImage bh1Chart(const TForm1& form) {
    return visiblePart(form.Image1->picture());
}

// Shows the window at its normal size, not maximised, and runs pending events so that layout and
// first paint are done before any test grabs or clicks.
std::unique_ptr<TForm1> startProgram() {
    auto form = std::make_unique<TForm1>();
    form->show();
    QApplication::processEvents();
    return form;
}

// Walks the parent chain starting at w itself, so a widget counts as inside itself; a null w, as
// childAt returns over empty space, gives false.
bool isInside(const QWidget* w, const QWidget* ancestor) {
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

TEST(Screens, InformationScreenCoversTheWindowAtStartUp) {
    auto form = startProgram();
    EXPECT_TRUE(form->Panel4->isVisible());
    EXPECT_FALSE(form->Panel6->isVisible());
    EXPECT_EQ(form->Image2->picture().size(), QSize(1028, 686));
    EXPECT_EQ(form->Image6->picture().size(), QSize(987, 620));
    EXPECT_TRUE(form->Label14->text().endsWith(QStringLiteral(", 2024")));
    // The credit's right edge may not pass the picture's right edge.
    EXPECT_LE(form->Label14->geometry().right(), form->Image2->geometry().right())
        << "the credit stays on the picture";
    // The picture shows at the top-left of the screen, not the chart behind it.
    EXPECT_EQ(form->grab(QRect(21, 21, 100, 100)).toImage().convertToFormat(QImage::Format_RGB32),
              form->Image2->picture().copy(0, 0, 100, 100).convertToFormat(QImage::Format_RGB32));
}

TEST(Screens, BothWaysOfClosingAtStartUpShowThePlainChart) {
    // Button6 and Button7 are the two ways out of the information screen; the trace message names
    // them "zum Programm" and "X".
    for (bool viaX : {false, true}) {
        auto form = startProgram();
        (viaX ? form->Button7 : form->Button6)->click();
        EXPECT_FALSE(form->Panel4->isVisible());
        EXPECT_EQ(screenChart(*form), bh1Chart(*form)) << (viaX ? "X" : "zum Programm");
    }
}

TEST(Screens, ClosingAScreenBringsBackTheLastCurve) {
    // The unary plus turns each captureless lambda into a plain function pointer, so both entries
    // have one type and the loop can list them.
    for (QPushButton* (*closer)(TForm1&) :
         {+[](TForm1& f) { return f.Button6; }, +[](TForm1& f) { return f.Button7; }}) {
        auto form = startProgram();
        // The information screen is closed first so that moving ScrollBar2 traces a curve on the
        // visible chart; that image is kept before Button5 covers it again.
        form->Button6->click();
        form->ScrollBar2->setPosition(300);
        const QImage curve = form->traceBitmap()->image();
        form->Button5->click();
        closer(*form)->click();
        EXPECT_EQ(screenChart(*form), curve);
    }
    // The same check once more, this time covering the curve with the data screen instead of the
    // information screen.
    auto form = startProgram();
    form->Button6->click();
    form->ScrollBar2->setPosition(300);
    const QImage curve = form->traceBitmap()->image();
    form->Button9->click();
    EXPECT_TRUE(form->Panel6->isVisible());
    form->Button11->click();
    EXPECT_FALSE(form->Panel6->isVisible());
    EXPECT_EQ(screenChart(*form), curve);
}

TEST(Screens, DataScreenLiesOnTopAndItsXLeavesTheInformationScreen) {
    auto form = startProgram();
    form->Button9->click(); // "Daten" from the keyboard while the information screen shows
    EXPECT_TRUE(form->Panel4->isVisible());
    EXPECT_TRUE(form->Panel6->isVisible());
    // The point (500, 300) in window coordinates lands on Panel6 while both screens show, so the
    // data screen lies above the information screen.
    EXPECT_TRUE(isInside(form->childAt(500, 300), form->Panel6));
    form->Button11->click();
    EXPECT_TRUE(form->Panel4->isVisible());
    EXPECT_TRUE(isInside(form->childAt(500, 300), form->Panel4));
}

TEST(Screens, PressingInfoOrDatenTwiceChangesNothing) {
    auto form = startProgram();
    const QImage before = form->grab().toImage();
    // Button5 is pressed while the information screen already shows; the window must look exactly
    // as before.
    form->Button5->click();
    EXPECT_EQ(form->grab().toImage(), before);
    form->Button9->click();
    const QImage data = form->grab().toImage();
    form->Button9->click();
    EXPECT_EQ(form->grab().toImage(), data);
}

TEST(Screens, ClicksOnAVisibleScreenReachOnlyItsOwnButtons) {
    auto form = startProgram();
    const QWidget* covered[] = {form->Button1, form->Button2,      form->Button3,
                                form->Button4, form->ScrollBar1,   form->ScrollBar6,
                                form->Edit6,   form->RadioButton6, form->PaintBox1};
    // Panel4 already shows at start-up; in the second pass Panel6 is shown above it, and each
    // covered control's centre, mapped into window coordinates, must hit that screen.
    for (QFrame* screen : {form->Panel4, form->Panel6}) {
        screen->show();
        for (const QWidget* w : covered) {
            const QPoint centre = w->mapTo(form.get(), w->rect().center());
            EXPECT_TRUE(isInside(form->childAt(centre), screen))
                << w->objectName().toStdString() << " under " << screen->objectName().toStdString();
        }
    }
}

// The data screen the window shows says of every system what that system's table holds:
// measured values for Gaia BH1, Gaia NS1, Gaia BH3 and S2, simulated ones for the others.
TEST(Screens, DataScreenWordsEverySystemAsItsTableHolds) {
    using namespace data_screen_wording;
    auto form = startProgram();
    // The data picture is composed here with its text layout from the same measured data, and
    // compared with Image6 so that the text checked below is the one the window shows.
    const assets::ComposedPicture picture =
        assets::composeDataPictureWithLayout(app::measuredData());
    EXPECT_EQ(form->Image6->picture().convertToFormat(QImage::Format_RGB32), picture.image)
        << "the window shows the picture whose text is checked here";
    const QString text = allText(picture);
    for (int i = 0; i < systems::SystemCount; ++i) {
        // Each entry i of the text must carry the wording that systemDataMeasured gives system i;
        // comparing names prints readable wordings when a check fails.
        const Wording expected =
            systems::systemDataMeasured(i) ? Wording::Measured : Wording::Simulated;
        EXPECT_STREQ(name(entryWording(text, static_cast<std::size_t>(i))), name(expected))
            << "system " << i;
    }
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Echte Messwerte zeigen die Diagramme von Gaia BH1, Gaia NS1, Gaia BH3 und S2. Bei Gaia "
        "BH2 und J1655-40 sind die Punkte aus den veröffentlichten Bahnen berechnet")));
}

} // namespace
