# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by build-windows.sh and test-windows.sh (sourced, not run): where the cross-built
# Qt lives, how packages are installed, and how a failed step ends the script with one
# clear message.

DB_QT_VERSION=6.4.2
# Raised whenever the Qt configuration (build-windows.sh) changes, so that a cache made with
# other options is never taken for this one: a new recipe installs into a new folder.
# r2: Qt PrintSupport with QPrinter and the print dialog, for printing and PDF export.
# r3: without QTabletEvent, whose Windows support needs the Wintab header that Debian's
#     source leaves out.
# r4: dynamic OpenGL off as well: FEATURE_opengl=OFF alone leaves it on, and the Windows
#     platform plugin then does not compile.
# r5: DirectWrite off: with Direct2D off, Qt 6.4 leaves DirectWrite's font database out of
#     Qt Gui while the Windows platform plugin still calls it, and the program does not
#     link. Fonts then come from Qt's GDI font database, or from FreeType with the
#     platform option fontengine=freetype.
DB_QT_RECIPE=r5
# Older recipes that differ from this one in CMake options alone (same sources, same
# toolchain): an interrupted build of theirs may be reconfigured in place and go on.
DB_QT_RECIPES_RECONFIGURABLE="r1 r2 r3 r4"
DB_CACHE_DIR=${DB_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dunkle-begleiter}
DB_QT_PREFIX="$DB_CACHE_DIR/qt-$DB_QT_VERSION-mingw-w64-static-$DB_QT_RECIPE"
DB_QT_STAMP="$DB_QT_PREFIX/.dunkle-begleiter-complete"
DB_TOOLCHAIN="$PWD/cmake/mingw-w64-x86_64.cmake"
DB_LOG_DIR=${DB_LOG_DIR:-$PWD/build-windows-logs}
DB_SCRIPT=$(basename "$0")

die() {
    echo "$DB_SCRIPT: error: $*" >&2
    exit 1
}

# Whatever fails outside a step (a copy, a move) ends the script with one message as well,
# naming a full disk where that was the cause.
on_unexpected_error() { # line, command
    if (($(free_mib "$DB_CACHE_DIR") < 50)) || (($(free_mib "$PWD") < 50)); then
        die "'$2' failed (line $1): the disk is full"
    fi
    die "'$2' failed (line $1)"
}
set -E
trap 'on_unexpected_error "$LINENO" "$BASH_COMMAND"' ERR

# Free space in MiB on the file system that holds $1 (or its nearest existing parent).
free_mib() {
    local p=$1
    while [[ ! -e $p ]]; do p=$(dirname "$p"); done
    df -Pm "$p" | awk 'NR == 2 { print $4 }'
}

need_space() { # folder, MiB, what for
    local free
    free=$(free_mib "$1")
    ((free >= $2)) || die "not enough free disk space in $1 for $3: $free MiB free, $2 MiB needed"
}

# Runs a step with its output in a log file. On failure the log's last lines are shown and
# the script ends with one message naming the step, the log, and a full disk if that was
# the cause.
step() { # name, command ...
    local name=$1 log
    shift
    mkdir -p "$DB_LOG_DIR"
    log="$DB_LOG_DIR/$(tr ' /' '__' <<<"$name").log"
    echo "== $name (log: $log)"
    if ! "$@" >"$log" 2>&1; then
        echo "--- last lines of $log:" >&2
        tail -n 25 "$log" >&2 || true
        echo "---" >&2
        if grep -qi "no space left on device" "$log" 2>/dev/null ||
            (($(free_mib "$DB_CACHE_DIR") < 50)) || (($(free_mib "$PWD") < 50)); then
            die "$name failed: the disk is full (free space: $(free_mib "$DB_CACHE_DIR") MiB in $DB_CACHE_DIR, $(free_mib "$PWD") MiB in $PWD)"
        fi
        die "$name failed (full log: $log)"
    fi
}

# Installs the Debian packages given that are missing; needs root only when one is.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    [[ $(id -u) -eq 0 ]] || die "missing Debian packages: ${missing[*]} (run as root, or install them with apt-get)"
    echo "== installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null 2>&1 ||
        die "apt-get update failed: the Debian mirror cannot be reached"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        >"$DB_LOG_DIR/apt-install.log" 2>&1 ||
        die "apt-get install ${missing[*]} failed (log: $DB_LOG_DIR/apt-install.log)"
}

need_tools() {
    local t
    for t in "$@"; do
        command -v "$t" >/dev/null 2>&1 || die "the tool '$t' is missing although its package is installed"
    done
}

# A complete cache has the stamp written last, after the move into place; anything else in
# its place was not made by this script or was damaged since.
qt_cache_state() {
    if [[ ! -e $DB_QT_PREFIX ]]; then
        echo missing
    elif [[ -f $DB_QT_STAMP && -f $DB_QT_PREFIX/lib/cmake/Qt6/Qt6Config.cmake &&
        -f $DB_QT_PREFIX/lib/libQt6Core.a && -f $DB_QT_PREFIX/lib/libQt6Gui.a &&
        -f $DB_QT_PREFIX/lib/libQt6Widgets.a && -f $DB_QT_PREFIX/lib/libQt6Test.a &&
        -f $DB_QT_PREFIX/lib/libQt6PrintSupport.a &&
        -f $DB_QT_PREFIX/plugins/platforms/libqwindows.a &&
        -f $DB_QT_PREFIX/plugins/platforms/libqoffscreen.a ]]; then
        echo complete
    else
        echo broken
    fi
}

require_qt_cache() {
    case $(qt_cache_state) in
    complete) ;;
    missing) die "the cross-built Qt is not in $DB_QT_PREFIX: run scripts/build-windows.sh first" ;;
    broken) die "the cross-built Qt in $DB_QT_PREFIX is incomplete or damaged: delete that folder and run scripts/build-windows.sh again" ;;
    esac
}

# Configures a build of this project for Windows against the cached Qt. Qt's toolchain file
# sets the host Qt and the search roots; it chain-loads ours for the compilers.
configure_for_windows() { # build dir, extra cmake arguments ...
    local dir=$1 toolchain="$DB_QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake"
    shift
    # CMake reads the toolchain file at a folder's first configure only: a folder made with
    # the Qt of an older recipe would go on linking that Qt, so it is made anew.
    if [[ -f $dir/CMakeCache.txt ]] &&
        ! grep -qxF "Qt6_DIR:PATH=$DB_QT_PREFIX/lib/cmake/Qt6" "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$DB_TOOLCHAIN" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake" \
        "$@"
}
