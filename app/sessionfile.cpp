// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/sessionfile.h"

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

// The length is passed along, so the view need not end in a null character.
QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A system's name in the file: its data table's name, which never changes with a caption.
QString systemKey(int system) {
    return fromUtf8(systems::SystemAt(system).DataTable);
}

// Linear search over all systems; a key matching none gives no system, and the callers turn that
// into a message.
std::optional<int> systemOfKey(const QString& key) {
    for (int system = 0; system < systems::SystemCount; ++system)
        if (systemKey(system) == key)
            return system;
    return std::nullopt;
}

// Wraps a key or name in German low-high quotation marks for the messages.
QString quoted(const QString& s) {
    return QStringLiteral("„%1“").arg(s);
}

// Names a JSON value's type in German for the messages; Undefined, a value that is not there at
// all, falls through to the last line.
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
    // Thrown by the checks below and caught only in parse, which hands the message to the caller.
    QString message;
};

// Where in the file a value lies, as a reader of the message finds it: "Gaia BH1,
// Einstellung, „period“".
class Place {
public:
    Place() = default;
    // Returns a copy and leaves this place unchanged, so one place can lead to several deeper
    // ones, as a system's place does to its setting and its best fit.
    Place then(const QString& part) const {
        Place p = *this;
        p.parts_.append(part);
        return p;
    }
    QString text() const { return parts_.join(QStringLiteral(", ")); }

private:
    QStringList parts_;
};

// A value that is absent arrives as Undefined and fails here too, named as not present.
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
    // Stops at the first key not among allowed; an empty object passes, and the required checks
    // then report what is missing.
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* key : allowed)
            known = known || it.key() == QLatin1String(key);
        if (!known)
            throw Problem{
                QStringLiteral("%1: unbekannter Eintrag %2.").arg(place.text(), quoted(it.key()))};
    }
}

QJsonValue required(const QJsonObject& o, const char* key, const Place& place) {
    const QJsonValue v = o.value(QLatin1String(key));
    // Only an absent key counts as missing; a key present with null is returned and refused by the
    // type check that follows.
    if (v.isUndefined())
        throw Problem{QStringLiteral("%1: der Eintrag %2 fehlt.")
                          .arg(place.text(), quoted(QLatin1String(key)))};
    return v;
}

std::int32_t wholeNumber(const QJsonValue& v, std::int32_t min, std::int32_t max,
                         const Place& place) {
    // JSON numbers arrive as doubles: 1200 passes, 1200.5 and values that are not numbers are
    // refused.
    if (!v.isDouble())
        throw Problem{QStringLiteral("%1 muss eine ganze Zahl sein, ist aber %2.")
                          .arg(place.text(), typeName(v))};
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d))
        throw Problem{QStringLiteral("%1 muss eine ganze Zahl sein, ist aber %2.")
                          .arg(place.text(), QString::number(d, 'g', 15))};
    // The range is checked on the double before the cast, so the cast never meets a value outside
    // std::int32_t.
    if (d < min || d > max)
        throw Problem{QStringLiteral("%1 = %2 liegt außerhalb des Reglerbereichs %3 bis %4.")
                          .arg(place.text(), QString::number(d, 'g', 15), QString::number(min),
                               QString::number(max))};
    return static_cast<std::int32_t>(d);
}

orbit::SliderPositions settingAt(const QJsonValue& v, int system, const Place& place) {
    const QJsonObject o = objectAt(v, place);
    // All six keys must be there and no others.
    onlyKeys(o,
             {kSliderKeys[0], kSliderKeys[1], kSliderKeys[2], kSliderKeys[3], kSliderKeys[4],
              kSliderKeys[5]},
             place);
    orbit::SliderPositions p;
    for (const orbit::Slider slider : orbit::AllSliders) {
        const char* key = kSliderKeys[orbit::IndexOf(slider)];
        const orbit::SliderInfo& info = orbit::SliderOf(slider);
        // Only the period's maximum depends on the system; every other slider keeps the bounds of
        // its own SliderInfo.
        const std::int32_t max =
            slider == orbit::Slider::Period ? systems::SystemAt(system).PeriodMax : info.Maximum;
        // The place of a bad value ends with its quoted key, so the message points at the one
        // entry.
        orbit::PositionRef(p, slider) = wholeNumber(required(o, key, place), info.Minimum, max,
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
    // The RMS is checked before the setting, so a file with both wrong reports the RMS first.
    if (!rms.isDouble() || !std::isfinite(rms.toDouble()) || rms.toDouble() < 0)
        throw Problem{QStringLiteral("%1 muss eine Zahl ab 0 sein, ist aber %2.")
                          .arg(rmsPlace.text(),
                               rms.isDouble() ? QString::number(rms.toDouble()) : typeName(rms))};
    Session::Best best{rms.toDouble(), settingAt(required(o, "setting", place), system,
                                                 place.then(QStringLiteral("Einstellung")))};

    const systems::ReferenceSystem& row = systems::SystemAt(system);
    // The curve is made from the system's own constants, calibration and fit points, the same
    // inputs for every file.
    const orbit::CurveRequest request{system, best.Positions, row.Constants, row.Calibration,
                                      systems::fitPoints(system)};
    std::optional<orbit::FitQuality> quality;
    // A curve that cannot be made throws; its quality stays empty and the fit is refused below
    // like one that misses dots.
    try {
        quality = orbit::MakeCurve(request).Quality;
    } catch (const std::exception&) {
    }
    if (!quality || quality->Points == 0 || quality->Inside != quality->Points)
        throw Problem{QStringLiteral("%1: die Kurve dieser Einstellung deckt nicht alle Punkte "
                                     "ab, sie kann kein bester Fit sein.")
                          .arg(place.text())};
    // Beyond the last digits the model's arithmetic may differ between machines.
    const double tolerance = 1e-6 * std::max(1.0, quality->RmsKmS);
    // The tolerance is relative above 1 km/s and absolute below: 12.5 km/s allows a difference of
    // 12.5e-6 km/s, 0.3 km/s allows 1e-6.
    if (std::fabs(quality->RmsKmS - best.RmsKmS) > tolerance)
        throw Problem{QStringLiteral("%1: die Abweichung %2 km/s passt nicht zur Einstellung "
                                     "(sie ergibt %3 km/s).")
                          .arg(place.text(), QString::number(best.RmsKmS, 'g', 10),
                               QString::number(quality->RmsKmS, 'g', 10))};
    // The recomputed figure replaces the one in the file, so the best fit holds what this machine
    // computes for its setting.
    best.RmsKmS = quality->RmsKmS;
    return best;
}

// Writes the same keys and units that settingAt reads, so a written setting reads back as the same
// positions.
QJsonObject settingObject(const orbit::SliderPositions& p) {
    QJsonObject o;
    for (const orbit::Slider slider : orbit::AllSliders)
        o.insert(QLatin1String(kSliderKeys[orbit::IndexOf(slider)]), orbit::PositionOf(p, slider));
    return o;
}

// Maps the parser's error to a message; every error not listed gets the general one with its
// character offset.
QString parseErrorText(const QJsonParseError& e) {
    switch (e.error) {
    case QJsonParseError::UnterminatedObject:
    case QJsonParseError::UnterminatedArray:
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("Die Datei ist unvollständig: sie endet mitten im Inhalt.");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("Die Datei ist zu tief verschachtelt für eine Sitzung.");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral(
                   "Die Datei enthält Text, der kein gültiges UTF-8 ist (bei Zeichen %1).")
            .arg(e.offset);
    default:
        break;
    }
    return QStringLiteral("Die Datei ist keine gültige JSON-Datei (Fehler bei Zeichen %1).")
        .arg(e.offset);
}

Contents parseOrThrow(const QByteArray& bytes) {
    // Whitespace alone counts as an empty file too.
    if (bytes.trimmed().isEmpty())
        throw Problem{QStringLiteral("Die Datei ist leer.")};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // An error reported at or beyond the end of the trimmed text means the text stopped early,
    // whatever kind the parser gave, so trailing whitespace does not hide a file that was cut off.
    if (error.error != QJsonParseError::NoError) {
        // A file cut short ends where the parser ran out of text.
        if (error.offset >= bytes.trimmed().size())
            throw Problem{
                QStringLiteral("Die Datei ist unvollständig: sie endet mitten im Inhalt.")};
        throw Problem{parseErrorText(error)};
    }
    // Valid JSON whose top level is a list or a single value is not a session.
    if (!doc.isObject())
        throw Problem{QStringLiteral("Die Datei ist keine Sitzung von Dunkle Begleiter.")};
    const QJsonObject root = doc.object();
    const Place top;
    const Place file = top.then(QStringLiteral("Datei"));
    // The format is checked before onlyKeys, so some other JSON file is called not a session
    // rather than refused for its first unknown key.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(FormatName))
        throw Problem{QStringLiteral("Die Datei ist keine Sitzung von Dunkle Begleiter.")};
    const QJsonValue version = root.value(QStringLiteral("version"));
    const double number = version.toDouble(-1);
    if (!version.isDouble() || !std::isfinite(number) || number < 1 || number != std::floor(number))
        throw Problem{QStringLiteral("Die Datei nennt keine gültige Formatversion.")};
    // Any other whole version, older or newer, is refused with its number named.
    if (number != FormatVersion)
        throw Problem{QStringLiteral("Die Sitzung hat das Format %1; dieses Programm liest "
                                     "Format %2. Eine neuere Version des Programms öffnet sie "
                                     "vielleicht.")
                          .arg(QString::number(number, 'g', 15))
                          .arg(FormatVersion)};
    onlyKeys(root, {"format", "version", "system", "note", "systems"}, file);

    Contents contents;
    const QJsonValue chosen = required(root, "system", file);
    // The chosen system is given by its key, the data table's name, not by an index.
    if (!chosen.isString())
        throw Problem{
            QStringLiteral("Das gewählte System muss als Name angegeben sein, ist aber %1.")
                .arg(typeName(chosen))};
    const std::optional<int> system = systemOfKey(chosen.toString());
    // Names from the file are cut to 60 characters in the message, so a very long key cannot fill
    // the dialog.
    if (!system)
        throw Problem{QStringLiteral("Das gewählte System %1 gibt es in diesem Programm nicht.")
                          .arg(quoted(chosen.toString().left(60)))};
    contents.state.System = *system;

    // The note is optional; an absent one leaves contents.note empty, just as write leaves an
    // empty note out.
    if (const QJsonValue note = root.value(QStringLiteral("note")); !note.isUndefined()) {
        if (!note.isString())
            throw Problem{
                QStringLiteral("Der Hinweis muss ein Text sein, ist aber %1.").arg(typeName(note))};
        // The length counts QString units, that is UTF-16 code units, against MaxNoteLength.
        if (note.toString().size() > MaxNoteLength)
            throw Problem{QStringLiteral("Der Hinweis ist mit %1 Zeichen zu lang (höchstens %2).")
                              .arg(note.toString().size())
                              .arg(MaxNoteLength)};
        contents.note = note.toString();
    }

    const QJsonObject perSystem =
        objectAt(required(root, "systems", file), file.then(quoted(QStringLiteral("systems"))));
    // Systems absent from the section keep no setting and no best fit; a system listed with an
    // empty section likewise.
    for (auto it = perSystem.begin(); it != perSystem.end(); ++it) {
        const std::optional<int> s = systemOfKey(it.key());
        if (!s)
            throw Problem{QStringLiteral("Das System %1 gibt es in diesem Programm nicht.")
                              .arg(quoted(it.key().left(60)))};
        const auto i = static_cast<std::size_t>(*s);
        // Messages within a system start with its caption, not with its key in the file.
        const Place place = top.then(fromUtf8(systems::SystemAt(*s).Caption));
        const QJsonObject entry = objectAt(it.value(), place);
        onlyKeys(entry, {"setting", "bestFit"}, place);
        if (const QJsonValue v = entry.value(QStringLiteral("setting")); !v.isUndefined())
            contents.state.Positions[i] =
                settingAt(v, *s, place.then(QStringLiteral("Einstellung")));
        if (const QJsonValue v = entry.value(QStringLiteral("bestFit")); !v.isUndefined())
            contents.state.BestFits[i] = bestFitAt(v, *s, place.then(QStringLiteral("bester Fit")));
    }
    // Checked after the loop, since the chosen system's entry may stand anywhere in the section.
    if (!contents.state.Positions[static_cast<std::size_t>(*system)])
        throw Problem{QStringLiteral("Für das gewählte System %1 fehlt die Einstellung.")
                          .arg(quoted(fromUtf8(systems::SystemAt(*system).Caption)))};
    return contents;
}

} // namespace

QByteArray write(const Contents& contents) {
    QJsonObject perSystem;
    // Systems with neither setting nor best fit are left out of the section, which reading treats
    // the same as an empty entry.
    for (int system = 0; system < systems::SystemCount; ++system) {
        const auto i = static_cast<std::size_t>(system);
        QJsonObject entry;
        if (const auto& p = contents.state.Positions[i])
            entry.insert(QStringLiteral("setting"), settingObject(*p));
        // The RMS goes out as the double it is; bestFitAt computes it again on reading and accepts
        // it within its tolerance.
        if (const auto& best = contents.state.BestFits[i])
            entry.insert(QStringLiteral("bestFit"),
                         QJsonObject{{QStringLiteral("rmsKmS"), best->RmsKmS},
                                     {QStringLiteral("setting"), settingObject(best->Positions)}});
        if (!entry.isEmpty())
            perSystem.insert(systemKey(system), entry);
    }
    // The chosen system is written by key even where its own entry has no setting; reading such a
    // file back is refused, so it reads back only when the chosen system has a setting.
    QJsonObject root{{QStringLiteral("format"), QLatin1String(FormatName)},
                     {QStringLiteral("version"), FormatVersion},
                     {QStringLiteral("system"), systemKey(contents.state.System)},
                     {QStringLiteral("systems"), perSystem}};
    if (!contents.note.isEmpty())
        root.insert(QStringLiteral("note"), contents.note);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Only a Problem is turned into a message; a failing curve is already caught in bestFitAt.
std::variant<Contents, QString> parse(const QByteArray& bytes) {
    try {
        return parseOrThrow(bytes);
    } catch (const Problem& p) {
        return p.message;
    }
}

// The checks run from cheapest to dearest: existence, kind, size on disk, opening, then reading
// and parsing.
std::variant<Contents, QString> read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Die Datei gibt es nicht (mehr).");
    // Not a device, a pipe or a folder: reading one of those could block or never end.
    if (!info.isFile())
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    // Rounded up to whole KB for the message: 1025 bytes show as 2 KB.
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
    // One byte more than the limit was asked for, so getting all of them shows the file grew past
    // the limit; otherwise a file cut at the limit would reach the parser as broken JSON.
    if (bytes.size() > MaxFileBytes)
        return QStringLiteral("Die Datei ist zu groß für eine Sitzung (höchstens %1 KB).")
            .arg(MaxFileBytes / 1024);
    return parse(bytes);
}

// The dialog's filter shows only files with the session suffix.
QString dialogFilter() {
    return QStringLiteral("Sitzungen von Dunkle Begleiter (*.%1)").arg(QLatin1String(Suffix));
}

} // namespace app::sessionfile
