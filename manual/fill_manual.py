#!/usr/bin/env python3
"""Fills in the manual's source for one edition.

    fill_manual.py --year YEAR TEMPLATE OUTPUT

The one source of every edition's manual, manual.txt, names the year and the
examples that depend on it by placeholders, each a name in capitals between
two "@":

    @YEAR@         the edition's year               2026
    @YY@           its last two digits              26
    @VIEWER@       its viewer, without ".EXE"       RS26
    @NEXT@         the year after it                2027
    @NEXT_VIEWER@  that year's viewer               RS27

An unknown placeholder, or an "@" left unpaired in a word of capitals, is
refused with "TEMPLATE:LINE: message" and exit status 1, and no output is
left. The output is UTF-8, as the source.
"""
import argparse
import os
import re
import sys

PLACEHOLDER = re.compile(r"@([A-Z_]+)@")


class TemplateError(Exception):
    pass


def viewer_name(year):
    """The viewer program of a year, without ".EXE": "RS" for 2001."""
    return "RS" if year == 2001 else "RS%d" % (year - 2000)


def values(year):
    return {"YEAR": str(year), "YY": "%02d" % (year % 100), "VIEWER": viewer_name(year), "NEXT": str(year + 1),
            "NEXT_VIEWER": viewer_name(year + 1)}


def fill(text, year, name="manual.txt"):
    """The text with every placeholder replaced by the year's value."""
    known = values(year)
    lines = []
    for number, line in enumerate(text.split("\n"), 1):
        for match in PLACEHOLDER.finditer(line):
            if match.group(1) not in known:
                raise TemplateError("%s:%d: unknown placeholder %s" % (name, number, match.group(0)))
        line = PLACEHOLDER.sub(lambda match: known[match.group(1)], line)
        stray = re.search(r"@[A-Z_]+\b|\b[A-Z_]+@", line)
        if stray:
            raise TemplateError("%s:%d: unpaired @ in %r" % (name, number, stray.group(0)))
        lines.append(line)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--year", type=int, required=True)
    parser.add_argument("template")
    parser.add_argument("output")
    args = parser.parse_args()
    if args.year <= 2000:
        print("fill_manual.py: no edition for %d" % args.year, file=sys.stderr)
        return 1
    with open(args.template, encoding="utf-8") as f:
        text = f.read()
    try:
        filled = fill(text, args.year, args.template)
    except TemplateError as error:
        print(error, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    temporary = args.output + ".tmp"
    with open(temporary, "w", encoding="utf-8", newline="") as f:
        f.write(filled)
    os.replace(temporary, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
