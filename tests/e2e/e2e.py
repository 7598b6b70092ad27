#!/usr/bin/env python3
"""End-to-end cases of the viewer, and of the box driver itself, under Wine.

    e2e.py --build DIR list         names of the cases ("viewer.X", "driver.X")
    e2e.py --build DIR run CASE     runs one case

Needs a Wine session in DIR (tools/wine_env.sh start DIR --driver
DIR/e2e/box_driver.exe). Every case runs on
5 March of the viewer's year. Captions and texts are compared as
Windows-1250 bytes, the day's texts taken from the text source.
"""
import contextlib
import datetime
import os
import re
import shutil
import sys
import tempfile
import time

from wine_session import Box, Session, check, check_boxes, cp, edition, main, split, windows_path


def shown_text(line):
    """A text of the source as the viewer shows it: Windows-1250, with a
    no-break space between the book and the chapter of its reference."""
    reference = line.rindex(" (")
    return cp(line[:reference + 2] + line[reference + 2:].replace(" ", "\u00a0", 1))


def day_texts(source, day, month):
    """The two texts of a day from the text source, as Windows-1250 bytes.

    The source holds a line "D.M." and then the day's two texts, one a line;
    dates the year lacks have no entry and give two empty texts."""
    with open(source, encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f if not line.startswith("#")]
    for i, line in enumerate(lines):
        if re.fullmatch(r"%d\.%d\." % (day, month), line.strip()):
            return shown_text(lines[i + 1]), shown_text(lines[i + 2])
    return b"", b""


def viewer_box(caption, text, buttons=("ok",), icon="none", owner="shell"):
    return Box(caption, text, buttons, icon, owner)


@contextlib.contextmanager
def work_folder(args, diary=None):
    """A new folder (host path) in the build folder, with a DIAR.TXT of the
    bytes `diary` if given."""
    with tempfile.TemporaryDirectory(prefix="case-", dir=os.path.join(args.build, "e2e")) as folder:
        if diary is not None:
            with open(os.path.join(folder, "DIAR.TXT"), "wb") as f:
                f.write(diary)
        yield folder


def drive(args, parameters="", folder=None, date=None, program=None, **options):
    """The driver's records of a viewer run (or of `program`) in `folder`, or
    in an empty one, on the day of the cases or `date`."""
    with (contextlib.nullcontext(folder) if folder else work_folder(args)) as folder:
        return args.session.drive(program or args.viewer, parameters, folder=folder, date=date or args.today,
                                  **options)


# A viewer case: its parameters, and a function of the run's arguments that
# gives the boxes expected. "{year}" and "{yy}" in parameters and captions
# stand for the edition's year, in full and in two digits, "{next}" for the
# year after it.
def viewer_case(parameters, boxes, options=()):
    return lambda args: check_boxes(*drive(args, args.format(parameters), options=options), boxes(args))


def two_boxes(caption, day, month, owner="shell"):
    def boxes(args):
        first, second = day_texts(args.texts, day, month)
        return [viewer_box(args.format(caption) + " SZ", first, owner=owner),
                viewer_box(args.format(caption) + " NZ", second, owner=owner)]
    return boxes


def combined_box(args):
    first, second = day_texts(args.texts, 5, 3)
    return [viewer_box("Hesla 5.3.", first + b"\r\r" + second)]


def warning(parameter):
    return lambda args: [viewer_warning(args, "Neplatný parametr:  " + parameter)]


def viewer_warning(args, text):
    return viewer_box("Ranoslov %d" % args.year, text, icon="warning")


def empty_day(args):
    return [viewer_box(args.format("Hesla 30.2.{year} SZ"), b""), viewer_box(args.format("Hesla 30.2.{year} NZ"), b"")]


# Reminders. The weekday names, indexed from Sunday as the system counts, and
# the abbreviations the reminder file uses.
WEEKDAY_NAMES = ["Neděle", "Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota"]
ABBREVIATIONS = ["NE", "PO", "UT", "ST", "CT", "PA", "SO"]
UNDATED = "[uzel na kapesníku]"


def weekday(year, month, day):
    return (datetime.date(year, month, day).weekday() + 1) % 7


def clock(year, month, day):
    return "%04d-%02d-%02d 08:00:00" % (year, month, day)


def reminder_folder(args, lines=(), ends=("\r\n",), tail=b""):
    """A work folder with a DIAR.TXT of the lines, in Windows-1250, their
    line ends taken in turn from `ends`, then the bytes `tail`."""
    return work_folder(args, b"".join(cp(line) + cp(ends[i % len(ends)]) for i, line in enumerate(lines)) + tail)


def reminder_boxes(lines):
    """The boxes that the (line, box) pairs give, in file order."""
    return [viewer_box(*box) for _, box in lines if box]


def each_kind_of_line(year):
    """A line of each kind, with the box it gives on 24.12. of the year."""
    today = weekday(year, 12, 24)
    mine, other, name = ABBREVIATIONS[today], ABBREVIATIONS[(today + 2) % 7], WEEKDAY_NAMES[today]
    yy = "%02d" % (year % 100)
    return [
        ("; Moje připomínky", None),
        ("   ; odsazená poznámka", None),
        ("", None),
        ("     ", None),
        (mine + " úklid", (name, "úklid")),
        (mine.lower() + "  zalít květiny", (name, " zalít květiny")),
        (mine, (name, "")),
        (other + " nakoupit", None),
        # A weekday line is never read as a date.
        (other + " 24.12. Vánoce", None),
        # "E", blank, "P" is a weekday (Sunday), not an undated line.
        ("E Praha", ("Neděle", "raha") if today == 0 else None),
        ("PONDĚLÍ celý den", (UNDATED, "PONDĚLÍ celý den")),
        ("24.12. Vánoce", ("24.12. ", "Vánoce")),
        ("24 Výplata", ("24 ", "Výplata")),
        ("24.12.%s Štědrý den" % yy, ("24.12.%s " % yy, "Štědrý den")),
        ("24.12.%d Večeře" % year, ("24.12.%d " % year, "Večeře")),
        ("24.12.%d příští rok" % (year + 1), None),
        ("25.12. Boží hod", None),
        ("23 Výplata", None),
        ("24.12.", ("24.12", ".")),
        ("Zavolat mámě", (UNDATED, "Zavolat mámě")),
        ("\t; s tabulátorem", (UNDATED, "\t; s tabulátorem")),
        ("255 x", (UNDATED, "x")),
        ("  odsazená", (UNDATED, "odsazená")),
        ("Ctrl-Z \x1a uvnitř", (UNDATED, "Ctrl-Z \x1a uvnitř")),
    ]


def reminders_of_each_kind(args):
    """Every kind of line on 24.12. with CR LF, LF and CR line ends in turn; a
    Ctrl-Z at the start of a line ends the file."""
    lines = each_kind_of_line(args.year)
    with reminder_folder(args, [line for line, _ in lines], ("\r\n", "\n", "\r"),
                         b"\x1a" + cp("Nezobrazit\r\nZavolat mámě\r\n")) as folder:
        run = drive(args, folder=folder, date=clock(args.year, 12, 24))
    check_boxes(*run, two_boxes("Hesla 24.12.", 24, 12)(args) + reminder_boxes(lines))


def reminders_of_another_date(args):
    """The date asked for on the command line decides the dated lines, the
    clock (the next day) the weekday lines. CR line ends; the last line has
    none."""
    today, shown = weekday(args.year, 12, 25), weekday(args.year, 12, 24)
    lines = [
        (ABBREVIATIONS[today] + " dnes", (WEEKDAY_NAMES[today], "dnes")),
        (ABBREVIATIONS[shown] + " včera", None),
        ("24.12. Vánoce", ("24.12. ", "Vánoce")),
        ("25.12. Boží hod", None),
        ("25 Výplata", None),
        ("Zavolat mámě", (UNDATED, "Zavolat mámě")),
    ]
    texts = [line for line, _ in lines]
    with reminder_folder(args, texts[:-1], ("\r",), cp(texts[-1])) as folder:
        run = drive(args, args.format("24.12.{year}"), folder, clock(args.year, 12, 25))
    check_boxes(*run, two_boxes("Hesla 24.12.{year}", 24, 12)(args) + reminder_boxes(lines))


# ERROR_SHARING_VIOLATION, from file_access_probe: the read error times 65536
# plus the write error.
SHARING_VIOLATION = 32


def reminder_file_sharing(args):
    """While a reminder box is open, another program can read DIAR.TXT but
    can't open it for writing; before the reminders and after the last box
    it can do both."""
    today = weekday(args.year, 12, 24)
    lines = [("Zavolat mámě", (UNDATED, "Zavolat mámě")),
             (ABBREVIATIONS[today] + " úklid", (WEEKDAY_NAMES[today], "úklid"))]
    probe = windows_path(os.path.join(args.build, "e2e", "file_access_probe.exe"))
    with reminder_folder(args, [line for line, _ in lines]) as folder:
        options = []
        for box in (2, 3, 4):
            options += ["--at-box", str(box), probe + " DIAR.TXT"]
        records, code = drive(args, folder=folder, date=clock(args.year, 12, 24), options=options)
        kept, commands = split(records, "command")
        check_boxes(kept, code, two_boxes("Hesla 24.12.", 24, 12)(args) + reminder_boxes(lines))
        outcomes = [(c["box"], c["code"] >> 16, c["code"] & 0xFFFF) for c in commands]
        check(outcomes == [(2, 0, 0), (3, 0, SHARING_VIOLATION), (4, 0, SHARING_VIOLATION)],
              "(box, read error, write error) %s" % outcomes)
        after = args.session.wine(probe, windows_path(os.path.join(folder, "DIAR.TXT")))
        check(after == 0, "after the run: read error %d, write error %d" % (after >> 16, after & 0xFFFF))


def reminders_in_a_large_file(args):
    """A DIAR.TXT of some MB: a line of 2 MB, a line of 20 000 characters
    across a 64 KiB boundary, 150 000 short lines; the lines that apply are
    all shown and the run ends normally."""
    today = weekday(args.year, 12, 24)
    data = bytearray(cp(ABBREVIATIONS[today] + " začátek\r\n"))
    data += cp("23.12. ") + b"x" * 2000000 + b"\r\n"
    data += cp("24.12. po dlouhém řádku\n")
    long_text = "Dlouhá " + "připomínka " * 1818
    # Up to 10 000 bytes before the next 64 KiB boundary.
    filler = (-len(data) - 10000) % 65536
    data += cp("1.1. ") + b"-" * (filler - 7) + b"\r\n" if filler >= 7 else b"\n" * filler
    data += cp(long_text) + b"\r\n"
    for i in range(150000):
        data += cp("1.1. nic") + (b"\r\n", b"\n", b"\r")[i % 3]
        if i == 75000:
            data += cp(ABBREVIATIONS[today] + " uprostřed\r\n")
    data += cp("Konec")
    print("DIAR.TXT: %d bytes" % len(data))
    with work_folder(args, bytes(data)) as folder:
        run = drive(args, folder=folder, date=clock(args.year, 12, 24))
    name = WEEKDAY_NAMES[today]
    check_boxes(*run, two_boxes("Hesla 24.12.", 24, 12)(args) + reminder_boxes([
        (None, (name, "začátek")), (None, ("24.12. ", "po dlouhém řádku")), (None, (UNDATED, long_text)),
        (None, (name, "uprostřed")), (None, (UNDATED, "Konec"))]))


# Other years.
def year_viewer_name(year):
    return "RS.EXE" if year == 2001 else "RS%d.EXE" % (year - 2000)


# A folder whose path holds blanks, in the prefix's drive C:. Wine puts
# quotes around a program path with blanks that it had to search for, so the
# stand-in's command line shows no missing quotes there. What does show them:
# the system then tries the path up to each blank as a program first, and
# starts a program it finds there, the decoy, instead.
FOLDER_WITH_BLANKS = "C:\\Program Files\\Ranoslov test"
DECOY = "C:\\Program Files\\Ranoslov.exe"


@contextlib.contextmanager
def viewer_folder(args, where, extra):
    """A copy of the viewer in a folder of its own: a new folder in the build
    folder ("build") or FOLDER_WITH_BLANKS with the decoy ("blanks"), with
    the programs of `extra` (name: host path of the program) beside it.
    Gives the host path and the Windows path of the folder."""
    made = []
    if where == "blanks":
        host = args.session.host(FOLDER_WITH_BLANKS)
        shutil.rmtree(host, ignore_errors=True)
        os.makedirs(host)
        folder = (host, FOLDER_WITH_BLANKS)
        decoy = args.session.host(DECOY)
        shutil.copy(os.path.join(args.build, "e2e", "command_line_probe.exe"), decoy)
        made += [decoy, decoy + ".txt"]
    else:
        host = tempfile.mkdtemp(prefix="viewer-", dir=os.path.join(args.build, "e2e"))
        folder = (host, windows_path(host))
    try:
        shutil.copy(args.viewer, host)
        for name, program in extra.items():
            shutil.copy(program, os.path.join(host, name))
        yield folder
    finally:
        shutil.rmtree(host, ignore_errors=True)
        for path in made:
            if os.path.exists(path):
                os.remove(path)


def year_viewer_started(parameters, year, words, where="build", today=None, options=()):
    """A stand-in for the year's viewer lies beside the viewer: it is started
    with its quoted path, a blank and a blank before each date word, in the
    viewer's current folder; the viewer shows nothing, not even reminders.
    `year` and `today` are formatted like the parameters."""
    def run(args):
        name = year_viewer_name(int(args.format(year)))
        passed = [args.format(word) for word in words]
        stand_in = os.path.join(args.build, "e2e", "command_line_probe.exe")
        with viewer_folder(args, where, {name: stand_in}) as (host, folder), \
                reminder_folder(args, ["Zavolat mámě"]) as work:
            viewer = folder + "\\" + os.path.basename(args.viewer)
            check_boxes(*drive(args, args.format(parameters), work, args.format(today) if today else None, viewer,
                               options=["--follow-children", *options]), [])
            check(not os.path.exists(args.session.host(DECOY) + ".txt"), "the decoy %s was started" % DECOY)
            report = os.path.join(host, name + ".txt")
            check(os.path.exists(report), "%s was not started" % name)
            with open(report, "rb") as f:
                received = f.read().split(b"\n")
        expected = ('"%s\\%s" ' % (folder, name) + "".join(" " + word for word in passed)).encode("utf-8")
        print("%s received %r, current folder %r" % (name, received[0], received[1]))
        check(received[0] == expected, "command line %r instead of %r" % (received[0], expected))
        check(received[1] == windows_path(work).encode("utf-8"), "current folder %r" % received[1])
        parameters_received = [line[5:] for line in received[2:] if line.startswith(b"word:")]
        check(parameters_received == [word.encode("utf-8") for word in passed], "parameters %r" % parameters_received)
    return run


def question(args, year):
    text = ("Ranoslov pro rok %d není nainstalován. Mám příslušný instalační soubor stáhnout z\u00a0internetu?"
            % year)
    return viewer_box("Ranoslov %d" % args.year, text, ("yes", "no"), "question")


def download_lines(year):
    """Reminder lines for 1.1. of a year, run on 5.3. of the viewer's year."""
    today = weekday(year + 1, 3, 5)
    return [("1.1. Nový rok", ("1.1. ", "Nový rok")), ("2.1. Den poté", None),
            ("Zavolat mámě", (UNDATED, "Zavolat mámě")),
            (ABBREVIATIONS[today] + " úklid", (WEEKDAY_NAMES[today], "úklid"))]


HTTPS_HANDLER = r"HKLM\Software\Classes\https\shell\open\command"


@contextlib.contextmanager
def missing_web_browser(args):
    """Points the prefix's handler of https addresses at a missing program, so
    that the shell fails to open any web page; restores it afterwards."""
    with work_folder(args) as saved:
        export = windows_path(os.path.join(saved, "http.reg"))
        check(args.session.wine("reg", "export", HTTPS_HANDLER, export, "/y") == 0, "cannot save " + HTTPS_HANDLER)
        try:
            check(args.session.wine("reg", "add", HTTPS_HANDLER, "/ve", "/d", '"C:\\nikde\\prohlizec.exe" "%1"',
                                    "/f") == 0, "cannot change " + HTTPS_HANDLER)
            yield
        finally:
            args.session.wine("reg", "import", export)


def download_offer(answer):
    """A date of the year before, whose viewer is missing: the question, and
    after either answer the reminders of that date. Yes with a failing web
    browser gives the warning first."""
    def run(args):
        year = args.year - 1
        lines = download_lines(year)
        expected = [question(args, year)]
        if answer == "yes":
            expected.append(viewer_warning(args, "Webovou stránku se bohužel nepovedlo otevřít\u2026"))
        expected += reminder_boxes(lines)
        with reminder_folder(args, [line for line, _ in lines]) as folder, \
                (missing_web_browser(args) if answer == "yes" else contextlib.nullcontext()):
            check_boxes(*drive(args, "1.1.%d" % year, folder, answers=[answer]), expected)
    return run


def year_before_2001(args):
    """The warning, and no reminders even where some apply."""
    with reminder_folder(args, ["Zavolat mámě", "1.1. Nový rok"]) as folder:
        run = drive(args, "1.1.1999", folder)
    check_boxes(*run, [viewer_warning(args, "Ranoslov pro rok 1999 neexistuje a nebude, ptejte se prosím v\u00a0roce 2001. :-)")])


# DIAR.TXT as Notepad saves it: a weekday line first (a byte-order mark goes
# straight before "PO"), Czech letters, and a line of a script Windows-1250
# lacks, which shows as it is.
MONDAY_5_MARCH = "%d-03-05 08:00:00"
DIARY_LINES = ["PO úklid", "; poznámka", "Zavolat mámě", "Привет, Пётр ✓"]
DIARY_BOXES = [("Pondělí", "úklid"), None, (UNDATED, "Zavolat mámě"), (UNDATED, "Привет, Пётр ✓")]


def reminders_in_encoding(encoding, mark=b""):
    def run(args):
        text = "".join(line + "\r\n" for line in DIARY_LINES)
        with work_folder(args, mark + text.encode(encoding)) as folder:
            records = drive(args, folder=folder, date=MONDAY_5_MARCH % args.year)
        check_boxes(*records, two_boxes("Hesla 5.3.", 5, 3)(args) + [viewer_box(*box) for box in DIARY_BOXES if box])
    return run


def reminders_in_windows_1250(args):
    """As Notepad saves ANSI: Windows-1250, here with the file's only byte
    above ASCII its very last, the "ě" of "Evě", with no line end after it:
    the start of a UTF-8 character that the end of the file cuts."""
    text = b"Zavolat mame\r\nPO zavolat Ev\xec"
    with work_folder(args, text) as folder:
        records = drive(args, folder=folder, date=MONDAY_5_MARCH % args.year)
    check_boxes(*records, two_boxes("Hesla 5.3.", 5, 3)(args) + [
        viewer_box(UNDATED, "Zavolat mame"), viewer_box("Pondělí", "zavolat Evě")])


PERSONAL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"


@contextlib.contextmanager
def diary_in_documents(args, line):
    """A DIAR.TXT of one line in the user's Documents folder."""
    documents = args.session.host(args.session.registry(PERSONAL)["Personal"])
    os.makedirs(documents, exist_ok=True)
    path = os.path.join(documents, "DIAR.TXT")
    with open(path, "wb") as f:
        f.write(line.encode("utf-8"))
    try:
        yield
    finally:
        os.remove(path)


def reminders_from_documents(args):
    """Without a DIAR.TXT in the current folder, the one in Documents."""
    with diary_in_documents(args, "Z Dokumentů"):
        records = drive(args, date=MONDAY_5_MARCH % args.year)
    check_boxes(*records, two_boxes("Hesla 5.3.", 5, 3)(args) + [viewer_box(UNDATED, "Z Dokumentů")])


def reminders_of_the_current_folder_first(args):
    with diary_in_documents(args, "Z Dokumentů"), reminder_folder(args, ["Ze složky"]) as folder:
        records = drive(args, folder=folder, date=MONDAY_5_MARCH % args.year)
    check_boxes(*records, two_boxes("Hesla 5.3.", 5, 3)(args) + [viewer_box(UNDATED, "Ze složky")])


VIEWER_CASES = {
    "no_parameters": viewer_case("", two_boxes("Hesla 5.3.", 5, 3)),
    "combined": viewer_case("+", combined_box),
    "full_date": viewer_case("24.12.{year}", two_boxes("Hesla 24.12.{year}", 24, 12)),
    "date_in_three_words": viewer_case("24 12 {yy}", two_boxes("Hesla 24.12.{year}", 24, 12)),
    "day_only": viewer_case("15", two_boxes("Hesla 15.3.{year}", 15, 3)),
    "date_without_texts": viewer_case("30.2.{year}", empty_day),
    "invalid_phrase": viewer_case("abc", warning(" abc")),
    "owner_own_window": viewer_case("@{OWNER}", two_boxes("Hesla 5.3.", 5, 3, "driver"), ["--owner-window"]),
    # A number that names no window: the boxes fall back to the shell's window.
    "owner_no_window": viewer_case("@2147483646", two_boxes("Hesla 5.3.", 5, 3)),
    "reminders_of_each_kind": reminders_of_each_kind,
    "reminders_of_another_date": reminders_of_another_date,
    "reminder_file_sharing": reminder_file_sharing,
    "reminders_in_a_large_file": reminders_in_a_large_file,
    "reminders_in_utf8": reminders_in_encoding("utf-8"),
    "reminders_in_windows_1250": reminders_in_windows_1250,
    "reminders_in_utf8_with_mark": reminders_in_encoding("utf-8", b"\xef\xbb\xbf"),
    "reminders_in_utf16_little_endian": reminders_in_encoding("utf-16-le", b"\xff\xfe"),
    "reminders_in_utf16_big_endian": reminders_in_encoding("utf-16-be", b"\xfe\xff"),
    "reminders_from_documents": reminders_from_documents,
    "reminders_of_the_current_folder_first": reminders_of_the_current_folder_first,
    "next_year_viewer": year_viewer_started("1.1.{next}", "{next}", ["1.1.{next}"]),
    "next_year_viewer_in_folder_with_blanks": year_viewer_started("1.1.{next}", "{next}", ["1.1.{next}"], "blanks"),
    # Only the date words are passed on, not "+" nor the owner.
    "next_year_viewer_date_words_only": year_viewer_started("+ @{OWNER} 1 1 {next}", "{next}", ["1", "1", "{next}"],
                                                            "blanks", options=["--owner-window"]),
    "next_year_viewer_by_the_clock": year_viewer_started("", "{next}", [], today="{next}-03-05 12:00:00"),
    "viewer_of_2001": year_viewer_started("1.1.2001", "2001", ["1.1.2001"]),
    "download_offer_declined": download_offer("no"),
    "download_page_fails": download_offer("yes"),
    "year_before_2001": year_before_2001,
}


# The editions together: the real viewers of several years in one folder, as
# an installation holds them, handing over to each other.
@contextlib.contextmanager
def editions_folder(args, years):
    """A new folder in the build folder with the viewers of the years; gives
    its host path and each viewer's Windows path by year."""
    host = tempfile.mkdtemp(prefix="editions-", dir=os.path.join(args.build, "e2e"))
    try:
        viewers = {}
        for year in years:
            program = edition(args.programs, year)["viewer"]
            shutil.copy(program, host)
            viewers[year] = windows_path(os.path.join(host, os.path.basename(program)))
        yield host, viewers
    finally:
        shutil.rmtree(host, ignore_errors=True)


def edition_boxes(args, year, caption, day, month, process):
    """The two boxes of a day shown by the viewer of `year` (image name
    `process`), from that edition's texts, and a reminder that applies every
    day: shown once, by that viewer."""
    first, second = day_texts(edition(args.programs, year)["texts"], day, month)
    return [Box(caption + " SZ", first, owner="shell", process=process),
            Box(caption + " NZ", second, owner="shell", process=process),
            Box(UNDATED, "Zavolat mámě", owner="shell", process=process)]


def hand_over(start, parameters, today, shows, caption, day, month, beside=()):
    """The viewer of `start`, with the viewers of `beside` in its folder, on
    the clock `today`: the viewer of `shows` shows the day's texts and the
    reminder, and the viewer started first nothing. `start` == `shows`: no
    hand-over."""
    def run(args):
        years = [start, *[year for year in beside if year != start]]
        with editions_folder(args, years) as (host, viewers), reminder_folder(args, ["Zavolat mámě"]) as work:
            shown_by = os.path.basename(edition(args.programs, shows)["viewer"])
            records, code = args.session.drive(viewers[start], parameters, folder=work, date=today,
                                               options=["--follow-children"])
            check_boxes(records, code, edition_boxes(args, shows, caption, day, month, shown_by),
                        chain=[] if start == shows else [shown_by])
    return run


def own_download_question(year):
    """The viewer of `year` alone, asked for a year without a viewer: the
    question in a box captioned with its own year; then the reminders."""
    def run(args):
        wanted = 2030
        with editions_folder(args, [year]) as (host, viewers), reminder_folder(args, ["Zavolat mámě"]) as work:
            records, code = args.session.drive(viewers[year], "1.1.%d" % wanted, folder=work, answers=["no"],
                                               date=clock(year, 3, 5))
        text = ("Ranoslov pro rok %d není nainstalován. Mám příslušný instalační soubor stáhnout z\u00a0"
                "internetu?" % wanted)
        check_boxes(records, code, [viewer_box("Ranoslov %d" % year, text, ("yes", "no"), "question"),
                                    viewer_box(UNDATED, "Zavolat mámě")])
    return run


# The faked day of the hand-over cases: 11 December 2026.
DECEMBER_2026 = "2026-12-11 08:00:00"
NEW_YEAR_2027 = "2027-01-01 08:00:00"

EDITION_CASES = {
    # By the clock: the 2007 viewer started without a date in December 2026.
    "2007_hands_over_to_2026": hand_over(2007, "", DECEMBER_2026, 2026, "Hesla 11.12.", 11, 12, beside=[2026]),
    # A date of 2007 given to the 2026 viewer.
    "2026_hands_over_to_2007": hand_over(2026, "24.12.2007", DECEMBER_2026, 2007, "Hesla 24.12.2007", 24, 12,
                                         beside=[2007]),
    # Each its own year's texts when no other is asked for.
    "2026_on_its_own_day": hand_over(2026, "", DECEMBER_2026, 2026, "Hesla 11.12.", 11, 12, beside=[2007, 2027]),
    "2027_on_new_year": hand_over(2027, "", NEW_YEAR_2027, 2027, "Hesla 1.1.", 1, 1),
    # The turn of the year: the 2026 viewer, from the Start menu, hands over.
    "2026_hands_over_to_2027_on_new_year": hand_over(2026, "", NEW_YEAR_2027, 2027, "Hesla 1.1.", 1, 1,
                                                     beside=[2007, 2027]),
    "2007_download_question": own_download_question(2007),
    "2026_download_question": own_download_question(2026),
    "2027_download_question": own_download_question(2027),
}


# The box driver itself, on a program whose boxes are known.
def fixture(args, parameters="", **options):
    return drive(args, parameters, program=os.path.join(args.build, "e2e", "box_fixture.exe"), **options)


def driver_reads_boxes(args):
    # The fixture's exit code holds the answers: No (7), then OK (1) four times.
    check_boxes(*fixture(args, answers=["no"]), [
        Box("Otázka", "Příliš žluťoučký kůň úpěl ďábelské ódy?\r\r„Šťastný“ (1.Mojž\u00a01,1)", ("yes", "no"),
            "question"),
        Box("Chyba", "Soubor nelze otevřít.", icon="error"),
        Box("Varování", "Neplatný parametr:   x", icon="warning"),
        Box("Informace", "Hotovo.", icon="information"),
        Box("", ""),
    ], exit_code=0x71111)


def driver_reports_other_windows(args):
    records, code = fixture(args, "window")
    check(code == 0, "the driver failed (exit code %d)" % code)
    events = [r["event"] for r in records]
    check(events == ["start", "window", "box", "exit"], "events %s" % events)


def driver_stops_a_hang(args):
    started = time.monotonic()
    records, code = fixture(args, "hang", options=["--step-timeout", "2000"])
    took = time.monotonic() - started
    check(code == 2, "exit code %d instead of 2" % code)
    check(records[-1]["event"] == "error", "no error reported")
    check(took < 30, "took %.1f s" % took)


def driver_follows_children(args):
    """The fixture ends after its box; the process it started ends at once,
    and that one's child shows a box afterwards."""
    records, code = fixture(args, "spawn", options=["--follow-children"])
    check_boxes(records, code, [Box("Rodič", "Rodič", process="box_fixture.exe"),
                                Box("Potomek", "Potomek", icon="information")])
    kept, processes = split(records, "process", "process_exit")
    program, first, second, end = kept[0]["pid"], kept[1], kept[2], kept[-1]
    check(second["pid"] != program and second["process_utf8"] == "box_fixture.exe",
          "the second box: pid %d, image %s; program %d" % (second["pid"], second["process_utf8"], program))
    check(second["elapsed_ms"] > end["elapsed_ms"], "the second box came before the program ended")
    ends = [r for r in processes if r["event"] == "process_exit" and r["pid"] == second["pid"]]
    check(len(ends) == 1 and ends[0]["code"] == 3, "the end of the late process: %s" % ends)
    check(end["all_ended_ms"] >= ends[0]["elapsed_ms"], "the driver ended before the late process")


def driver_does_not_wait_for_the_shell(args):
    """The fixture starts the system's explorer.exe, which stays open, and
    ends after its box: the driver reports explorer.exe as the system's own
    and ends with the fixture, reporting none of its windows."""
    records, code = fixture(args, "shell", options=["--follow-children"])
    check_boxes(records, code, [Box("Průzkumník", "Průzkumník", process="box_fixture.exe")])
    shells = [r for r in records if r["event"] == "process" and r["image_utf8"].lower() == "explorer.exe"]
    check(len(shells) == 1 and shells[0].get("system") is True, "the shell's process records: %s" % shells)
    check(not [r for r in records if r["event"] == "process_exit" and r["pid"] == shells[0]["pid"]],
          "the shell ended before the driver: it did not stay open, so the case shows nothing")


DRIVER_CASES = {
    "reads_boxes": driver_reads_boxes,
    "reports_other_windows": driver_reports_other_windows,
    "stops_a_hang": driver_stops_a_hang,
    "follows_children": driver_follows_children,
    "does_not_wait_for_the_shell": driver_does_not_wait_for_the_shell,
}

CASES = {**{"viewer." + name: case for name, case in VIEWER_CASES.items()},
         **{"editions." + name: case for name, case in EDITION_CASES.items()},
         **{"driver." + name: case for name, case in DRIVER_CASES.items()}}


def prepare(args, session):
    """The arguments every viewer case reads: the session, the viewer and its
    year, texts and day, and the formatting of "{year}" and the like."""
    args.session = session
    args.viewer = args.programs["viewer"]
    args.year = int(args.programs["year"])
    args.texts = args.programs["texts"]
    args.today = "%d-03-05 12:00:00" % args.year
    args.format = lambda text: text.replace("{year}", str(args.year)).replace("{yy}", "%02d" % (args.year % 100)) \
        .replace("{next}", str(args.year + 1))


def run(case, args):
    prepare(args, Session(args.build))
    case(args)


if __name__ == "__main__":
    sys.exit(main(CASES, run))
