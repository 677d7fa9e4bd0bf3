// SPDX-License-Identifier: GPL-2.0-or-later
// The English translation file: complete, each text explained to the translator, the markup
// and placeholders kept, and in step with the texts the screens look up.
#include "../support/german_words.h"
#include "../support/recording_translator.h"
#include "../support/ts_file.h"
#include "assets/language.h"
#include "assets/screenpictures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

const QString kEnglishFile = QStringLiteral(":/i18n-test/dunkle-begleiter_en.ts");

const ts_file::File& englishFile() {
    static const ts_file::File file = ts_file::read(kEnglishFile);
    return file;
}

std::string describe(const ts_file::Message& m) {
    return (m.context + QStringLiteral(": ") + m.source.left(60)).toStdString();
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

QStringList matches(const QString& text, const QRegularExpression& pattern) {
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

// Texts that are the same in English: names, units, and the one caption the German chart
// already shows in English.
const std::set<std::pair<QString, QString>> kSameInEnglish{
    {QStringLiteral("Chart"), QStringLiteral("rv  (km/s)")},
    {QStringLiteral("Chart"), QStringLiteral("Time  (hours)")},
    {QStringLiteral("ReferenceSystem"), QStringLiteral("Gaia BH1")},
    {QStringLiteral("ReferenceSystem"), QStringLiteral("Gaia NS1")},
    {QStringLiteral("ReferenceSystem"), QStringLiteral("Gaia BH2")},
    {QStringLiteral("ReferenceSystem"), QStringLiteral("Gaia BH3")},
    {QStringLiteral("ReferenceSystem"), QStringLiteral("J1655-40")},
};

TEST(TranslationFile, IsCompleteAndEveryTextIsExplained) {
    const ts_file::File& file = englishFile();
    ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    EXPECT_EQ(file.sourceLanguage, QStringLiteral("de"));
    EXPECT_EQ(file.language, QStringLiteral("en"));
    ASSERT_FALSE(file.messages.isEmpty());
    for (const ts_file::Message& m : file.messages) {
        SCOPED_TRACE(describe(m));
        // Unfinished, obsolete and vanished entries all carry a type.
        EXPECT_TRUE(m.type.isEmpty()) << m.type.toStdString();
        EXPECT_FALSE(m.comment.trimmed().isEmpty()) << "no comment for the translator";
        for (const QString& t : m.translations)
            EXPECT_FALSE(t.trimmed().isEmpty());
        const bool same = std::all_of(m.translations.begin(), m.translations.end(),
                                      [&](const QString& t) { return t == m.source; });
        EXPECT_EQ(same, kSameInEnglish.count({m.context, m.source}) == 1)
            << (same ? "left as it was" : "listed as the same in English");
    }
}

// The program fills in the placeholders and Qt's rich text reads the tags: a translation that
// lost one shows a raw "%2" or a whole paragraph in bold.
TEST(TranslationFile, TranslationsKeepThePlaceholdersAndTheTags) {
    static const QRegularExpression placeholder(QStringLiteral("%L?[0-9]{1,2}|%n"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const ts_file::Message& m : englishFile().messages) {
        SCOPED_TRACE(describe(m));
        for (const QString& t : m.translations) {
            EXPECT_EQ(sorted(matches(t, placeholder)), sorted(matches(m.source, placeholder)));
            EXPECT_EQ(sorted(matches(t, tag)), sorted(matches(m.source, tag)));
        }
    }
}

// Every text the two screens look up, in every wording the data screen has, is in the file
// with its translation, and the file holds no text of theirs that they no longer ask for.
TEST(TranslationFile, HoldsExactlyTheTextsTheScreensLookUp) {
    assets::setLanguage(assets::Language::English);
    std::set<std::pair<QString, QString>> asked;
    {
        RecordingTranslator recorder;
        assets::composeInformationPictureWithLayout();
        for (const assets::MeasuredData& measured :
             {assets::MeasuredData{true, true, false, true, true, false},
              assets::MeasuredData{true, true, true, true, true, true},
              assets::MeasuredData{false, false, false, false, false, false},
              assets::MeasuredData{false, false, false, false, true, false},
              assets::MeasuredData{true, false, true, true, true, true}})
            assets::composeDataPictureWithLayout(measured);
        // Qt looks up texts of its own when the language changes.
        for (const auto& lookup : recorder.lookups())
            if (!lookup.first.startsWith(u'Q'))
                asked.insert(lookup);
    }
    assets::setLanguage(assets::Language::German);

    std::set<std::pair<QString, QString>> inFile;
    for (const ts_file::Message& m : englishFile().messages)
        if (m.context == u"InformationScreen" || m.context == u"DataScreen")
            inFile.insert({m.context, m.source});
    for (const auto& [context, source] : asked)
        EXPECT_TRUE(inFile.count({context, source}))
            << "not in the file: " << context.toStdString() << ": " << source.toStdString();
    for (const auto& [context, source] : inFile)
        EXPECT_TRUE(asked.count({context, source}))
            << "never looked up: " << context.toStdString() << ": " << source.toStdString();
}

// The word list that the English screens and charts are searched with.
TEST(GermanWordList, HoldsTheWordsOfTheSourcesThatNoTranslationUses) {
    const QList<ts_file::Message> messages{
        {QStringLiteral("C"),
         QStringLiteral("Die <b>Raumsonde</b> Gaia misst %1 Sterne"),
         QStringLiteral("note"),
         {QStringLiteral("The <b>space probe</b> Gaia measures %1 stars")},
         {}},
        {QStringLiteral("C"),
         QStringLiteral("Schwarzes Loch („black hole“), Zeit~achse"),
         QStringLiteral("note"),
         {QStringLiteral("black hole, time axis")},
         {}},
        {QStringLiteral("C"),
         QStringLiteral("Gaia BH1 in 2,6 Tagen: https://arxiv.org/abs/1"),
         QStringLiteral("note"),
         {QStringLiteral("Gaia BH1 in 2.6 days: https://arxiv.org/abs/1")},
         {}},
    };
    const QSet<QString> list = german_words::germanWordList(messages);
    for (const char* german :
         {"die", "raumsonde", "misst", "sterne", "schwarzes", "loch", "zeitachse", "tagen"})
        EXPECT_TRUE(list.contains(QString::fromLatin1(german))) << german;
    // Names, quoted English words, links, markup, numbers and words of one letter are not
    // German words.
    for (const char* shared :
         {"gaia", "black", "hole", "in", "arxiv", "https", "org", "abs", "b", "bh1"})
        EXPECT_FALSE(list.contains(QString::fromLatin1(shared))) << shared;
    // The mark of a possible break does not split a word.
    EXPECT_FALSE(list.contains(QStringLiteral("zeit")));

    EXPECT_EQ(german_words::germanWordsIn(
                  QStringLiteral("The Raumsonde saw a Schwarzes Loch, the Raumsonde said."), list),
              (QStringList{QStringLiteral("raumsonde"), QStringLiteral("schwarzes"),
                           QStringLiteral("loch")}));
    EXPECT_TRUE(german_words::germanWordsIn(QStringLiteral("The space probe Gaia measures 3 "
                                                           "stars in 2.6 days."),
                                            list)
                    .isEmpty());
}

TEST(GermanWordList, OfTheTranslationFileHasTheScreensCommonWords) {
    const QSet<QString> list = german_words::germanWordList(englishFile().messages);
    for (const char* german : {"der", "und", "ist", "sich", "radialgeschwindigkeiten", "zeit"})
        EXPECT_TRUE(list.contains(QString::fromLatin1(german))) << german;
}

} // namespace
