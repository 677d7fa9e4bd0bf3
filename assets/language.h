// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The language the program speaks. German is the language of the source texts and needs no
// translation of the program's own; every other language comes from a translation compiled
// into the program. Qt's own texts (the buttons of its dialogs) come from a copy of Qt's
// translation compiled in as well, so that every system shows the same words.

#include <QLocale>
#include <QString>

namespace assets {

enum class Language { German, English };

// German for a German locale (de, de_AT, de_CH, ...), English for every other one.
Language languageForLocale(const QLocale& locale);

// Installs the translators of `language` into the running QCoreApplication, in place of
// those of an earlier call, and makes the language's number format the default locale
// (German: decimal comma, English: decimal point). Every widget then receives a
// QEvent::LanguageChange. False if a translation compiled into the program did not load (an
// executable built without db_add_assets); the texts of that part then stay German.
bool setLanguage(Language language);

Language currentLanguage();

// The locale whose number format a language uses.
QLocale numberLocale(Language language);

// For layout tests: the program's texts from the translation file at `path` (a
// pseudo-translation), with Qt's texts and numbers as in English. False, with nothing
// changed, if the file does not load.
bool installTranslationFile(const QString& path);

} // namespace assets
