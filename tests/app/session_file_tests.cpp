// SPDX-License-Identifier: GPL-2.0-or-later
// Sessions kept in a file: what is saved comes back whole, in any window, and a file that is
// not a whole valid session is refused with a message that names its problem, leaving the
// program exactly as it was.
#include "app/files/filemenu.h"
#include "app/files/jsonsyntax.h"
#include "app/files/sessionfile.h"
#include "app/session/session.h"
#include "app/window/form1.h"
#include "file_helpers.h"
#include "platform/scrollbar.h"
#include "window_helpers.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace window_helpers;
using namespace file_helpers;

// Goes through click() rather than setChecked(), so anything tied to the button's click runs as it
// would for a user; the index given is the system's number, as the rest of this file uses it.
void choose(TForm1& form, int system) {
    form.radioButtons()[static_cast<std::size_t>(system)]->click();
}

// Everything the window shows of the setting: the checked system, the sliders, and the
// curve on the chart.
void expectWindowShows(const TForm1& form, const app::Setting& setting) {
    // Checks the radio button, each slider, the chart's curve and Edit1 one after another, so a
    // mismatch anywhere in the window is reported on its own line.
    EXPECT_EQ(form.checkedSystemIndex(), setting.System);
    // Each failing slider is named by its caption through the streamed message, so a report says
    // which of the sliders differs.
    for (const orbit::Slider slider : orbit::AllSliders)
        EXPECT_EQ(form.scrollBarOf(slider)->position(),
                  orbit::PositionOf(setting.Positions, slider))
            << orbit::SliderOf(slider).Caption;
    // ASSERT rather than EXPECT, so that the two lines after it never read through a null curve.
    ASSERT_NE(form.shownCurve(), nullptr);
    EXPECT_EQ(form.shownCurve()->System, setting.System);
    EXPECT_EQ(form.shownCurve()->Positions, setting.Positions);
    // Only checks that Edit1 is not empty; what text it holds is left to other tests.
    EXPECT_FALSE(form.Edit1->text().isEmpty());
}

// Save a session, change everything, open it: the session is as it was saved, for each of
// the six systems as the chosen one, in the same window and in another.
TEST(Sessions, ASavedSessionComesBackWholeForEverySystem) {
    // The directory and the session files saved in it are removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each pass opens a fresh window, so no setting, best fit or note leaks from one chosen system
    // into the next; SCOPED_TRACE names the system in any failure.
    for (int chosen = 0; chosen < systems::SystemCount; ++chosen) {
        SCOPED_TRACE(captionOf(chosen).toStdString());
        auto form = openWindow();
        Answers answers;
        // The fake dialogs take their paths and notes from answers and record every message into
        // it, so no real dialog ever blocks the test.
        form->Files->setDialogs(fakeDialogs(answers));
        // A system the user never has on the chart: the file holds nothing for it.
        const int unvisited = chosen % 5 + 1;
        // Every system other than chosen and unvisited gets a click on Button3 and a ScrollBar3
        // moved by 40 + s, so no two of those settings are the same.
        for (int s = 0; s < systems::SystemCount; ++s) {
            if (s == chosen || s == unvisited)
                continue;
            choose(*form, s);
            form->Button3->click();
            form->ScrollBar3->setPosition(form->ScrollBar3->position() + 40 + s);
        }
        choose(*form, chosen);
        form->Button3->click();
        // Moving ScrollBar1 after Button3 makes the chosen system's saved setting differ from
        // whatever Button3 left.
        form->ScrollBar1->setPosition(form->ScrollBar1->position() - 2);
        const QString note = QStringLiteral("Stellt die Inklination so ein, dass die "
                                            "Mindestmasse erreicht wird.\nViel Erfolg!");
        answers.note = note;
        form->Files->editNote();

        // A snapshot of the whole stored state; every comparison below is made against it.
        const app::Session::Stored saved = form->session().stored();
        EXPECT_EQ(saved.System, chosen);
        for (int s = 0; s < systems::SystemCount; ++s) {
            const auto i = static_cast<std::size_t>(s);
            // Both kinds of entry exist for each system that was on the chart and for none other,
            // so the file must also bring back an absent entry as absent.
            EXPECT_EQ(saved.Positions[i].has_value(), s != unvisited) << s;
            EXPECT_EQ(saved.BestFits[i].has_value(), s != unvisited) << s;
        }

        // Typed without its ending, the name gets it.
        answers.savePath = dir.filePath(QStringLiteral("stunde%1").arg(chosen));
        // saveSession reads answers.savePath through the fake dialog and adds the session ending
        // to a name typed without one.
        form->Files->saveSession();
        const QString path = answers.savePath + QStringLiteral(".dbsitzung");
        ASSERT_TRUE(QFileInfo(path).isFile());
        // A save that works shows no message.
        EXPECT_TRUE(answers.messages.empty());

        // Everything changes: the note, the chosen system and its setting, a system the
        // file knows nothing of gets a setting and a best fit.
        answers.note = QStringLiteral("anderer Hinweis");
        form->Files->editNote();
        choose(*form, unvisited);
        form->Button3->click();
        // A system other than chosen: with chosen 0 it is 2, with chosen 5 it is 1, which is
        // unvisited in that pass.
        choose(*form, (chosen + 2) % systems::SystemCount);
        form->ScrollBar2->setPosition(form->ScrollBar2->position() + 30);
        form->ScrollBar6->setPosition(form->ScrollBar6->position() - 40);
        // Without this check a state that never changed would make the comparison after opening
        // pass without anything being restored.
        ASSERT_NE(form->session().stored(), saved);

        answers.openPath = path;
        form->Files->openSession();
        // The unvisited system, which has a setting and a best fit again by now, loses both, so
        // opening replaces the whole state instead of merging it into the current one.
        EXPECT_EQ(form->session().stored(), saved);
        EXPECT_EQ(form->session().note(), note);
        // Opening shows just one message: the saved note, of kind Note and with the note's exact
        // text.
        ASSERT_EQ(answers.messages.size(), 1U);
        EXPECT_EQ(answers.messages[0].kind, app::FileDialogs::Kind::Note);
        EXPECT_EQ(answers.messages[0].text, note);
        const app::Setting setting{chosen, *saved.Positions[static_cast<std::size_t>(chosen)]};
        EXPECT_EQ(form->session().setting(), setting);
        expectWindowShows(*form, setting);
        // The history starts at the opened setting.
        form->session().undo();
        EXPECT_EQ(form->session().stored(), saved);

        // Another window, with a state and best fits of its own, opens the same session.
        auto other = openWindow();
        Answers otherAnswers;
        other->Files->setDialogs(fakeDialogs(otherAnswers));
        choose(*other, unvisited);
        other->Button3->click();
        otherAnswers.openPath = path;
        other->Files->openSession();
        EXPECT_EQ(other->session().stored(), saved);
        expectWindowShows(*other, setting);
    }
}

// ---- Files that are refused ----

QJsonObject objectOf(const QByteArray& bytes) {
    // For bytes that are not a JSON object, fromJson gives a null document and object() an empty
    // object; here it is only given the valid file.
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray bytesOf(const QJsonObject& o) {
    // QJsonDocument::toJson writes indented JSON by default, so edited files are rewritten by Qt
    // rather than by the session writer.
    return QJsonDocument(o).toJson();
}

// Sets (or with an undefined value removes) the value at `path` of nested objects.
void setAt(QJsonObject& o, QStringList path, const QJsonValue& value) {
    // path is a copy, so taking keys off it during the recursion leaves the caller's list
    // unchanged.
    const QString key = path.takeFirst();
    if (path.isEmpty()) {
        if (value.isUndefined())
            o.remove(key);
        else
            o.insert(key, value);
        return;
    }
    // A key that is missing or holds no object yields an empty object, so intermediate sections
    // are created; QJsonObject is a value, so the edited inner object has to be put back with
    // insert.
    QJsonObject inner = o.value(key).toObject();
    setAt(inner, path, value);
    o.insert(key, inner);
}

// One spoilt file: a name for the trace, a way to make its bytes from the valid file, and a piece
// of the message it must produce.
struct BadFile {
    const char* what;
    // Given the valid file's bytes, returns the bytes to write for this case.
    std::function<QByteArray(const QByteArray& good)> bytes;
    const char* message; // a part of the message that names the problem
};

// Parses the valid file, changes the one entry at path and writes it again, so each such case
// differs from a good file in a single place.
std::function<QByteArray(const QByteArray&)> edited(QStringList path, QJsonValue value) {
    return [path, value](const QByteArray& good) {
        QJsonObject o = objectOf(good);
        setAt(o, path, value);
        return bytesOf(o);
    };
}

// Ignores the valid file and returns fixed bytes.
std::function<QByteArray(const QByteArray&)> raw(QByteArray bytes) {
    return [bytes](const QByteArray&) { return bytes; };
}

// The paths reach Gaia BH1's entries because the valid file is written with that system chosen and
// fitted, so those entries exist to spoil.
const QStringList kBh1Setting{QStringLiteral("systems"), QStringLiteral("gaia_bh1"),
                              QStringLiteral("setting")};
const QStringList kBh1Best{QStringLiteral("systems"), QStringLiteral("gaia_bh1"),
                           QStringLiteral("bestFit")};

// Works on a copy, so kBh1Setting + "omega" builds a longer path and leaves the constant as it is.
QStringList operator+(QStringList a, const char* key) {
    a.append(QString::fromUtf8(key));
    return a;
}

// Every case must be refused with one Problem message naming the file and containing its fragment,
// with the window left unchanged; the loop in the test below checks this case by case.
const BadFile kBadFiles[] = {
    {"empty", raw(""), "Die Datei ist leer."},
    {"cut short", [](const QByteArray& good) { return good.left(good.size() / 2); },
     "unvollständig"},
    {"not JSON", raw("Sitzung vom Dienstag: Gaia BH1, alles gut\n"),
     "Zeile 1, Spalte 1: unerwartetes Zeichen: „S“"},
    {"a JSON list", raw("[1, 2, 3]"), "keine Sitzung von Dunkle Begleiter"},
    {"another program's JSON", edited({QStringLiteral("format")}, QStringLiteral("Tabelle")),
     "keine Sitzung von Dunkle Begleiter"},
    {"newer format", edited({QStringLiteral("version")}, 2), "hat das Format 2"},
    {"no version", edited({QStringLiteral("version")}, QJsonValue::Undefined),
     "nennt keine gültige Formatversion"},
    {"version as text", edited({QStringLiteral("version")}, QStringLiteral("1")),
     "nennt keine gültige Formatversion"},
    {"unknown chosen system", edited({QStringLiteral("system")}, QStringLiteral("gaia_bh9")),
     "„gaia_bh9“ gibt es in diesem Programm nicht"},
    {"chosen system as number", edited({QStringLiteral("system")}, 0), "ist aber eine Zahl"},
    {"unknown system's entry",
     edited({QStringLiteral("systems"), QStringLiteral("cygnus_x1")}, QJsonObject{}),
     "„cygnus_x1“ gibt es in diesem Programm nicht"},
    {"period beyond the system's slider",
     edited({QStringLiteral("systems"), QStringLiteral("j1655"), QStringLiteral("setting"),
             QStringLiteral("period")},
            501),
     "J1655-40, Einstellung, „period“ = 501 liegt außerhalb des Reglerbereichs 1 bis 500"},
    {"negative inclination", edited(kBh1Setting + "inclination", -1),
     "„inclination“ = -1 liegt außerhalb des Reglerbereichs 0 bis 1800"},
    {"a word for a number", edited(kBh1Setting + "omega", QStringLiteral("viel")),
     "„omega“ muss eine ganze Zahl sein, ist aber ein Text"},
    {"a fraction for a position", edited(kBh1Setting + "period", 18539.5),
     "„period“ muss eine ganze Zahl sein, ist aber 18539.5"},
    {"a huge number", edited(kBh1Setting + "compactMass", 1e300),
     "„compactMass“ = 1e+300 liegt außerhalb des Reglerbereichs"},
    {"null for a number", edited(kBh1Setting + "timeOffset", QJsonValue::Null),
     "„timeOffset“ muss eine ganze Zahl sein, ist aber leer (null)"},
    {"a number too large for JSON",
     raw("{\"format\": \"Dunkle Begleiter Sitzung\", \"version\": "
         "1e99999}"),
     "Zeile 1, Spalte 51: eine Zahl, die zu groß oder zu klein ist"},
    // Hand-edited files: each fault named where it is, none taken for a file cut short.
    {"a control character between the entries",
     [](const QByteArray& good) {
         // Places a control character just before the "format" key, which is between entries
         // rather than inside a string.
         QByteArray bytes = good;
         bytes.replace("\"format\"", "\a\"format\"");
         return bytes;
     },
     "unerwartetes Zeichen: das Steuerzeichen U+0007"},
    {"a position with a leading zero",
     [](const QByteArray& good) {
         QByteArray bytes = good;
         // Depends on the writer producing exactly the text "eccentricity": 432 in the valid file;
         // if the text differs nothing is replaced, the file stays valid and the case fails.
         bytes.replace("\"eccentricity\": 432", "\"eccentricity\": 0432");
         return bytes;
     },
     "eine Zahl mit führender Null"},
    {"single quotes", raw("{'format': 'Dunkle Begleiter Sitzung'}"),
     "Zeile 1, Spalte 2: unerwartetes Zeichen: „'“ (Namen und Texte stehen in doppelten "
     "Anführungszeichen)"},
    {"a trailing comma",
     [](const QByteArray& good) {
         // Trimming first makes the last '}' the outermost object's closing brace, so the comma
         // follows its last entry.
         QByteArray bytes = good.trimmed();
         bytes.insert(bytes.lastIndexOf('}'), ",\n");
         return bytes;
     },
     "ein Komma, dem nichts mehr folgt, vor der schließenden Klammer"},
    {"a bare number", raw("5"), "keine Sitzung von Dunkle Begleiter"},
    {"UTF-16 without a byte order mark",
     [](const QByteArray& good) {
         // Writes the text as raw UTF-16 code units in host byte order; on a little-endian host
         // the ASCII '{' is followed by a zero byte, hence column 2.
         const QString text = QString::fromUtf8(good);
         // size() counts UTF-16 units, two bytes each.
         return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
     },
     "Zeile 1, Spalte 2: ein Nullbyte"},
    {"a picture renamed", raw(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
     "Zeile 1, Spalte 1: Text, der kein gültiges UTF-8 ist"},
    {"a list for the systems", edited({QStringLiteral("systems")}, QJsonArray{1, 2}),
     "„systems“ muss ein Abschnitt in geschweiften Klammern sein, ist aber eine Liste"},
    {"a missing slider", edited(kBh1Setting + "eccentricity", QJsonValue::Undefined),
     "Gaia BH1, Einstellung: der Eintrag „eccentricity“ fehlt"},
    {"a misspelt slider", edited(kBh1Setting + "perod", 100), "unbekannter Eintrag „perod“"},
    {"the chosen system without a setting", edited(kBh1Setting, QJsonValue::Undefined),
     "Für das gewählte System „Gaia BH1“ fehlt die Einstellung"},
    {"a note that is no text", edited({QStringLiteral("note")}, QJsonArray{}),
     "Der Hinweis muss ein Text sein"},
    {"a note too long", edited({QStringLiteral("note")}, QString(4001, QLatin1Char('x'))),
     "Der Hinweis ist mit 4001 Zeichen zu lang"},
    // Counted as the reader counts them: 4001 emoji, each two UTF-16 units.
    {"a note of too many emoji",
     edited({QStringLiteral("note")}, QStringLiteral("\U0001F30C").repeated(4001)),
     "Der Hinweis ist mit 4001 Zeichen zu lang"},
    {"a best fit better than its setting", edited(kBh1Best + "rmsKmS", 0.01),
     "Gaia BH1, bester Fit: die Abweichung 0.01 km/s passt nicht zur Einstellung"},
    {"a negative best fit", edited(kBh1Best + "rmsKmS", -1.0), "„rmsKmS“ muss eine Zahl ab 0 sein"},
    {"a best fit that misses dots",
     edited(kBh1Best + "setting", QJsonObject{{QStringLiteral("period"), 18539},
                                              {QStringLiteral("eccentricity"), 432},
                                              {QStringLiteral("omega"), 1651},
                                              {QStringLiteral("compactMass"), 927},
                                              {QStringLiteral("timeOffset"), 200},
                                              {QStringLiteral("inclination"), 1268}}),
     "deckt nicht alle Punkte ab"},
    {"a file far too large",
     [](const QByteArray& good) { return good + QByteArray(300 * 1024, ' '); },
     "zu groß für eine Sitzung (höchstens 256 KB)"},
    {"text that is no UTF-8",
     [](const QByteArray& good) {
         // Adds a note entry in front of "format" whose text bytes are not valid UTF-8, leaving
         // the rest of the file valid.
         QByteArray bytes = good;
         bytes.replace("\"format\"", "\"note\": \"\xC3\x28\", \"format\"");
         return bytes;
     },
     "kein gültiges UTF-8"},
};

// The state a refused file must leave exactly as it was.
struct WindowState {
    // The stored state, the setting, the note, the draw count, the curve's address and Edit1's
    // text: any of them changing makes a refused file fail the comparison.
    app::Session::Stored stored;
    app::Setting setting;
    QString note;
    int draws;
    // Compared by address, so even an identical curve built anew counts as a change.
    const orbit::Curve* curve;
    QString rms;
    // Defaulted equality compares every field in order.
    friend bool operator==(const WindowState&, const WindowState&) = default;
};
WindowState stateOf(const TForm1& form) {
    return {form.session().stored(), form.session().setting(), form.session().note(),
            form.drawCount(),        form.shownCurve().get(),  form.Edit1->text()};
}

TEST(Sessions, BadFilesAreRefusedWithTheirProblemAndChangeNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto form = openWindow();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    // A valid file to spoil: Gaia BH1 at its fit, with a note.
    form->Button3->click();
    answers.note = QStringLiteral("Hinweis");
    form->Files->editNote();
    // The valid file is built by the same writer a save uses, and the next line checks that the
    // parser accepts it, so every refusal below comes from the spoiling alone.
    const QByteArray good = app::sessionfile::write(form->session().stored());
    ASSERT_TRUE(std::holds_alternative<app::Session::Stored>(app::sessionfile::parse(good)));

    // The window the files are opened in holds another state.
    form->RadioButton2->click();
    form->Button3->click();
    form->ScrollBar2->setPosition(form->ScrollBar2->position() + 7);
    answers.note = QStringLiteral("alter Hinweis");
    form->Files->editNote();
    const WindowState before = stateOf(*form);
    ASSERT_NE(before.stored.System, systems::GaiaBH1);

    int index = 0;
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        // Each case gets its own file name, since the message has to name the file and the check
        // must see the right one.
        const QString path = dir.filePath(QStringLiteral("kaputt%1.dbsitzung").arg(index++));
        ASSERT_TRUE(writeFile(path, bad.bytes(good)));
        // Cleared on every pass so that only the messages from this case are counted.
        answers.messages.clear();
        // openSessionFile reports a refusal by returning false.
        EXPECT_FALSE(form->Files->openSessionFile(path));
        ASSERT_EQ(answers.messages.size(), 1U);
        const QString text = answers.messages[0].text;
        EXPECT_EQ(answers.messages[0].kind, app::FileDialogs::Kind::Problem);
        EXPECT_TRUE(text.contains(QFileInfo(path).fileName())) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(bad.message))) << text.toStdString();
        // The window's state is compared field by field, draw count and curve included, so not
        // even a redraw may follow a refusal.
        EXPECT_EQ(stateOf(*form), before);
    }
}

// Where a hand-edited file goes wrong, the message points at the line and column a text
// editor shows, counted in characters.
TEST(JsonSyntax, FaultsAreFoundWhereTheyAreAndOnlyThere) {
    using Kind = app::jsonsyntax::Fault::Kind;
    // kind is empty for text that must pass; line and column are 1-based character positions.
    struct Case {
        const char* what;
        std::string text;
        std::optional<Kind> kind;
        int line = 0;
        int column = 0;
    };
    // Positions at the end point one past the last character: "{\"a\": [1," is 9 characters, so it
    // ends at column 10, and three spaces end at column 4; in "{\"ä€😀\": x}" the x is the 9th
    // character, though many more bytes in.
    const Case cases[] = {
        {"an object", "{\"a\": [1, -2.5e3, true, null, \"x\\u00e4\"]}", std::nullopt},
        {"a byte order mark and a tab in a text", "\xEF\xBB\xBF{\"a\": \"x\ty\"}", std::nullopt},
        {"cut short", "{\"a\": [1,", Kind::UnexpectedEnd, 1, 10},
        {"a stray quote on line 3", "{\n  \"a\": 1,\n  'b': 2}", Kind::UnexpectedCharacter, 3, 3},
        {"columns count characters", "{\"ä€😀\": x}", Kind::UnexpectedCharacter, 1, 9},
        {"a leading zero", "[1, 007]", Kind::LeadingZero, 1, 5},
        {"a negative leading zero", "[-01]", Kind::LeadingZero, 1, 3},
        {"zero itself", "[0, -0, 0.5]", std::nullopt},
        {"a trailing comma in an array", "[1, 2,\n]", Kind::TrailingComma, 1, 6},
        {"a trailing comma in an object", "{\"a\": 1 , }", Kind::TrailingComma, 1, 9},
        {"an unknown escape", "[\"a\\qb\"]", Kind::BadEscape, 1, 4},
        {"a short unicode escape", "[\"\\u12g4\"]", Kind::BadEscape, 1, 3},
        {"a number beyond a double", "[1e400]", Kind::NumberOutOfRange, 1, 2},
        {"a number below a double", "[1e-400]", Kind::NumberOutOfRange, 1, 2},
        {"a missing digit", "[1.]", Kind::UnexpectedCharacter, 1, 4},
        {"something after the end", "{} {}", Kind::ExtraContent, 1, 4},
        {"a word", "[tru]", Kind::UnexpectedCharacter, 1, 5},
        {"a lone continuation byte", "[\"\x80\"]", Kind::NotUtf8, 1, 3},
        {"an overlong slash", "[\"\xC0\xAF\"]", Kind::NotUtf8, 1, 3},
        {"a NUL byte", std::string("[1,\0 2]", 7), Kind::NotText, 1, 4},
        {"nothing", "   ", Kind::UnexpectedEnd, 1, 4},
        {"deep", std::string(app::jsonsyntax::MaxDepth + 1, '['), Kind::TooDeep, 1,
         app::jsonsyntax::MaxDepth + 1},
        {"as deep as allowed",
         std::string(app::jsonsyntax::MaxDepth, '[') + std::string(app::jsonsyntax::MaxDepth, ']'),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // check returns no fault for valid text and otherwise one fault with its kind and place.
        const std::optional<app::jsonsyntax::Fault> f = app::jsonsyntax::check(c.text);
        // Stops the case when the verdict is wrong, so the fault's fields are never read from an
        // empty optional.
        ASSERT_EQ(f.has_value(), c.kind.has_value());
        if (!f)
            continue;
        EXPECT_EQ(f->kind, *c.kind);
        EXPECT_EQ(f->line, c.line);
        EXPECT_EQ(f->column, c.column);
    }
}

// The note's length as the reader sees it: an emoji is one character, not two UTF-16 units;
// a note that few characters make huge is refused too, since its file would not open again.
TEST(Sessions, TheNoteIsCountedInCharactersAsSeen) {
    auto form = openWindow();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    // The emoji lies outside the Basic Multilingual Plane, so each one takes two UTF-16 units:
    // 2500 emoji are 5000 units.
    const QString emoji = QStringLiteral("\U0001F30C").repeated(2500);
    ASSERT_EQ(emoji.size(), 5000);
    EXPECT_EQ(app::sessionfile::noteLength(emoji), 2500);
    // A base letter with two combining marks shows as one character and counts as one.
    EXPECT_EQ(app::sessionfile::noteLength(QStringLiteral("e\u0301\u0327")), 1);
    answers.note = emoji;
    // 2500 characters lies below the 4001 that the bad-file table refuses, so the note is taken
    // without a message.
    form->Files->editNote();
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(form->session().note(), emoji);
    // Writing and parsing again returns the same note, so a note the editor accepts also opens
    // again.
    const QByteArray bytes = app::sessionfile::write(form->session().stored());
    const auto parsed = app::sessionfile::parse(bytes);
    ASSERT_TRUE(std::holds_alternative<app::Session::Stored>(parsed));
    EXPECT_EQ(std::get<app::Session::Stored>(parsed).Note, emoji);

    // One character with a hundred thousand accents.
    answers.note = QStringLiteral("e") + QString(100000, QChar(0x0301));
    form->Files->editNote();
    ASSERT_EQ(answers.messages.size(), 1U);
    EXPECT_TRUE(answers.messages[0].text.contains(QStringLiteral("zu lang")));
    // The refused note leaves the earlier one in place.
    EXPECT_EQ(form->session().note(), emoji);
}

#ifdef Q_OS_LINUX
// A file whose name is not UTF-8 (an old USB stick, a Latin-1 system) reaches the program
// with replacement characters in its name; it is not "gone", it cannot be named.
TEST(Sessions, AFileWhoseNameIsNoUtf8IsNotCalledMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name is built from bytes, with one byte that cannot stand alone in UTF-8.
    const QByteArray name = QFile::encodeName(dir.path()) + "/Stunde\xE4.dbsitzung";
    {
        // fopen takes the bytes as they are, so the file gets that name without Qt converting it;
        // it is left empty.
        std::FILE* f = std::fopen(name.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    auto form = openWindow();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    // What Qt makes of such a name from the command line or a drop.
    const QString path = QString::fromLocal8Bit(name);
    // Under a locale that decodes that byte, the path would be fine and the test would have
    // nothing to check, so it stops here.
    ASSERT_TRUE(path.contains(QChar::ReplacementCharacter));
    EXPECT_FALSE(form->Files->openSessionFile(path));
    ASSERT_EQ(answers.messages.size(), 1U);
    EXPECT_TRUE(answers.messages[0].text.contains(QStringLiteral("nicht in UTF-8")))
        << answers.messages[0].text.toStdString();
    // The message must say the name cannot be represented, not that the file does not exist.
    EXPECT_FALSE(answers.messages[0].text.contains(QStringLiteral("gibt es nicht")));
}
#endif

// What cannot be read as a file at all: nothing there, a folder, and on Unix a pipe that
// would never end and a device.
TEST(Sessions, WhatIsNoReadableFileIsRefusedWithoutWaitingForIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder carrying the session ending, so the ending alone cannot make it look like a session
    // file.
    QDir(dir.path()).mkdir(QStringLiteral("ordner.dbsitzung"));
    struct Case {
        QString path;
        const char* message;
    };
    std::vector<Case> cases{
        {dir.filePath(QStringLiteral("fehlt.dbsitzung")), "gibt es nicht"},
        {dir.filePath(QStringLiteral("ordner.dbsitzung")), "keine gewöhnliche Datei"}};
#ifndef _WIN32
    const QString fifo = dir.filePath(QStringLiteral("rohr.dbsitzung"));
    // Opening a FIFO for reading blocks until a writer appears, and none ever does, so the test
    // can only end if the path is refused without being read.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    cases.push_back({fifo, "keine gewöhnliche Datei"});
    // /dev/zero never ends, so reading it up to its end would never return.
    cases.push_back({QStringLiteral("/dev/zero"), "keine gewöhnliche Datei"});
#endif
    auto form = openWindow();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    // The untouched window's state; each refusal must leave all of it as it was.
    const WindowState before = stateOf(*form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        answers.messages.clear();
        EXPECT_FALSE(form->Files->openSessionFile(c.path));
        ASSERT_EQ(answers.messages.size(), 1U);
        EXPECT_TRUE(answers.messages[0].text.contains(QString::fromUtf8(c.message)))
            << answers.messages[0].text.toStdString();
        EXPECT_EQ(stateOf(*form), before);
    }
}

// The session's own guard: a state that cannot be is not put in place, even in part.
TEST(Sessions, TheSessionTakesOnlyAPossibleStateAndThatInOneStep) {
    // A session with its own state, Gaia BH2 with a moved omega, to show that no bad state changes
    // it.
    app::Session session;
    session.switchSystem(systems::GaiaBH2);
    session.setPosition(orbit::Slider::Omega, 1234);
    const app::Session::Stored before = session.stored();
    // Counts every emission of changed, so a refusal that emitted even once would show up.
    QSignalSpy changes(&session, &app::Session::changed);

    // A state that can be: J1655 chosen with its fit, start positions on Gaia BH1, and a best fit
    // for Gaia BH3.
    app::Session::Stored good;
    good.System = systems::J1655;
    good.Positions[systems::J1655] = systems::SystemAt(systems::J1655).Fit;
    good.Positions[systems::GaiaBH1] = orbit::StartPositions;
    good.BestFits[systems::GaiaBH3] =
        app::Session::Best{3.5, systems::SystemAt(systems::GaiaBH3).Fit};

    struct Case {
        const char* what;
        std::function<void(app::Session::Stored&)> spoil;
    };
    // Each case spoils one field of a copy of good, covering the chosen system, its setting,
    // another system's setting and a best fit.
    const Case cases[] = {
        {"a system outside the table", [](auto& s) { s.System = systems::SystemCount; }},
        {"no setting for the chosen system", [](auto& s) { s.Positions[systems::J1655].reset(); }},
        {"a period beyond the system's range",
         [](auto& s) { s.Positions[systems::J1655]->Period = 501; }},
        {"another system's setting out of range",
         [](auto& s) { s.Positions[systems::GaiaBH1]->Inclination = 1801; }},
        {"a best fit out of range",
         [](auto& s) { s.BestFits[systems::GaiaBH3]->Positions.TimeOffset = -801; }},
        {"a negative best fit", [](auto& s) { s.BestFits[systems::GaiaBH3]->RmsKmS = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::Session::Stored bad = good;
        c.spoil(bad);
        // The static check and replaceState agree, and the refused state neither changes the
        // session nor emits changed.
        EXPECT_FALSE(app::Session::isPossible(bad));
        EXPECT_FALSE(session.replaceState(bad));
        EXPECT_EQ(session.stored(), before);
        EXPECT_EQ(changes.count(), 0);
    }

    // The valid state is taken whole and announced with a single changed signal.
    ASSERT_TRUE(session.replaceState(good));
    EXPECT_EQ(session.stored(), good);
    EXPECT_EQ(changes.count(), 1);
    // One step, and no step back into the state before it.
    session.undo();
    EXPECT_EQ(session.stored(), good);
    // A later move undoes back to the replaced state, not further.
    session.setPosition(orbit::Slider::Omega, 10);
    session.undo();
    EXPECT_EQ(session.stored(), good);
}

// Moves along the mass curve need a curve: on the bare chart after a switch or "Löschen"
// nothing moves, whatever view the input came from.
TEST(Sessions, MovesAlongTheMassCurveNeedACurveOnTheChart) {
    // Covers both ways to a bare chart: a switch of system and a clear.
    for (const bool switched : {true, false}) {
        app::Session session;
        // applyBestFit puts a curve on the chart, which the assertion confirms before it is taken
        // away.
        session.applyBestFit();
        ASSERT_TRUE(session.showsCurve());
        if (switched)
            session.switchSystem(systems::GaiaNS1);
        else
            session.clear();
        EXPECT_FALSE(session.showsCurve());
        const app::Setting before = session.setting();
        // A whole drag and a keyboard step, both with no curve shown, must leave the setting
        // unchanged.
        session.beginMassCurveDrag();
        session.moveAlongMassCurve(500);
        session.stepAlongMassCurve(5);
        session.endMassCurveDrag();
        EXPECT_EQ(session.setting(), before);
        // Once redraw has put a curve back, a step changes the setting again, which shows the
        // earlier no-change came from the missing curve.
        session.redraw();
        session.stepAlongMassCurve(-5);
        EXPECT_NE(session.setting(), before);
    }
}

// The session keeps the setting last shown on each system, while a switch still takes the
// sliders along as it always did.
TEST(Sessions, TheLastSettingOfEachSystemIsKept) {
    app::Session session;
    // The setting before the switch, on the system named onBh1.
    session.setPosition(orbit::Slider::Omega, 500);
    const orbit::SliderPositions onBh1 = session.positions();
    // The sliders keep their positions across the switch.
    session.switchSystem(systems::GaiaNS1);
    EXPECT_EQ(session.positions(), onBh1);
    session.setPosition(orbit::Slider::Eccentricity, 100);
    const orbit::SliderPositions onNs1 = session.positions();
    session.switchSystem(systems::GaiaBH1);
    session.setPosition(orbit::Slider::Omega, 700);
    // Gaia NS1 keeps the setting last shown on it, Gaia BH1 its current one, and J1655, never
    // shown, has no entry.
    const app::Session::Stored s = session.stored();
    EXPECT_EQ(s.System, systems::GaiaBH1);
    EXPECT_EQ(s.Positions[systems::GaiaNS1], onNs1);
    EXPECT_EQ(s.Positions[systems::GaiaBH1], session.positions());
    EXPECT_FALSE(s.Positions[systems::J1655].has_value());
    // An undo back onto the other system keeps that system's entry current.
    session.undo();
    session.undo();
    EXPECT_EQ(session.system(), systems::GaiaNS1);
    // After the undo, Gaia NS1's stored entry matches what is on screen.
    EXPECT_EQ(session.stored().Positions[systems::GaiaNS1], session.positions());
}

// ---- The ways a session is opened ----

TEST(Sessions, ASessionDroppedOntoTheWindowOpensAndOtherDropsAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto form = openWindow();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    form->RadioButton4->click();
    form->Button3->click();
    // The saved state is Button3's result on the system behind RadioButton4, written to disk as a
    // session.
    const app::Session::Stored saved = form->session().stored();
    const QString path = dir.filePath(QStringLiteral("gezogen.dbsitzung"));
    ASSERT_TRUE(writeFile(path, app::sessionfile::write(saved)));
    const QString other = dir.filePath(QStringLiteral("bild.png"));
    ASSERT_TRUE(writeFile(other, "kein Bild"));
    // The window is then moved elsewhere, so an accepted drop shows up as a change back to saved.
    form->RadioButton1->click();
    form->ScrollBar2->setPosition(55);
    const WindowState before = stateOf(*form);

    auto drag = [&](const QList<QUrl>& urls) {
        // The events do not own the mime data, so it is freed only after both events have been
        // sent.
        auto* mime = new QMimeData;
        mime->setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        // The drop is sent even when the enter event was refused, so a refused drag must also
        // leave its drop without effect.
        const bool accepted = enter.isAccepted();
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        delete mime;
        return accepted;
    };
    // Other files, two at once, something that is not a local file: not taken.
    EXPECT_FALSE(drag({QUrl::fromLocalFile(other)}));
    EXPECT_FALSE(drag({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    EXPECT_FALSE(drag({QUrl(QStringLiteral("https://example.org/a.dbsitzung"))}));
    EXPECT_EQ(stateOf(*form), before);
    EXPECT_TRUE(answers.messages.empty());

    // One local session file is accepted and opened.
    EXPECT_TRUE(drag({QUrl::fromLocalFile(path)}));
    EXPECT_EQ(form->session().stored(), saved);
}

TEST(Sessions, TheCommandLineNamesTheFileToOpen) {
    struct Case {
        QStringList arguments;
        QString path;
    };
    const Case cases[] = {
        {{QStringLiteral("dunkle-begleiter")}, {}},
        {{QStringLiteral("dunkle-begleiter"), QStringLiteral("--unbekannt")}, {}},
        {{QStringLiteral("dunkle-begleiter"), QStringLiteral("/home/l/Stunde 3.dbsitzung")},
         QStringLiteral("/home/l/Stunde 3.dbsitzung")},
        {{QStringLiteral("dunkle-begleiter"), QStringLiteral("--x"), QStringLiteral("a.dbsitzung"),
          QStringLiteral("b.dbsitzung")},
         QStringLiteral("a.dbsitzung")},
    };
    // The first argument is the program; options are skipped, the first remaining argument is the
    // path, later ones are ignored, and with none the path is empty.
    for (const Case& c : cases)
        EXPECT_EQ(app::sessionPathFromArguments(c.arguments), c.path)
            << c.arguments.join(QLatin1Char(' ')).toStdString();
}

// Opening a session brings the chart to the front, from under the screens too.
TEST(Sessions, OpeningASessionClosesTheScreensOverTheChart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Built directly and shown, and the next assertion checks that Panel4 is showing before the
    // session is opened.
    auto form = std::make_unique<TForm1>();
    form->show();
    Answers answers;
    form->Files->setDialogs(fakeDialogs(answers));
    ASSERT_FALSE(form->Panel4->isHidden());
    form->Button9->click();
    // A state that holds only the chosen system's setting, with nothing for the rest.
    app::Session::Stored state;
    state.System = systems::GaiaBH3;
    state.Positions[systems::GaiaBH3] = systems::SystemAt(systems::GaiaBH3).Fit;
    const QString path = dir.filePath(QStringLiteral("s.dbsitzung"));
    ASSERT_TRUE(writeFile(path, app::sessionfile::write(state)));
    // The open must succeed, and afterwards Panel4 and Panel6 are both hidden and the chart shows
    // the opened setting.
    ASSERT_TRUE(form->Files->openSessionFile(path));
    EXPECT_TRUE(form->Panel4->isHidden());
    EXPECT_TRUE(form->Panel6->isHidden());
    expectWindowShows(*form, {systems::GaiaBH3, systems::SystemAt(systems::GaiaBH3).Fit});
}

// A teacher's note is text, never markup: a picture tag in it loads nothing and shows as
// written.
TEST(Sessions, TheNoteIsShownAsPlainText) {
    // A note with a bold tag and an image tag; rich text would render the one and load the other.
    const QString note = QStringLiteral("<b>Aufgabe</b> <img src=\"/etc/hostname\">");
    QWidget parent;
    bool seen = false;
    // message() runs a modal loop; the zero timer fires inside it, inspects the open box and
    // accepts it so the call returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // Looks the label up by the object name QMessageBox gives it internally, since the box's
        // own format alone does not show what the label renders.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), note);
        box->accept();
    });
    // The real dialogs, not the fakes, since what is checked is how the box itself shows the text.
    app::FileDialogs::standard().message(&parent, app::FileDialogs::Kind::Note,
                                         QStringLiteral("Hinweis zur Sitzung"), note);
    // seen proves the timer ran inside the box, so the checks in it were not skipped.
    EXPECT_TRUE(seen);
}

} // namespace
