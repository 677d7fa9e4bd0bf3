// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/window/form1.h"
#include "platform/imagebox.h"
#include "platform/paintbox.h"
#include "platform/scrollbar.h"
#include "platform/tracebitmap.h"
#include "systems/referencesystems.h"
#include "window_helpers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace window_helpers;

// The image in the form's trace bitmap; the tests compare it with the bare chart picture to tell
// whether a curve was drawn, and with screen grabs to tell whether it was presented.
QImage traced(const TForm1& form) {
    return form.traceBitmap()->image();
}

// Texts of the edits in the order form.readouts() lists them; the fit test reads indices 5 and 6
// as well, so that list must hold at least seven edits.
std::vector<std::string> readoutTexts(const TForm1& form) {
    std::vector<std::string> texts;
    for (QLineEdit* edit : form.readouts())
        texts.push_back(edit->text().toStdString());
    return texts;
}

// A window as the user meets it after closing the information screen.
TEST(MainWindow, ControlsSitWhereTheLayoutPutsThem) {
    // Never shown, so the geometries checked are the ones the form has straight after
    // construction, without openWindow's resize, show or button click.
    TForm1 form;
    struct Place {
        const char* name;
        QRect geometry;
    };
    // Rectangles in parent coordinates, as QWidget::geometry reports them; Image and PaintBox1
    // both cover ChartArea, the rectangle the screen grabs use.
    const Place places[] = {
        {"Image", {8, 8, 940, 470}},          {"PaintBox1", {8, 8, 940, 470}},
        {"Panel1", {10, 484, 529, 225}},      {"Panel2", {545, 596, 233, 113}},
        {"Panel3", {784, 484, 164, 225}},     {"Panel5", {545, 484, 233, 106}},
        {"Panel4", {8, 8, 1056, 712}},        {"Panel6", {8, 8, 1056, 712}},
        {"ScrollBar1", {104, 20, 281, 12}},   {"ScrollBar4", {105, 122, 281, 12}},
        {"ScrollBar5", {103, 190, 281, 12}},  {"ScrollBar6", {104, 156, 281, 12}},
        {"Edit1", {392, 14, 65, 22}},         {"Edit5", {392, 150, 65, 22}},
        {"Edit6", {120, 10, 57, 22}},         {"Edit7", {120, 47, 57, 22}},
        {"Button8", {464, 153, 49, 19}},      {"Button1", {30, 14, 107, 22}},
        {"Button2", {30, 189, 107, 22}},      {"Button4", {32, 84, 105, 22}},
        {"Button9", {32, 154, 107, 22}},      {"RadioButton5", {16, 81, 185, 17}},
        {"RadioButton6", {128, 35, 113, 17}}, {"Button7", {1024, 0, 33, 33}},
        {"Button6", {557, 659, 170, 25}},     {"Button11", {1023, 1, 33, 33}},
    };
    for (const Place& p : places) {
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(p.name));
        // ASSERT ends the test on a missing child, since the next line would dereference it.
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.geometry) << p.name;
    }
    // Panel6 lies above Panel4, and both above every control panel.
    const QObjectList& kids = form.Panel4->parentWidget()->children();
    // A parent's children() list is in stacking order, so a smaller index means the widget lies
    // lower.
    EXPECT_LT(kids.indexOf(form.Panel3), kids.indexOf(form.Panel4));
    EXPECT_LT(kids.indexOf(form.Panel5), kids.indexOf(form.Panel4));
    EXPECT_LT(kids.indexOf(form.Panel4), kids.indexOf(form.Panel6));
    EXPECT_FALSE(form.windowTitle().isEmpty());
}

TEST(MainWindow, TabOrderFollowsTheLayoutTables) {
    TForm1 form;
    const std::vector<QWidget*> expected = {
        form.ScrollBar1, form.ScrollBar2, form.ScrollBar3,  form.ScrollBar4, form.ScrollBar5,
        form.ScrollBar6, form.Edit1,      form.Edit2,       form.Edit3,      form.Edit4,
        form.Edit5,      form.Button8,    form.Edit6,       form.Edit7,      form.Button1,
        form.Button3,    form.Button2,    form.Button4,     form.Button5,    form.Button9,
        form.Button7,    form.Button6,    form.RadioButton1};
    // Steps from the first expected widget along nextInFocusChain, skipping widgets without
    // Qt::TabFocus as the Tab key does, and checks each reached widget against the next entry.
    QWidget* w = expected.front();
    for (std::size_t i = 1; i < expected.size(); ++i) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        EXPECT_EQ(w, expected[i]) << "step " << i << ": " << w->objectName().toStdString();
    }
}

TEST(MainWindow, StartsInTheGaiaBH1StateWithEmptyReadoutsAndNoCurve) {
    auto form = openWindow();
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(form->ScrollBar1->maximum(), 25000);
    EXPECT_EQ(form->Label16->text(), QStringLiteral("0,93 M"));
    // Compared with ==, so the calibration must hold exactly these double values.
    EXPECT_EQ(form->chartCalibration().BaselineY, 319);
    EXPECT_EQ(form->chartCalibration().PixelsPerDay, 1.736);
    EXPECT_EQ(form->chartCalibration().PixelsPerKmS, 2.52);
    for (const std::string& text : readoutTexts(*form))
        EXPECT_EQ(text, "");
    EXPECT_EQ(form->drawCount(), 0);

    // visiblePart crops the chart picture to the 940 by 470 chart area; with no draw yet, both the
    // trace bitmap and the screen must equal that bare chart.
    const QImage chart = visiblePart(form->Image1->picture());
    EXPECT_EQ(traced(*form), chart);
    EXPECT_EQ(screenChart(*form), chart);
}

TEST(MainWindow, SliderChangeFillsTheReadoutsAndDrawsTheCurve) {
    auto form = openWindow();
    // Moving to 1 and back to 0 gives two change events and leaves the slider at its start value;
    // drawCount 2 shows that each change draws once.
    form->ScrollBar2->setPosition(1);
    form->ScrollBar2->setPosition(0);
    EXPECT_EQ(form->drawCount(), 2);
    EXPECT_EQ(readoutTexts(*form),
              (std::vector<std::string>{"200", "0,000", "0°", "1", "90°", "23,49", "0,83"}));
    const QImage chart = visiblePart(form->Image1->picture());
    EXPECT_NE(traced(*form), chart) << "a curve is drawn";
    EXPECT_EQ(screenChart(*form), traced(*form)) << "and presented";

    // "Start" with unchanged sliders traces the identical picture.
    const QImage first = traced(*form);
    // Button1 redraws at the same positions, so the traced picture must be identical.
    form->Button1->click();
    EXPECT_EQ(traced(*form), first);
}

TEST(MainWindow, LoeschenClearsTheCurveAndKeepsTheReadouts) {
    auto form = openWindow();
    // A Start draw first, so that Button4 has a curve to clear; the readouts must survive the
    // clear.
    form->Button1->click();
    const auto texts = readoutTexts(*form);
    form->Button4->click();
    const QImage chart = visiblePart(form->Image1->picture());
    EXPECT_EQ(traced(*form), chart);
    EXPECT_EQ(screenChart(*form), chart);
    EXPECT_EQ(readoutTexts(*form), texts);
}

TEST(MainWindow, ARepaintKeepsTheLastPresentedCurve) {
    auto form = openWindow();
    // Minimizing, restoring, resizing to 1000 by 800 and repainting must still put the traced
    // curve on screen, not the bare chart.
    form->ScrollBar6->setPosition(800);
    const QImage curve = traced(*form);
    form->showMinimized();
    form->showNormal();
    form->resize(1000, 800);
    form->repaint();
    QApplication::processEvents();
    EXPECT_EQ(screenChart(*form), curve);
}

TEST(MainWindow, CloseRequestsAreAllowedAtOnce) {
    auto form = openWindow();
    // close() returns true only when the close event is accepted; Button2 must hide the window as
    // well.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());

    auto other = openWindow();
    other->Button2->click();
    EXPECT_FALSE(other->isVisible());
}

TEST(MainWindow, QueuedClicksInsideARedrawRunToTheirEndFirst) {
    // "Ende" queued while a redraw is running: the redraw processes it, then presents
    // from a bitmap that is still alive.
    {
        auto form = openWindow();
        QTimer::singleShot(0, form->Button2, &QPushButton::click);
        form->ScrollBar4->setPosition(900);
        EXPECT_FALSE(form->isVisible());
        // The window is already hidden, yet the outer redraw's presentation must match the trace
        // bitmap.
        EXPECT_EQ(form->PaintBox1->presented(), traced(*form));
    }
    // "Löschen" queued: the outer redraw then presents the cleared chart.
    {
        auto form = openWindow();
        QTimer::singleShot(0, form->Button4, &QPushButton::click);
        form->ScrollBar4->setPosition(900);
        EXPECT_EQ(form->PaintBox1->presented(), visiblePart(form->Image1->picture()));
    }
    // A second slider change queued: the nested redraw wins and the outer one presents it.
    {
        auto form = openWindow();
        // With form.get() as context, Qt drops the queued call if the form is destroyed first, so
        // the raw pointer in the lambda is only used while the form exists.
        QTimer::singleShot(0, form.get(), [f = form.get()] { f->ScrollBar6->setPosition(450); });
        form->ScrollBar4->setPosition(900);
        // Two draws: the outer change on ScrollBar4 and the nested one on ScrollBar6; the direct
        // Start draw at the final positions must reproduce the nested picture, proving that
        // picture is the one kept and presented.
        EXPECT_EQ(form->drawCount(), 2);
        const QImage nested = traced(*form);
        form->Button1->click(); // a single direct draw at the same positions
        EXPECT_EQ(traced(*form), nested);
        EXPECT_EQ(form->PaintBox1->presented(), nested);
    }
}

// ---- Reference systems ----

struct FitCase {
    // Index into form->radioButtons() for the system's radio button.
    int system;
    std::vector<std::string> readouts; // Edit1..Edit5, and Edit6 where known
};

TEST(ReferenceSystems, BestFitEndsWithTheFittedReadoutsAndTheCurveOfOneDirectDraw) {
    const FitCase cases[] = {
        {systems::GaiaBH1, {"185,39", "0,432", "16,51°", "9,27", "126,8°", "65,36"}},
        {systems::GaiaNS1, {"731", "0,124", "260°", "1,9", "68,9°"}},
        {systems::GaiaBH2, {"1276,7", "0,518", "130,9°", "8,94", "34,9°"}},
        {systems::GaiaBH3, {"4253,1", "0,729", "77,34°", "32,7", "110,6°"}},
        {systems::Sagittarius, {"5855,6", "0,884", "66,3°", "4000000", "133,9°", "2893,90"}},
        {systems::J1655, {"2,63", "0,000", "0°", "6,65", "69°"}},
    };
    auto form = openWindow();
    for (const FitCase& c : cases) {
        // Selects the system, then Button3 runs its fit; the expected strings cover only the first
        // readouts, and the rest are checked for being non-empty.
        form->radioButtons()[static_cast<std::size_t>(c.system)]->click();
        form->Button3->click();
        const auto texts = readoutTexts(*form);
        for (std::size_t i = 0; i < c.readouts.size(); ++i)
            EXPECT_EQ(texts[i], c.readouts[i]) << "system " << c.system << ", Edit" << i + 1;
        EXPECT_FALSE(texts[5].empty());
        EXPECT_FALSE(texts[6].empty());

        const QImage fitted = traced(*form);
        EXPECT_EQ(form->PaintBox1->presented(), fitted);
        const int draws = form->drawCount();
        // The fit has already been reached, so the second press moves no slider but still counts
        // exactly one draw.
        form->Button3->click(); // a second press moves nothing and draws once
        EXPECT_EQ(form->drawCount(), draws + 1) << "system " << c.system;
        form->Button1->click();
        EXPECT_EQ(traced(*form), fitted) << "system " << c.system;
    }
}

// The fit moves all six sliders in one step: one curve, never a half-moved setting.
TEST(ReferenceSystems, FitFromStartPositionDrawsOnce) {
    auto form = openWindow();
    form->Button3->click(); // Gaia BH1 from the start position: all six positions change
    // Six sliders change, yet drawCount is 1: the fit sets them together and draws afterwards.
    EXPECT_EQ(form->drawCount(), 1);
}

// The clamp is part of the switch, one step: the readouts of the clamped period, the new
// chart, and no curve on the old one on the way.
TEST(ReferenceSystems, SwitchToJ1655AfterStartClampsThePeriodWithoutADraw) {
    auto form = openWindow();
    form->RadioButton6->click();
    EXPECT_EQ(form->ScrollBar1->position(), 500);
    EXPECT_EQ(form->drawCount(), 0);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("5"));
    EXPECT_EQ(form->Edit6->text(), QString());
    EXPECT_EQ(form->Edit7->text(), QString());
    EXPECT_EQ(form->chartCalibration().BaselineY, 234);
    EXPECT_EQ(form->Label16->text(), QStringLiteral("2,76 M"));
    // The new chart without a curve, on the screen and in every later presentation.
    const QImage chart = visiblePart(form->Image8->picture());
    EXPECT_EQ(screenChart(*form), chart);
    form->Button5->click();
    form->Button7->click();
    EXPECT_EQ(screenChart(*form), chart);
}

TEST(ReferenceSystems, ClampsAfterTheSagittariusFit) {
    struct Case {
        int system;
        int clampedPosition;
    };
    // After the Sagittarius fit the period lies above these systems' ranges; for Gaia BH1, 25000
    // is the maximum checked at start.
    for (const Case c : {Case{systems::GaiaBH3, 500000}, Case{systems::GaiaBH1, 25000}}) {
        auto form = openWindow();
        form->RadioButton5->click();
        form->Button3->click();
        const int draws = form->drawCount();
        form->radioButtons()[static_cast<std::size_t>(c.system)]->click();
        EXPECT_EQ(form->ScrollBar1->position(), c.clampedPosition);
        // The session must hold the same clamped period as the slider, and the clamp must not
        // draw.
        EXPECT_EQ(form->session().positions().Period, c.clampedPosition);
        EXPECT_EQ(form->drawCount(), draws);
    }
}

TEST(ReferenceSystems, SwitchesThatDoNotClampDrawNothing) {
    auto form = openWindow();
    form->Button1->click();
    const auto texts = readoutTexts(*form);
    // After Start the period is 20000, inside every range visited here, so no switch clamps and
    // none draws; only the first five readouts are compared.
    for (QRadioButton* radio : {form->RadioButton5, form->RadioButton2, form->RadioButton5}) {
        const int draws = form->drawCount();
        radio->click();
        EXPECT_EQ(form->drawCount(), draws);
    }
    EXPECT_EQ(form->ScrollBar1->position(), 20000);
    const auto after = readoutTexts(*form);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 5),
              std::vector<std::string>(texts.begin(), texts.begin() + 5));

    // Clicking the selected system changes nothing at all.
    form->Button1->click();
    const int draws = form->drawCount();
    const QImage curve = traced(*form);
    form->RadioButton5->click();
    EXPECT_EQ(form->drawCount(), draws);
    EXPECT_EQ(traced(*form), curve);
    EXPECT_FALSE(form->Edit6->text().isEmpty());
}

TEST(ReferenceSystems, SwitchingBackRestoresRangeCalibrationChartAndLabelButNotPositions) {
    auto form = openWindow();
    form->RadioButton4->click();
    // 400000 lies above Gaia BH1's 25000 maximum, so switching back clamps the position to that
    // maximum instead of restoring an earlier one.
    form->ScrollBar1->setPosition(400000);
    form->RadioButton1->click();
    EXPECT_EQ(form->ScrollBar1->maximum(), 25000);
    EXPECT_EQ(form->ScrollBar1->position(), 25000);
    EXPECT_EQ(form->chartCalibration().PixelsPerDay, 1.736);
    EXPECT_EQ(form->Label16->text(), QStringLiteral("0,93 M"));
    EXPECT_EQ(screenChart(*form), visiblePart(form->Image1->picture()));
}

TEST(ReferenceSystems, EdgeOnDrawsOnlyWhenTheInclinationChanges) {
    auto form = openWindow();
    // At start the inclination slider already stands at 900, so Button8 changes nothing and draws
    // nothing; after the move to 300 (one draw) it moves the slider back to 900, the second draw.
    // 900 reads as 90°, a factor of 10.
    form->Button8->click();
    EXPECT_EQ(form->drawCount(), 0);
    form->ScrollBar6->setPosition(300);
    form->Button8->click();
    EXPECT_EQ(form->drawCount(), 2);
    EXPECT_EQ(form->ScrollBar6->position(), 900);
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("90°"));
}

TEST(ReferenceSystems, AClickQueuedDuringAFitRunsInsideItWithoutHarm) {
    auto form = openWindow();
    QTimer::singleShot(0, form->RadioButton6, &QRadioButton::click);
    form->Button3->click();
    EXPECT_TRUE(form->RadioButton6->isChecked());
    EXPECT_EQ(form->chartCalibration().BaselineY, 234);
    EXPECT_EQ(form->PaintBox1->presented(), traced(*form));
}

} // namespace
