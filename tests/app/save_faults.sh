#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the save-fault tests where saving must fail: in a folder mounted read-only and on a
# small file system of their own (tmpfs), both in a mount namespace of the tests' own so
# that nothing outside sees them. That needs root; elsewhere the tests say what they skip.
# Usage: save_faults.sh path/to/file_fault_tests
set -euo pipefail
exe=$(realpath "$1")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/readonly" "$tmp/full"
for suffix in dbsitzung png pdf csv; do
    printf 'alte Datei (%s)\n' "$suffix" >"$tmp/readonly/alt.$suffix"
done

mounts='mount -t tmpfs -o size=1m,mode=700 tmpfs "$1/full" &&
        mount --bind "$1/readonly" "$1/readonly" &&
        mount -o remount,bind,ro "$1/readonly"'
if [[ $(id -u) -eq 0 ]] &&
    unshare --mount --propagation private sh -c "$mounts" sh "$tmp" 2>/dev/null; then
    unshare --mount --propagation private sh -c "$mounts"' &&
        DB_TEST_READONLY_DIR="$1/readonly" DB_TEST_FULL_DIR="$1/full" exec "$2"' sh "$tmp" "$exe"
else
    echo "save_faults: no read-only mount and no small file system can be mounted here" \
        "(needs root and mount namespaces); the tests that need them are skipped"
    "$exe"
fi
