// SPDX-License-Identifier: GPL-2.0-or-later
// The language switch: which language a desktop gets, what each language installs, that a
// switch reaches the widgets once, and that a file that does not load changes nothing.
#include "assets/language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

using assets::Language;

// The tests here switch the language; each leaves the program German, as the others expect.
class LanguageSwitch : public ::testing::Test {
protected:
    void TearDown() override { assets::setLanguage(Language::German); }
};

TEST(LanguageForLocale, GermanForEveryGermanLocaleEnglishForTheRest) {
    struct Case {
        const char* locale;
        Language expected;
    };
    const std::vector<Case> cases{
        {"de_DE", Language::German},  {"de_AT", Language::German},  {"de_CH", Language::German},
        {"de_LU", Language::German},  {"de", Language::German},     {"en_GB", Language::English},
        {"en_US", Language::English}, {"fr_FR", Language::English}, {"nl_NL", Language::English},
        {"tr_TR", Language::English}, {"C", Language::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assets::languageForLocale(QLocale(QString::fromLatin1(c.locale))), c.expected)
            << c.locale;
}

TEST_F(LanguageSwitch, EachLanguageHasItsTextsAndItsNumbers) {
    const char* const chartContext = "Chart";
    const char* const days = "Zeit / Tage";

    ASSERT_TRUE(assets::setLanguage(Language::English));
    EXPECT_EQ(assets::currentLanguage(), Language::English);
    EXPECT_EQ(QCoreApplication::translate(chartContext, days), QStringLiteral("Time / days"));
    // Qt's own texts are English by themselves.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(QLocale().toString(0.93, 'f', 2), QStringLiteral("0.93"));

    ASSERT_TRUE(assets::setLanguage(Language::German));
    EXPECT_EQ(assets::currentLanguage(), Language::German);
    // The program's texts are German in the source; only Qt's are translated, from the copy
    // compiled into the program.
    EXPECT_EQ(QCoreApplication::translate(chartContext, days), QString::fromUtf8(days));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QLocale().toString(0.93, 'f', 2), QStringLiteral("0,93"));
}

// A switch reaches the application as one LanguageChange, once both translations are in
// place, and every widget as one: each makes a window retranslate itself, and Qt's own
// widgets (here the standard buttons) do so by themselves.
TEST_F(LanguageSwitch, ReachesTheApplicationAndEveryWidgetOncePerSwitch) {
    class Counting : public QWidget {
    public:
        using QWidget::QWidget;
        int changes = 0;

    protected:
        void changeEvent(QEvent* e) override {
            if (e->type() == QEvent::LanguageChange)
                ++changes;
            QWidget::changeEvent(e);
        }
    };
    class CountingFilter : public QObject {
    public:
        int changes = 0;
        QString cancel; // Qt's Cancel as the application's event saw it

    protected:
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (watched == QCoreApplication::instance() && e->type() == QEvent::LanguageChange) {
                ++changes;
                cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
            }
            return false;
        }
    };
    assets::setLanguage(Language::German);
    CountingFilter application;
    QCoreApplication::instance()->installEventFilter(&application);
    QWidget window;
    auto* child = new Counting(&window);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &window);
    QApplication::processEvents();
    child->changes = 0;

    struct Step {
        Language language;
        const char* cancel;
    };
    for (const Step& step : {Step{Language::English, "Cancel"}, Step{Language::German, "Abbrechen"},
                             Step{Language::English, "Cancel"}}) {
        child->changes = 0;
        application.changes = 0;
        assets::setLanguage(step.language);
        EXPECT_EQ(application.changes, 1);
        EXPECT_EQ(application.cancel, QString::fromLatin1(step.cancel));
        QApplication::processEvents();
        EXPECT_EQ(child->changes, 1);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(),
                  QString::fromLatin1(step.cancel));
    }
}

TEST_F(LanguageSwitch, ATranslationFileThatDoesNotLoadChangesNothing) {
    ASSERT_TRUE(assets::setLanguage(Language::German));
    EXPECT_FALSE(assets::installTranslationFile(QStringLiteral(":/i18n-test/no-such-file.qm")));
    EXPECT_EQ(assets::currentLanguage(), Language::German);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));

    // The pseudo-translation does load, with English numbers and Qt's English texts.
    ASSERT_TRUE(assets::installTranslationFile(QStringLiteral(":/i18n-test/pseudo.qm")));
    EXPECT_EQ(assets::currentLanguage(), Language::English);
    EXPECT_NE(QCoreApplication::translate("Chart", "Zeit / Tage"), QStringLiteral("Zeit / Tage"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
}

} // namespace
