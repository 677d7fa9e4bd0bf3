#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Collects the program's translatable texts into the translation files, one per language:
# new texts come in unfinished, texts gone from the code go. Run it after changing a text,
# then translate what is unfinished (Qt Linguist, or an editor) and commit both.
# Usage: scripts/update-translations.sh
# Needs Debian's qt6-l10n-tools (scripts/deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
[[ -x $lupdate ]] || { echo "update-translations.sh: no lupdate at $lupdate (qt6-l10n-tools)" >&2; exit 1; }

# No source locations in the files: a line added above a text would change every entry after
# it, and the translator comments say where each text appears.
for ts in assets/translations/dunkle-begleiter_*.ts; do
    lang=${ts##*_}
    lang=${lang%.ts}
    "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h \
        -source-language de -target-language "$lang" \
        app assets systems platform -ts "$ts"
done
