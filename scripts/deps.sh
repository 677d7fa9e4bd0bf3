#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian 12 packages the build needs, only those that are missing.
# Usage: scripts/deps.sh [extra package ...]
set -euo pipefail

# qt6-l10n-tools: lrelease, which builds the translations, and lupdate
# (scripts/update-translations.sh); qt6-translations-l10n: Qt's own German, compiled in;
# python3: the pseudo-translation of the layout tests (scripts/pseudo-translate.py).
packages=(cmake g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
          qt6-l10n-tools qt6-translations-l10n python3 "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "Missing packages: ${missing[*]} (run as root, or install them with apt-get)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
