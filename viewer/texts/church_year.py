#!/usr/bin/env python3
"""The feasts of a year's church and civic calendar that set a day's texts.

Usage: church_year.py YEAR
Prints the feasts of YEAR in calendar order, one a line: "D.M.<TAB>name".

Movable feasts follow Easter, computed by the Gregorian computus, and
Christmas (the four Sundays of Advent); the others have fixed dates. Two
feasts can fall on one day (the Fourth Sunday of Advent on Christmas Eve).
"""
import datetime
import re
import sys

# Fixed feasts: (name, month, day).
FIXED = (
    ('New Year', 1, 1),
    ('Epiphany', 1, 6),
    ('Presentation of the Lord', 2, 2),
    ('Annunciation', 3, 25),
    ('Cyril and Methodius', 7, 5),
    ('Jan Hus', 7, 6),
    ('Wenceslas', 9, 28),
    ('Independence Day', 10, 28),
    ('Reformation Day', 10, 31),
    ('All Saints', 11, 1),
    ('Day of the struggle for freedom and democracy', 11, 17),
    ('Christmas Eve', 12, 24),
    ('Christmas Day', 12, 25),
    ('St Stephen', 12, 26),
)
# Movable feasts: (name, days after Easter Sunday).
AFTER_EASTER = (
    ('Ash Wednesday', -46),
    ('Palm Sunday', -7),
    ('Maundy Thursday', -3),
    ('Good Friday', -2),
    ('Easter Sunday', 0),
    ('Easter Monday', 1),
    ('Ascension', 39),
    ('Pentecost', 49),
    ('Whit Monday', 50),
    ('Trinity Sunday', 56),
)
ADVENT = ('First Sunday of Advent', 'Second Sunday of Advent', 'Third Sunday of Advent',
          'Fourth Sunday of Advent')
# Same-day feasts are listed in this order (the Sunday before the day's feast).
NAMES = tuple(name for name, *_ in AFTER_EASTER) + ADVENT + tuple(name for name, *_ in FIXED)

# Other names a comment may give a feast, in normalised form (see normalise).
ALIASES = {
    'new year\'s day': 'New Year',
    'epiphany of the lord': 'Epiphany',
    'presentation': 'Presentation of the Lord',
    'presentation of jesus in the temple': 'Presentation of the Lord',
    'candlemas': 'Presentation of the Lord',
    'annunciation of the lord': 'Annunciation',
    'holy thursday': 'Maundy Thursday',
    'easter': 'Easter Sunday',
    'easter day': 'Easter Sunday',
    'ascension day': 'Ascension',
    'ascension of the lord': 'Ascension',
    'pentecost sunday': 'Pentecost',
    'whit sunday': 'Pentecost',
    'whitsunday': 'Pentecost',
    'whitsun': 'Pentecost',
    'pentecost monday': 'Whit Monday',
    'trinity': 'Trinity Sunday',
    'holy trinity': 'Trinity Sunday',
    'christmas': 'Christmas Day',
    'nativity of the lord': 'Christmas Day',
    'stephen': 'St Stephen',
    'second day of christmas': 'St Stephen',
    'master jan hus': 'Jan Hus',
    'cyril and methodius': 'Cyril and Methodius',
    'czech statehood day': 'Wenceslas',
    'reformation': 'Reformation Day',
    'all saints\' day': 'All Saints',
    'struggle for freedom and democracy': 'Day of the struggle for freedom and democracy',
    'advent sunday': 'First Sunday of Advent',
}
ORDINAL_WORDS = {'1st': 'first', '2nd': 'second', '3rd': 'third', '4th': 'fourth'}


def easter(year):
    """Easter Sunday of a Gregorian year (the anonymous Gregorian algorithm)."""
    golden = year % 19
    century, rest = divmod(year, 100)
    leap_centuries, century_rest = divmod(century, 4)
    correction = (century + 8) // 25
    moon = (19 * golden + century - leap_centuries - (century - correction + 1) // 3 + 15) % 30
    leap_years, year_rest = divmod(rest, 4)
    weekday = (32 + 2 * century_rest + 2 * leap_years - moon - year_rest) % 7
    shift = (golden + 11 * moon + 22 * weekday) // 451
    month, day = divmod(moon + weekday - 7 * shift + 114, 31)
    return datetime.date(year, month, day + 1)


def feasts(year):
    """[(date, name)] of the year's feasts, in calendar order."""
    days = [(datetime.date(year, month, day), name) for name, month, day in FIXED]
    sunday = easter(year)
    days += [(sunday + datetime.timedelta(days=offset), name) for name, offset in AFTER_EASTER]
    # The Fourth Sunday of Advent is the last Sunday before Christmas Day.
    christmas = datetime.date(year, 12, 25)
    fourth = christmas - datetime.timedelta(days=christmas.isoweekday() % 7 or 7)
    days += [(fourth - datetime.timedelta(weeks=3 - index), name) for index, name in enumerate(ADVENT)]
    return sorted(days, key=lambda item: (item[0], NAMES.index(item[1])))


def normalise(name):
    """A feast name as written in a comment, in the form ALIASES uses: lower
    case, single blanks, without "St"/"Saint(s)" and a trailing point."""
    name = re.sub(r'\s+', ' ', name.strip().rstrip('.').lower().replace('\u2019', '\''))
    name = re.sub(r'^(?:st\.?|saints?|sts\.?) ', '', name)
    words = [ORDINAL_WORDS.get(word, word) for word in name.split(' ')]
    name = ' '.join(words).replace(' sunday in advent', ' sunday of advent')
    return name


# Every accepted name, normalised, to the feast it names.
_KNOWN = dict(ALIASES)
_KNOWN.update((normalise(name), name) for name in NAMES)


def feast_named(name):
    """The feast a comment names ("Easter", "Second day of Christmas", "St Luke"
    is none), or None. A comment names a feast with its first words, up to a
    comma, semicolon, colon or dash ("Easter Sunday: the empty tomb")."""
    head = re.split(r'[,;:]| [-\u2013\u2014] ', name, maxsplit=1)[0]
    return _KNOWN.get(normalise(head))


def main(argv):
    if len(argv) != 2 or not argv[1].isdigit():
        print('usage: church_year.py YEAR', file=sys.stderr)
        return 2
    for date, name in feasts(int(argv[1])):
        print('%d.%d.\t%s' % (date.day, date.month, name))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
