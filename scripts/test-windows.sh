#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Tests the Windows build under Wine, as root on Debian 12:
#  1. cross-builds the tests (GoogleTest from the sources Debian ships) and runs them under
#     Wine, the window tests on Qt's offscreen platform;
#  2. installs the setup silently for a user and the MSI silently for the machine;
#  3. starts the real dunkle-begleiter.exe under Wine on a virtual X display, as a new user
#     would (a fresh prefix, an unknown argument), clicks "zum Programm", then for each of
#     the six systems its button and "optimaler Fit", and compares the chart pixel for pixel
#     with the Linux build's, run the same way on the same display.
# Runs scripts/build-windows.sh first (which reuses the cross-built Qt once it is cached).
# Usage: scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-common.sh
DB_LOG_DIR=$PWD/build-windows-tests/logs
mkdir -p "$DB_LOG_DIR" 2>/dev/null || die "cannot create the log folder $DB_LOG_DIR"

[[ $# -eq 0 ]] || die "no arguments expected (usage: scripts/test-windows.sh)"
need_packages wine wine64 xvfb xauth xdotool imagemagick x11-utils msitools libgtest-dev cmake g++ make \
    qt6-base-dev libgl-dev qt6-l10n-tools qt6-translations-l10n python3
need_tools wine wineboot wineserver winepath Xvfb xdotool import compare xdpyinfo msiinfo
[[ -f /usr/src/googletest/CMakeLists.txt ]] || die "the GoogleTest sources (/usr/src/googletest) are missing"

scripts/build-windows.sh || exit 1
require_qt_cache

tests=build-windows-tests
failures=()
run_started=$SECONDS

# Wine prefixes of our own, never the user's ~/.wine. Making one takes about 20 seconds.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
new_prefix() { # folder
    rm -rf "$1"
    mkdir -p "$1"
    WINEPREFIX=$1 wineboot -i >"$DB_LOG_DIR/wineboot.log" 2>&1 ||
        die "Wine could not set up a prefix in $1 (log: $DB_LOG_DIR/wineboot.log)"
    WINEPREFIX=$1 wineserver -w
}
end_wine() { # prefix: ends the Wine processes of this prefix, ours alone
    WINEPREFIX=$1 wineserver -k 2>/dev/null || true
    WINEPREFIX=$1 wineserver -w 2>/dev/null || true
}

# ---------------------------------------------------------------------------------------
# 1. The test suite under Wine.

export DB_WINEPREFIX=$PWD/$tests/wine
if [[ ! -f $DB_WINEPREFIX/system.reg ]]; then
    echo "== setting up a Wine prefix for the tests"
    new_prefix "$DB_WINEPREFIX"
fi

step "cross-building GoogleTest" bash -c "
    cmake -S /usr/src/googletest -B '$tests/googletest' -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE='$DB_TOOLCHAIN' -DCMAKE_INSTALL_PREFIX='$PWD/$tests/gtest' \
        -DBUILD_GMOCK=OFF &&
    cmake --build '$tests/googletest' -j$(nproc) && cmake --install '$tests/googletest'"
gtest_dir=$(dirname "$(find "$PWD/$tests/gtest" -name GTestConfig.cmake | head -n 1)")
[[ -f $gtest_dir/GTestConfig.cmake ]] || die "the cross-built GoogleTest has no CMake package"

# The tests are built in the program's build folder, whose libraries build-windows.sh has
# just compiled. Test discovery runs every test program under Wine while building.
build=build-windows
step "configuring the tests for Windows" configure_for_windows "$build" \
    -DDB_BUILD_TESTS=ON -DDB_BUILD_BENCH=OFF -DGTest_DIR="$gtest_dir" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/packaging/windows/wine-run.sh"
need_space "$PWD" 1000 "the Windows test build"
step "cross-building the tests" cmake --build "$build" -j"$(nproc)"

echo "== running the tests under Wine (log: $DB_LOG_DIR/ctest.log)"
ctest_status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600 \
    >"$DB_LOG_DIR/ctest.log" 2>&1 || ctest_status=$?
end_wine "$DB_WINEPREFIX"
summary=$(grep -E '^[0-9]+% tests passed' "$DB_LOG_DIR/ctest.log" || true)
[[ -n $summary ]] || die "ctest ran no test under Wine (log: $DB_LOG_DIR/ctest.log)"
echo "   $summary"
total=$(sed -n 's/.* out of \([0-9]*\)$/\1/p' <<<"$summary")
failed=$(sed -n 's/.*, \([0-9]*\) tests\{0,1\} failed out of.*/\1/p' <<<"$summary")
skipped_tests=$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*(Skipped|Not Run).*/\1/p' "$DB_LOG_DIR/ctest.log")
skipped=$(grep -c . <<<"$skipped_tests" || true)
echo "   under Wine: $((total - failed - skipped)) passed, $failed failed, $skipped skipped, of $total"
[[ -z $skipped_tests ]] || sed 's/^/   skipped: /' <<<"$skipped_tests"
if ((ctest_status != 0)); then
    sed -n '/The following tests FAILED:/,$p' "$DB_LOG_DIR/ctest.log" | grep -E '^\s+[0-9]+ - ' |
        sed 's/^/   /'
    failures+=("tests under Wine: $failed of $total failed")
fi
# What the Windows test build leaves out, and why.
echo "   not run under Wine: packaging.clean_start (a shell script using Linux mount" \
    "namespaces; step 3 below starts the program as a new user instead) and" \
    "packaging.collect_licences (tests a script of the Linux build host). In part:" \
    "Exports.TheWorksheetIsOnePageWithItsFiguresAsText reads one A4 page from each PDF" \
    "but leaves out the page's text, since poppler-utils cannot be started from Windows"

# ---------------------------------------------------------------------------------------
# 2. The installers, silently, as a school's network or a student would run them.

version=$(sed -n 's/^project(DunkleBegleiter VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
setup=dist/windows/dunkle-begleiter-$version-setup.exe
msi=dist/windows/dunkle-begleiter-$version.msi
prefix=$PWD/$tests/wine-install
echo "== installing the setup (per user) and the MSI (per machine) silently in a fresh prefix"
new_prefix "$prefix"
export WINEPREFIX=$prefix
users_dir=$(ls -d "$prefix"/drive_c/users/*/ | grep -v '/Public/$' | head -n 1)
check_file() { # path, what
    if [[ -f $1 ]]; then echo "   ok: $2"; else
        echo "   MISSING: $2 ($1)"
        failures+=("installers: $2 missing")
    fi
}
wine "$setup" /S >"$DB_LOG_DIR/setup.log" 2>&1 || failures+=("the setup ended with an error")
wineserver -w
user_programs="$users_dir/AppData/Local/Programs/Dunkle Begleiter"
check_file "$user_programs/dunkle-begleiter.exe" "setup: the program in the user's programs folder"
check_file "$user_programs/licenses/LICENSE" "setup: the licences beside it"
check_file "$user_programs/uninstall.exe" "setup: the uninstaller"
check_file "$users_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dunkle Begleiter.lnk" \
    "setup: the Start-menu entry"
if wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\io.github.dunklebegleiter.DunkleBegleiter' \
    2>/dev/null | tr -d '\r' | grep -q 'DisplayName.*Dunkle Begleiter'; then
    echo "   ok: setup: the entry in Apps (uninstall key of the user)"
else
    echo "   MISSING: setup: the entry in Apps"
    failures+=("setup: no uninstall entry")
fi
wine "$user_programs/uninstall.exe" /S _?="$(winepath -w "$user_programs")" >/dev/null 2>&1 || true
wineserver -w
if [[ -e "$user_programs/dunkle-begleiter.exe" ]]; then
    echo "   FAILED: the uninstaller left the program behind"
    failures+=("setup: the uninstaller left the program behind")
else
    echo "   ok: the uninstaller removed the program"
fi

wine msiexec /i "$(winepath -w "$msi")" /qn >"$DB_LOG_DIR/msiexec.log" 2>&1 ||
    failures+=("msiexec /i /qn ended with an error (log: $DB_LOG_DIR/msiexec.log)")
wineserver -w
check_file "$prefix/drive_c/Program Files/Dunkle Begleiter/dunkle-begleiter.exe" \
    "MSI: the program in Program Files"
check_file "$prefix/drive_c/Program Files/Dunkle Begleiter/licenses/copyright-windows" \
    "MSI: the licences beside it"
# Per machine: Windows Installer records the product for the machine (S-1-5-18) and, with
# ALLUSERS=1, resolves ProgramMenuFolder to the Start menu of all users. Wine 8 records
# the former but puts the shortcut into the installing user's Start menu, so the MSI's own
# tables are read for the latter.
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products' /s \
    2>/dev/null | tr -d '\r' | grep -q 'DisplayName.*Dunkle Begleiter'; then
    echo "   ok: MSI: installed for the machine (S-1-5-18)"
else
    echo "   MISSING: MSI: no per-machine record of the product"
    failures+=("MSI: not installed per machine")
fi
if msiinfo export "$msi" Property | grep -q $'^ALLUSERS\t1' &&
    msiinfo export "$msi" Shortcut | grep -q $'^StartMenuShortcut\tProgramMenuFolder\t'; then
    echo "   ok: MSI: ALLUSERS=1 and the shortcut in ProgramMenuFolder (the Start menu of all users)"
else
    echo "   MISSING: MSI: ALLUSERS=1 or the Start-menu shortcut"
    failures+=("MSI: not set up for all users' Start menu")
fi
lnk=$(find "$prefix/drive_c" -name 'Dunkle Begleiter.lnk' | head -n 1)
check_file "$lnk" "MSI: the Start-menu entry (${lnk#"$prefix/drive_c/"})"
wine msiexec /x "$(winepath -w "$msi")" /qn >>"$DB_LOG_DIR/msiexec.log" 2>&1 || true
wineserver -w
if [[ -e "$prefix/drive_c/Program Files/Dunkle Begleiter/dunkle-begleiter.exe" ]]; then
    echo "   FAILED: msiexec /x left the program behind"
    failures+=("MSI: removal left the program behind")
else
    echo "   ok: msiexec /x removed the program"
fi
end_wine "$prefix"
unset WINEPREFIX

# ---------------------------------------------------------------------------------------
# 3. The real program on a virtual X display, against the Linux build.

linux_build=build
if [[ ! -f $linux_build/CMakeCache.txt ]]; then
    step "configuring the Linux build" cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=Release \
        -DDB_BUILD_TESTS=ON -DDB_BUILD_BENCH=ON
fi
step "building the Linux program" cmake --build "$linux_build" --target dunkle-begleiter -j"$(nproc)"

shots=$tests/screens
rm -rf "$shots"
mkdir -p "$shots/linux" "$shots/windows"
display=
xvfb_pid=
app_pid=
run_prefix=
cleanup() {
    [[ -z $app_pid ]] || kill "$app_pid" 2>/dev/null || true
    [[ -z $run_prefix ]] || end_wine "$run_prefix"
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for n in $(seq 91 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
done
[[ -n $display ]] || die "no free X display number for Xvfb"
Xvfb "$display" -screen 0 1920x1400x24 -nolisten tcp >"$DB_LOG_DIR/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || die "Xvfb did not start on $display (log: $DB_LOG_DIR/xvfb.log)"

# Where the program's controls lie in its client area (app/window/form1.cpp): "zum Programm" on the
# information screen, "optimaler Fit", and the six systems' buttons in Panel5 at (545,484).
zum_programm=(650 679)
optimal_fit=(867 544)
radios=("571 504" "683 504" "571 527" "571 550" "571 573" "683 527")
systems=("Gaia BH1" "Gaia NS1" "Gaia BH2" "Gaia BH3" "Sagittarius (Stern S02)" "J1655-40")

# The chart, 940 x 470 at (8, 8) of the client area, as a PNG without time stamps.
grab_chart() { # out.png
    import -window root -crop "940x470+$((X + 8))+$((Y + 8))" +repage -strip "$1" 2>/dev/null
}
same_png() { # a b: no pixel differs
    [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) == 0 ]]
}
# After a click the chart is redrawn: wait until it has changed from the picture before
# and then stayed the same for a second, without assuming how long that takes.
wait_for_new_chart() { # before.png out.png
    local prev="$2.prev" deadline=$((SECONDS + 90)) steady=0
    grab_chart "$prev"
    while ((SECONDS < deadline)); do
        sleep 0.5
        grab_chart "$2"
        if same_png "$1" "$2" || ! same_png "$prev" "$2"; then
            steady=0
        elif ((++steady == 2)); then
            rm -f "$prev"
            return 0
        fi
        mv "$2" "$prev"
    done
    rm -f "$prev"
    return 1
}
click() { # x y, in the client area
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
}

drive_program() { # name (linux or windows), command ...
    local name=$1 wid= deadline
    shift
    "$@" >"$DB_LOG_DIR/program-$name.log" 2>&1 &
    app_pid=$!
    # Under load the window takes 10 to 15 seconds to appear, under Wine longer the first
    # time: the window list is polled for its title.
    deadline=$((SECONDS + 180))
    while ((SECONDS < deadline)) && [[ -z $wid ]]; do
        kill -0 "$app_pid" 2>/dev/null || break
        wid=$(xdotool search --onlyvisible --name 'Doppelsternsystemen' 2>/dev/null | head -n 1 || true)
        [[ -n $wid ]] || sleep 0.5
    done
    if [[ -z $wid ]]; then
        failures+=("$name: the program's window did not appear (log: $DB_LOG_DIR/program-$name.log)")
        echo "   $name: the window did not appear"
        return 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "   $name: window $WIDTH x $HEIGHT at ($X, $Y) after $((SECONDS - deadline + 180)) s"
    local dir=$shots/$name before i
    # The information screen covers the chart at first; "zum Programm" closes it.
    grab_chart "$dir/start.png"
    click "${zum_programm[@]}"
    if ! wait_for_new_chart "$dir/start.png" "$dir/program.png"; then
        failures+=("$name: 'zum Programm' did not show the chart")
        echo "   $name: 'zum Programm' did not show the chart"
        return 1
    fi
    before=$dir/program.png
    for i in "${!radios[@]}"; do
        # As a person would: choose the system, see its chart, then ask for the best fit.
        # The first system is chosen already; its button changes nothing.
        # shellcheck disable=SC2086
        click ${radios[$i]}
        if ((i > 0)) && ! wait_for_new_chart "$before" "$dir/chosen$((i + 1)).png"; then
            failures+=("$name: choosing ${systems[$i]} did not change the chart")
            echo "   $name: choosing ${systems[$i]} did not change the chart"
            return 1
        fi
        ((i == 0)) || before=$dir/chosen$((i + 1)).png
        click "${optimal_fit[@]}"
        if ! wait_for_new_chart "$before" "$dir/system$((i + 1)).png"; then
            failures+=("$name: 'optimaler Fit' did not change the chart of ${systems[$i]}")
            echo "   $name: 'optimaler Fit' did not change the chart of ${systems[$i]}"
            return 1
        fi
        before=$dir/system$((i + 1)).png
    done
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -strip "$dir/window.png" 2>/dev/null
    return 0
}

echo "== the program on a virtual X display ($display)"
work=$(mktemp -d)
mkdir -m 700 "$work/home" "$work/runtime" "$work/cwd-linux" "$work/cwd-windows"
drive_program linux env --chdir="$work/cwd-linux" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
    XDG_DATA_HOME="$work/home/.local/share" QT_QPA_PLATFORM=xcb \
    "$PWD/$linux_build/app/dunkle-begleiter" || true
kill -0 "$app_pid" 2>/dev/null ||
    failures+=("linux: the program ended by itself (log: $DB_LOG_DIR/program-linux.log)")
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=

# The Windows program as a new user starts it: a fresh prefix, an argument it does not know,
# a current folder of its own; afterwards nothing may have been written there or in the
# user's profile.
run_prefix=$PWD/$tests/wine-run
new_prefix "$run_prefix"
find "$run_prefix/drive_c" -type f | sort >"$work/profile-before"
exe_copy=$work/dunkle-begleiter.exe
cp dist/windows/dunkle-begleiter.exe "$exe_copy"
drive_program windows env --chdir="$work/cwd-windows" WINEPREFIX="$run_prefix" \
    wine "$exe_copy" --unbekannt || true
kill -0 "$app_pid" 2>/dev/null ||
    failures+=("windows: the program ended by itself (log: $DB_LOG_DIR/program-windows.log)")
kill "$app_pid" 2>/dev/null || true
end_wine "$run_prefix"
app_pid=
find "$run_prefix/drive_c" -type f | sort >"$work/profile-after"
written=$( (comm -13 "$work/profile-before" "$work/profile-after"; find "$work/cwd-windows" -mindepth 1) |
    grep -v '/drive_c/windows/' || true)
if [[ -n $written ]]; then
    echo "   windows: the program wrote files:"
    sed 's/^/     /' <<<"$written"
    failures+=("windows: the program wrote files in the profile or the current folder")
else
    echo "   windows: started with an unknown argument, wrote nothing into the profile or the current folder"
fi
rm -rf "$work"

echo "== the charts after 'optimaler Fit', Windows against Linux (940 x 470 pixels each)"
for i in "${!systems[@]}"; do
    a=$shots/linux/system$((i + 1)).png
    b=$shots/windows/system$((i + 1)).png
    if [[ ! -f $a || ! -f $b ]]; then
        printf '   %-26s no picture\n' "${systems[$i]}"
        failures+=("chart of ${systems[$i]}: no picture")
        continue
    fi
    differing=$(compare -metric AE "$a" "$b" "$shots/diff$((i + 1)).png" 2>&1 || true)
    if [[ $differing == 0 ]]; then
        printf '   %-26s identical\n' "${systems[$i]}"
        rm -f "$shots/diff$((i + 1)).png"
    else
        printf '   %-26s %s pixels differ (%s)\n' "${systems[$i]}" "$differing" "$shots/diff$((i + 1)).png"
        failures+=("chart of ${systems[$i]}: $differing pixels differ from Linux")
    fi
done
echo "   pictures: $shots/{linux,windows}/, the whole window: $shots/windows/window.png"

echo "== test-windows.sh took $((SECONDS - run_started)) s after the build"
if ((${#failures[@]})); then
    printf '%s\n' "${failures[@]/#/   FAILED: }" >&2
    die "${#failures[@]} check(s) failed under Wine"
fi
echo "all Windows checks passed"
