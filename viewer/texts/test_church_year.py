#!/usr/bin/env python3
"""The church year: Easter and the feasts that follow it on known dates, the
feasts marked in 2007.refs, and the check that finds a feast on a wrong day."""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_feasts  # noqa: E402
import church_year  # noqa: E402


def on(year, name):
    """(day, month) of a feast in a year."""
    date, = [date for date, feast in church_year.feasts(year) if feast == name]
    return date.day, date.month


class Easter(unittest.TestCase):

    def test_known_dates(self):
        cases = [
            (2007, 8, 4), (2026, 5, 4), (2027, 28, 3), (2028, 16, 4),
            # the earliest and the latest Easter possible
            (1818, 22, 3), (2285, 22, 3), (1943, 25, 4), (2038, 25, 4),
            # years where the simple form of Gauss's rule is a week late
            (1954, 18, 4), (1981, 19, 4), (2049, 18, 4), (2076, 19, 4),
            (2000, 23, 4), (2024, 31, 3),
        ]
        for year, day, month in cases:
            with self.subTest(year=year):
                self.assertEqual(church_year.easter(year), datetime.date(year, month, day))

    def test_always_a_sunday_between_22_march_and_25_april(self):
        for year in range(1583, 3000):
            date = church_year.easter(year)
            self.assertEqual(date.isoweekday(), 7, year)
            self.assertTrue(datetime.date(year, 3, 22) <= date <= datetime.date(year, 4, 25), year)


class Feasts(unittest.TestCase):

    def test_movable_feasts_on_known_dates(self):
        cases = [
            # (year, feast, day, month)
            (2026, 'Ash Wednesday', 18, 2), (2026, 'Good Friday', 3, 4), (2026, 'Ascension', 14, 5),
            (2026, 'Pentecost', 24, 5), (2026, 'Trinity Sunday', 31, 5), (2026, 'First Sunday of Advent', 29, 11),
            (2027, 'Ash Wednesday', 10, 2), (2027, 'Palm Sunday', 21, 3), (2027, 'Ascension', 6, 5),
            (2027, 'Whit Monday', 17, 5), (2027, 'First Sunday of Advent', 28, 11),
            # leap years: Ash Wednesday counted across 29 February
            (2028, 'Ash Wednesday', 1, 3), (2024, 'Ash Wednesday', 14, 2), (2028, 'Maundy Thursday', 13, 4),
            # Christmas Day on a Sunday and on a Monday
            (2022, 'Fourth Sunday of Advent', 18, 12), (2022, 'First Sunday of Advent', 27, 11),
            (2023, 'Fourth Sunday of Advent', 24, 12), (2023, 'First Sunday of Advent', 3, 12),
            (2028, 'Fourth Sunday of Advent', 24, 12),
        ]
        for year, name, day, month in cases:
            with self.subTest(year=year, feast=name):
                self.assertEqual(on(year, name), (day, month))

    def test_every_feast_once_a_year_in_calendar_order(self):
        for year in (2007, 2026, 2027, 2028):
            days = church_year.feasts(year)
            self.assertEqual(sorted(name for _, name in days), sorted(church_year.NAMES))
            self.assertEqual([date for date, _ in days], sorted(date for date, _ in days))

    def test_the_feasts_marked_in_2007(self):
        marked = {}
        for _, text, when in check_feasts.marks(os.path.join(HERE, '2007.refs')):
            if church_year.feast_named(text):
                marked[church_year.feast_named(text)] = when
        computed = {name: (date.month, date.day) for date, name in church_year.feasts(2007)}
        self.assertEqual(marked, computed)

    def test_printed_by_the_command(self):
        run = subprocess.run([sys.executable, os.path.join(HERE, 'church_year.py'), '2026'],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stdout.splitlines()
        self.assertEqual(len(lines), len(church_year.NAMES))
        self.assertIn('5.4.\tEaster Sunday', lines)
        self.assertEqual(lines[0], '1.1.\tNew Year')


class FeastNames(unittest.TestCase):

    def test_names_a_comment_may_use(self):
        cases = [
            ('Easter Sunday', 'Easter Sunday'),
            ('easter', 'Easter Sunday'),
            ('Second day of Christmas', 'St Stephen'),
            ('Saint Stephen', 'St Stephen'),
            ('St. Stephen', 'St Stephen'),
            ('Whit Monday', 'Whit Monday'),
            ('Pentecost Monday', 'Whit Monday'),
            ('1st Sunday in Advent', 'First Sunday of Advent'),
            ('Presentation of the Lord', 'Presentation of the Lord'),
            ('Day of the struggle for freedom and democracy', 'Day of the struggle for freedom and democracy'),
            ('Independence Day', 'Independence Day'),
            ('Easter Sunday: the empty tomb', 'Easter Sunday'),
            ('Reformation Day.', 'Reformation Day'),
            # comments that name no computed feast
            ('Transfiguration, last Sunday before Lent', None),
            ('Holy Week', None),
            ('Holy Saturday', None),
            ('John', None),
            ('Easter week', None),
            ('Ranoslov 2007: the references of each day', None),
        ]
        for text, feast in cases:
            with self.subTest(text):
                self.assertEqual(church_year.feast_named(text), feast)


class FeastCheck(unittest.TestCase):
    """check_feasts.py on small refs files; it reads only comments and dates."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def run_check(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, 'w', encoding='utf-8') as out:
            out.write(text)
        return subprocess.run([sys.executable, os.path.join(HERE, 'check_feasts.py'), path],
                              capture_output=True, text=True)

    def test_feasts_on_their_own_days_and_on_wrong_ones(self):
        cases = [
            # (file, content, expected stderr line or None when accepted)
            ('2026.refs', '# Easter Sunday\n5.4.\tŽ 1,1\tJ 1,1\n', None),
            ('2026.refs', '# Holy Week\n# Palm Sunday\n29.3.\tŽ 1,1\tJ 1,1\n', None),
            ('2026.refs', '# Luke\n19.10.\tŽ 1,1\tJ 1,1\n', None),
            ('2027.refs', '# Easter Sunday\n5.4.\tŽ 1,1\tJ 1,1\n',
             '2027.refs:1: "# Easter Sunday" marks 5.4., but Easter Sunday 2027 is on 28.3.'),
            ('2026.refs', '1.1.\tŽ 1,1\tJ 1,1\n\n# Second day of Christmas\n25.12.\tŽ 1,1\tJ 1,1\n',
             '2026.refs:3: "# Second day of Christmas" marks 25.12., but St Stephen 2026 is on 26.12.'),
            ('2028.refs', '# Fourth Sunday of Advent\n# Christmas Eve\n24.12.\tŽ 1,1\tJ 1,1\n', None),
            ('2026.refs', '# Fourth Sunday of Advent\n# Christmas Eve\n24.12.\tŽ 1,1\tJ 1,1\n',
             '2026.refs:1: "# Fourth Sunday of Advent" marks 24.12., but Fourth Sunday of Advent 2026 is on 20.12.'),
            ('2026.refs', '31.12.\tŽ 1,1\tJ 1,1\n# New Year\n',
             '2026.refs:2: "# New Year" marks no day, but New Year 2026 is on 1.1.'),
        ]
        for name, text, error in cases:
            with self.subTest(text=text, name=name):
                run = self.run_check(name, text)
                self.assertEqual(run.returncode, 0 if error is None else 1, run.stderr)
                self.assertEqual(run.stderr.splitlines(), [] if error is None else [error])

    def test_unmarked_feasts_are_noted(self):
        run = self.run_check('2026.refs', '# Easter Sunday\n5.4.\tŽ 1,1\tJ 1,1\n')
        self.assertEqual(run.returncode, 0)
        self.assertIn('2026.refs: Good Friday (3.4.) is not marked', run.stdout.splitlines())
        self.assertNotIn('Easter Sunday', run.stdout)


if __name__ == '__main__':
    unittest.main()
