// SPDX-License-Identifier: GPL-2.0-or-later
// The charts and the systems' captions in English and in a pseudo-translation 40 % longer
// than the German: every caption in its room, clear of the axes, the ticks and the other
// texts; nothing German left in English; and back in German the German pictures.
#include "../support/german_words.h"
#include "../support/recording_translator.h"
#include "../support/ts_file.h"
#include "assets/language.h"
#include "systems/chartpainter.h"
#include "systems/charts.h"
#include "systems/systemtexts.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using assets::Language;
using namespace systems;

const QString kEnglishFile = QStringLiteral(":/i18n-test/dunkle-begleiter_en.ts");
const QString kPseudo = QStringLiteral(":/i18n-test/pseudo.qm");

class ChartsInOtherLanguages : public ::testing::Test {
protected:
    void TearDown() override { assets::setLanguage(Language::German); }
};

QString textOf(const ChartText& t) {
    QString s;
    for (const TextRun& run : t.runs)
        s += run.text;
    return s;
}

// The pixels a tick mark covers, as the painter fills them.
QRectF tickArea(const TickMarks& t, int position) {
    const int half = t.thickness / 2;
    const int first = t.direction > 0 ? t.base + 1 : t.base - t.length;
    if (t.axis == Qt::Vertical)
        return QRectF(first, position - half, t.length, t.thickness);
    return QRectF(position - half, first, t.thickness, t.length);
}

std::string where(const QRectF& r) {
    return QStringLiteral("(%1, %2) to (%3, %4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right())
        .arg(r.bottom())
        .toStdString();
}

// Every text inside the picture, and every caption inside its room, on no axis, frame line,
// tick or other text. (The numbers are the same in every language and stand where the
// design puts them: Gaia NS1's day 0 under the axis, on the velocity axis's line.) Returns
// the pixel size of each text.
std::vector<int> expectTextsClearOfEachOther(int system) {
    SCOPED_TRACE(testing::Message() << "system " << system);
    const ChartDescription chart = describeChart(system);
    const std::vector<PlacedChartText> placed = placeChartTexts(chart);
    EXPECT_EQ(placed.size(), chart.texts.size());
    const QRectF picture(QPointF(0, 0), QSizeF(chart.size));
    std::vector<QRectF> strokes;
    for (const PixelBar& bar : chart.lines)
        strokes.push_back(QRectF(bar.rect));
    for (const TickMarks& ticks : chart.ticks)
        for (const int position : ticks.positions)
            strokes.push_back(tickArea(ticks, position));
    std::vector<int> sizes;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const ChartText& text = chart.texts[i];
        const QRectF& ink = placed[i].ink;
        SCOPED_TRACE(textOf(text).toStdString());
        sizes.push_back(placed[i].pixelSize);
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(picture.contains(ink)) << where(ink);
        if (text.room.isNull())
            continue;
        EXPECT_TRUE(text.room.contains(ink)) << where(ink) << " room " << where(text.room);
        for (const QRectF& stroke : strokes)
            EXPECT_FALSE(ink.intersects(stroke)) << where(ink) << " on " << where(stroke);
        for (std::size_t k = 0; k < placed.size(); ++k)
            if (k != i) {
                EXPECT_FALSE(ink.intersects(placed[k].ink))
                    << where(ink) << " on " << textOf(chart.texts[k]).toStdString();
            }
    }
    return sizes;
}

std::vector<std::vector<int>> allTextSizes() {
    std::vector<std::vector<int>> sizes;
    for (int s = 0; s < SystemCount; ++s)
        sizes.push_back(expectTextsClearOfEachOther(s));
    return sizes;
}

TEST_F(ChartsInOtherLanguages, EveryCaptionFitsItsRoomInGermanAndEnglishAtItsOwnSize) {
    for (const Language language : {Language::German, Language::English}) {
        SCOPED_TRACE(language == Language::German ? "German" : "English");
        ASSERT_TRUE(assets::setLanguage(language));
        for (int s = 0; s < SystemCount; ++s) {
            const ChartDescription chart = describeChart(s);
            const std::vector<int> sizes = expectTextsClearOfEachOther(s);
            for (std::size_t i = 0; i < sizes.size(); ++i)
                EXPECT_EQ(sizes[i], chart.texts[i].pixelSize)
                    << textOf(chart.texts[i]).toStdString();
        }
    }
}

// 40 % more text than the German: the captions that no longer fit are set smaller, within
// their rooms; the numbers keep their size.
TEST_F(ChartsInOtherLanguages, APseudoTranslationFortyPercentLongerStaysInTheRooms) {
    const std::vector<std::vector<int>> german = allTextSizes();
    ASSERT_TRUE(assets::installTranslationFile(kPseudo));
    const std::vector<std::vector<int>> pseudo = allTextSizes();
    int smaller = 0;
    for (int s = 0; s < SystemCount; ++s) {
        const ChartDescription chart = describeChart(s);
        const auto& own = german[static_cast<std::size_t>(s)];
        const auto& now = pseudo[static_cast<std::size_t>(s)];
        ASSERT_EQ(own.size(), now.size());
        for (std::size_t i = 0; i < own.size(); ++i) {
            SCOPED_TRACE(textOf(chart.texts[i]).toStdString());
            EXPECT_LE(now[i], own[i]);
            EXPECT_GT(now[i], SmallestChartTextPixelSize) << "would not fit even so";
            if (chart.texts[i].room.isNull()) {
                EXPECT_EQ(now[i], own[i]);
            }
            smaller += now[i] < own[i] ? 1 : 0;
        }
    }
    EXPECT_GT(smaller, 0) << "the pseudo-translation is long enough to need smaller captions";
}

TEST_F(ChartsInOtherLanguages, EnglishChartsHaveNoGermanWord) {
    const ts_file::File file = ts_file::read(kEnglishFile);
    ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    const QSet<QString> german = german_words::germanWordList(file.messages);
    auto chartTexts = [] {
        QString all;
        for (int s = 0; s < SystemCount; ++s)
            for (const ChartText& t : describeChart(s).texts)
                all += textOf(t) + QLatin1Char('\n');
        return all;
    };
    // The same search finds the German ones in German.
    EXPECT_EQ(german_words::germanWordsIn(chartTexts(), german).join(u' '),
              QStringLiteral("radialgeschwindigkeiten des sichtbaren sterns im "
                             "doppelsternsystem zeit tage radialgeschwindigkeit jahr"));
    ASSERT_TRUE(assets::setLanguage(Language::English));
    EXPECT_EQ(german_words::germanWordsIn(chartTexts(), german), QStringList());
    EXPECT_TRUE(chartTexts().contains(QStringLiteral("Time / days")));
}

// Every text the charts and the captions look up is in the file with its translation, and
// the file holds no text of theirs that they no longer ask for.
TEST_F(ChartsInOtherLanguages, TheTranslationFileHoldsExactlyTheTextsTheChartsLookUp) {
    ASSERT_TRUE(assets::setLanguage(Language::English));
    std::set<std::pair<QString, QString>> asked;
    {
        RecordingTranslator recorder;
        for (int s = 0; s < SystemCount; ++s) {
            describeChart(s);
            systemCaption(s);
        }
        // Qt looks up texts of its own when the language changes.
        for (const auto& lookup : recorder.lookups())
            if (!lookup.first.startsWith(u'Q'))
                asked.insert(lookup);
    }
    const ts_file::File file = ts_file::read(kEnglishFile);
    std::set<std::pair<QString, QString>> inFile;
    for (const ts_file::Message& m : file.messages) {
        if (m.context != u"Chart" && m.context != u"ReferenceSystem")
            continue;
        inFile.insert({m.context, m.source});
        EXPECT_TRUE(m.type.isEmpty()) << m.source.toStdString();
    }
    for (const auto& [context, source] : asked)
        EXPECT_TRUE(inFile.count({context, source}))
            << "not in the file: " << context.toStdString() << ": " << source.toStdString();
    for (const auto& [context, source] : inFile)
        EXPECT_TRUE(asked.count({context, source}))
            << "never looked up: " << context.toStdString() << ": " << source.toStdString();
}

TEST_F(ChartsInOtherLanguages, CaptionsAndStarMassesInBothLanguages) {
    struct Case {
        int system;
        const char* german;
        const char* english;
        const char* germanMass;
        const char* englishMass;
    };
    const std::array cases{
        Case{GaiaBH1, "Gaia BH1", "Gaia BH1", "0,93 M", "0.93 M"},
        Case{GaiaNS1, "Gaia NS1", "Gaia NS1", "0,79 M", "0.79 M"},
        Case{GaiaBH2, "Gaia BH2", "Gaia BH2", "1,07 M", "1.07 M"},
        Case{GaiaBH3, "Gaia BH3", "Gaia BH3", "0,76 M", "0.76 M"},
        Case{Sagittarius, "Sagittarius (Stern S02)", "Sagittarius (star S02)", "13,6 M", "13.6 M"},
        Case{J1655, "J1655-40", "J1655-40", "2,76 M", "2.76 M"},
    };
    for (const Language language : {Language::German, Language::English}) {
        ASSERT_TRUE(assets::setLanguage(language));
        const bool de = language == Language::German;
        for (const Case& c : cases) {
            EXPECT_EQ(systemCaption(c.system), QString::fromUtf8(de ? c.german : c.english));
            EXPECT_EQ(starMassLabel(c.system),
                      QString::fromUtf8(de ? c.germanMass : c.englishMass));
        }
        EXPECT_TRUE(systemCaption(-1).isEmpty());
        EXPECT_TRUE(starMassLabel(SystemCount).isEmpty());
    }
    // The table keeps the German caption that session files name a system by.
    EXPECT_EQ(SystemAt(Sagittarius).Caption, "Sagittarius (Stern S02)");
}

TEST_F(ChartsInOtherLanguages, BackInGermanTheChartsAreTheGermanOnesPixelForPixel) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const std::array<QImage, SystemCount> fresh = composeAllCharts(scale);
        ASSERT_TRUE(assets::setLanguage(Language::English));
        const std::array<QImage, SystemCount> english = composeAllCharts(scale);
        ASSERT_TRUE(assets::installTranslationFile(kPseudo));
        composeAllCharts(scale);
        ASSERT_TRUE(assets::setLanguage(Language::German));
        const std::array<QImage, SystemCount> back = composeAllCharts(scale);
        for (std::size_t s = 0; s < fresh.size(); ++s) {
            EXPECT_TRUE(back[s] == fresh[s]) << "system " << s;
            // J1655-40's chart has no German text to translate.
            EXPECT_EQ(english[s] == fresh[s], s == J1655) << "system " << s;
        }
    }
}

} // namespace
