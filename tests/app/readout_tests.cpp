// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/window/form1.h"
#include "platform/scrollbar.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Columns of a grabbed edit box that carry dark text pixels, inside its border, in the
// box's own pixels (on a screen with more device pixels, several of them make one).
struct Ink {
    int first = -1;
    int last = -1;
};

Ink inkColumns(QLineEdit* edit) {
    const QPixmap grabbed = edit->grab();
    const QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const int scale = static_cast<int>(grabbed.devicePixelRatio());
    Ink ink;
    for (int x = scale; x < image.width() - scale; ++x) {
        for (int y = scale; y < image.height() - scale; ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (ink.first < 0)
                    ink.first = x / scale;
                ink.last = x / scale;
                break;
            }
        }
    }
    return ink;
}

// The widest texts each readout can be given within the slider ranges of all systems.
struct WidestTexts {
    const char* edit;
    std::vector<const char*> texts;
};

const WidestTexts Widest[] = {
    {"Edit1", {"6999,99", "5855,61", "0,01"}},
    {"Edit2", {"0,999", "0,000"}},
    {"Edit3", {"359,99°", "360°"}},
    {"Edit4", {"40000000", "39990000", "39,99"}},
    {"Edit5", {"179,9°", "90°"}},
    {"Edit6", {"1,0176E05", "9,035E06", "99999,00", "12346,00", "2893,90"}},
    {"Edit7", {"2449,40", "1009,30", "0,00"}},
};

TEST(Readouts, EveryTextTheFormatsCanProduceFitsItsBox) {
    TForm1 form;
    form.show();
    for (const WidestTexts& box : Widest) {
        auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(box.edit));
        ASSERT_NE(edit, nullptr);
        for (const char* text : box.texts) {
            const QString s = QString::fromUtf8(text);
            edit->setText(s);
            edit->setCursorPosition(0);
            const int start = inkColumns(edit).first;
            // With the cursor at the end nothing may scroll: the text fits as a whole.
            edit->setCursorPosition(int(s.size()));
            const Ink ink = inkColumns(edit);
            EXPECT_EQ(ink.first, start) << box.edit << " \"" << text << "\" scrolled";
            EXPECT_LT(ink.last, edit->width() - 2) << box.edit << " \"" << text << "\" cut";
        }
    }
}

TEST(Readouts, SagittariusExtremesShowWholeNumbers) {
    TForm1 form;
    form.show();
    form.RadioButton5->click();
    // Shortest period, largest mass: amplitude in exponent form, mass in millions.
    form.ScrollBar1->setPosition(1);
    form.ScrollBar4->setPosition(4000);
    EXPECT_EQ(form.Edit4->text(), QStringLiteral("40000000"));
    const std::string amplitude = form.Edit6->text().toStdString();
    EXPECT_NE(amplitude.find('E'), std::string::npos) << amplitude;
    form.ScrollBar1->setPosition(700000);
    EXPECT_EQ(form.Edit7->text(), QStringLiteral("2449,40"));
    QApplication::processEvents();

    for (QLineEdit* edit : {form.Edit4, form.Edit6, form.Edit7}) {
        const Ink ink = inkColumns(edit);
        // Rendered alone at the box's left inset, the text would span this many columns.
        const int expectedSpan = QFontMetrics(edit->font()).boundingRect(edit->text()).width();
        EXPECT_GE(ink.first, 1) << edit->objectName().toStdString();
        EXPECT_LT(ink.last, edit->width() - 2) << edit->objectName().toStdString();
        EXPECT_NEAR(ink.last - ink.first + 1, expectedSpan, 2)
            << edit->objectName().toStdString() << " shows a cut \"" << edit->text().toStdString()
            << "\"";
    }
}

} // namespace
