#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Starts the program as a first-time user would on a bare machine: offscreen, an
# empty home, no configuration, a current directory it may not write to, and an
# argument it does not know. It must keep running and leave no file behind.
# Usage: clean_start.sh path/to/dunkle-begleiter
set -euo pipefail
exe=$(realpath "$1")

tmp=$(mktemp -d)
pid=
cleanup() {
    if [[ -n $pid ]]; then
        kill -KILL -- -"$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    chmod -R u+w "$tmp" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

home=$tmp/home
cwd=$tmp/cwd
runtime=$tmp/runtime
mkdir "$home" "$cwd" "$runtime"
chmod 700 "$runtime"
chmod 555 "$cwd"

env_args=(
    HOME="$home"
    XDG_CONFIG_HOME="$home/.config"
    XDG_DATA_HOME="$home/.local/share"
    XDG_CACHE_HOME="$home/.cache"
    XDG_STATE_HOME="$home/.local/state"
    XDG_RUNTIME_DIR="$runtime"
    QT_QPA_PLATFORM=offscreen
)

# Root writes through file modes, so as root the directory is made read-only by a
# read-only bind mount, in a mount namespace of the program's own where that is allowed.
readonly_cwd='mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"'
# The program runs in a process group of its own, so that ending it ends all of it.
set -m
cd "$cwd"
if [[ $(id -u) -eq 0 ]] &&
    unshare --mount --propagation private sh -c "$readonly_cwd" sh "$cwd" 2>/dev/null; then
    # cd again: only a fresh look-up of the path sees the read-only mount.
    env "${env_args[@]}" unshare --mount --propagation private sh -c \
        "$readonly_cwd"' && cd "$1" && shift && exec "$@"' sh "$cwd" "$exe" --unbekannt &
else
    env "${env_args[@]}" "$exe" --unbekannt &
fi
pid=$!
set +m
cd /

sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=
    echo "FAIL: the program ended within a second (exit status $status)" >&2
    exit 1
fi
kill -TERM -- -"$pid"
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -KILL -- -"$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

written=$(find "$home" "$cwd" -mindepth 1)
if [[ -n $written ]]; then
    echo "FAIL: the program wrote into HOME or the current directory:" >&2
    echo "$written" >&2
    exit 1
fi
echo "the program kept running and wrote nothing"
