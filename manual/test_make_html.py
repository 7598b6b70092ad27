#!/usr/bin/env python3
"""The manual's page: the HTML it writes from a small source (contents that
link to every section, lists, steps, examples, text escaped), that it is
self-contained, and that a faulty source leaves no page."""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.dom.minidom

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERTER = os.path.join(HERE, "make_html.py")

SOURCE = """\
= Ranoslov 2026

Úvod s `DIAR.TXT` a **tučným** textem <b> & "uvozovkami".

== Instalace

1. Stáhněte
2. Rozbalte
- položka,
  pokračování

1. znovu první

| <tag> & 1 < 2
|
| konec

== Připomínky
=== Podrobnosti
Text.
"""


def convert(source, *options):
    """Runs the converter; its exit code, stderr and the page (or None)."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "manual.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(source)
        output = os.path.join(folder, "RS26.HTM")
        run = subprocess.run([sys.executable, CONVERTER, *options, path, output], capture_output=True, text=True)
        page = None
        if os.path.exists(output):
            with open(output, "rb") as f:
                page = f.read().decode("utf-8")
        leftovers = sorted(set(os.listdir(folder)) - {"manual.txt", "RS26.HTM"})
    return run.returncode, run.stderr, page, leftovers


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        code, cls.errors, cls.page, cls.leftovers = convert(SOURCE, "--title", "Ranoslov 2026")
        assert code == 0, cls.errors

    def body(self):
        return self.page[self.page.index("<main>"):].replace("\r\n", "\n")

    def test_well_formed_and_self_contained(self):
        document = xml.dom.minidom.parseString(self.page.split("\n", 1)[1].encode("utf-8"))
        self.assertEqual(document.documentElement.getAttribute("lang"), "cs")
        self.assertTrue(self.page.startswith("<!DOCTYPE html>"))
        self.assertIn('<meta charset="utf-8"/>', self.page)
        for outside in ("<script", "src=", "http:", "https:", "@import", "url("):
            self.assertNotIn(outside, self.page)
        self.assertEqual(self.leftovers, [])

    def test_contents_link_to_every_section(self):
        self.assertIn("<title>Ranoslov 2026</title>", self.page)
        links = re.findall(r'<li><a href="#(k\d+)">([^<]+)</a></li>', self.body())
        self.assertEqual(links, [("k1", "Instalace"), ("k2", "Připomínky")])
        for anchor, heading in links:
            self.assertIn('<h2 id="%s">%s</h2>' % (anchor, heading), self.body())
        self.assertIn("<h3>Podrobnosti</h3>", self.body())
        # After the opening text, before the first section.
        body = self.body()
        self.assertLess(body.index("<p>Úvod"), body.index("<nav"))
        self.assertLess(body.index("</nav>"), body.index('<h2 id="k1">'))

    def test_lists_steps_and_examples(self):
        body = self.body()
        self.assertIn("<ol>\n<li>Stáhněte</li>\n<li>Rozbalte</li>\n</ol>\n<ul>\n<li>položka, pokračování</li>\n"
                      "</ul>\n<ol>\n<li>znovu první</li>\n</ol>", body)
        self.assertIn("<pre>&lt;tag&gt; &amp; 1 &lt; 2\n\nkonec</pre>", body)

    def test_text_is_escaped_and_marked(self):
        self.assertIn("<p>Úvod s <code>DIAR.TXT</code> a <strong>tučným</strong> textem &lt;b&gt; &amp; "
                      "\"uvozovkami\".</p>", self.body())

    def test_crlf_line_ends(self):
        self.assertNotIn("\n", self.page.replace("\r\n", ""))


class Refusals(unittest.TestCase):
    def test_a_faulty_source_leaves_no_page(self):
        for source, message in ((SOURCE.replace("= Ranoslov 2026", "= Jiný"), "the title is"),
                                (SOURCE + "\nText s **neuzavřeným\n", "unclosed"),
                                ("Bez titulku\n", "begins with its title")):
            with self.subTest(message):
                code, errors, page, leftovers = convert(source, "--title", "Ranoslov 2026")
                self.assertEqual(code, 1)
                self.assertIn(message, errors)
                self.assertRegex(errors, r"manual\.txt:\d+: ")
                self.assertIsNone(page)
                self.assertEqual(leftovers, [])


if __name__ == "__main__":
    unittest.main()
