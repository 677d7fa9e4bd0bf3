// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace platform {

// Applies a visual theme to the whole application by name. Themes are style sheets built
// into the program; a theme can also be loaded under a name at run time.
class StyleManager {
public:
    // Looks the name up without regard to case, first among the loaded themes, then among
    // the built-in ones, and applies what it finds. When nothing is found it reports
    // "Stil '<name>' nicht gefunden" (if asked to) and returns false; the look stays as it is.
    static bool TrySetStyle(const QString& name, bool showErrorDialog = true);

    // Makes a theme available under a name.
    static void LoadStyle(const QString& name, const QString& styleSheet);

    // The name of the theme applied last, empty before any.
    static QString ActiveStyleName();

    // Where a failure is reported; the default shows an error box. Tests replace it.
    using ErrorReporter = std::function<void(const QString& message)>;
    static void SetErrorReporter(ErrorReporter reporter);

    static QString NotFoundMessage(const QString& name);
};

} // namespace platform
