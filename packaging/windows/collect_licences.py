#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Finds the third-party code of Qt that a static link really took in, and copies its
licences and notices.

A static Qt carries FreeType, HarfBuzz, PCRE2 and more, but the linker keeps only the
archive members something refers to. The linker's map names those members; Qt's sources
say which of them hold third-party code, either compiled from src/3rdparty or pulled in
with #include, and each qt_attribution.json names the notice that must go along.

Usage: collect_licences.py QTBASE_SOURCE LINK_MAP OUTPUT_DIR
Writes OUTPUT_DIR/qt/<part>/<licence files> and OUTPUT_DIR/QT-THIRD-PARTY.txt, and prints
the parts found. Fails if a part found has no licence file to copy.
"""
import json
import os
import re
import sys

# Qt's own attributions whose code sits in a file the attribution does not name.
CARRIERS_NOT_NAMED = {
    "grayraster": ["qgrayraster.c"],
    "aglfn": ["qfontsubset_agl.cpp", "qfontsubset.cpp"],
    "siphash": ["qhash.cpp"],
    # Built into Qt Gui as a resource of its PDF writer.
    "icc-sRGB-color-profile": ["qrc_qpdf.cpp", "qrc_qpdf_init.cpp"],
}
# Includes that sit under another system's #ifdef and are not compiled for Windows: the
# search below reads #include lines without the preprocessor. (Qt Core's qsimd.cpp takes
# Valgrind's header on Linux only.)
INCLUDES_NOT_ON_WINDOWS = {("qsimd.cpp", "valgrind_p.h")}
# The parts of Qt whose sources are searched for #include of third-party code: the
# modules and plugins a Windows widgets program links.
MODULE_DIRS = ["corelib", "gui", "widgets", "testlib", "plugins/platforms",
               "plugins/styles", "plugins/imageformats"]
CODE = (".c", ".cc", ".cpp")
# FreeType's LICENSE.TXT offers two licences and names their texts in docs/.
TEXTS_NAMED_BY_LICENCE = {
    "3rdparty/freetype/LICENSE.txt": ["docs/FTL.TXT", "docs/GPLv2.TXT"],
}


def load_attributions(path):
    # Qt's files are not strict JSON (control characters inside strings).
    with open(path, encoding="utf-8") as f:
        data = json.loads(f.read(), strict=False)
    return data if isinstance(data, list) else [data]


def linked_objects(map_path):
    """Basenames of the object files the link took in, from archives or given directly."""
    objects = set()
    member = re.compile(r"(\S+?\.a)\(([^()\s]+\.obj)\)")
    plain = re.compile(r"(\S+\.obj)\b")
    with open(map_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            for _, name in member.findall(line):
                objects.add(name)
            for name in plain.findall(line):
                if "(" not in name:
                    objects.add(os.path.basename(name))
    return objects


def obj_name(source):
    return os.path.basename(source) + ".obj"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    qtbase, link_map, out = sys.argv[1:]
    src = os.path.join(qtbase, "src")
    third = os.path.join(src, "3rdparty")
    linked = linked_objects(link_map)
    if not any(o.startswith("qstring") for o in linked):
        sys.exit(f"{link_map} does not look like the map of a link against Qt")

    # Code files of each third-party folder, and the names Qt's own sources use.
    code_owner = {}
    for d in sorted(os.listdir(third)):
        for root, _, files in os.walk(os.path.join(third, d)):
            for f in files:
                if f.endswith(CODE):
                    code_owner.setdefault(f, d)
    qt_own = set()
    for root, dirs, files in os.walk(src):
        if root.startswith(third):
            continue
        qt_own.update(f for f in files if f.endswith(CODE))
    for name in qt_own:
        code_owner.pop(name, None)

    # Which object carries which third-party folder: compiled ones by their own name,
    # included ones by the name of the Qt source that includes them.
    carriers = {}
    for name, d in code_owner.items():
        carriers.setdefault(d, set()).add(obj_name(name))
    include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
    includers = {}  # included file name -> Qt sources including it
    for m in MODULE_DIRS:
        for root, _, files in os.walk(os.path.join(src, m)):
            for f in files:
                if not f.endswith(CODE + (".h",)):
                    continue
                with open(os.path.join(root, f), encoding="utf-8", errors="replace") as fh:
                    for line in fh:
                        hit = include.match(line)
                        if not hit:
                            continue
                        inc = hit.group(1)
                        if (f, os.path.basename(inc)) in INCLUDES_NOT_ON_WINDOWS:
                            continue
                        includers.setdefault(os.path.basename(inc), set()).add(f)
                        m3 = re.search(r"3rdparty/([^/]+)/", inc)
                        owner = m3.group(1) if m3 else code_owner.get(os.path.basename(inc))
                        if owner and inc.endswith(CODE):
                            carriers.setdefault(owner, set()).add(obj_name(f))

    def sources_of(name):
        """A header stands for the sources that include it."""
        if name.endswith(CODE):
            return {name}
        return {s for s in includers.get(name, ()) if s.endswith(CODE)}

    # Every attribution: third-party folders and Qt's own.
    parts = []
    for root, _, files in os.walk(src):
        if "qt_attribution.json" not in files:
            continue
        path = os.path.join(root, "qt_attribution.json")
        for entry in load_attributions(path):
            rel = os.path.relpath(root, src)
            if rel.startswith("3rdparty" + os.sep):
                folder = rel.split(os.sep)[1]
                objs = set(carriers.get(folder, ()))
            else:
                names = (entry.get("Files") or "").split()
                objs = {obj_name(s) for n in names for s in sources_of(n)}
            objs |= {obj_name(s) for s in CARRIERS_NOT_NAMED.get(entry.get("Id"), ())}
            hits = sorted(objs & linked)
            if hits:
                parts.append((rel, root, entry, hits))

    os.makedirs(out, exist_ok=True)
    notes = ["Third-party code of Qt in this executable",
             "==========================================",
             "",
             "Found from the linker's map: each part below was linked in through the",
             "object files named. The licence texts are in the folder qt/ beside this",
             "file; Qt's own licences are in qt/LICENSES/.",
             ""]
    for rel, root, entry, hits in sorted(parts, key=lambda p: (p[2].get("Name") or "").lower()):
        files = [f.strip() for f in re.split(r"[,;]", entry.get("LicenseFile") or "") if f.strip()]
        if not files and (entry.get("LicenseId") or "").lower() not in ("", "public domain"):
            sys.exit(f"{rel}: '{entry.get('Name')}' is linked in but names no licence file")
        dest = os.path.join(out, "qt", rel.replace(os.sep, "-"))
        copied = []
        for f in list(files):
            named = os.path.relpath(os.path.normpath(os.path.join(root, f)), src)
            files += [os.path.join(os.path.dirname(f), extra)
                      for extra in TEXTS_NAMED_BY_LICENCE.get(named.replace(os.sep, "/"), ())]
        for f in files:
            source = os.path.normpath(os.path.join(root, f))
            if not os.path.isfile(source):
                sys.exit(f"{rel}: the licence file {f} of '{entry.get('Name')}' is missing")
            os.makedirs(dest, exist_ok=True)
            with open(source, "rb") as a, open(os.path.join(dest, os.path.basename(f)), "wb") as b:
                b.write(a.read())
            copied.append(os.path.relpath(os.path.join(dest, os.path.basename(f)), out))
        notes += [f"{entry.get('Name')}" + (f" {entry['Version']}" if entry.get("Version") else ""),
                  f"  Licence: {entry.get('LicenseId') or entry.get('License') or 'public domain'}",
                  "  Copyright: " + " / ".join(
                      l.strip() for l in (entry.get("Copyright") or "none claimed").splitlines()
                      if l.strip()),
                  f"  Licence text: {', '.join(copied) if copied else 'none (public domain)'}",
                  f"  Qt source: qtbase/src/{rel}",
                  f"  Linked through: {', '.join(hits[:6])}{' ...' if len(hits) > 6 else ''}",
                  ""]
        print(f"{entry.get('Name')}: {entry.get('LicenseId') or entry.get('License') or 'public domain'}")
    with open(os.path.join(out, "QT-THIRD-PARTY.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(notes))


if __name__ == "__main__":
    main()
