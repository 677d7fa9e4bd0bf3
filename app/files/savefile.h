// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace app {

// Writes a file the safe way: into a temporary file beside it, which replaces the old file
// only once everything is written and flushed. Where anything fails (a write-protected
// folder, a full disk) the old file stays as it was and the temporary one goes.
//
// `write` fills the device and returns false where it could not. The result is nothing, or
// what went wrong in German, for a message to the user.
std::optional<QString> saveFile(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace app
