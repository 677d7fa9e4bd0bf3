#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package, installs the project into a temporary root and checks
# that the desktop entry, the icons and the AppStream metainfo land where the
# application id says, that they validate, that the licences and notices are there,
# that the package carries the same files, and that lintian finds no error in it.
# Usage: scripts/package-check.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev file desktop-file-utils appstream lintian shared-mime-info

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
    usr/share/mime/packages/$id.xml
    usr/share/doc/dunkle-begleiter/CHANGELOG
    usr/share/doc/dunkle-begleiter/LICENSE
    usr/share/doc/dunkle-begleiter/LICENSE-ESA-PL-Permissive-2.4.txt
    usr/share/doc/dunkle-begleiter/changelog.gz
    usr/share/doc/dunkle-begleiter/copyright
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
grep -qx "Exec=dunkle-begleiter %f" "$desktop" ||
    fail "the desktop entry does not start dunkle-begleiter with the file it is given"
grep -qx "Categories=Education;Science;Astronomy;" "$desktop" || fail "the desktop entry's categories"
grep -q '^Name=.' "$desktop" || fail "the desktop entry has no Name"
grep -q '^Comment=.' "$desktop" || fail "the desktop entry has no Comment"
mime=application/x-dunkle-begleiter-sitzung
grep -qx "MimeType=$mime;" "$desktop" || fail "the desktop entry does not open $mime"

metainfo=$root/usr/share/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<binary>dunkle-begleiter</binary>" "$metainfo" || fail "the metainfo does not provide the binary"
grep -q "<project_license>GPL-2.0-or-later</project_license>" "$metainfo" ||
    fail "the metainfo does not give the project's licence"
grep -q "<mediatype>$mime</mediatype>" "$metainfo" || fail "the metainfo does not provide $mime"

echo "== the session files' type"
# The installed entry builds into a MIME database that knows the files by their ending.
XDG_DATA_DIRS=$root/usr/share update-mime-database "$root/usr/share/mime" ||
    fail "update-mime-database does not take the installed entry"
grep -qx "[0-9]*:$mime:\*\.dbsitzung" "$root/usr/share/mime/globs2" ||
    fail "the MIME database does not know *.dbsitzung as $mime"
[[ -f $root/usr/share/mime/application/x-dunkle-begleiter-sitzung.xml ]] ||
    fail "the MIME database has no entry for $mime"
# The database built here is no file of the package.
find "$root/usr/share/mime" -mindepth 1 ! -path "$root/usr/share/mime/packages*" -delete

echo "== licences and notices"
doc=$root/usr/share/doc/dunkle-begleiter
grep -q 'either version 2 of the License, or' "$doc/LICENSE" &&
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$doc/LICENSE" || fail "LICENSE is not the GPL, version 2 or later"
cmp -s "$doc/LICENSE-ESA-PL-Permissive-2.4.txt" systems/rvdata/LICENSE-ESA-PL-Permissive-2.4.txt ||
    fail "the installed ESA-PL text differs from the one beside the data"
grep -q 'gaia_bh3.csv' "$doc/CHANGELOG" && grep -q 'European Space Agency' "$doc/CHANGELOG" ||
    fail "CHANGELOG does not record the change to the Gaia BH3 table"
copyright=$doc/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in Debian's machine-readable format"
# Every licence a Files paragraph names has a paragraph of its own with the text.
while read -r name; do
    grep -qx "License: $name" <(awk '/^License: /{ l = $0; next } /^ / && l { print l } { l = "" }' "$copyright") ||
        fail "copyright: no text for the licence '$name'"
done < <(sed -n 's/^License: //p' "$copyright" | sed 's/ and /\n/g' | sort -u)
for part in '^Files: \*$' 'LiberationSans-Regular.ttf' 'LiberationSansNarrow-Regular.ttf' \
    'gaia_bh3.csv' 's2.csv' 'gaia_bh1.csv' 'gaia_ns1.csv'; do
    grep -q "$part" "$copyright" || fail "copyright names no part '$part'"
done
gzip -t "$doc/changelog.gz" || fail "changelog.gz is no gzip file"
[[ $(zcat "$doc/changelog.gz" | head -n1) == "dunkle-begleiter ($(sed -n 's/^project(DunkleBegleiter VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)) "* ]] ||
    fail "the changelog's top entry is not the project's version"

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

    echo "== lintian"
    # Errors fail the check. The warnings and notes it prints are known; the README says
    # why each of them stays.
    status=0
    lintian --fail-on error --display-info --pedantic "$deb" >"$tmp/lintian" 2>&1 || status=$?
    grep -v '^running with root privileges' "$tmp/lintian" || true
    ((status == 0)) || fail "lintian: exit status $status"
    if grep -q '^E: ' "$tmp/lintian"; then fail "lintian reports errors"; fi
fi

if ((failures)); then
    echo "package check: $failures problem(s)" >&2
    exit 1
fi
echo "package check: all good"
