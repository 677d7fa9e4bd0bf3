// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/files/sessionfile.h"

#include "app/files/jsonsyntax.h"
#include "orbit/curve.h"
#include "systems/fitpoints.h"
#include "systems/referencesystems.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>

namespace app::sessionfile {

namespace {

// The keys of a setting, in slider order; the values are slider positions, so that a
// setting comes back exactly (period in 1/100 day, eccentricity in 1/1000, omega in 1/100
// degree, mass in 1/100 of the mass unit, offset in pixels, inclination in 1/10 degree).
constexpr std::array<const char*, orbit::SliderCount> kSliderKeys{
    "period", "eccentricity", "omega", "compactMass", "timeOffset", "inclination"};

// Passes the view's length along, so the bytes need no terminating NUL.
QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A system's name in the file: its data table's name, which never changes with a caption.
QString systemKey(int system) {
    // Both write() and systemOfKey() go through this function, so a key that was written always
    // reads back as the same system.
    return fromUtf8(systems::SystemAt(system).DataTable);
}

// Searches every system in index order and returns the first whose key equals `key`; an unknown
// key gives nothing, and callers turn that into a problem that names the key.
std::optional<int> systemOfKey(const QString& key) {
    for (int system = 0; system < systems::SystemCount; ++system)
        if (systemKey(system) == key)
            return system;
    return std::nullopt;
}

QString quoted(const QString& s) {
    return QStringLiteral("„%1“").arg(s);
}

// The phrases fit into messages of the form "ist aber %2". A key absent from its object reads as
// Undefined and is named "nicht vorhanden".
QString typeName(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("leer (null)");
    case QJsonValue::Bool:
        return QStringLiteral("ein Wahrheitswert");
    case QJsonValue::Double:
        return QStringLiteral("eine Zahl");
    case QJsonValue::String:
        return QStringLiteral("ein Text");
    case QJsonValue::Array:
        return QStringLiteral("eine Liste");
    case QJsonValue::Object:
        return QStringLiteral("ein Abschnitt");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nicht vorhanden");
}

// A problem found in the file; the message names where it lies.
struct Problem {
    // Thrown by the checking helpers below and caught only in parse(), so the first problem found
    // ends the reading and becomes the message.
    QString message;
};

// Where in the file a value lies, as a reader of the message finds it: "Gaia BH1,
// Einstellung, „period“".
class Place {
public:
    Place() = default;
    // Returns an extended copy, so a caller's Place is never changed by what a nested check adds:
    // file.then(quoted("systems")).text() gives "Datei, „systems“" while `file` itself stays
    // "Datei".
    Place then(const QString& part) const {
        Place p = *this;
        p.parts_.append(part);
        return p;
    }
    QString text() const { return parts_.join(QStringLiteral(", ")); }

private:
    QStringList parts_;
};

// The message names both the place and what the value actually is, so a missing entry reads "nicht
// vorhanden" and a null entry reads "leer (null)".
QJsonObject objectAt(const QJsonValue& v, const Place& place) {
    if (!v.isObject())
        throw Problem{QStringLiteral("%1 muss ein Abschnitt in geschweiften Klammern sein, ist "
                                     "aber %2.")
                          .arg(place.text(), typeName(v))};
    return v.toObject();
}

// Unknown entries are refused: a misspelt key would otherwise be dropped without a word.
void onlyKeys(const QJsonObject& o, std::initializer_list<const char*> allowed,
              const Place& place) {
    // Each key of `o` is compared with every allowed name, and the first key that matches none of
    // them throws.
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* key : allowed)
            known = known || it.key() == QLatin1String(key);
        if (!known)
            throw Problem{
                QStringLiteral("%1: unbekannter Eintrag %2.").arg(place.text(), quoted(it.key()))};
    }
}

// Only an absent key counts as missing. A key that is present but null is returned, and the
// caller's type check refuses it.
QJsonValue required(const QJsonObject& o, const char* key, const Place& place) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        throw Problem{QStringLiteral("%1: der Eintrag %2 fehlt.")
                          .arg(place.text(), quoted(QLatin1String(key)))};
    return v;
}

// JSON numbers arrive as doubles. Non-finite or fractional values are refused, and the range is
// checked on the double before the cast, so a value such as 1e12 never reaches the int32
// conversion. For example, with a range of 0 to 2000, 12.5 is refused as not whole and 3000 as out
// of range.
std::int32_t wholeNumber(const QJsonValue& v, std::int32_t min, std::int32_t max,
                         const Place& place) {
    if (!v.isDouble())
        throw Problem{QStringLiteral("%1 muss eine ganze Zahl sein, ist aber %2.")
                          .arg(place.text(), typeName(v))};
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d))
        throw Problem{QStringLiteral("%1 muss eine ganze Zahl sein, ist aber %2.")
                          .arg(place.text(), QString::number(d, 'g', 15))};
    if (d < min || d > max)
        throw Problem{QStringLiteral("%1 = %2 liegt außerhalb des Reglerbereichs %3 bis %4.")
                          .arg(place.text(), QString::number(d, 'g', 15), QString::number(min),
                               QString::number(max))};
    return static_cast<std::int32_t>(d);
}

orbit::SliderPositions settingAt(const QJsonValue& v, int system, const Place& place) {
    const QJsonObject o = objectAt(v, place);
    // An initializer_list cannot be built from the array, so the keys are listed by index; the
    // list has to match the six entries of kSliderKeys.
    onlyKeys(o,
             {kSliderKeys[0], kSliderKeys[1], kSliderKeys[2], kSliderKeys[3], kSliderKeys[4],
              kSliderKeys[5]},
             place);
    orbit::SliderPositions p;
    // Every slider's key is required and is checked against this system's own slider range, so a
    // stored setting is always one the sliders can show. The first missing or bad key throws, with
    // the key added to the place.
    for (const orbit::Slider slider : orbit::AllSliders) {
        const char* key = kSliderKeys[orbit::IndexOf(slider)];
        const systems::SliderRange range = systems::sliderRange(system, slider);
        orbit::PositionRef(p, slider) =
            wholeNumber(required(o, key, place), range.Minimum, range.Maximum,
                        place.then(quoted(QLatin1String(key))));
    }
    return p;
}

// A best fit is shown as a figure and can be set again with "einstellen", so its figure
// must be the one its setting gives: it is computed anew and compared.
Session::Best bestFitAt(const QJsonValue& v, int system, const Place& place) {
    const QJsonObject o = objectAt(v, place);
    onlyKeys(o, {"rmsKmS", "setting"}, place);
    const QJsonValue rms = required(o, "rmsKmS", place);
    const Place rmsPlace = place.then(quoted(QStringLiteral("rmsKmS")));
    // Refuses a non-number, an infinite value or a negative value; the message shows the number if
    // there is one, or otherwise the kind of value found.
    if (!rms.isDouble() || !std::isfinite(rms.toDouble()) || rms.toDouble() < 0)
        throw Problem{QStringLiteral("%1 muss eine Zahl ab 0 sein, ist aber %2.")
                          .arg(rmsPlace.text(),
                               rms.isDouble() ? QString::number(rms.toDouble()) : typeName(rms))};
    // The setting is checked before the curve is computed, so MakeCurve only ever sees positions
    // within the sliders' ranges.
    Session::Best best{rms.toDouble(), settingAt(required(o, "setting", place), system,
                                                 place.then(QStringLiteral("Einstellung")))};

    const systems::ReferenceSystem& row = systems::SystemAt(system);
    const orbit::CurveRequest request{system, best.Positions, row.Constants, row.Calibration,
                                      systems::fitPoints(system)};
    std::optional<orbit::FitQuality> quality;
    // Any std::exception from computing the curve leaves `quality` empty, so the file is refused
    // with a Problem below and no exception leaves parse().
    try {
        quality = orbit::MakeCurve(request).Quality;
    } catch (const std::exception&) {
    }
    // A setting whose curve covers no points, or misses some of them, is refused.
    if (!quality || quality->Points == 0 || quality->Inside != quality->Points)
        throw Problem{QStringLiteral("%1: die Kurve dieser Einstellung deckt nicht alle Punkte "
                                     "ab, sie kann kein bester Fit sein.")
                          .arg(place.text())};
    // Beyond the last digits the model's arithmetic may differ between machines.
    const double tolerance = 1e-6 * std::max(1.0, quality->RmsKmS);
    // The tolerance is relative above 1 km/s and absolute below it. For example, a computed value
    // of 12.3 gives a tolerance of 1.23e-5, so a stored 12.30001 passes; a computed value of 0.4
    // gives 1e-6.
    if (std::fabs(quality->RmsKmS - best.RmsKmS) > tolerance)
        throw Problem{QStringLiteral("%1: die Abweichung %2 km/s passt nicht zur Einstellung "
                                     "(sie ergibt %3 km/s).")
                          .arg(place.text(), QString::number(best.RmsKmS, 'g', 10),
                               QString::number(quality->RmsKmS, 'g', 10))};
    // The accepted figure is replaced by this machine's own result, so what is shown matches what
    // "einstellen" reproduces.
    best.RmsKmS = quality->RmsKmS;
    return best;
}

// Does the reverse of settingAt(): each slider's integer position goes under the same key. write()
// uses it both for a setting and for a best fit's setting.
QJsonObject settingObject(const orbit::SliderPositions& p) {
    QJsonObject o;
    for (const orbit::Slider slider : orbit::AllSliders)
        o.insert(QLatin1String(kSliderKeys[orbit::IndexOf(slider)]), orbit::PositionOf(p, slider));
    return o;
}

// Control characters below 0x20 and DEL are named by their hex code, upper case and padded to four
// digits; a tab, for example, becomes "U+0009".
QString characterName(char32_t c) {
    // An invisible character is named by its number.
    if (c < 0x20 || c == 0x7F)
        return QStringLiteral("das Steuerzeichen U+%1")
            .arg(QString::number(static_cast<uint>(c), 16).toUpper(), 4, QLatin1Char('0'));
    return quoted(QString::fromUcs4(&c, 1));
}

// What is wrong with the file's JSON, where a reader finds it: a line and a column, and the
// fault in plain words.
QString syntaxProblem(const jsonsyntax::Fault& f) {
    using Kind = jsonsyntax::Fault::Kind;
    const QString where = QStringLiteral("Zeile %1, Spalte %2").arg(f.line).arg(f.column);
    // An early end is not a wrong character, so it gets its own sentence instead of the
    // "beschädigt" one.
    if (f.kind == Kind::UnexpectedEnd)
        return QStringLiteral("Die Datei ist unvollständig: sie endet mitten im Inhalt (%1).")
            .arg(where);
    QString what;
    switch (f.kind) {
    case Kind::NotText:
        what = QStringLiteral("ein Nullbyte; die Datei ist kein Text in UTF-8 (vielleicht ein "
                              "Bild, ein anderes Format oder Text in UTF-16)");
        break;
    case Kind::NotUtf8:
        what = QStringLiteral("Text, der kein gültiges UTF-8 ist");
        break;
    case Kind::UnexpectedCharacter:
        what = QStringLiteral("unerwartetes Zeichen: %1").arg(characterName(f.character));
        // A single quote usually means a hand-written name, so the hint says which quotes JSON
        // needs.
        if (f.character == U'\'')
            what += QStringLiteral(" (Namen und Texte stehen in doppelten Anführungszeichen)");
        break;
    case Kind::LeadingZero:
        what = QStringLiteral("eine Zahl mit führender Null");
        break;
    case Kind::TrailingComma:
        what = QStringLiteral("ein Komma, dem nichts mehr folgt, vor der schließenden Klammer");
        break;
    case Kind::BadEscape:
        what = QStringLiteral("ein ungültiges Zeichen nach dem Rückstrich „\\“");
        break;
    case Kind::NumberOutOfRange:
        what = QStringLiteral("eine Zahl, die zu groß oder zu klein ist");
        break;
    case Kind::TooDeep:
        what = QStringLiteral("mehr verschachtelte Klammern, als eine Sitzung je hat");
        break;
    case Kind::ExtraContent:
        what = QStringLiteral("nach dem Ende der Sitzung steht noch weiterer Inhalt");
        break;
    // Already returned above; this case is here only so the switch lists every kind.
    case Kind::UnexpectedEnd:
        break;
    }
    return QStringLiteral("Die Datei ist beschädigt oder keine Sitzungsdatei von Dunkle "
                          "Begleiter. %1: %2.")
        .arg(where, what);
}

// Checks in a fixed order: emptiness, the syntax check, an object at the top, Qt's parse, format,
// version, allowed keys, chosen system, note, the per-system entries, and finally the chosen
// system's setting. The first failure throws.
Session::Stored parseOrThrow(const QByteArray& bytes) {
    // Whitespace is trimmed first, so a file holding only blanks or line breaks is called empty
    // rather than cut short.
    if (bytes.trimmed().isEmpty())
        throw Problem{QStringLiteral("Die Datei ist leer.")};
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (const std::optional<jsonsyntax::Fault> fault = jsonsyntax::check(text))
        throw Problem{syntaxProblem(*fault)};
    // A syntactically sound array or number at the top level is not a session.
    if (!jsonsyntax::isObject(text))
        throw Problem{QStringLiteral("Die Datei ist keine Sitzung von Dunkle Begleiter.")};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // The check above refuses everything Qt's reader refuses; should the two ever disagree,
    // the file is still refused, only in Qt's coarser terms.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Problem{QStringLiteral("Die Datei ist beschädigt oder keine Sitzungsdatei von "
                                     "Dunkle Begleiter (%1 bei Byte %2).")
                          .arg(error.errorString())
                          .arg(error.offset)};
    const QJsonObject root = doc.object();
    const Place top;
    const Place file = top.then(QStringLiteral("Datei"));
    // A missing or non-text format entry gives a text that differs from FormatName, so it is
    // refused here.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(FormatName))
        throw Problem{QStringLiteral("Die Datei ist keine Sitzung von Dunkle Begleiter.")};
    const QJsonValue version = root.value(QStringLiteral("version"));
    // A non-number reads as -1 and fails the test below. 0, 1.5 or the text "1" count as invalid,
    // while a whole 2 gets the message about a newer format.
    const double number = version.toDouble(-1);
    if (!version.isDouble() || !std::isfinite(number) || number < 1 || number != std::floor(number))
        throw Problem{QStringLiteral("Die Datei nennt keine gültige Formatversion.")};
    if (number != FormatVersion)
        throw Problem{QStringLiteral("Die Sitzung hat das Format %1; dieses Programm liest "
                                     "Format %2. Eine neuere Version des Programms öffnet sie "
                                     "vielleicht.")
                          .arg(QString::number(number, 'g', 15))
                          .arg(FormatVersion)};
    // Unknown keys are looked for only after the format and version match, so a file of another
    // version is reported by its version.
    onlyKeys(root, {"format", "version", "system", "note", "systems"}, file);

    Session::Stored contents;
    const QJsonValue chosen = required(root, "system", file);
    if (!chosen.isString())
        throw Problem{
            QStringLiteral("Das gewählte System muss als Name angegeben sein, ist aber %1.")
                .arg(typeName(chosen))};
    // The name in the message is cut to 60 characters so that a long key cannot flood it.
    const std::optional<int> system = systemOfKey(chosen.toString());
    if (!system)
        throw Problem{QStringLiteral("Das gewählte System %1 gibt es in diesem Programm nicht.")
                          .arg(quoted(chosen.toString().left(60)))};
    contents.System = *system;

    // The note is optional. Its length is checked with the same rule as for typing one, and the
    // period is added here because noteTooLong's text has none.
    if (const QJsonValue note = root.value(QStringLiteral("note")); !note.isUndefined()) {
        if (!note.isString())
            throw Problem{
                QStringLiteral("Der Hinweis muss ein Text sein, ist aber %1.").arg(typeName(note))};
        if (const std::optional<QString> tooLong = noteTooLong(note.toString()))
            throw Problem{*tooLong + QLatin1Char('.')};
        contents.Note = note.toString();
    }

    // The "systems" section is required and must be an object keyed by system names; any unknown
    // name is refused.
    const QJsonObject perSystem =
        objectAt(required(root, "systems", file), file.then(quoted(QStringLiteral("systems"))));
    for (auto it = perSystem.begin(); it != perSystem.end(); ++it) {
        const std::optional<int> s = systemOfKey(it.key());
        if (!s)
            throw Problem{QStringLiteral("Das System %1 gibt es in diesem Programm nicht.")
                              .arg(quoted(it.key().left(60)))};
        const auto i = static_cast<std::size_t>(*s);
        // Messages about an entry name the system by its caption, not by the key used in the file.
        const Place place = top.then(fromUtf8(systems::SystemAt(*s).Caption));
        const QJsonObject entry = objectAt(it.value(), place);
        onlyKeys(entry, {"setting", "bestFit"}, place);
        // Both "setting" and "bestFit" are optional for each system; whatever is absent stays
        // unset.
        if (const QJsonValue v = entry.value(QStringLiteral("setting")); !v.isUndefined())
            contents.Positions[i] = settingAt(v, *s, place.then(QStringLiteral("Einstellung")));
        if (const QJsonValue v = entry.value(QStringLiteral("bestFit")); !v.isUndefined())
            contents.BestFits[i] = bestFitAt(v, *s, place.then(QStringLiteral("bester Fit")));
    }
    // Only the chosen system must have a setting, since that is the one shown on opening.
    if (!contents.Positions[static_cast<std::size_t>(*system)])
        throw Problem{QStringLiteral("Für das gewählte System %1 fehlt die Einstellung.")
                          .arg(quoted(fromUtf8(systems::SystemAt(*system).Caption)))};
    return contents;
}

} // namespace

// Systems with nothing stored get no entry, and an empty note is left out; parse() reads an absent
// note or entry as nothing stored.
QByteArray write(const Session::Stored& contents) {
    QJsonObject perSystem;
    for (int system = 0; system < systems::SystemCount; ++system) {
        const auto i = static_cast<std::size_t>(system);
        QJsonObject entry;
        if (const auto& p = contents.Positions[i])
            entry.insert(QStringLiteral("setting"), settingObject(*p));
        if (const auto& best = contents.BestFits[i])
            entry.insert(QStringLiteral("bestFit"),
                         QJsonObject{{QStringLiteral("rmsKmS"), best->RmsKmS},
                                     {QStringLiteral("setting"), settingObject(best->Positions)}});
        if (!entry.isEmpty())
            perSystem.insert(systemKey(system), entry);
    }
    // The root always carries format, version, chosen system and the "systems" section, which are
    // the entries parse() requires.
    QJsonObject root{{QStringLiteral("format"), QLatin1String(FormatName)},
                     {QStringLiteral("version"), FormatVersion},
                     {QStringLiteral("system"), systemKey(contents.System)},
                     {QStringLiteral("systems"), perSystem}};
    if (!contents.Note.isEmpty())
        root.insert(QStringLiteral("note"), contents.Note);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Only Problem is caught; any other exception passes on to the caller.
std::variant<Session::Stored, QString> parse(const QByteArray& bytes) {
    try {
        return parseOrThrow(bytes);
    } catch (const Problem& p) {
        return p.message;
    }
}

// Counts the steps from one grapheme boundary to the next. An "é" made of "e" and a combining
// accent is two UTF-16 units but counts once.
int noteLength(const QString& note) {
    // Characters as the reader sees them: an emoji, or a letter with its accents, is one,
    // however many UTF-16 units it takes.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, note);
    int count = 0;
    while (boundaries.toNextBoundary() != -1)
        ++count;
    return count;
}

// The character limit is tested first, then the UTF-8 size. The messages have no closing period,
// so callers can end them as they need.
std::optional<QString> noteTooLong(const QString& note) {
    const int length = noteLength(note);
    if (length > MaxNoteLength)
        return QStringLiteral("Der Hinweis ist mit %1 Zeichen zu lang (höchstens %2)")
            .arg(length)
            .arg(MaxNoteLength);
    // A few characters can take many bytes (an accent on an accent on ...); a note that
    // would make its own file too large to open again is refused as well.
    if (note.toUtf8().size() > MaxNoteBytes)
        return QStringLiteral("Der Hinweis ist zu lang: er braucht mehr als %1 KB")
            .arg(MaxNoteBytes / 1024);
    return std::nullopt;
}

std::variant<Session::Stored, QString> read(const QString& path) {
    const QFileInfo info(path);
    // The checks run from cheapest to costliest: existence, kind, stated size, opening, reading,
    // and the size actually read.
    if (!info.exists()) {
        // A name in another encoding than UTF-8 reaches the program with replacement
        // characters in place of its odd bytes, and no file of that name exists.
        if (path.contains(QChar::ReplacementCharacter))
            return QStringLiteral("Der Name der Datei enthält Zeichen, die das Programm nicht "
                                  "lesen kann (er ist nicht in UTF-8 geschrieben). Mit einem "
                                  "neuen Namen lässt sich die Datei öffnen.");
        return QStringLiteral("Die Datei gibt es nicht (mehr).");
    }
    // Not a device, a pipe or a folder: reading one of those could block or never end.
    if (!info.isFile())
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    // The size is rounded up to whole KB: 300000 bytes gives (300000 + 1023) / 1024 = 293.
    if (info.size() > MaxFileBytes)
        return QStringLiteral("Die Datei ist mit %1 KB zu groß für eine Sitzung (höchstens %2 KB).")
            .arg((info.size() + 1023) / 1024)
            .arg(MaxFileBytes / 1024);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Datei lässt sich nicht lesen (keine Leserechte?).");
    // It may have grown since it was looked at.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Die Datei lässt sich nicht vollständig lesen.");
    if (bytes.size() > MaxFileBytes)
        return QStringLiteral("Die Datei ist zu groß für eine Sitzung (höchstens %1 KB).")
            .arg(MaxFileBytes / 1024);
    return parse(bytes);
}

// Matches files that end in Suffix.
QString dialogFilter() {
    return QStringLiteral("Sitzungen von Dunkle Begleiter (*.%1)").arg(QLatin1String(Suffix));
}

} // namespace app::sessionfile
