#!/usr/bin/env python3
"""Prints the figures of a year's texts, for a reviewer of the selection.

Usage: report.py [YEAR... | REFS [VERSES]]
Without YEAR or REFS: every <year>.refs beside this script, each under a
heading with its year; YEAR stands for <YEAR>.refs beside this script.
VERSES defaults to bkr.tsv beside this script.

The figures: texts per testament, part of the Bible and book; the lengths
(Windows-1250 bytes, reference included, as the viewer's table holds them)
and their distribution; the longest texts and the longest day shown in one
box; every verse used more than once in the year; and the psalm texts that
open with a title of one word. Then, across the
editions of every <year>.refs beside this script and REFS: every pair two
editions share, on any dates (the first texts share a verse and so do the
second texts), and for every two editions how many texts of each share a
verse with any text of the other. Exit status 1 when a verse is used twice
in a year, two editions share a pair, a later edition shares verses with an
earlier one in more than a quarter of its texts, or the references are
refused.
"""
import csv
import os
import re
import sys

import build_table
import make_source

TESTAMENTS = (('SZ', 'first texts (Old Testament)'), ('NZ', 'second texts (New Testament)'))
# Parts of the Bible by book number (1 = Genesis ... 66 = Revelation).
PARTS = (('SZ', 'Law', 1, 5), ('SZ', 'History', 6, 17), ('SZ', 'Wisdom and Psalms', 18, 22),
         ('SZ', 'Prophets', 23, 39), ('NZ', 'Gospels', 40, 43), ('NZ', 'Acts', 44, 44),
         ('NZ', 'Letters', 45, 65), ('NZ', 'Revelation', 66, 66))
BUCKETS = ((30, 59), (60, 89), (90, 119), (120, 149), (150, 199), (200, 255), (256, 392))
LONGEST = 12
# Psalm titles of one word that open the psalm's first verse; a text opening
# with one reads as if it began with a stray word ("Davidův. Hospodin ...").
LONE_TITLE = re.compile(r'(?:Davidův|Žalm|Šalomounovi|Aleph)\. ')


def book_numbers(verses_path):
    """{abbrev: book number} in the data's order."""
    numbers = {}
    with open(verses_path, encoding='utf-8', newline='') as data:
        for row in csv.DictReader(data, delimiter='\t', quoting=csv.QUOTE_NONE):
            numbers.setdefault(row['abbrev'], int(row['book']))
    return numbers


def year_texts(refs_path, books):
    """[(date, testament, reference, text)] in calendar order; exits on bad refs."""
    make_source.build_source(refs_path, books)  # refuses bad refs with SystemExit
    texts = []
    refs, _ = make_source.read_refs(refs_path)
    for _, (month, day), first, second in refs:
        for testament, reference in zip(('SZ', 'NZ'), (first, second)):
            texts.append((build_table.date_text(month, day), testament, reference,
                          make_source.watchword(books, reference)))
    return texts


def verses_of(reference):
    """[(book, chapter, verse)] a reference names, in printed numbering."""
    match = make_source.REFERENCE.fullmatch(reference)
    book, chapter = match.group(1), int(match.group(2))
    return [(book, chapter, verse) for verse in make_source.verse_numbers(match.group(3))]


def length(text):
    return len(build_table.encode_text(text))


def report(texts, numbers, out):
    """Writes the figures; returns the number of verses used more than once."""
    lengths = {testament: [length(text) for _, t, _, text in texts if t == testament] for testament, _ in TESTAMENTS}
    total = sum(sum(values) for values in lengths.values())
    days = len(texts) // 2
    out.write('Days: %d, texts: %d, text bytes: %d (%.1f a day)\n' % (days, len(texts), total, total / days))
    out.write('Table: %d bytes of text and 744 zero bytes, %d bytes\n\n' % (total, total + 744))

    out.write('%-29s texts  average  shortest  longest  over 255\n' % 'Lengths in bytes')
    for testament, label in TESTAMENTS:
        values = lengths[testament]
        out.write('%-29s %5d  %7.1f  %8d  %7d  %8d\n' % (label, len(values), sum(values) / len(values),
                                                        min(values), max(values), sum(v > 255 for v in values)))
    out.write('\n%-29s' % 'Texts by length in bytes' + ''.join('%8s' % ('%d-%d' % bucket) for bucket in BUCKETS) + '\n')
    for testament, label in TESTAMENTS:
        counts = [sum(low <= v <= high for v in lengths[testament]) for low, high in BUCKETS]
        out.write('%-29s' % label + ''.join('%8d' % count for count in counts) + '\n')

    out.write('\nTexts per part and book\n')
    per_book = {}
    for _, _, reference, _ in texts:
        book = make_source.REFERENCE.fullmatch(reference).group(1)
        per_book[book] = per_book.get(book, 0) + 1
    by_number = sorted(numbers.items(), key=lambda item: item[1])
    for testament, part, first, last in PARTS:
        books = [(abbrev, per_book.get(abbrev, 0)) for abbrev, number in by_number if first <= number <= last]
        out.write('  %s %-18s %4d  %s\n' % (testament, part, sum(count for _, count in books),
                                           ', '.join('%s %d' % book for book in books)))
    unused = [abbrev for abbrev, _ in by_number if abbrev not in per_book]
    out.write('  Books not used: %s\n' % (', '.join(unused) if unused else 'none'))

    out.write('\nLongest texts\n')
    ranked = sorted(texts, key=lambda item: -length(item[3]))
    for date, testament, reference, text in ranked[:LONGEST]:
        out.write('  %4d  %-7s %s  %s\n' % (length(text), date, testament, reference))
    pairs = [(texts[index], texts[index + 1]) for index in range(0, len(texts), 2)]
    first, second = max(pairs, key=lambda pair: length(pair[0][3]) + length(pair[1][3]))
    out.write('  Longest day in one box: %s, %d bytes (%s, %s)\n' %
              (first[0], length(first[3]) + 2 + length(second[3]), first[2], second[2]))

    repeated = repeated_verses(texts)
    out.write('\nVerses: %d, used more than once: %s\n' %
              (len({verse for _, _, reference, _ in texts for verse in verses_of(reference)}),
               '; '.join(repeated) if repeated else 'none'))
    titles = lone_titles(texts)
    out.write('Texts opening with a psalm title of one word: %s\n' % ('; '.join(titles) if titles else 'none'))
    return len(repeated)


def repeated_verses(texts):
    """["Ž 23,1 on 1.1. and 5.3."] for every verse used more than once."""
    seen, repeated = {}, []
    for date, _, reference, _ in texts:
        for verse in verses_of(reference):
            if verse in seen:
                repeated.append('%s %d,%d on %s and %s' % (verse + (seen[verse], date)))
            else:
                seen[verse] = date
    return repeated


def lone_titles(texts):
    """["15.1. Ž 27,1"] for every psalm text that opens with a title of one word."""
    return ['%s %s' % (date, reference) for date, _, reference, text in texts
            if reference.startswith('Ž ') and LONE_TITLE.match(text)]


def readable(reference):
    """Whether a reference names verses (its book and verses may still be wrong)."""
    try:
        return bool(verses_of(reference))
    except (AttributeError, ValueError):
        return False


def shared_pairs(editions):
    """Pairs two editions share, on any dates, given {year: [(date, first
    reference, second reference)]}: the first texts share a verse and so do
    the second texts."""
    found = []
    years = sorted(editions)
    verses = {year: [(date, first, second, set(verses_of(first)), set(verses_of(second)))
                     for date, first, second in editions[year]] for year in years}
    for index, year in enumerate(years):
        for other in years[index + 1:]:
            for date, first, second, firsts, seconds in verses[year]:
                for there, other_first, other_second, other_firsts, other_seconds in verses[other]:
                    if firsts & other_firsts and seconds & other_seconds:
                        found.append('%d %s %s, %s and %d %s %s, %s' %
                                     (year, date, first, second, other, there, other_first, other_second))
    return found


def repeated_references(editions):
    """[(year, other, texts, repeats)] for every two editions, the earlier
    first and then the later: of year's texts, how many share a verse with
    any text of other."""
    verses = {year: [set(verses_of(reference)) for _, *references in days for reference in references]
              for year, days in editions.items()}
    found = []
    years = sorted(editions)
    for index, year in enumerate(years):
        for other in years[index + 1:]:
            for one, two in ((year, other), (other, year)):
                all_of_two = set().union(*verses[two])
                found.append((one, two, len(verses[one]), sum(bool(text & all_of_two) for text in verses[one])))
    return found


def too_many_repeats(repeats):
    """The lines of repeated_references where a later edition repeats an
    earlier one's verses in more than a quarter of its texts."""
    return [line for line in repeats if line[0] > line[1] and 4 * line[3] > line[2]]


def main(argv):
    here = make_source.HERE
    args = argv[1:]
    verses = os.path.join(here, 'bkr.tsv')
    if args and not all(re.fullmatch(r'[0-9]{4}', arg) for arg in args):
        refs = [args[0]]
        verses = args[1] if len(args) > 1 else verses
    else:
        refs = [os.path.join(here, arg + '.refs') for arg in args] or make_source.year_files()
    failed = False
    try:
        books = make_source.load_verses(verses)
        numbers = book_numbers(verses)
        editions = {}
        # The editions beside this script, a given REFS in place of its year's;
        # a refs file's own faults are reported where it is built, not here.
        for path in make_source.year_files() + refs:
            days, _ = make_source.read_refs(path)
            editions[build_table.year_of(path)] = [(build_table.date_text(*date), first, second)
                                                   for _, date, first, second in days
                                                   if readable(first) and readable(second)]
        for index, path in enumerate(refs):
            if len(refs) > 1:
                sys.stdout.write('%s== %d ==\n\n' % ('\n' if index else '', build_table.year_of(path)))
            failed = report(year_texts(path, books), numbers, sys.stdout) or failed
    except (build_table.SourceError, OSError, ValueError) as error:
        raise SystemExit(str(error))
    shared, repeats = shared_pairs(editions), repeated_references(editions)
    too_many = too_many_repeats(repeats)
    if len(editions) > 1:
        sys.stdout.write('\nEditions: %s\nPairs shared between editions, on any dates: %s\n' %
                         (', '.join(str(year) for year in sorted(editions)), len(shared) if shared else 'none'))
        sys.stdout.writelines('  %s\n' % line for line in shared)
        sys.stdout.write('Texts that share a verse with another edition (a later one: at most a quarter)\n')
        for line in repeats:
            year, other, count, repeated = line
            sys.stdout.write('  of %d with %d: %4d of %d%s\n' %
                             (year, other, repeated, count, ', more than a quarter' if line in too_many else ''))
    return 1 if failed or shared or too_many else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
