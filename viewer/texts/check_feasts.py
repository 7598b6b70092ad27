#!/usr/bin/env python3
"""Checks that a year's references give each feast's texts to that feast's day.

Usage: check_feasts.py [REFS...]
Without arguments every <year>.refs beside this script is checked.

A refs file marks a feast with a comment line just before the day's line
("# Easter Sunday"); several comment lines may stand before one day. Each
comment that names a feast church_year.py knows (by its name or one of the
other names it accepts, e.g. "Second day of Christmas" for St Stephen) must
stand before that feast's date in the file's year. Other comments ("# Luke",
"# Holy Week") are not checked.

Prints "<file>:<line>: ..." for each misplaced feast and exits with status 1;
feasts of the year that no comment marks are listed as notes.
"""
import glob
import os
import sys

import build_table
import church_year

HERE = os.path.dirname(os.path.abspath(__file__))


def marks(path):
    """[(line, comment text, (month, day) or None)]: each comment line with the
    date of the day line after it (None when no day follows)."""
    found, pending = [], []
    with open(path, encoding='utf-8-sig') as refs:
        for number, line in enumerate(refs, 1):
            line = line.rstrip('\n')
            if line.startswith('#'):
                pending.append((number, line[1:].strip()))
                continue
            if not line.strip():
                continue
            date = build_table.DATE_LINE.fullmatch(line.split('\t')[0])
            when = (int(date.group(2)), int(date.group(1))) if date else None
            found += [(comment_line, text, when) for comment_line, text in pending]
            pending = []
    return found + [(comment_line, text, None) for comment_line, text in pending]


def check(path):
    """(errors, notes) for one refs file."""
    name = os.path.basename(path)
    year = build_table.year_of(path)
    dates = {}
    for date, feast in church_year.feasts(year):
        dates[feast] = (date.month, date.day)
    errors, marked = [], set()
    for number, text, when in marks(path):
        feast = church_year.feast_named(text)
        if feast is None:
            continue
        marked.add(feast)
        if when != dates[feast]:
            errors.append('%s:%d: "# %s" marks %s, but %s %d is on %s' % (
                name, number, text, build_table.date_text(*when) if when else 'no day',
                feast, year, build_table.date_text(*dates[feast])))
    notes = ['%s: %s (%s) is not marked' % (name, feast, build_table.date_text(*dates[feast]))
             for feast in church_year.NAMES if feast not in marked]
    return errors, notes


def main(argv):
    paths = argv[1:] or sorted(glob.glob(os.path.join(HERE, '[0-9][0-9][0-9][0-9].refs')))
    failed = False
    for path in paths:
        try:
            errors, notes = check(path)
        except (build_table.SourceError, OSError) as error:
            errors, notes = [str(error)], []
        for line in errors:
            print(line, file=sys.stderr)
        for line in notes:
            print(line)
        failed = failed or bool(errors)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
