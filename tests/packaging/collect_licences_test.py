#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""packaging/windows/collect_licences.py on a small Qt source tree of its own and linker
maps made up for each case: what the link took in is what gets its licence, nothing else."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "windows",
                      "collect_licences.py")


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def attribution(name, licence_file, files=None):
    extra = f', "Files": "{files}"' if files else ""
    return (f'{{"Id": "{name.lower()}", "Name": "{name}", "LicenseId": "MIT",'
            f' "LicenseFile": "{licence_file}", "Copyright": "Copyright 2020 {name} authors"{extra}}}')


class CollectLicences(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        q = self.qt = os.path.join(self.tmp.name, "qtbase")
        # Compiled from src/3rdparty into an archive of its own.
        write(q, "src/3rdparty/ziplib/deflate.c", "")
        write(q, "src/3rdparty/ziplib/LICENSE", "ziplib licence")
        write(q, "src/3rdparty/ziplib/qt_attribution.json", attribution("ZipLib", "LICENSE"))
        # Pulled into a Qt source with #include.
        write(q, "src/3rdparty/hashes/md9.cpp", "")
        write(q, "src/3rdparty/hashes/COPYING", "md9 licence")
        write(q, "src/3rdparty/hashes/qt_attribution.json", attribution("MD9", "COPYING"))
        write(q, "src/corelib/tools/qhashing.cpp", '#include "../../3rdparty/hashes/md9.cpp"\n')
        # Qt's own file under a foreign licence, named through a header it includes.
        write(q, "src/corelib/text/tables_p.h", "")
        write(q, "src/corelib/text/qtext.cpp", '#include "tables_p.h"\n')
        write(q, "src/corelib/text/TABLES_LICENSE.txt", "tables licence")
        write(q, "src/corelib/text/qt_attribution.json",
              attribution("Tables", "TABLES_LICENSE.txt", "tables_p.h"))
        # Never linked in the maps below.
        write(q, "src/3rdparty/unused/unused.c", "")
        write(q, "src/3rdparty/unused/LICENSE", "unused licence")
        write(q, "src/3rdparty/unused/qt_attribution.json", attribution("Unused", "LICENSE"))
        write(q, "src/corelib/text/qstring.cpp", "")

    def tearDown(self):
        self.tmp.cleanup()

    def run_with_map(self, members):
        link_map = os.path.join(self.tmp.name, "link.map")
        with open(link_map, "w", encoding="utf-8") as f:
            f.write("Archive member included to satisfy reference by file (symbol)\n\n")
            for archive, member in members:
                f.write(f"/x/lib/{archive}({member})\n                  main.obj (sym)\n")
        out = tempfile.mkdtemp(dir=self.tmp.name)
        result = subprocess.run([sys.executable, SCRIPT, self.qt, link_map, out],
                                capture_output=True, text=True)
        return result, out

    def test_a_part_is_listed_exactly_when_the_link_took_it_in(self):
        cases = [
            # (what the map names, parts expected)
            ([("libQt6Core.a", "qstring.cpp.obj")], []),
            ([("libQt6Core.a", "qstring.cpp.obj"), ("libQt6BundledZip.a", "deflate.c.obj")],
             ["ZipLib"]),
            ([("libQt6Core.a", "qstring.cpp.obj"), ("libQt6Core.a", "qhashing.cpp.obj")],
             ["MD9"]),
            ([("libQt6Core.a", "qstring.cpp.obj"), ("libQt6Core.a", "qtext.cpp.obj")],
             ["Tables"]),
        ]
        for members, expected in cases:
            with self.subTest(members=members):
                result, out = self.run_with_map(members)
                self.assertEqual(result.returncode, 0, result.stderr)
                found = sorted(line.split(":")[0] for line in result.stdout.splitlines())
                self.assertEqual(found, sorted(expected))
                with open(os.path.join(out, "QT-THIRD-PARTY.txt"), encoding="utf-8") as f:
                    notices = f.read()
                for name in expected:
                    self.assertIn(f"Copyright 2020 {name} authors", notices)
                self.assertNotIn("Unused", notices)

    def test_the_licence_text_is_copied_beside_the_notices(self):
        result, out = self.run_with_map([("libQt6Core.a", "qstring.cpp.obj"),
                                         ("libQt6BundledZip.a", "deflate.c.obj")])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, "qt", "3rdparty-ziplib", "LICENSE"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "ziplib licence")

    def test_a_linked_part_without_its_licence_file_fails(self):
        os.remove(os.path.join(self.qt, "src/3rdparty/ziplib/LICENSE"))
        result, _ = self.run_with_map([("libQt6Core.a", "qstring.cpp.obj"),
                                       ("libQt6BundledZip.a", "deflate.c.obj")])
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("ZipLib", result.stderr)

    def test_a_map_of_something_else_fails(self):
        result, _ = self.run_with_map([("libfoo.a", "foo.c.obj")])
        self.assertNotEqual(result.returncode, 0)


if __name__ == "__main__":
    unittest.main()
