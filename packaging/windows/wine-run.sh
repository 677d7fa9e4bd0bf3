#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a cross-built Windows program under Wine: the emulator that CMake gives ctest and
# test discovery in the Windows test build (scripts/test-windows.sh).
# Usage: wine-run.sh program.exe [argument ...]
set -euo pipefail
# A prefix of the tests' own, never the user's ~/.wine.
export WINEPREFIX=${DB_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/dunkle-begleiter/wine-tests}
export WINEDEBUG=${WINEDEBUG:--all}
# No dialogs asking for Mono or Gecko, which nothing here needs.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
