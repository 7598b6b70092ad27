#!/usr/bin/env python3
"""Builds a year's text source from its chosen references and the verses.

Usage: make_source.py [--check] [YEAR... | REFS [VERSES [SOURCE]]]
Without YEAR or REFS: every <year>.refs beside this script, each giving the
<year>.txt beside it. YEAR stands for <YEAR>.refs and <YEAR>.txt beside this
script; VERSES defaults to bkr.tsv beside it, SOURCE to <year>.txt beside
REFS.

REFS holds one day a line: date, Old Testament reference, New Testament
reference, separated by tabs ("1.1.<TAB>Ž 23,1<TAB>J 10,11"). References
use the verse numbers of Czech printed editions, the numbers the reader
sees; bkr.tsv's "printed" column maps them to its own numbering.

Each text is the named verses as the translation has them, joined with one
blank, then a blank and the reference in parentheses, with three changes:
round parentheses in a verse become square brackets, so the reference stays
the only one; a verse that continues the sentence of the verse before it
(which ends in "," or ";") starts in lower case, unless its first word is
one the translation always capitalises; and the slips of the data listed in
corrections.tsv are corrected.

Without --check SOURCE is written, only when every reference is good.
With --check SOURCE is compared with what REFS and VERSES give.
"""
import csv
import glob
import os
import re
import sys

import build_table

HERE = os.path.dirname(os.path.abspath(__file__))
# "Ž 119,105", "1.Kor 13,4-7", "Mt 5,3.5.7-9"; a no-break space is accepted too.
REFERENCE = re.compile(r'((?:[0-9]\.)?[^\W\d_]+)[ \u00a0]([1-9][0-9]*),'
                       r'([1-9][0-9]*(?:-[1-9][0-9]*)?(?:\.[1-9][0-9]*(?:-[1-9][0-9]*)?)*)')
# A verse number inside a verse: "(3:2)" or "(41)". Printed editions start
# that verse there (the Psalms' titles), so the row is split at it.
VERSE_MARK = re.compile(r'\s*\(([0-9]+)(?::([0-9]+))?\)\s*')
# Words the translation capitalises also where they continue a sentence:
# God, the Lord, the Spirit and Christ in all their forms. Other words keep
# a capital only when they are names: the data never has them in lower case
# and has them capitalised inside a sentence.
ALWAYS_CAPITAL = frozenset('''
    Bůh Boha Bohu Bohem Bože Hospodin Hospodina Hospodinu Hospodinem Hospodine
    Pán Pána Pánu Pánem Pane Duch Ducha Duchu Duchem Kristus Krista Kristu Kristem Kriste
    Ježíš Ježíše Ježíšovi Ježíšem'''.split())
WORD = re.compile(r'[^\W\d_]+')
# A word inside a sentence: after a word, a comma or a semicolon.
INNER_WORD = re.compile(r'(?<=[^\W\d_])[,;]? +([^\W\d_]+)')
CORRECTIONS = os.path.join(HERE, 'corrections.tsv')
TESTAMENTS = ('SZ', 'NZ')
ORDINALS = ('first', 'second')


class Book:
    def __init__(self, abbrev, testament):
        self.abbrev = abbrev
        self.testament = testament
        # (chapter, verse) in printed numbering -> the verse's parts, in order.
        self.parts = {}
        # Printed verses that are exactly one whole row of the data.
        self.whole_rows = set()
        # (chapter, verse) -> [(as the data has it, as printed)].
        self.corrections = {}

    def add(self, chapter, verse, text, whole_row):
        key = (chapter, verse)
        if key in self.parts:
            whole_row = False
            self.whole_rows.discard(key)
        self.parts.setdefault(key, []).append(text)
        if whole_row:
            self.whole_rows.add(key)

    def text(self, chapter, verse):
        """The printed verse's text with its corrections, or None when the data
        has no such verse; ValueError when a correction does not fit it."""
        parts = self.parts.get((chapter, verse))
        if not parts:
            return None
        text = ' '.join(parts)
        for wrong, right in self.corrections.get((chapter, verse), ()):
            if text.count(wrong) != 1:
                raise ValueError('the correction of %r in %s %d,%d does not occur once in the verse' %
                                 (wrong, self.abbrev, chapter, verse))
            text = text.replace(wrong, right)
        return text


class Verses(dict):
    """{abbrev: Book} in printed numbering, in the data's book order; the words
    the data has in lower case somewhere (lower_words) and capitalised inside a
    sentence somewhere (inner_capitals)."""

    def __init__(self):
        super().__init__()
        self.lower_words = set()
        self.inner_capitals = set()

    def continued(self, text):
        """A verse's text as it reads continuing the sentence before it: its first
        letter in lower case unless the translation always capitalises the word."""
        word = WORD.match(text)
        if not word or word.group() in ALWAYS_CAPITAL:
            return text
        if word.group() in self.inner_capitals and word.group().lower() not in self.lower_words:
            return text
        return text[0].lower() + text[1:]


def read_corrections(path):
    """[(line, reference, as the data has it, as printed)] of a corrections file."""
    corrections = []
    with open(path, encoding='utf-8') as listed:
        for number, line in enumerate(listed, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            fields = line.split('\t')
            if len(fields) != 3 or not fields[1] or fields[1] == fields[2]:
                raise ValueError('%s:%d: expected reference, the data\'s text and the printed text, tab-separated'
                                 % (os.path.basename(path), number))
            corrections.append((number, fields[0], fields[1], fields[2]))
    return corrections


def load_verses(path, corrections=CORRECTIONS):
    """Verses of the data at path, with the slips listed in corrections (a
    file like corrections.tsv, or None) corrected."""
    books = Verses()
    with open(path, encoding='utf-8', newline='') as data:
        for row in csv.DictReader(data, delimiter='\t', quoting=csv.QUOTE_NONE):
            book = books.setdefault(row['abbrev'], Book(row['abbrev'], row['testament']))
            chapter, verse = int(row['chapter']), int(row['verse'])
            if row['printed']:
                chapter, verse = (int(number) for number in row['printed'].split(':'))
            books.lower_words.update(word for word in WORD.findall(row['text']) if word[0].islower())
            books.inner_capitals.update(word for word in INNER_WORD.findall(row['text']) if word[0].isupper())
            pieces = VERSE_MARK.split(row['text'].strip())
            book.add(chapter, verse, pieces[0], len(pieces) == 1)
            for index in range(1, len(pieces), 3):
                if pieces[index + 1]:
                    chapter, verse = int(pieces[index]), int(pieces[index + 1])
                else:
                    verse = int(pieces[index])
                book.add(chapter, verse, pieces[index + 2], False)
    for number, reference, wrong, right in (read_corrections(corrections) if corrections else []):
        match = REFERENCE.fullmatch(reference)
        if not match or not match.group(3).isdigit() or match.group(1) not in books:
            raise ValueError('%s:%d: %r is not one verse of a known book' %
                             (os.path.basename(corrections), number, reference))
        key = (int(match.group(2)), int(match.group(3)))
        books[match.group(1)].corrections.setdefault(key, []).append((wrong, right))
    return books


def verse_numbers(verses):
    """[4, 5, 6, 7, 9] for "4-7.9"; raises ValueError unless ascending."""
    numbers = []
    for item in verses.split('.'):
        first, _, last = item.partition('-')
        first, last = int(first), int(last or first)
        if (numbers and first <= numbers[-1]) or last < first:
            raise ValueError('verses %s are not in ascending order' % verses)
        numbers += range(first, last + 1)
    return numbers


def watchword(books, reference):
    """The text for a reference as written in the refs ("Ž 23,1-2")."""
    match = REFERENCE.fullmatch(reference)
    if not match:
        raise ValueError('malformed reference %r: expected "Book chapter,verses"' % reference)
    abbrev, chapter = match.group(1), int(match.group(2))
    book = books.get(abbrev)
    if not book:
        raise ValueError('unknown book %s' % abbrev)
    texts = []
    for verse in verse_numbers(match.group(3)):
        text = book.text(chapter, verse)
        if not text:
            raise ValueError('%s %d,%d is not a verse with text in the data' % (abbrev, chapter, verse))
        # A verse continuing the sentence of the one before starts in lower case.
        texts.append(books.continued(text) if texts and texts[-1].rstrip()[-1:] in ',;' else text)
    body = ' '.join(texts).replace('(', '[').replace(')', ']')
    return '%s (%s %d,%s)' % (body, abbrev, chapter, match.group(3))


def read_refs(path):
    """[(line, (month, day), first reference, second reference)] and errors."""
    name = os.path.basename(path)
    year = build_table.year_of(path)
    days, errors = [], []
    with open(path, encoding='utf-8-sig') as refs:
        for number, line in enumerate(refs, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            fields = line.split('\t')
            date = build_table.DATE_LINE.fullmatch(fields[0])
            if len(fields) != 3 or not date:
                errors.append('%s:%d: expected date, first and second reference, tab-separated' % (name, number))
                continue
            days.append((number, (int(date.group(2)), int(date.group(1))), fields[1], fields[2]))
    last_line = days[-1][0] if days else 1
    for number, problem in build_table.check_dates([(number, date) for number, date, _, _ in days], year, last_line):
        errors.append('%s:%d: %s' % (name, number, problem))
    return days, errors


def build_source(refs_path, books, verses_name='bkr.tsv'):
    """The source text for the refs, or raises SystemExit with the errors."""
    days, errors = read_refs(refs_path)
    name = os.path.basename(refs_path)
    year = build_table.year_of(refs_path)
    out = ['# Ranoslov %d: the texts of each day, the first from the Old Testament,' % year,
           '# the second from the New, from the Bible of Kralice. Made by make_source.py',
           '# from %s and %s: change the references there and run it again.' % (name, verses_name)]
    for number, (month, day), *references in days:
        out += ['', build_table.date_text(month, day)]
        for ordinal, testament, reference in zip(ORDINALS, TESTAMENTS, references):
            try:
                text = watchword(books, reference)
            except ValueError as error:
                errors.append('%s:%d: %s reference: %s' % (name, number, ordinal, error))
                continue
            if books[REFERENCE.fullmatch(reference).group(1)].testament != testament:
                errors.append('%s:%d: %s reference %s is not from the %s' %
                              (name, number, ordinal, reference, 'Old Testament' if testament == 'SZ' else 'New Testament'))
            for problem in build_table.text_errors(text):
                errors.append('%s:%d: %s text: %s' % (name, number, ordinal, problem))
            out.append(text)
    if errors:
        raise SystemExit('\n'.join(errors))
    return '\n'.join(out) + '\n'


def year_files(folder=HERE):
    """The <year>.refs files in a folder, in order of the year."""
    return sorted(glob.glob(os.path.join(folder, '[0-9][0-9][0-9][0-9].refs')))


def jobs(paths):
    """[(refs, verses, source)] for the command line's paths (see Usage)."""
    verses = os.path.join(HERE, 'bkr.tsv')
    if not paths or all(re.fullmatch(r'[0-9]{4}', path) for path in paths):
        refs = [os.path.join(HERE, path + '.refs') for path in paths] or year_files()
        return [(path, verses, path[:-len('.refs')] + '.txt') for path in refs]
    refs = paths[0]
    source = os.path.join(os.path.dirname(os.path.abspath(refs)), '%d.txt' % build_table.year_of(refs))
    return [tuple(paths[:3]) + (refs, verses, source)[len(paths):]]


def check_source(text, refs, source):
    """0 when the file source holds text, else 1 after naming the first difference."""
    with open(source, encoding='utf-8') as existing:
        old = existing.read().split('\n')
    for number, (want, have) in enumerate(zip(text.split('\n'), old), 1):
        if want != have:
            print('%s:%d: is %r\n  but %s gives %r' % (os.path.basename(source), number, have, os.path.basename(refs),
                                                      want), file=sys.stderr)
            return 1
    if len(old) != len(text.split('\n')):
        print('%s: differs in length from what %s gives' % (os.path.basename(source), os.path.basename(refs)),
              file=sys.stderr)
        return 1
    return 0


def main(argv):
    check = '--check' in argv
    status, loaded = 0, {}
    for refs, verses, source in jobs([arg for arg in argv[1:] if arg != '--check']):
        try:
            if verses not in loaded:
                loaded[verses] = load_verses(verses)
            text = build_source(refs, loaded[verses], os.path.basename(verses))
        except (build_table.SourceError, OSError, ValueError) as error:
            raise SystemExit(str(error))
        if check:
            status = status or check_source(text, refs, source)
        else:
            with open(source, 'w', encoding='utf-8', newline='\n') as out:
                out.write(text)
    return status


if __name__ == '__main__':
    sys.exit(main(sys.argv))
