// SPDX-License-Identifier: GPL-2.0-or-later
#include "assets/language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace assets {

namespace {

// Where db_add_assets puts the translations.
const char* const kEnglishTranslation = ":/i18n/dunkle-begleiter_en.qm";
const char* const kQtGermanTranslation = ":/i18n/qtbase_de.qm";

// The program's and Qt's translations as one translator, installed once. A switch replaces
// what it holds and then sends the application one LanguageChange, with both parts in
// place; removing and installing two translators would send it up to four, the first ones
// while the texts are half switched.
class LanguageTranslator final : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        for (const auto* part : {program.get(), qt.get()}) {
            if (!part)
                continue;
            QString text = part->translate(context, sourceText, disambiguation, n);
            if (!text.isNull())
                return text;
        }
        return {};
    }
    bool isEmpty() const override {
        return (!program || program->isEmpty()) && (!qt || qt->isEmpty());
    }

    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

struct State {
    LanguageTranslator translator;
    QPointer<QCoreApplication> installedIn;
    Language language = Language::German;
};

State& state() {
    static State s;
    return s;
}

std::unique_ptr<QTranslator> loadTranslation(const QString& path) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path))
        return nullptr;
    return translator;
}

void apply(std::unique_ptr<QTranslator> program, std::unique_ptr<QTranslator> qt,
           Language numbers) {
    State& s = state();
    s.translator.program = std::move(program);
    s.translator.qt = std::move(qt);
    s.language = numbers;
    QLocale::setDefault(numberLocale(numbers));
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (s.installedIn != app) {
        // Installing sends the LanguageChange itself.
        QCoreApplication::installTranslator(&s.translator);
        s.installedIn = app;
        return;
    }
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(app, &change);
}

} // namespace

Language languageForLocale(const QLocale& locale) {
    return locale.language() == QLocale::German ? Language::German : Language::English;
}

QLocale numberLocale(Language language) {
    switch (language) {
    case Language::German:
        return QLocale(QLocale::German, QLocale::Germany);
    case Language::English:
        break;
    }
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

bool setLanguage(Language language) {
    bool complete = true;
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
    if (language == Language::German) {
        // German is the language of the program's own texts; only Qt's need translating.
        qt = loadTranslation(QString::fromLatin1(kQtGermanTranslation));
        complete = qt != nullptr;
    } else {
        program = loadTranslation(QString::fromLatin1(kEnglishTranslation));
        complete = program != nullptr;
    }
    apply(std::move(program), std::move(qt), language);
    return complete;
}

Language currentLanguage() {
    return state().language;
}

bool installTranslationFile(const QString& path) {
    auto program = loadTranslation(path);
    if (!program)
        return false;
    apply(std::move(program), nullptr, Language::English);
    return true;
}

} // namespace assets
