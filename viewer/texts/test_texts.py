#!/usr/bin/env python3
"""The committed texts of every year: the converter accepts them in the table
layout, each text is exactly the verses its reference names; make_source.py
finds verses by their printed numbers, starts a verse continuing a sentence
in lower case, applies the corrections and refuses bad references; a leap
year's refs are accepted; report.py finds verses used twice and pairs the
same as another edition's."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import build_table  # noqa: E402
import make_source  # noqa: E402
import report  # noqa: E402
from test_build_table import slot, table_texts  # noqa: E402

SOURCE = os.path.join(HERE, '2007.txt')
REFS = os.path.join(HERE, '2007.refs')
VERSES = os.path.join(HERE, 'bkr.tsv')
YEARS = [os.path.basename(path)[:4] for path in make_source.year_files()]


def source_days(path):
    """{date line: (first text, second text)} of a source."""
    with open(path, encoding='utf-8') as source:
        lines = [line for line in source.read().split('\n') if not line.startswith('#')]
    return {line: (lines[index + 1], lines[index + 2])
            for index, line in enumerate(lines) if line[:1].isdigit() and line.endswith('.') and ' ' not in line}


class CommittedSource(unittest.TestCase):

    def test_the_converter_accepts_each_year_in_the_table_layout(self):
        self.assertIn('2007', YEARS)
        for year in YEARS:
            with self.subTest(year=year):
                source = os.path.join(HERE, year + '.txt')
                output = os.path.join(tempfile.mkdtemp(), 'table.cpp')
                run = subprocess.run([sys.executable, os.path.join(HERE, 'build_table.py'), source, output],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                with open(output, encoding='ascii') as cpp:
                    texts = table_texts(cpp.read())
                self.assertEqual(len(texts), 744)
                days = source_days(source)
                dates = build_table.days_of(int(year))
                self.assertEqual(len(days), len(dates))
                for month in range(1, 13):
                    for day in range(1, 32):
                        expected = [b'', b'']
                        if (month, day) in dates:
                            expected = [build_table.encode_text(text) for text in days['%d.%d.' % (day, month)]]
                        first = 2 * slot(month, day)
                        self.assertEqual(texts[first:first + 2], expected, '%d.%d.%s' % (day, month, year))

    def test_it_is_what_make_source_gives_from_the_refs(self):
        run = subprocess.run([sys.executable, os.path.join(HERE, 'make_source.py'), '--check'],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_the_check_finds_a_text_that_drifted(self):
        folder = tempfile.mkdtemp()
        drifted = os.path.join(folder, '2007.txt')
        with open(SOURCE, encoding='utf-8') as source:
            lines = source.read().split('\n')
        at = lines.index('2.1.') + 2
        lines[at] = lines[at].replace(' ', '  ', 1)
        with open(drifted, 'w', encoding='utf-8') as out:
            out.write('\n'.join(lines))
        run = subprocess.run([sys.executable, os.path.join(HERE, 'make_source.py'), '--check', REFS, VERSES, drifted],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn('2007.txt:%d: ' % (at + 1), run.stderr)


# Rows in the data's layout showing its quirks: a psalm title with the
# printed verse 2 inside verse 1, shifted printed numbers, two rows that
# printed editions count as one verse, a verse number without chapter,
# a row without text, parentheses of the translation's own.
FIXTURE = """\
book\tabbrev\tname\ttestament\tchapter\tverse\tprinted\ttext
1\t1.Mojž\t1. Mojžíšova\tSZ\t29\t18\t\tI miloval Jákob Ráchel.) Řekl tedy: Buduť sloužiti.
1\t1.Mojž\t1. Mojžíšova\tSZ\t29\t19\t\tI odpověděl Lában: (Lépe jest) dáti ji tobě.
18\tJb\tJob\tSZ\t31\t40\t\tMísto pšenice nechť vzejde trní. (41) Skonávají se slova Jobova.
19\tŽ\tŽalmy\tSZ\t3\t1\t\tŽalm Davidův, když utíkal. (3:2) Hospodine, jakť jsou mnozí nepřátelé moji!
19\tŽ\tŽalmy\tSZ\t3\t2\t3:3\tMnozí mluví o duši mé.
19\tŽ\tŽalmy\tSZ\t13\t5\t13:6\tJáť zajisté v milosrdenství tvém doufám;
19\tŽ\tŽalmy\tSZ\t13\t6\t13:6\tzpívati budu Hospodinu.
20\tPřísl\tPřísloví\tSZ\t14\t32\t\t
40\tMt\tMatouš\tNZ\t5\t3\t\tBlahoslavení chudí duchem.
40\tMt\tMatouš\tNZ\t5\t4\t\tBlahoslavení lkající.
40\tMt\tMatouš\tNZ\t5\t5\t\tBlahoslavení tiší.
40\tMt\tMatouš\tNZ\t5\t6\t\tBlahoslavení lační.
66\tZj\tZjevení\tNZ\t13\t1\t12:18\tI stál jsem na písku mořském. (13:1) I viděl jsem šelmu.
"""


class VerseLookup(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        path = os.path.join(tempfile.mkdtemp(), 'verses.tsv')
        with open(path, 'w', encoding='utf-8') as out:
            out.write(FIXTURE)
        cls.books = make_source.load_verses(path, None)

    def test_texts_by_printed_numbers(self):
        cases = [
            ('Ž 3,1', 'Žalm Davidův, když utíkal. (Ž 3,1)'),
            ('Ž 3,2', 'Hospodine, jakť jsou mnozí nepřátelé moji! (Ž 3,2)'),
            ('Ž 3,3', 'Mnozí mluví o duši mé. (Ž 3,3)'),
            ('Ž 3,1-3', 'Žalm Davidův, když utíkal. Hospodine, jakť jsou mnozí nepřátelé moji! '
                        'Mnozí mluví o duši mé. (Ž 3,1-3)'),
            ('Ž 13,6', 'Jáť zajisté v milosrdenství tvém doufám; zpívati budu Hospodinu. (Ž 13,6)'),
            ('Jb 31,41', 'Skonávají se slova Jobova. (Jb 31,41)'),
            ('Zj 12,18', 'I stál jsem na písku mořském. (Zj 12,18)'),
            ('Zj 13,1', 'I viděl jsem šelmu. (Zj 13,1)'),
            ('Mt 5,3.5-6', 'Blahoslavení chudí duchem. Blahoslavení tiší. Blahoslavení lační. (Mt 5,3.5-6)'),
            ('1.Mojž 29,18-19', 'I miloval Jákob Ráchel.] Řekl tedy: Buduť sloužiti. '
                                'I odpověděl Lában: [Lépe jest] dáti ji tobě. (1.Mojž 29,18-19)'),
            ('Mt\xa05,4', 'Blahoslavení lkající. (Mt 5,4)'),
        ]
        for reference, text in cases:
            with self.subTest(reference):
                self.assertEqual(make_source.watchword(self.books, reference), text)

    def test_references_that_name_no_text(self):
        cases = [
            ('Ž 13,5', 'Ž 13,5 is not a verse with text'),  # printed 13:6 is common 13:5
            ('Ž 3,4', 'Ž 3,4 is not a verse with text'),
            ('Přísl 14,32', 'Přísl 14,32 is not a verse with text'),
            ('L 1,1', 'unknown book L'),
            ('Ž 3,3-1', 'not in ascending order'),
            ('Ž 3,1.1', 'not in ascending order'),
            ('Ž 3:1', 'malformed reference'),
            ('Ž 3,1 ', 'malformed reference'),
        ]
        for reference, words in cases:
            with self.subTest(reference):
                with self.assertRaises(ValueError) as raised:
                    make_source.watchword(self.books, reference)
                self.assertIn(words, str(raised.exception))


class ContinuedSentence(unittest.TestCase):
    """A verse after one ending in "," or ";" starts in lower case, except
    for names and the words the translation always capitalises."""

    FIXTURE = """\
book\tabbrev\tname\ttestament\tchapter\tverse\tprinted\ttext
19\tŽ\tŽalmy\tSZ\t1\t1\t\tChval, duše má,
19\tŽ\tŽalmy\tSZ\t1\t2\t\tA nezapomínej, Izraeli;
19\tŽ\tŽalmy\tSZ\t1\t3\t\tIzrael doufá, a Izrael se raduje,
19\tŽ\tŽalmy\tSZ\t1\t4\t\tHospodin jest dobrý,
19\tŽ\tŽalmy\tSZ\t1\t5\t\tVykupujíce čas.
19\tŽ\tŽalmy\tSZ\t1\t6\t\tA pravil: Pán jest blízko,
19\tŽ\tŽalmy\tSZ\t1\t7\t\t(A to v pravdě.)
19\tŽ\tŽalmy\tSZ\t1\t8\t\tA konec:
19\tŽ\tŽalmy\tSZ\t1\t9\t\tA nový počátek, a hle.
19\tŽ\tŽalmy\tSZ\t1\t10\t\tŽidé se radují, a Židé zpívají;
19\tŽ\tŽalmy\tSZ\t1\t11\t\tŽidé jdou.
"""

    @classmethod
    def setUpClass(cls):
        path = os.path.join(tempfile.mkdtemp(), 'verses.tsv')
        with open(path, 'w', encoding='utf-8') as out:
            out.write(cls.FIXTURE)
        cls.books = make_source.load_verses(path, None)

    def test_the_first_letter_of_a_continuing_verse(self):
        cases = [
            ('Ž 1,1-2', 'Chval, duše má, a nezapomínej, Izraeli;'),  # a word the data has in lower case
            ('Ž 1,2-3', 'A nezapomínej, Izraeli; Izrael doufá, a Izrael se raduje,'),  # a name
            ('Ž 1,3-4', 'Izrael doufá, a Izrael se raduje, Hospodin jest dobrý,'),  # always capitalised
            ('Ž 1,4-5', 'Hospodin jest dobrý, vykupujíce čas.'),  # never inside a sentence: not a name
            ('Ž 1,5-6', 'Vykupujíce čas. A pravil: Pán jest blízko,'),  # a new sentence
            ('Ž 1,6-7', 'A pravil: Pán jest blízko, [A to v pravdě.]'),  # no letter first
            ('Ž 1,8-9', 'A konec: A nový počátek, a hle.'),  # after a colon
            ('Ž 1,1.3', 'Chval, duše má, Izrael doufá, a Izrael se raduje,'),
            ('Ž 1,2', 'A nezapomínej, Izraeli;'),  # the text's own first verse
            ('Ž 1,10-11', 'Židé se radují, a Židé zpívají; Židé jdou.'),  # a name with a capital outside ASCII
        ]
        for reference, body in cases:
            with self.subTest(reference):
                self.assertEqual(make_source.watchword(self.books, reference), '%s (%s)' % (body, reference))


class Corrections(unittest.TestCase):

    def test_each_correction_changes_only_blanks_punctuation_and_case(self):
        for number, reference, wrong, right in make_source.read_corrections(make_source.CORRECTIONS):
            with self.subTest(line=number):
                self.assertEqual(re.sub(r'[\W_]', '', wrong).lower(), re.sub(r'[\W_]', '', right).lower())

    def test_each_correction_fits_its_verse_in_the_data(self):
        books = make_source.load_verses(VERSES)
        uncorrected = make_source.load_verses(VERSES, None)
        for number, reference, wrong, right in make_source.read_corrections(make_source.CORRECTIONS):
            with self.subTest(line=number, reference=reference):
                text = make_source.watchword(books, reference)
                self.assertIn(right, text)
                self.assertEqual(text.replace(right, wrong, 1), make_source.watchword(uncorrected, reference))

    def test_a_correction_that_does_not_fit_is_refused(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        listed = os.path.join(folder, 'corrections.tsv')
        verses = os.path.join(folder, 'verses.tsv')
        with open(verses, 'w', encoding='utf-8') as out:
            out.write(FIXTURE)
        cases = [
            ('Mt 5,3\tchudí,duchem\tchudí, duchem\n', 'does not occur once in the verse'),
            ('Mt 5,3\tchudí\n', 'corrections.tsv:1: expected reference'),
            ('Mt 5,3-4\tchudí duchem\tchudí  duchem\n', "corrections.tsv:1: 'Mt 5,3-4' is not one verse"),
        ]
        for line, words in cases:
            with self.subTest(line):
                with open(listed, 'w', encoding='utf-8') as out:
                    out.write(line)
                with self.assertRaises(ValueError) as raised:
                    make_source.watchword(make_source.load_verses(verses, listed), 'Mt 5,3')
                self.assertIn(words, str(raised.exception))


class LeapYear(unittest.TestCase):
    """A 366-day year's refs give a source the converter accepts, 29.2. filled."""

    def test_a_leap_year_from_refs_to_table(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        with open(REFS, encoding='utf-8') as refs:
            lines = refs.read().split('\n')
        at = next(index for index, line in enumerate(lines) if line.startswith('28.2.\t'))
        lines.insert(at + 1, '29.2.\tŽ 1,1\tMt 5,3')
        refs_path = os.path.join(folder, '2028.refs')
        with open(refs_path, 'w', encoding='utf-8') as out:
            out.write('\n'.join(lines))
        source = os.path.join(folder, '2028.txt')
        run = subprocess.run([sys.executable, os.path.join(HERE, 'make_source.py'), refs_path],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(source_days(source)['29.2.'][1].endswith('(Mt 5,3)'))
        output = os.path.join(folder, 'table.cpp')
        run = subprocess.run([sys.executable, os.path.join(HERE, 'build_table.py'), source, output],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(output, encoding='ascii') as cpp:
            texts = table_texts(cpp.read())
        self.assertTrue(texts[2 * slot(2, 29) + 1].endswith(b'(Mt\xa05,3)'))

        del lines[at + 1]
        with open(refs_path, 'w', encoding='utf-8') as out:
            out.write('\n'.join(lines))
        run = subprocess.run([sys.executable, os.path.join(HERE, 'make_source.py'), refs_path],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn('missing 29.2. before 1.3.', run.stderr)


class Repeats(unittest.TestCase):

    def test_verses_used_twice_in_a_year(self):
        cases = [
            ([('1.1.', 'Ž 23,1'), ('1.1.', 'J 10,11'), ('2.1.', 'Ž 23,2-3')], []),
            ([('1.1.', 'Ž 23,1-2'), ('2.1.', 'Ž 23,2')], ['Ž 23,2 on 1.1. and 2.1.']),
            ([('1.1.', 'Ž 23,1'), ('2.1.', 'Ž 24,1'), ('3.1.', 'Ž 22,1.4.23')], []),
            ([('1.1.', 'Ž 23,1.3'), ('5.3.', 'Ž 23,2-3')], ['Ž 23,3 on 1.1. and 5.3.']),
        ]
        for texts, repeated in cases:
            with self.subTest(texts):
                self.assertEqual(report.repeated_verses([(date, None, ref, None) for date, ref in texts]), repeated)

    def test_psalm_texts_opening_with_a_title_of_one_word(self):
        texts = [('1.1.', 'SZ', 'Ž 27,1', 'Davidův. Hospodin světlo mé a spasení mé (Ž 27,1)'),
                 ('2.1.', 'SZ', 'Ž 23,1', 'Žalm Davidův. Hospodin jest můj pastýř (Ž 23,1)'),
                 ('3.1.', 'SZ', 'Ž 111,1', 'Halelujah. Oslavovati budu Hospodina (Ž 111,1)'),
                 ('4.1.', 'SZ', 'Ž 98,1-2', 'Žalm. Zpívejte Hospodinu píseň novou (Ž 98,1-2)')]
        self.assertEqual(report.lone_titles(texts), ['1.1. Ž 27,1', '4.1. Ž 98,1-2'])

    def test_pairs_shared_between_editions_on_any_dates(self):
        cases = [
            ({2007: [('1.1.', 'Ž 23,1', 'J 10,11')], 2026: [('1.1.', 'Ž 23,1', 'J 10,11')]},
             ['2007 1.1. Ž 23,1, J 10,11 and 2026 1.1. Ž 23,1, J 10,11']),
            ({2007: [('1.1.', 'Ž 23,1', 'J 10,11')], 2026: [('9.5.', 'Ž 23,1-2', 'J 10,11-12')]},
             ['2007 1.1. Ž 23,1, J 10,11 and 2026 9.5. Ž 23,1-2, J 10,11-12']),
            ({2007: [('1.1.', 'Ž 23,1', 'J 10,11')], 2026: [('1.1.', 'Ž 23,1', 'J 10,14')]}, []),
            # Each text is repeated, but on two different days: not a pair.
            ({2007: [('1.1.', 'Ž 23,1', 'J 10,11')], 2026: [('3.1.', 'Ž 23,1', 'J 1,1'), ('4.1.', 'Ž 1,1', 'J 10,11')]},
             []),
            ({2007: [('1.1.', 'Ž 23,1', 'J 10,11')], 2026: [('1.1.', 'Ž 24,1', 'J 10,11')],
              2027: [('31.12.', 'Ž 24,1', 'J 10,11')]},
             ['2026 1.1. Ž 24,1, J 10,11 and 2027 31.12. Ž 24,1, J 10,11']),
        ]
        for editions, found in cases:
            with self.subTest(editions):
                self.assertEqual(report.shared_pairs(editions), found)

    def test_texts_that_share_a_verse_with_another_edition(self):
        editions = {2026: [('1.1.', 'Ž 23,1', 'J 10,11'), ('2.1.', 'Ž 24,1', 'J 1,1')],
                    2027: [('1.1.', 'Ž 23,1-2', 'Mt 1,1'), ('5.1.', 'Ž 25,1', 'J 1,1-2')]}
        self.assertEqual(report.repeated_references(editions), [(2026, 2027, 4, 2), (2027, 2026, 4, 2)])
        cases = [
            ([(2026, 2007, 4, 1), (2007, 2026, 4, 1)], []),
            ([(2027, 2026, 4, 2), (2026, 2027, 4, 4)], [(2027, 2026, 4, 2)]),
            ([(2027, 2026, 730, 182), (2027, 2007, 730, 183)], [(2027, 2007, 730, 183)]),
        ]
        for repeats, too_many in cases:
            with self.subTest(repeats):
                self.assertEqual(report.too_many_repeats(repeats), too_many)


class BadRefs(unittest.TestCase):
    """make_source.py refuses a refs file with one bad line, naming the line."""

    @classmethod
    def setUpClass(cls):
        cls.books = make_source.load_verses(VERSES)
        with open(REFS, encoding='utf-8') as refs:
            cls.lines = refs.read().split('\n')

    def refused(self, change):
        lines = list(self.lines)
        change(lines)
        folder = tempfile.mkdtemp()
        path = os.path.join(folder, '2007.refs')
        with open(path, 'w', encoding='utf-8') as out:
            out.write('\n'.join(lines))
        try:
            make_source.build_source(path, self.books)
        except SystemExit as refusal:
            return str(refusal)
        finally:
            shutil.rmtree(folder)
        self.fail('accepted')

    def test_each_fault_names_its_line(self):
        def line_of(date):
            return next(index for index, line in enumerate(self.lines) if line.startswith(date + '\t'))

        def set_field(date, field, value):
            def change(lines):
                fields = lines[line_of(date)].split('\t')
                fields[field] = value
                lines[line_of(date)] = '\t'.join(fields)
            return change

        def swap(lines):
            date, first, second = lines[line_of('3.1.')].split('\t')
            lines[line_of('3.1.')] = '\t'.join((date, second, first))

        second_book = self.lines[line_of('3.1.')].split('\t')[2].split(' ')[0]
        cases = [
            # (fault, change, date of the line named in the unchanged refs, words)
            ('the testaments swapped', swap, '3.1.', 'first reference ' + second_book),
            ('an unknown book', set_field('3.1.', 1, 'Xy 1,1'), '3.1.', 'first reference: unknown book Xy'),
            ('no such verse', set_field('3.1.', 2, 'Mt 1,99'), '3.1.', 'second reference: Mt 1,99 is not a verse'),
            ('a text too long', set_field('3.1.', 1, 'Ž 119,1-9'), '3.1.', 'bytes, outside 30 to 392'),
            ('a malformed line', set_field('3.1.', 0, '3.1.\tŽ 1,1'), '3.1.', 'expected date, first and second'),
            ('a day missing', lambda lines: lines.pop(line_of('3.1.')), '3.1.', 'missing 3.1. before 4.1.'),
            ('a date the year lacks', set_field('28.2.', 0, '29.2.'), '28.2.', '29.2. is not a date of 2007'),
        ]
        for name, change, date, words in cases:
            with self.subTest(name):
                message = self.refused(change)
                prefix = '2007.refs:%d: ' % (line_of(date) + 1)
                self.assertTrue(any(error.startswith(prefix) and words in error for error in message.splitlines()),
                                'expected %s...%s in:\n%s' % (prefix, words, message))


if __name__ == '__main__':
    unittest.main()
