// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/session/session.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace app::sessionfile {

// A session file: a small JSON document that a teacher prepares for a class or a student
// keeps for the next lesson. It holds what the session keeps (the chosen system, the last
// setting of each system, the best fits) and a note for whoever opens it.
inline constexpr int FormatVersion = 1;
inline constexpr auto FormatName = "Dunkle Begleiter Sitzung";
inline constexpr auto Suffix = "dbsitzung";
inline constexpr auto MimeType = "application/x-dunkle-begleiter-sitzung";
// A session takes a few kilobytes; anything far larger is no session and is not read.
inline constexpr qint64 MaxFileBytes = 256 * 1024;
// In characters as the reader sees them (see noteLength), and in bytes, which keeps a note's
// file within MaxFileBytes.
inline constexpr int MaxNoteLength = 4000;
inline constexpr qint64 MaxNoteBytes = 128 * 1024;

// The file's bytes, UTF-8 JSON.
QByteArray write(const Session::Stored& state);

// The contents of a file's bytes, or what is wrong with them, in German, as one sentence
// or two that name the problem. Every part is checked before anything is returned, so a
// caller never puts half a file in place.
std::variant<Session::Stored, QString> parse(const QByteArray& bytes);

// The same for the file at `path`: a regular file of at most MaxFileBytes.
std::variant<Session::Stored, QString> read(const QString& path);

// The note's length in characters as the reader sees them (grapheme clusters): an emoji or a
// letter with its accents counts once.
int noteLength(const QString& note);
// Why a note is too long for a session, or nothing.
std::optional<QString> noteTooLong(const QString& note);

// The file name filter of the file dialogs.
QString dialogFilter();

} // namespace app::sessionfile
