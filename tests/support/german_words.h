// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A list of German words to search a translated text for: the words of the German source
// texts that no translation uses. Names, units and English words that the German texts
// quote ("black hole", "Gaia", "km") appear in the translations too and so are not on it;
// what is left is German, and a translated screen that shows one of these words shows a
// text that was not translated.

#include "ts_file.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace german_words {

// The words of a text as a reader sees it, in lower case: tags, entities, placeholders and
// links taken out, the "~" that marks a possible break removed. Words of one letter say
// nothing of a language, and words with a digit are names or numbers (BH1, S2).
inline QStringList wordsOf(QString text) {
    static const QRegularExpression markup(
        QStringLiteral("<[^>]*>|&[#A-Za-z0-9]+;|%L?[0-9]{1,2}|%n|(https?://|www\\.)\\S+"));
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    text.replace(markup, QStringLiteral(" "));
    text.remove(QLatin1Char('~'));
    text.remove(QChar(0x00AD));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured().toLower();
        bool digit = false;
        for (const QChar c : w)
            digit = digit || c.isDigit();
        if (w.size() > 1 && !digit)
            words.append(w);
    }
    return words;
}

// The German words of a translation file: in some source, in no translation.
inline QSet<QString> germanWordList(const QList<ts_file::Message>& messages) {
    QSet<QString> source, translated;
    for (const ts_file::Message& m : messages) {
        for (const QString& w : wordsOf(m.source))
            source.insert(w);
        for (const QString& t : m.translations)
            for (const QString& w : wordsOf(t))
                translated.insert(w);
    }
    return source - translated;
}

// The words of `text` that are on the list, each once, in the order they appear.
inline QStringList germanWordsIn(const QString& text, const QSet<QString>& list) {
    QStringList found;
    for (const QString& w : wordsOf(text))
        if (list.contains(w) && !found.contains(w))
            found.append(w);
    return found;
}

} // namespace german_words
