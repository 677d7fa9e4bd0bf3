// SPDX-License-Identifier: GPL-2.0-or-later
#include "../support/data_screen_wording.h"
#include "assets/screenpictures.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace data_screen_wording;

// Gaia BH1, Gaia NS1, Gaia BH3 and S2 measured, Gaia BH2 and J1655-40 simulated: what the
// program's tables hold (the window's tests check that against the tables themselves).
constexpr assets::MeasuredData kShippedKinds{true, true, false, true, true, false};

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRuleDark = qRgb(0xA0, 0xA0, 0xA0);
const QRgb kFormulaBlue = qRgb(0x00, 0x00, 0xFF);

// The first pixel in the rectangle that is not white, if any.
std::optional<QPoint> firstInk(const QImage& img, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(x, y) != kWhite)
                return QPoint(x, y);
    return std::nullopt;
}

int countPixels(const QImage& img, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixel(x, y) == colour ? 1 : 0;
    return n;
}

::testing::AssertionResult isBlank(const QImage& img, const QRect& area) {
    if (const auto p = firstInk(img, area))
        return ::testing::AssertionFailure()
               << "ink at (" << p->x() << ", " << p->y() << "): #"
               << QString::number(img.pixel(*p) & 0xFFFFFF, 16).toStdString();
    return ::testing::AssertionSuccess();
}

// A rule is one row of #A0A0A0 over one row of a lighter grey, exactly between two columns.
void expectRule(const QImage& img, int row, int firstColumn, int lastColumn) {
    const QRgb light = img.pixel(firstColumn, row + 1);
    EXPECT_GT(qGray(light), qGray(kRuleDark));
    EXPECT_NE(light, kWhite);
    for (int x = firstColumn; x <= lastColumn; ++x) {
        ASSERT_EQ(img.pixel(x, row), kRuleDark) << "column " << x;
        ASSERT_EQ(img.pixel(x, row + 1), light) << "column " << x;
    }
    for (int y : {row, row + 1}) {
        EXPECT_EQ(img.pixel(firstColumn - 1, y), kWhite) << "row " << y;
        EXPECT_EQ(img.pixel(lastColumn + 1, y), kWhite) << "row " << y;
    }
}

void expectAllTextInside(const assets::ComposedPicture& picture) {
    ASSERT_FALSE(picture.texts.isEmpty());
    for (const assets::PlacedText& t : picture.texts) {
        EXPECT_FALSE(t.used.isEmpty()) << t.plainText.left(40).toStdString();
        EXPECT_TRUE(QRectF(t.allowed).contains(t.used))
            << t.plainText.left(40).toStdString() << ": used " << t.used.left() << ","
            << t.used.top() << " to " << t.used.right() << "," << t.used.bottom()
            << ", allowed bottom " << t.allowed.bottom() + 1;
        EXPECT_TRUE(QRect(QPoint(0, 0), picture.image.size()).contains(t.allowed));
    }
}

class ScreenPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        info_ = new assets::ComposedPicture(assets::composeInformationPictureWithLayout());
        data_ = new assets::ComposedPicture(assets::composeDataPictureWithLayout(kShippedKinds));
    }
    static void TearDownTestSuite() {
        delete info_;
        delete data_;
    }
    static const assets::ComposedPicture& info() { return *info_; }
    static const assets::ComposedPicture& data() { return *data_; }

private:
    static inline assets::ComposedPicture* info_ = nullptr;
    static inline assets::ComposedPicture* data_ = nullptr;
};

TEST_F(ScreenPictures, HaveTheirSizesAndARgbFormat) {
    const QImage info = assets::composeInformationPicture();
    EXPECT_EQ(info.size(), QSize(1028, 686));
    EXPECT_EQ(info.format(), QImage::Format_RGB32);
    const QImage data = assets::composeDataPicture(kShippedKinds);
    EXPECT_EQ(data.size(), QSize(987, 620));
    EXPECT_EQ(data.format(), QImage::Format_RGB32);
    // The plain functions give the same pixels as the ones that report the layout.
    EXPECT_EQ(info, this->info().image);
    EXPECT_EQ(data, this->data().image);
}

TEST_F(ScreenPictures, RulesUnderTheTitles) {
    expectRule(info().image, 56, 30, 1005);
    expectRule(data().image, 61, 22, 467);
}

TEST_F(ScreenPictures, InformationTextStaysInItsColumns) {
    expectAllTextInside(info());
    const QImage& img = info().image;
    // Margins, the gutter between the columns and the strip under the left column. A few
    // pixels next to each column are left for italic overhang.
    EXPECT_TRUE(isBlank(img, QRect(0, 60, 29, 626)));
    EXPECT_TRUE(isBlank(img, QRect(499, 60, 36, 626)));
    EXPECT_TRUE(isBlank(img, QRect(1005, 60, 23, 626)));
    EXPECT_TRUE(isBlank(img, QRect(0, 679, 1028, 7)));
}

TEST_F(ScreenPictures, InformationPictureIsBlankWhereTheWindowLaysItsButtonAndCredit) {
    const QImage& img = info().image;
    // "zum Programm" with its rounded frame and the credit label lie over these.
    EXPECT_TRUE(isBlank(img, QRect(QPoint(537, 642), QPoint(722, 675))));
    EXPECT_TRUE(isBlank(img, QRect(QPoint(867, 662), QPoint(1012, 678))));
    // And the right column ends well above them.
    EXPECT_TRUE(isBlank(img, QRect(QPoint(530, 636), QPoint(1027, 685))));
}

TEST_F(ScreenPictures, FormulasAreBlueAndOpenTheRightColumn) {
    const QImage& img = info().image;
    const QRect rightColumn(QPoint(538, 60), QPoint(1001, 635));
    const QRect leftColumn(QPoint(32, 60), QPoint(495, 685));
    EXPECT_GT(countPixels(img, rightColumn, kFormulaBlue), 500);
    EXPECT_EQ(countPixels(img, leftColumn, kFormulaBlue), 0);
    // Formula (1) comes first in the right column, before any text.
    EXPECT_GT(countPixels(img, QRect(QPoint(538, 60), QPoint(1001, 110)), kFormulaBlue), 100);
    // The body text is black and the title is not blue either.
    EXPECT_EQ(countPixels(img, QRect(0, 0, 1028, 56), kFormulaBlue), 0);
    EXPECT_GT(countPixels(img, leftColumn, qRgb(0, 0, 0)), 1000);
}

TEST_F(ScreenPictures, DataTextStaysInItsColumns) {
    expectAllTextInside(data());
    const QImage& img = data().image;
    EXPECT_TRUE(isBlank(img, QRect(0, 64, 16, 556)));
    EXPECT_TRUE(isBlank(img, QRect(474, 0, 41, 620)));
    EXPECT_TRUE(isBlank(img, QRect(975, 0, 12, 620)));
    EXPECT_TRUE(isBlank(img, QRect(0, 615, 987, 5)));
}

TEST_F(ScreenPictures, InformationTitle) {
    EXPECT_TRUE(allText(info()).contains(
        QStringLiteral("Kurvenanpassung: Radialgeschwindigkeiten von GAIA BH1, BH2, BH3, NS1 und "
                       "Sagittarius S-02")));
}

// Every paragraph is set inside the picture and its block, one below the other in the order
// of the text, and no two blocks share a pixel: a paragraph that overflowed its column, or
// a column laid over another, would not be read in the order it was written.
TEST_F(ScreenPictures, ParagraphsAreSetInsideTheirBlocksAndInReadingOrder) {
    for (const assets::ComposedPicture* picture : {&info(), &data()}) {
        const QRectF bounds(QPointF(0, 0), QSizeF(picture->image.size()));
        for (const assets::PlacedText& t : picture->texts) {
            SCOPED_TRACE(t.plainText.left(40).toStdString());
            ASSERT_FALSE(t.paragraphs.isEmpty());
            for (qsizetype i = 0; i < t.paragraphs.size(); ++i) {
                const QRectF& r = t.paragraphs[i];
                EXPECT_TRUE(bounds.contains(r));
                EXPECT_TRUE(QRectF(t.allowed).contains(r)) << "paragraph " << i;
                if (i > 0) {
                    EXPECT_GE(r.top(), t.paragraphs[i - 1].bottom() - 1) << "paragraph " << i;
                }
            }
        }
        for (qsizetype a = 0; a < picture->texts.size(); ++a)
            for (qsizetype b = a + 1; b < picture->texts.size(); ++b)
                EXPECT_FALSE(picture->texts[a].used.intersects(picture->texts[b].used))
                    << "blocks " << a << " and " << b;
    }
}

// A screen reader gets the formulas in words, not as blanks.
TEST_F(ScreenPictures, FormulasAreReadableAsText) {
    const QString text = allText(info());
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("Formel %1: ").arg(n))) << n;
}

// Formula (1) with the sign the program draws: v = +K (cos(phi + omega) + e cos omega), a
// receding star above the chart's 0 km/s line. A student computing by hand gets the chart's
// sign.
TEST_F(ScreenPictures, FormulaOneHasTheSignOfTheDrawnCurve) {
    const QString text = allText(info());
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Formel 1: v_z von phi von t gleich 2 pi mal a mal M mal sin(i), geteilt durch T mal "
        "(M plus m) mal Wurzel aus (1 minus e hoch 2), mal (cos(phi von t plus omega) plus e "
        "mal cos(omega)).")));
    EXPECT_FALSE(text.contains(QStringLiteral("gleich minus")));
}

// The wording comes from the flags the caller passes, not from text written for one state of
// the data: a flag turned over turns the overview and that system's note with it.
TEST(DataScreenWording, FollowsTheMeasuredFlags) {
    struct Case {
        assets::MeasuredData measured;
        const char* overview;
    };
    const std::vector<Case> cases{
        {kShippedKinds,
         "Echte Messwerte zeigen die Diagramme von Gaia BH1, Gaia NS1, Gaia BH3 und S2. Bei "
         "Gaia BH2 und J1655-40 sind die Punkte aus den veröffentlichten Bahnen berechnet"},
        {{true, true, true, true, true, false},
         "Echte Messwerte zeigen die Diagramme von Gaia BH1, Gaia NS1, Gaia BH2, Gaia BH3 und "
         "S2. Bei J1655-40 sind die Punkte aus der veröffentlichten Bahn berechnet"},
        {{false, true, false, true, true, false},
         "Echte Messwerte zeigen die Diagramme von Gaia NS1, Gaia BH3 und S2. Bei Gaia BH1, "
         "Gaia BH2 und J1655-40 sind die Punkte aus den veröffentlichten Bahnen berechnet"},
        {{false, false, false, false, true, false},
         "Echte Messwerte zeigt nur das Diagramm von S2. Bei Gaia BH1, Gaia NS1, Gaia BH2, Gaia "
         "BH3 und J1655-40 sind die Punkte aus den veröffentlichten Bahnen berechnet"},
        {{true, true, true, true, true, true}, "Echte Messwerte zeigen alle sechs Diagramme."},
        {{false, false, false, false, false, false},
         "Keines der Diagramme zeigt echte Messwerte. Bei Gaia BH1, Gaia NS1, Gaia BH2, Gaia "
         "BH3, S2 und J1655-40 sind die Punkte aus den veröffentlichten Bahnen berechnet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overview);
        const assets::ComposedPicture picture = assets::composeDataPictureWithLayout(c.measured);
        expectAllTextInside(picture);
        const QString text = allText(picture);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.overview)));
        int simulated = 0;
        for (std::size_t i = 0; i < c.measured.size(); ++i) {
            const Wording expected = c.measured[i] ? Wording::Measured : Wording::Simulated;
            EXPECT_STREQ(name(entryWording(text, i)), name(expected)) << "system " << i;
            simulated += c.measured[i] ? 0 : 1;
        }
        EXPECT_EQ(text.count(QStringLiteral("(simulierte Daten)")), simulated);
        EXPECT_EQ(text.contains(QStringLiteral(" sind die Punkte aus ")), simulated > 0);
    }
}

// The publications behind the measured tables, and the notices their licences ask for.
TEST_F(ScreenPictures, DataScreenCitesAndCreditsTheMeasuredTables) {
    const QString text = allText(data());
    for (const char* s :
         {"El-Badry u. a. (2023): „A Sun-like star orbiting a black hole“, MNRAS 518, 1057\n"
          "(https://arxiv.org/abs/2209.06833)",
          "El-Badry u. a. (2024): „A 1.9 solar-mass neutron star candidate in a 2-year orbit“, The "
          "Open Journal of Astrophysics\n(https://arxiv.org/abs/2402.06722",
          "Nagarajan u. a. (2024): „ESPRESSO observations of Gaia BH1: high-precision orbital "
          "constraints and no evidence for an inner binary“, PASP 136, 014202\n"
          "(https://arxiv.org/abs/2312.05313)",
          "Messwerte Gaia BH1 und NS1: © 2025 Ryan J. Foley, BSD-3-Clause-Lizenz.",
          "Gaia BH3: © European Space Agency 2024, ESA Public License Permissive (Type 3) v2.4.",
          "S2: © 2018 Philipp Plewa, MIT-Lizenz."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

TEST_F(ScreenPictures, DataScreenLinksAndDistances) {
    const QString text = allText(data());
    for (const char* s :
         {"(https://arxiv.org/abs/2209.06833)\n(Daten: "
          "https://github.com/astrofoley/dark-hunter_rv)",
          "(https://arxiv.org/abs/2312.05313)", "(https://arxiv.org/abs/2302.07880)",
          "(Daten: https://doi.org/10.5281/zenodo.10977501)",
          "(https://arxiv.org/abs/2402.06722; Daten: wie bei Gaia BH1)",
          "(https://arxiv.org/abs/astro-ph/9610211)", "(https://arxiv.org/abs/astro-ph/9901334)",
          "Entfernungen der Doppelsternsysteme von der Erde:\nBH1: 1560 Lichtjahre\n"
          "BH2: 3780 Lichtjahre\nBH3: 1920 Lichtjahre\nNS1:  2650 Lichtjahre\n"
          "J1655-40: 10400 Lichtjahre\nSagittarius: 26 670 Lichtjahre"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

} // namespace

namespace {

// On a screen with two device pixels per pixel the pictures are set at that resolution, with
// the very same lines: nothing moves, the text is only finer.
TEST(ScreenPicturesAtScaleTwo, KeepTheLayoutAndDoubleTheResolution) {
    const assets::MeasuredData measured = kShippedKinds;
    const std::pair<assets::ComposedPicture, assets::ComposedPicture> pairs[] = {
        {assets::composeInformationPictureWithLayout(1),
         assets::composeInformationPictureWithLayout(2)},
        {assets::composeDataPictureWithLayout(measured, 1),
         assets::composeDataPictureWithLayout(measured, 2)},
    };
    for (const auto& [one, two] : pairs) {
        EXPECT_EQ(two.image.size(), one.image.size() * 2);
        EXPECT_EQ(two.image.devicePixelRatio(), 2.0);
        ASSERT_EQ(two.texts.size(), one.texts.size());
        for (qsizetype i = 0; i < one.texts.size(); ++i) {
            EXPECT_EQ(two.texts[i].plainText, one.texts[i].plainText);
            ASSERT_EQ(two.texts[i].paragraphs.size(), one.texts[i].paragraphs.size());
            for (qsizetype k = 0; k < one.texts[i].paragraphs.size(); ++k) {
                const QRectF a = one.texts[i].paragraphs[k];
                const QRectF b = two.texts[i].paragraphs[k];
                EXPECT_NEAR(a.top(), b.top(), 0.5) << "block " << i << " paragraph " << k;
                EXPECT_NEAR(a.bottom(), b.bottom(), 0.5) << "block " << i << " paragraph " << k;
            }
        }
    }
}

} // namespace
