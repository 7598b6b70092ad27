#!/usr/bin/env python3
"""The filling in of the manual's source: each placeholder's value by year,
refusals, and the real source filled for every edition built."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from fill_manual import TemplateError, fill  # noqa: E402


class Values(unittest.TestCase):
    def test_each_placeholder_by_year(self):
        cases = [
            # (year, template, filled)
            (2007, "Ranoslov @YEAR@", "Ranoslov 2007"),
            (2007, "`24 12 @YY@`", "`24 12 07`"),
            (2007, "`@VIEWER@.EXE`", "`RS7.EXE`"),
            (2007, "rok @NEXT@: `@NEXT_VIEWER@.EXE`", "rok 2008: `RS8.EXE`"),
            (2026, "@VIEWER@.RTF a @NEXT_VIEWER@.EXE", "RS26.RTF a RS27.EXE"),
            (2026, "@YY@ @YEAR@ @NEXT@", "26 2026 2027"),
            (2099, "@YY@ @VIEWER@ @NEXT_VIEWER@ @NEXT@", "99 RS99 RS100 2100"),
            # 2001's viewer has no number; 2000's successor is 2001.
            (2001, "@VIEWER@.EXE", "RS.EXE"),
            (2000 + 9, "@YY@", "09"),
            # Text around and between placeholders stays as it is.
            (2027, "„Hesla 24.12.@YEAR@ SZ“, @1234 a e-mail@", "„Hesla 24.12.2027 SZ“, @1234 a e-mail@"),
            (2027, "řádek 1\n\n@YEAR@\n", "řádek 1\n\n2027\n"),
        ]
        for year, template, filled in cases:
            with self.subTest(year=year, template=template):
                self.assertEqual(fill(template, year), filled)

    def test_refusals_name_the_line(self):
        cases = [
            ("@ROK@", "2: unknown placeholder @ROK@"),
            ("@YEAR", "2: unpaired @"),
            ("YEAR@", "2: unpaired @"),
            ("@year@", None),  # not a placeholder: lower case is text
        ]
        for template, message in cases:
            with self.subTest(template):
                if message is None:
                    self.assertEqual(fill("x\n" + template, 2026), "x\n" + template)
                    continue
                with self.assertRaises(TemplateError) as raised:
                    fill("x\n" + template, 2026, "m.txt")
                self.assertIn("m.txt:" + message, str(raised.exception))


class RealSource(unittest.TestCase):
    def test_every_edition_fills_without_a_trace_of_another_year(self):
        with open(os.path.join(HERE, "manual.txt"), encoding="utf-8") as f:
            template = f.read()
        self.assertIn("@YEAR@", template)
        for year in (2007, 2026, 2027):
            with self.subTest(year):
                filled = fill(template, year)
                self.assertNotRegex(filled, r"@[A-Z_]+@")
                self.assertIn("= Ranoslov %d\n" % year, filled)
                self.assertIn("RS%d.EXE" % (year - 2000), filled)
                # No other edition's year or viewer slipped into the template.
                others = {2007, 2026, 2027} - {year}
                for other in others:
                    if other != year + 1:
                        self.assertNotIn(str(other), filled)
                        self.assertNotIn("RS%d." % (other - 2000), filled)

    def test_command_line_writes_the_output_or_nothing(self):
        script = os.path.join(HERE, "fill_manual.py")
        with tempfile.TemporaryDirectory() as folder:
            good, bad, out = (os.path.join(folder, name) for name in ("good.txt", "bad.txt", "out.txt"))
            with open(good, "w", encoding="utf-8") as f:
                f.write("= Ranoslov @YEAR@\n")
            with open(bad, "w", encoding="utf-8") as f:
                f.write("= Ranoslov @ROK@\n")
            self.assertEqual(subprocess.run([sys.executable, script, "--year", "2026", good, out]).returncode, 0)
            with open(out, encoding="utf-8") as f:
                self.assertEqual(f.read(), "= Ranoslov 2026\n")
            os.remove(out)
            failed = subprocess.run([sys.executable, script, "--year", "2026", bad, out], capture_output=True,
                                    text=True)
            self.assertEqual(failed.returncode, 1)
            self.assertTrue(re.search(r"bad\.txt:1: unknown placeholder @ROK@", failed.stderr), failed.stderr)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
