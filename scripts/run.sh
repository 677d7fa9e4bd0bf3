#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds "Dunkle Begleiter" and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDB_BUILD_TESTS=OFF -DDB_BUILD_BENCH=OFF >/dev/null
cmake --build build --target dunkle-begleiter -j"$(nproc)"
exec build/app/dunkle-begleiter "$@"
