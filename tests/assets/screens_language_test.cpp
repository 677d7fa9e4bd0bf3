// SPDX-License-Identifier: GPL-2.0-or-later
// The information and data screens in English and in a pseudo-translation 40 % longer than
// the German: every block in its area, nothing German left, and a switch back to German
// giving the German pictures pixel for pixel.
#include "../support/data_screen_wording.h"
#include "../support/german_words.h"
#include "../support/ts_file.h"
#include "assets/language.h"
#include "assets/screenpictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using assets::Language;
using namespace data_screen_wording;

constexpr assets::MeasuredData kShippedKinds{true, true, false, true, true, false};

// Both screens, the data screen in its shipped wording and in the wording for all data
// measured and for none.
std::vector<assets::ComposedPicture> allScreens(int scale = 1) {
    return {
        assets::composeInformationPictureWithLayout(scale),
        assets::composeDataPictureWithLayout(kShippedKinds, scale),
        assets::composeDataPictureWithLayout({true, true, true, true, true, true}, scale),
        assets::composeDataPictureWithLayout({false, false, false, false, false, false}, scale)};
}

// The pixel sizes the blocks have in German, in the same order.
std::vector<int> ownSizes() {
    std::vector<int> sizes;
    for (const assets::ComposedPicture& picture : allScreens())
        for (const assets::PlacedText& t : picture.texts)
            sizes.push_back(t.pixelSize);
    return sizes;
}

// Every block and every paragraph inside its area, the paragraphs in reading order, and no
// two blocks on the same pixels.
void expectLaidOutInTheirAreas(const assets::ComposedPicture& picture) {
    const QRectF bounds(QPointF(0, 0), QSizeF(picture.image.size()));
    for (const assets::PlacedText& t : picture.texts) {
        SCOPED_TRACE(t.plainText.left(40).toStdString());
        EXPECT_TRUE(QRectF(t.allowed).contains(t.used))
            << "used " << t.used.left() << "," << t.used.top() << " to " << t.used.right() << ","
            << t.used.bottom() << " at " << t.pixelSize << " px";
        EXPECT_TRUE(bounds.contains(t.used));
        for (qsizetype i = 1; i < t.paragraphs.size(); ++i)
            EXPECT_GE(t.paragraphs[i].top(), t.paragraphs[i - 1].bottom() - 1) << i;
    }
    for (qsizetype a = 0; a < picture.texts.size(); ++a)
        for (qsizetype b = a + 1; b < picture.texts.size(); ++b)
            EXPECT_FALSE(picture.texts[a].used.intersects(picture.texts[b].used)) << a << ", " << b;
}

class ScreensInOtherLanguages : public ::testing::Test {
protected:
    void TearDown() override { assets::setLanguage(Language::German); }
};

TEST_F(ScreensInOtherLanguages, EnglishFitsTheGermanAreasAtTheGermanSizes) {
    const std::vector<int> german = ownSizes();
    ASSERT_TRUE(assets::setLanguage(Language::English));
    std::size_t block = 0;
    for (const assets::ComposedPicture& picture : allScreens()) {
        expectLaidOutInTheirAreas(picture);
        for (const assets::PlacedText& t : picture.texts)
            EXPECT_EQ(t.pixelSize, german.at(block++)) << t.plainText.left(40).toStdString();
    }
}

TEST_F(ScreensInOtherLanguages, EnglishScreensAndTheirSpokenTextHaveNoGermanWord) {
    const ts_file::File file = ts_file::read(QStringLiteral(":/i18n-test/dunkle-begleiter_en.ts"));
    ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    const QSet<QString> german = german_words::germanWordList(file.messages);
    ASSERT_GT(german.size(), 100);

    // The same search finds the German words in the German screens.
    for (const assets::ComposedPicture& picture : allScreens())
        EXPECT_GT(german_words::germanWordsIn(allText(picture), german).size(), 20);

    ASSERT_TRUE(assets::setLanguage(Language::English));
    for (const assets::ComposedPicture& picture : allScreens()) {
        // The plain text is what a screen reader says, the formulas in words included.
        const QString text = allText(picture);
        EXPECT_EQ(german_words::germanWordsIn(text, german), QStringList())
            << text.left(60).toStdString();
    }
    const QString info = allText(assets::composeInformationPictureWithLayout());
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(info.contains(QStringLiteral("Formula %1: ").arg(n))) << n;
}

// The English data screen words its notes after the flags, as the German one does.
TEST_F(ScreensInOtherLanguages, EnglishDataNotesFollowTheMeasuredFlags) {
    ASSERT_TRUE(assets::setLanguage(Language::English));
    struct Case {
        assets::MeasuredData measured;
        const char* overview;
    };
    const std::vector<Case> cases{
        {kShippedKinds, "The charts of Gaia BH1, Gaia NS1, Gaia BH3 and S2 show real "
                        "measurements. For Gaia BH2 and J1655-40 the points are computed from the "
                        "published orbits"},
        {{true, true, true, true, true, false},
         "For J1655-40 the points are computed from the published orbit "},
        {{false, false, false, false, true, false},
         "Only the chart of S2 shows real measurements."},
        {{true, true, true, true, true, true}, "All six charts show real measurements."},
        {{false, false, false, false, false, false}, "None of the charts shows real measurements."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overview);
        const assets::ComposedPicture picture = assets::composeDataPictureWithLayout(c.measured);
        expectLaidOutInTheirAreas(picture);
        const QString text = allText(picture);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.overview)));
        int simulated = 0;
        for (std::size_t i = 0; i < c.measured.size(); ++i) {
            const Wording expected = c.measured[i] ? Wording::Measured : Wording::Simulated;
            EXPECT_STREQ(name(entryWording(text, i, true)), name(expected)) << "system " << i;
            simulated += c.measured[i] ? 0 : 1;
        }
        EXPECT_EQ(text.count(QStringLiteral("(simulated data)")), simulated);
    }
}

// 40 % more text than the German: the blocks that no longer fit are set smaller, and every
// block stays in its area, at both scales.
TEST_F(ScreensInOtherLanguages, APseudoTranslationFortyPercentLongerStaysInTheAreas) {
    const std::vector<int> german = ownSizes();
    ASSERT_TRUE(assets::installTranslationFile(QStringLiteral(":/i18n-test/pseudo.qm")));
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        std::size_t block = 0;
        int smaller = 0;
        for (const assets::ComposedPicture& picture : allScreens(scale)) {
            expectLaidOutInTheirAreas(picture);
            for (const assets::PlacedText& t : picture.texts) {
                const int own = german.at(block++);
                EXPECT_LE(t.pixelSize, own);
                // Smaller, but not below ten pixels.
                EXPECT_GE(t.pixelSize, 10) << t.plainText.left(40).toStdString();
                smaller += t.pixelSize < own ? 1 : 0;
            }
        }
        // The pseudo-translation is long enough to need that.
        EXPECT_GT(smaller, 0);
    }
}

TEST_F(ScreensInOtherLanguages, BackInGermanThePicturesAreTheGermanOnesPixelForPixel) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const std::vector<assets::ComposedPicture> fresh = allScreens(scale);
        ASSERT_TRUE(assets::setLanguage(Language::English));
        const std::vector<assets::ComposedPicture> english = allScreens(scale);
        ASSERT_TRUE(assets::installTranslationFile(QStringLiteral(":/i18n-test/pseudo.qm")));
        allScreens(scale);
        ASSERT_TRUE(assets::setLanguage(Language::German));
        const std::vector<assets::ComposedPicture> back = allScreens(scale);
        ASSERT_EQ(back.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_TRUE(back[i].image == fresh[i].image) << "screen " << i;
            EXPECT_FALSE(english[i].image == fresh[i].image) << "screen " << i;
            ASSERT_EQ(back[i].texts.size(), fresh[i].texts.size());
            for (qsizetype k = 0; k < fresh[i].texts.size(); ++k)
                EXPECT_EQ(back[i].texts[k].plainText, fresh[i].texts[k].plainText);
        }
    }
}

} // namespace
