#!/usr/bin/env bash
# Builds the Debian package, installs the project into a temporary root and checks
# that the desktop entry, the icons and the AppStream metainfo land where the
# application id says, that they validate, and that the package carries the same files.
# Usage: scripts/package-check.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev file desktop-file-utils appstream

build=${1:-build}
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDB_BUILD_TESTS=OFF -DDB_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target dunkle-begleiter -j"$(nproc)"

# The id is set once, in packaging/CMakeLists.txt.
id=$(sed -n 's/^set(DB_APP_ID "\(.*\)")$/\1/p' packaging/CMakeLists.txt)
[[ -n $id ]] || { echo "no DB_APP_ID in packaging/CMakeLists.txt" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expected=(
    usr/bin/dunkle-begleiter
    usr/share/applications/$id.desktop
    usr/share/icons/hicolor/48x48/apps/$id.png
    usr/share/icons/hicolor/scalable/apps/$id.svg
    usr/share/metainfo/$id.metainfo.xml
)
printf '%s\n' "${expected[@]}" | sort >"$tmp/expected"

echo "== cmake --install into a temporary root"
root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$tmp/installed"
diff -u "$tmp/expected" "$tmp/installed" || fail "installed files differ from the expected ones"

[[ -x $root/usr/bin/dunkle-begleiter ]] || fail "usr/bin/dunkle-begleiter is not executable"
file -b "$root/usr/share/icons/hicolor/48x48/apps/$id.png" | grep -q '^PNG image data, 48 x 48,' ||
    fail "the 48x48 icon is not a 48 x 48 PNG"
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

desktop=$root/usr/share/applications/$id.desktop
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx "Exec=dunkle-begleiter" "$desktop" || fail "the desktop entry does not start dunkle-begleiter"
grep -qx "Categories=Education;Science;Astronomy;" "$desktop" || fail "the desktop entry's categories"
grep -q '^Name=.' "$desktop" || fail "the desktop entry has no Name"
grep -q '^Comment=.' "$desktop" || fail "the desktop entry has no Comment"

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<binary>dunkle-begleiter</binary>" "$metainfo" || fail "the metainfo does not provide the binary"

echo "== desktop-file-validate"
# Hints pass (the three categories hold two main ones, Education and Science);
# warnings and errors fail.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: exit status $?"
[[ -z $out ]] || echo "$out"
if grep -qE ': (warning|error): ' <<<"$out"; then fail "desktop-file-validate reported problems"; fi

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

echo "== cpack -G DEB"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$PWD/package" >"$tmp/cpack.log" 2>&1) || {
    cat "$tmp/cpack.log" >&2
    fail "cpack"
}
deb=$(ls "$build"/package/dunkle-begleiter_*.deb 2>/dev/null | head -n1 || true)
if [[ -z $deb ]]; then
    fail "cpack wrote no dunkle-begleiter_*.deb into $build/package"
else
    echo "$deb"
    dpkg-deb -f "$deb" Package Version Architecture Section Maintainer Depends
    dpkg-deb -c "$deb" | awk '$1 ~ /^[-l]/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$tmp/packaged"
    diff -u "$tmp/expected" "$tmp/packaged" || fail "the package's files differ from the expected ones"
    [[ $(dpkg-deb -f "$deb" Package) == dunkle-begleiter ]] || fail "package name"
    [[ $(dpkg-deb -f "$deb" Section) == science ]] || fail "package section"
    # dpkg-shlibdeps found the libraries the program links, Qt among them.
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks libqt6widgets6"
fi

if ((failures)); then
    echo "package check: $failures problem(s)" >&2
    exit 1
fi
echo "package check: all good"
