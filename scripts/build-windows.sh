#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds the program for Windows on Debian 12, as root:
#   dist/windows/dunkle-begleiter.exe           one static executable (portable)
#   dist/windows/dunkle-begleiter-<v>-setup.exe per-user installer (NSIS), no admin rights
#   dist/windows/dunkle-begleiter-<v>.msi       per-machine installer (wixl), for school networks
# Qt for Windows is not packaged: Debian's own Qt source is cross-built once, statically,
# into ~/.cache/dunkle-begleiter/ (about 35 minutes on a quiet 2-core machine) and reused.
# Usage: scripts/build-windows.sh [--qt-only]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-common.sh

qt_only=false
case ${1:-} in
"") ;;
--qt-only) qt_only=true ;;
*) die "unknown argument '$1' (usage: scripts/build-windows.sh [--qt-only])" ;;
esac

mkdir -p "$DB_LOG_DIR" 2>/dev/null || die "cannot create the log folder $DB_LOG_DIR"
need_packages cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-l10n-tools \
    qt6-translations-l10n dpkg-dev xz-utils
need_tools cmake ninja x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres dpkg-source

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
host_qt=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null) || die "the host Qt (libqt6core6) is not installed"
[[ $host_qt == "$DB_QT_VERSION"+* ]] ||
    die "the installed Qt is $host_qt; the Windows build needs the same version as the host tools, $DB_QT_VERSION"

# ---------------------------------------------------------------------------------------
# The static Qt, once.

# Debian's Qt sources, fetched with a deb-src line that lives in an apt configuration of
# our own: the machine's sources stay as they are. The source package stays in the cache:
# it is the corresponding source of the Qt linked into the Windows files, and their
# licence notices are taken from it.
DB_QT_SOURCE="$DB_CACHE_DIR/qt-source-$host_qt"
ensure_qt_source() {
    [[ -f $DB_QT_SOURCE/.complete ]] && return 0
    local aptdir="$DB_CACHE_DIR/apt" mirror=${DB_DEBIAN_MIRROR:-http://deb.debian.org/debian} tmp
    need_space "$DB_CACHE_DIR" 200 "Debian's Qt source package"
    mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/sources.list.d"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
        >"$aptdir/sources.list"
    local apt_own=(-o "Dir::Etc::SourceList=$aptdir/sources.list"
        -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
        -o "Dir::State::Lists=$aptdir/lists"
        -o "Dir::Cache=$aptdir/cache")
    step "apt-get update for the Qt source" apt-get "${apt_own[@]}" update
    tmp=$(mktemp -d "$DB_CACHE_DIR/qt-source.XXXXXX") || die "cannot create a folder in $DB_CACHE_DIR"
    # apt hands the download to its unprivileged user, who must be able to write here.
    chmod 755 "$tmp"
    # The same Debian revision as the host Qt, whose tools (moc, rcc, uic) the build uses.
    (cd "$tmp" && apt-get "${apt_own[@]}" source --download-only "qt6-base=$host_qt") \
        >"$DB_LOG_DIR/qt-source.log" 2>&1 ||
        die "downloading Debian's qt6-base $host_qt source failed (log: $DB_LOG_DIR/qt-source.log)"
    ls "$tmp"/qt6-base_*.dsc >/dev/null 2>&1 ||
        die "the download of Debian's qt6-base source brought no .dsc (log: $DB_LOG_DIR/qt-source.log)"
    rm -rf "$DB_QT_SOURCE"
    mv "$tmp" "$DB_QT_SOURCE" && touch "$DB_QT_SOURCE/.complete" ||
        die "cannot move the Qt source into $DB_QT_SOURCE"
}

# Unpacks the source package into a folder; dpkg-source checks the files against the
# .dsc and applies Debian's patches, its security fixes among them.
unpack_qt_source() { # into folder
    step "unpacking the Qt source" dpkg-source -x "$(ls "$DB_QT_SOURCE"/qt6-base_*.dsc | head -n 1)" "$1"
}

# The Qt configuration: the modules the program and its tests use, with Qt's bundled copies
# of its third-party code. Any change here means a new DB_QT_RECIPE (windows-common.sh).
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake"
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    # OpenGL off as Qt's -no-opengl says it (INPUT_opengl), which a first configure needs to
    # accept a Qt without OpenGL; and its dynamic variant off by name too, which a configure
    # in an existing folder needs.
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    # "Drucken…" and "Als PDF speichern…": QPrinter and QPrintDialog, which on Windows is the
    # system's own dialog (comdlg32) with the printers from winspool. Named ON so that
    # configuring fails, rather than leaving them out, if a precondition is missing.
    -DFEATURE_printsupport=ON -DFEATURE_printer=ON -DFEATURE_printdialog=ON -DFEATURE_cups=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON
    # Debian's source leaves out src/3rdparty/wintab (Files-Excluded in debian/copyright),
    # without which the Windows platform plugin's tablet support does not compile. Pens
    # and touch still arrive as mouse input; the program has no use for pressure or tilt.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
    -DFEATURE_system_textmarkdownreader=OFF
)

# The toolchain file a configured Qt build folder was made with (CMake reads it at the first
# configure only).
toolchain_of() { # build folder
    sed -n 's/^CMAKE_TOOLCHAIN_FILE:FILEPATH=//p' "$1/build/CMakeCache.txt" 2>/dev/null || true
}

# What a configured Qt build folder will build, independent of where the folder lies: Qt's
# features, its generated configuration headers, and every build statement of the ninja
# file with the variables that go with it (defines, flags, include folders, libraries).
qt_build_plan() { # build folder
    local d=$1 tc
    tc=$(toolchain_of "$d")
    {
        grep -E '^QT_FEATURE_[A-Za-z0-9_]+:INTERNAL=' "$d/build/CMakeCache.txt" | sort
        find "$d/build/src" -name 'qconfig*.h' -o -name 'qconfig.cpp' -o -name 'qt*-config.h' \
            -o -name 'qt*-config_p.h' | sort | while read -r f; do
            echo "== ${f#"$d/"}"
            cat "$f"
        done
        awk '/^build /{ if (s != "") print s; s = $0; next }
             s != "" && /^  (DEFINES|FLAGS|INCLUDES|LINK_FLAGS|LINK_LIBRARIES) = /{ s = s " |" $0; next }
             /^$/{ if (s != "") print s; s = "" }
             END { if (s != "") print s }' "$d/build/build.ninja" | sort
    } | sed -e "s|$d|@BUILD@|g" -e "s|$tc|@TOOLCHAIN@|g" | qt_plan_without_noise
}

# What differs between a first configure and a later one without changing what is built:
# the statements that re-run CMake list the CMake files it read (a first run reads more);
# the inputs of a phony statement come in either order; and a later run writes Qt's
# relative install folders without the leading "./" (QLibraryInfo joins them to the prefix
# either way, and a static program does not look there).
qt_plan_without_noise() {
    awk 'function flush(   i, j, x) {
             for (i = 2; i <= m; i++) for (j = i; j > 1 && r[j - 1] > r[j]; j--) { x = r[j]; r[j] = r[j - 1]; r[j - 1] = x }
             for (i = 1; i <= m; i++) out = out " " r[i]
             m = 0
         }
         /^build / && /\/usr\/share\/cmake-/ { next }
         /^build .*: phony / {
             n = split($0, t, " "); out = "build"; m = 0
             for (i = 2; i <= n; i++) {
                 if (t[i] == "|" || t[i] == "||" || t[i] == "phony" || t[i] ~ /:$/) { flush(); out = out " " t[i] }
                 else r[++m] = t[i]
             }
             flush(); print out; next
         }
         { print }' | sed 's|R"qconfig(\./|R"qconfig(|'
}

configure_qt() { # build folder
    # The toolchain file is recorded by Qt's own toolchain file: a copy beside the cache
    # keeps it valid whatever happens to this checkout.
    cp "$DB_TOOLCHAIN" "$DB_QT_PREFIX.toolchain.cmake"
    step "configuring Qt" cmake -S "$1/qtbase" -B "$1/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$DB_QT_PREFIX.toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$DB_QT_PREFIX" "${qt_options[@]}"
}

build_qt() {
    local tmp='' old='' d r v used files
    # A build that was interrupted after configuring (a reboot, a killed job) goes on where
    # it stopped: ninja rebuilds whatever it had not finished. One of an older recipe that
    # differs in CMake options only may be reconfigured in place (below). Nothing of either
    # is used before it is complete and installed.
    for d in "$DB_CACHE_DIR"/qt-build.*; do
        [[ -f $d/.configured ]] || continue
        read -r r v <"$d/.recipe" 2>/dev/null || continue
        [[ $v == "$host_qt" ]] || continue
        if [[ $r == "$DB_QT_RECIPE" ]]; then
            tmp=$d
        elif [[ -z $old && " $DB_QT_RECIPES_RECONFIGURABLE " == *" $r "* ]] &&
            cmp -s "$(toolchain_of "$d")" "$DB_TOOLCHAIN"; then
            old=$d
        fi
    done
    [[ -z $tmp ]] || old=
    for d in "$DB_CACHE_DIR"/qt-build.*; do
        [[ -e $d && $d != "$tmp" && $d != "$old" ]] && rm -rf "$d"
    done
    if [[ -n $tmp ]]; then
        echo "== going on with the interrupted Qt build in $tmp"
    else
        # 46 MB of sources, about 1 GB of build tree, 150 MB installed.
        need_space "$DB_CACHE_DIR" 3000 "the Qt build"
        tmp=$(mktemp -d "$DB_CACHE_DIR/qt-build.XXXXXX") || die "cannot create a build folder in $DB_CACHE_DIR"
        echo "$DB_QT_RECIPE $host_qt" >"$tmp/.recipe"
        ensure_qt_source
        unpack_qt_source "$tmp/qtbase"
        configure_qt "$tmp"
        if [[ -n $old ]]; then
            # Reconfiguring in place is sound only if it gives what a fresh configure gives:
            # Qt keeps the features it once computed in its cache, and one that depends on a
            # changed option could keep its old value. So both are configured and compared;
            # the older folder is used only if they agree, and then ninja rebuilds in it what
            # the new options change (with a new configuration header, most of Qt's own code,
            # but not the bundled libraries).
            echo "== reconfiguring the interrupted Qt build of recipe $(cut -d' ' -f1 "$old/.recipe") in $old for recipe $DB_QT_RECIPE"
            step "reconfiguring the older Qt build" cmake -S "$old/qtbase" -B "$old/build" \
                -DCMAKE_INSTALL_PREFIX="$DB_QT_PREFIX" "${qt_options[@]}"
            qt_build_plan "$old" >"$DB_LOG_DIR/qt-plan-reconfigured.txt"
            qt_build_plan "$tmp" >"$DB_LOG_DIR/qt-plan-fresh.txt"
            if diff "$DB_LOG_DIR/qt-plan-fresh.txt" "$DB_LOG_DIR/qt-plan-reconfigured.txt" \
                >"$DB_LOG_DIR/qt-plan.diff"; then
                echo "   it builds what a fresh configure builds: going on there"
                echo "$DB_QT_RECIPE $host_qt" >"$old/.recipe"
                rm -rf "$tmp"
                tmp=$old
            else
                echo "   it would build other than a fresh configure ($DB_LOG_DIR/qt-plan.diff): building anew"
                rm -rf "$old"
            fi
        fi
        if [[ $tmp != "$old" ]]; then
            echo "== building a static Qt $DB_QT_VERSION for Windows in $tmp (once; about 35 minutes on 2 quiet cores)"
        fi
        touch "$tmp/.configured"
    fi
    need_space "$DB_CACHE_DIR" 1500 "the Qt build"
    step "building Qt" cmake --build "$tmp/build" -j"$(nproc)"
    rm -rf "$tmp/stage"
    step "installing Qt into the staging folder" env DESTDIR="$tmp/stage" cmake --install "$tmp/build"
    # A folder reconfigured from an older recipe keeps that recipe's copy of the toolchain
    # file; the installed Qt is pointed at this recipe's copy, which has the same content.
    used=$(toolchain_of "$tmp")
    if [[ $used != "$DB_QT_PREFIX.toolchain.cmake" ]]; then
        cmp -s "$used" "$DB_QT_PREFIX.toolchain.cmake" ||
            die "the Qt build in $tmp was configured with a toolchain file ($used) other than $DB_QT_PREFIX.toolchain.cmake"
        files=$(grep -rlF "$used" "$tmp/stage$DB_QT_PREFIX" || true)
        [[ -n $files ]] || die "the Qt installed from $tmp does not name its toolchain file $used"
        while read -r d; do
            sed -i "s|$used|$DB_QT_PREFIX.toolchain.cmake|g" "$d"
        done <<<"$files"
    fi
    # Only a complete install is moved into place, and only then gets its stamp.
    rm -rf "$DB_QT_PREFIX"
    mv "$tmp/stage$DB_QT_PREFIX" "$DB_QT_PREFIX" || die "cannot move the built Qt into $DB_QT_PREFIX"
    echo "Qt $DB_QT_VERSION ($host_qt sources), static, MinGW-w64 $(x86_64-w64-mingw32-g++-posix -dumpfullversion), recipe $DB_QT_RECIPE" >"$DB_QT_STAMP"
    rm -rf "$tmp"
    # Copies of the toolchain file that no installed Qt refers to any longer.
    for d in "$DB_CACHE_DIR"/qt-*.toolchain.cmake; do
        [[ -e $d && ! -d ${d%.toolchain.cmake} ]] && rm -f "$d"
    done
    return 0
}

mkdir -p "$DB_CACHE_DIR" || die "cannot create the cache folder $DB_CACHE_DIR"
exec 9>"$DB_CACHE_DIR/.lock"
flock -n 9 || die "another build-windows.sh is using $DB_CACHE_DIR"
# Downloads that were interrupted are never reused; the lock says none is running.
rm -rf "$DB_CACHE_DIR"/qt-source.*

case $(qt_cache_state) in
complete) echo "== using the cross-built Qt in $DB_QT_PREFIX" ;;
missing) build_qt ;;
broken) die "the cross-built Qt in $DB_QT_PREFIX is incomplete or damaged: delete that folder and run scripts/build-windows.sh again" ;;
esac
$qt_only && exit 0

# ---------------------------------------------------------------------------------------
# The program and its two installers.

need_packages nsis wixl python3
need_tools makensis wixl wixl-heat python3 x86_64-w64-mingw32-objdump x86_64-w64-mingw32-strip
version=$(sed -n 's/^project(DunkleBegleiter VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -n $version ]] || die "cannot read the program's version from CMakeLists.txt"
ensure_qt_source

build=build-windows
stage=$build/stage
dist=dist/windows
exe=dunkle-begleiter.exe
setup=dunkle-begleiter-$version-setup.exe
msi=dunkle-begleiter-$version.msi
need_space "$PWD" 1000 "the program's Windows build"

step "configuring the program for Windows" configure_for_windows "$build" \
    -DDB_BUILD_TESTS=OFF -DDB_BUILD_BENCH=OFF
step "building the program for Windows" cmake --build "$build" --target dunkle-begleiter -j"$(nproc)"

rm -rf "$stage"
mkdir -p "$stage/licenses"
# Qt's toolchain for Windows puts executables at the top of the build folder.
built=$build/$exe
x86_64-w64-mingw32-strip -o "$stage/$exe" "$built" || die "cannot strip $built"

# The portable promise: nothing but the DLLs every Windows has.
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|uuid|uxtheme|dwmapi|imm32|winmm|version|shlwapi|comdlg32|comctl32|msvcrt|ws2_32|netapi32|userenv|setupapi|authz|mpr|wtsapi32|shcore|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|crypt32|bcrypt|secur32|ntdll|winspool\.drv|usp10|oleacc|uiautomationcore|dcomp|cfgmgr32|iphlpapi|rpcrt4|powrprof|propsys|opengl32|api-ms-win-[a-z0-9-]+)(\.dll)?$'
dlls=$(x86_64-w64-mingw32-objdump -p "$stage/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[[ -n $dlls ]] || die "cannot read the DLLs that $exe imports"
foreign=$(grep -Ev "$system_dlls" <<<"$dlls" || true)
[[ -z $foreign ]] || die "$exe needs DLLs that Windows does not bring: $(echo $foreign)"
echo "   $exe imports only Windows's own DLLs: $(echo $dlls)"

# Licences and notices of everything in the executable, as the Debian package carries
# them, plus what only the Windows build links: Qt and its third-party code, the MinGW-w64
# runtime and GCC's runtime libraries.
lic=$stage/licenses
cp LICENSE CHANGELOG systems/rvdata/LICENSE-ESA-PL-Permissive-2.4.txt "$lic/"
cp packaging/copyright "$lic/copyright"
cp packaging/windows/copyright-windows "$lic/copyright-windows"
cp assets/fonts/LICENSE-Liberation.txt assets/fonts/LICENSE-LiberationNarrow.txt "$lic/"
cp assets/fonts/GPL-2.txt "$lic/GPL-2.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$lic/mingw-w64-runtime.copyright"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$lic/gcc-runtime.copyright"
qtsrc=$build/qt-source
rm -rf "$qtsrc"
unpack_qt_source "$qtsrc"
cp "$qtsrc/debian/copyright" "$lic/qt6-base.copyright"
mkdir -p "$lic/qt/LICENSES"
cp "$qtsrc"/LICENSES/*.txt "$lic/qt/LICENSES/"
step "finding the third-party code linked in" \
    python3 packaging/windows/collect_licences.py "$qtsrc" "$build/packaging/dunkle-begleiter.map" "$lic"
sed 's/^/   /' "$DB_LOG_DIR/finding_the_third-party_code_linked_in.log"
# Every part found must be named in copyright-windows too, so that it cannot fall out of
# date unnoticed when Qt or the program changes.
while IFS= read -r part; do
    grep -qiF -- "${part%%:*}" packaging/windows/copyright-windows ||
        die "the executable links '${part%%:*}' (Qt), which packaging/windows/copyright-windows does not name"
done <"$DB_LOG_DIR/finding_the_third-party_code_linked_in.log"
rm -rf "$qtsrc"
# What the setup shows before it installs: a German note on the licence, then the licence.
{ printf '\xef\xbb\xbf'; cat packaging/windows/LIZENZ.txt LICENSE; } >"$lic/LIZENZ.txt"
cp packaging/windows/dunkle-begleiter.ico "$stage/"

step "building the per-user setup (NSIS)" makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" \
    -DOUTFILE="$PWD/$stage/$setup" packaging/windows/installer.nsi

(cd "$stage" && find ./licenses -type f | sort) | wixl-heat --prefix ./ \
    --directory-ref INSTALLDIR --component-group Licenses --var var.Stage --win64 \
    >"$build/licenses.wxs" 2>"$DB_LOG_DIR/wixl-heat.log" ||
    die "wixl-heat failed (log: $DB_LOG_DIR/wixl-heat.log)"
step "building the per-machine MSI (wixl)" wixl -a x64 -D Version="$version" -D Stage="$stage" -D Win64=yes \
    -o "$stage/$msi" packaging/windows/dunkle-begleiter.wxs "$build/licenses.wxs"

# dist/windows holds the newest build only; the licences go beside the portable program.
need_space "$PWD" 200 "$dist"
rm -rf "$dist"
mkdir -p "$dist"
cp -r "$stage/$exe" "$stage/$setup" "$stage/$msi" "$stage/licenses" "$dist/" ||
    die "cannot copy the results into $dist"
echo "== done:"
(cd "$dist" && ls -l "$exe" "$setup" "$msi" | awk '{ printf "   %-40s %9d bytes\n", $9, $5 }')
echo "   licences and notices: $dist/licenses/"
