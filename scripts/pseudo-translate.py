#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Makes a pseudo-translation for layout tests from a translation file.

Every text becomes its German source with accented letters ("Zeit / Tage" -> "Žéîţžéî /
Ţàĝéţà"), about 40 % longer than the source, so that a layout that holds it holds the next
language as well, and a text that was never looked up for translation stands out. What the
program fills in or interprets stays as it is: placeholders (%1, %n, %L1), HTML tags and
entities, links, and the "~" that marks where a word may break.

Usage: scripts/pseudo-translate.py INPUT.ts OUTPUT.ts [--growth 0.4]
"""

import argparse
import math
import re
import sys
import xml.etree.ElementTree as ET

# Letters with an accent that the program's fonts have, in Latin-1 and Latin Extended-A/B.
ACCENTED = dict(
    zip(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "àƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÀƁÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ",
    )
)

# What is kept as it stands: tags, entities, placeholders, links.
PROTECTED = re.compile(
    r"<[^>]*>"
    r"|&(?:#[0-9]+|#x[0-9a-fA-F]+|[A-Za-z]+);"
    r"|%(?:L?[0-9]{1,2}|n)"
    r"|(?:https?://|www\.)[^\s<>()\[\];,]*[^\s<>()\[\];,.]"
)
# A word: letters, with the break marks "~" between them.
WORD = re.compile(r"[^\W\d_]+(?:~[^\W\d_]+)*")


def accented(text):
    return "".join(ACCENTED.get(c, c) for c in text)


def visible_length(text):
    """The length as the reader sees it: a tag counts nothing, an entity one character."""
    length = 0
    pos = 0
    for m in PROTECTED.finditer(text):
        length += len(text[pos : m.start()].replace("~", ""))
        token = m.group(0)
        length += 0 if token.startswith("<") else 1 if token.startswith("&") else len(token)
        pos = m.end()
    return length + len(text[pos:].replace("~", ""))


def pseudo(text, growth=0.4):
    """The pseudo-translation of one source text."""
    # Split into pieces to translate and pieces to keep.
    pieces = []
    pos = 0
    for m in PROTECTED.finditer(text):
        pieces.append((text[pos : m.start()], True))
        pieces.append((m.group(0), False))
        pos = m.end()
    pieces.append((text[pos:], True))

    words = [w for piece, free in pieces if free for w in WORD.findall(piece)]
    letters = sum(len(w.replace("~", "")) for w in words)
    if letters == 0:
        return text
    # The extra letters go to the words in proportion to their lengths (largest remainders),
    # so that the whole text grows by `growth` and still breaks where the source breaks.
    extra = math.ceil(growth * visible_length(text))
    shares = [extra * len(w.replace("~", "")) / letters for w in words]
    counts = [math.floor(s) for s in shares]
    for i in sorted(range(len(words)), key=lambda i: counts[i] - shares[i])[: extra - sum(counts)]:
        counts[i] += 1
    counts.reverse()

    def lengthen(m):
        word = m.group(0)
        plain = word.replace("~", "").lower()
        n = counts.pop()
        return accented(word) + accented("".join(plain[i % len(plain)] for i in range(n)))

    return "".join(WORD.sub(lengthen, piece) if free else piece for piece, free in pieces)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--growth", type=float, default=0.4)
    args = parser.parse_args(argv)

    tree = ET.parse(args.input)
    for message in tree.getroot().iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        if translation is None:
            translation = ET.SubElement(message, "translation")
        translation.attrib.pop("type", None)
        forms = translation.findall("numerusform")
        if forms:
            for form in forms:
                form.text = pseudo(source, args.growth)
        else:
            translation.text = pseudo(source, args.growth)
    with open(args.output, "wb") as out:
        out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding="utf-8", xml_declaration=False)
        out.write(b"\n")


if __name__ == "__main__":
    main(sys.argv[1:])
