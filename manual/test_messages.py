#!/usr/bin/env python3
"""The manual's messages against the programs' own texts.

Every message the manual quotes in bold must be made of the programs' string
literals and the example values it fills in (a year, a parameter, a path);
every Czech text the programs can show must appear in the manual. A message
reworded in a program, or one added without a word in the manual, fails here.
The manual is the one source filled in for an edition:

    test_messages.py [--year YEAR]    (2007 unless given)
"""
import argparse
import glob
import html
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from fill_manual import fill  # noqa: E402
from make_html import render  # noqa: E402
from manual_source import parse  # noqa: E402

YEAR = 2007
ROOT = os.path.dirname(HERE)
PROGRAM_SOURCES = sorted(glob.glob(os.path.join(ROOT, "viewer", "*.cpp")) +
                         glob.glob(os.path.join(ROOT, "installer", "*.cpp")))

# What the manual fills in where a program inserts a value of its own.
EXAMPLE_VALUES = re.compile(r"abc|\b\d{4}\b|C:\\Program Files\\Ranoslov(?:\\REMOVE\.DAT)?|…\\~REMOVE\.DAT|C:\\Cizí\\soubor\.txt")
CPP_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def normal(text):
    """Blanks of any kind as one blank: the manual writes them so."""
    return re.sub(r"[ \u00a0]+", " ", text)


def unescape(body):
    def one(match):
        escape = match.group(1)
        if escape[0] in "ux":
            # A universal character name, or a byte given in hex ("\xEF").
            return chr(int(escape[1:], 16))
        return CPP_ESCAPES[escape]
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|x[0-9A-Fa-f]+|.)", one, body)


def literals(path):
    """The file's string literals, adjacent ones joined, comments left out."""
    with open(path, encoding="utf-8") as f:
        code = f.read()
    found = []
    previous_end = None
    for match in re.finditer(r'//[^\n]*|/\*.*?\*/|\'(?:[^\'\\\n]|\\.)*\'|"((?:[^"\\\n]|\\.)*)"', code, re.S):
        if match.group(1) is None:
            previous_end = None
            continue
        text = unescape(match.group(1))
        if previous_end is not None and not code[previous_end:match.start()].strip():
            found[-1] += text
        else:
            found.append(text)
        previous_end = match.end()
    return found


def filled_manual():
    with open(os.path.join(HERE, "manual.txt"), encoding="utf-8") as f:
        return fill(f.read(), YEAR)


def manual_text():
    lines = [line for line in filled_manual().split("\n") if not line.startswith("%")]
    return normal(" ".join(line.strip() for line in lines))


def manual_page():
    """The manual as the HTML page the build makes of it."""
    return render(parse(list(enumerate(filled_manual().rstrip("\n").split("\n"), 1))))


class Messages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.literals = [normal(text) for path in PROGRAM_SOURCES for text in literals(path)]
        cls.manual = manual_text()
        # The section of the messages, up to the next one.
        section = cls.manual[cls.manual.index("== Hlášení"):].split(" == ", 1)[0]
        cls.quoted = re.findall(r"\*\*(.+?)\*\*", section)

    def test_sources_found(self):
        self.assertTrue(any(path.endswith("reminders.cpp") for path in PROGRAM_SOURCES))
        self.assertTrue(any(path.endswith("install_procedure.cpp") for path in PROGRAM_SOURCES))
        self.assertGreaterEqual(len(self.quoted), 15)

    def test_each_quoted_message_is_made_of_program_texts(self):
        for message in self.quoted:
            with self.subTest(message):
                pieces = [piece for piece in EXAMPLE_VALUES.split(message) if piece and piece.strip()]
                for piece in pieces:
                    self.assertTrue(any(piece in literal for literal in self.literals),
                                    "%r is in no program text" % piece)

    def test_the_page_quotes_the_same_messages(self):
        page = manual_page()
        section = page[page.index(">Hlášení</h2>"):].split("<h2", 1)[0]
        shown = [normal(html.unescape(text)) for text in re.findall(r"<strong>(.+?)</strong>", section)]
        self.assertEqual(shown, self.quoted)

    def test_each_czech_program_text_is_in_the_manual(self):
        for text in self.literals:
            czech = any(ord(c) > 0x7F for c in text) and len(text.strip()) >= 12
            if not czech or text.endswith(".lnk"):
                continue
            with self.subTest(text):
                self.assertIn(text.strip(), self.manual)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--year", type=int, default=YEAR)
    arguments, rest = parser.parse_known_args()
    YEAR = arguments.year
    unittest.main(argv=[sys.argv[0]] + rest)
