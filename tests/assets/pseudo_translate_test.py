#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""scripts/pseudo-translate.py: every text about 40 % longer, with accented letters, and what
the program fills in or interprets (placeholders, tags, entities, links, break marks) kept."""
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "pseudo-translate.py")
spec = importlib.util.spec_from_file_location("pseudo_translate", SCRIPT)
pseudo_translate = importlib.util.module_from_spec(spec)
spec.loader.exec_module(pseudo_translate)
pseudo = pseudo_translate.pseudo
visible_length = pseudo_translate.visible_length

KEPT = re.compile(r"<[^>]*>|&[#A-Za-z0-9]+;|%L?[0-9]{1,2}|%n|https?://\S+?(?=[)\s]|$)")

TS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Chart</name>
    <message>
        <source>Zeit / Tage</source>
        <translation>Time / days</translation>
    </message>
    <message>
        <source>Bei %1 sind die Punkte &lt;b&gt;berechnet&lt;/b&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n Punkte</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
"""


class PseudoTranslate(unittest.TestCase):
    def test_texts_grow_by_forty_percent_and_keep_what_the_program_reads(self):
        cases = [
            "Zeit / Tage",
            "%n Punkte, davon %L1 gemessen",
            "Radialgeschwindigkeiten des sichtbaren Sterns im Doppelsternsystem %1",
            'Darin ist <span class="v">a</span> die <b>große Halbachse</b>, mit der '
            "Gravitations~konstanten &amp; %2.",
            "Daten: https://arxiv.org/abs/2209.06833 und (https://doi.org/10.5281/zenodo.1)",
            "<i>NS1:</i>&nbsp; 2650 Lichtjahre<br/><i>Sagittarius:</i> 26&nbsp;670 Lichtjahre",
        ]
        for source in cases:
            with self.subTest(source=source):
                text = pseudo(source)
                self.assertEqual(KEPT.findall(text), KEPT.findall(source))
                self.assertEqual(text.count("~"), source.count("~"))
                self.assertEqual(re.findall(r"[0-9]+", KEPT.sub("", text)),
                                 re.findall(r"[0-9]+", KEPT.sub("", source)))
                growth = visible_length(text) / visible_length(source)
                self.assertGreaterEqual(growth, 1.38)
                self.assertLessEqual(growth, 1.5)
                # No plain ASCII letter is left outside what is kept.
                self.assertEqual(re.findall(r"[A-Za-z]", KEPT.sub("", text)), [])
                # The words stay apart where the source breaks its lines.
                self.assertEqual(text.count(" "), source.count(" "))

    def test_a_text_without_letters_stays_as_it_is(self):
        for source in ["„%1“", "%1, %2", "<b>%1</b>"]:
            self.assertEqual(pseudo(source), source)

    def test_every_message_of_a_file_is_translated(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "en.ts")
            target = os.path.join(tmp, "pseudo.ts")
            with open(source, "w", encoding="utf-8") as f:
                f.write(TS)
            subprocess.run([sys.executable, SCRIPT, source, target], check=True)
            messages = list(ET.parse(target).getroot().iter("message"))
            self.assertEqual(len(messages), 3)
            for m in messages:
                translation = m.find("translation")
                self.assertNotIn("type", translation.attrib)
                forms = translation.findall("numerusform") or [translation]
                for form in forms:
                    self.assertEqual(form.text, pseudo(m.findtext("source")))
            self.assertEqual(messages[0].find("translation").text, "Žéîţžéî / Ţàĝéţà")


if __name__ == "__main__":
    unittest.main()
