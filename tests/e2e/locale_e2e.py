#!/usr/bin/env python3
"""End-to-end cases of today's Windows under Wine: another code page for
programs that are not Unicode, folders whose names Windows-1250 cannot hold,
and a command line that another program did not quote.

    locale_e2e.py --build DIR prefix       makes the fresh prefix the cases copy
    locale_e2e.py --build DIR list         names of the cases
    locale_e2e.py --build DIR run CASE     runs one case in a copy of that prefix
    locale_e2e.py --build DIR cleanup      removes that prefix

Every case runs in a Wine session of its own in DIR/e2e-locale/CASE, under
the Czech locale (code page 1250) or the English one (1252); a case that
passes removes that folder. The box driver reads each box through the wide
API: the programs' Czech must come out right whatever the code page.
"""
import contextlib
import os
import shutil
import sys

from e2e import UNDATED, day_texts, viewer_box
from installer_e2e import SHELL_FOLDERS, USER_SHELL_FOLDERS_KEY, Product, listing, log_bytes, read
from wine_session import FreshPrefix, check, check_boxes, check_equal, cp

ENGLISH = "en_US.UTF-8"  # Wine's code page 1252
MONDAY = "2007-03-05 12:00:00"
# Folders of another script: Cyrillic, which Windows-1250 lacks.
CYRILLIC_FOLDER = "C:\\Программы Ранослов"
CYRILLIC_DOWNLOADS = "C:\\Загрузки\\Ranoslov 2007"
CYRILLIC_PROFILE = "C:\\users\\Пётр"


def question(year):
    return viewer_box("Ranoslov 2007", "Ranoslov pro rok %d není nainstalován. Mám příslušný instalační soubor "
                      "stáhnout z\u00a0internetu?" % year, ("yes", "no"), "question")


def day_boxes(programs, caption, day, month):
    first, second = day_texts(programs["texts"], day, month)
    return [viewer_box(caption + " SZ", first), viewer_box(caption + " NZ", second)]


@contextlib.contextmanager
def folder_with(session, windows, files):
    """A folder of the prefix (Windows path) holding `files` (name: bytes)."""
    host = session.host(windows)
    os.makedirs(host, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(host, name), "wb") as f:
            f.write(data)
    try:
        yield host
    finally:
        shutil.rmtree(host, ignore_errors=True)


def code_page(records):
    return records[0].get("code_page")


# --- The cases: each a function of the session and the build's programs.

def viewer_in_english(session, programs):
    """The day's texts, a reminder, the warning and the download question as
    under the Czech code page."""
    viewer = programs["viewer"]
    records, code = session.drive(viewer, "24.12.2007", date=MONDAY)
    check_equal(code_page(records), 1252, "the system's code page")
    check_boxes(records, code, day_boxes(programs, "Hesla 24.12.2007", 24, 12))
    check_boxes(*session.drive(viewer, "abc", date=MONDAY),
                [viewer_box("Ranoslov 2007", "Neplatný parametr:   abc", icon="warning")])
    check_boxes(*session.drive(viewer, "1.1.2030", answers=["no"], date=MONDAY), [question(2030)])
    diary = cp("PO úklid\r\nZavolat mámě\r\n")
    with folder_with(session, "C:\\Poznámky", {"DIAR.TXT": diary}):
        check_boxes(*session.drive(viewer, folder="C:\\Poznámky", date=MONDAY),
                    day_boxes(programs, "Hesla 5.3.", 5, 3) +
                    [viewer_box("Pondělí", "úklid"), viewer_box(UNDATED, "Zavolat mámě")])


def installer_in_english(session, programs):
    """The installer's questions and final boxes, and the worker's, as under
    the Czech code page; the installation is the same."""
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    product.check_installed()
    product.check_removed(product.remove())


def hand_over_from_a_cyrillic_folder(session, programs):
    """The viewer's own path holds characters Windows-1250 lacks: the year's
    viewer beside it is still found and started, with the date words."""
    stand_in = read(os.path.join(session.build, "e2e", "command_line_probe.exe"))
    files = {os.path.basename(programs["viewer"]): read(programs["viewer"]), "RS8.EXE": stand_in}
    with folder_with(session, CYRILLIC_FOLDER, files) as host:
        viewer = CYRILLIC_FOLDER + "\\" + os.path.basename(programs["viewer"])
        check_boxes(*session.drive(viewer, "1.1.2008", folder="C:\\", options=["--follow-children"], date=MONDAY),
                    [])
        report = os.path.join(host, "RS8.EXE.txt")
        check(os.path.exists(report), "RS8.EXE was not started")
        with open(report, encoding="utf-8") as f:
            received = f.read().split("\n")
        check_equal(received[0], '"%s\\RS8.EXE"  1.1.2008' % CYRILLIC_FOLDER, "the command line RS8.EXE got")


def install_and_remove_with_cyrillic_folders(session, programs):
    """The package unpacked in a folder, and the user's Start menu in a
    profile, whose names Windows-1250 lacks: the installation for the user
    completes, its log turns to UTF-8, and the removal undoes it all."""
    menus = CYRILLIC_PROFILE + "\\Главное меню\\Программы"
    startup = menus + "\\Автозагрузка"
    os.makedirs(session.host(startup))
    # The shell takes the user's folders from "User Shell Folders"; the test
    # reads them from "Shell Folders", which the shell keeps in step.
    for key in (USER_SHELL_FOLDERS_KEY, "HKCU\\" + SHELL_FOLDERS):
        for name, path in (("Programs", menus), ("StartUp", startup)):
            check_equal(session.wine("reg", "add", key, "/v", name, "/d", path, "/f"), 0, "reg add " + name)
    product = Product(session, programs, distribution=CYRILLIC_DOWNLOADS, for_user=True)
    product.unpack()
    product.install(["yes", "ok"], "success")
    product.check_installed()
    check(log_bytes(product.lines()).startswith(b"\xef\xbb\xbf"), "the log is not UTF-8")
    product.check_removed(product.remove())
    check_equal(listing(session.host(menus)), ["Автозагрузка"], "the menu folder after the removal")


def unquoted_program_path(session, programs):
    """Started as editions before the quoting started other years' viewers:
    the program path unquoted, with blanks, then two blanks and the date. The
    application name is given, so the system passes the line unchanged."""
    folder = "C:\\Program Files\\Ranoslov test"
    name = os.path.basename(programs["viewer"])
    with folder_with(session, folder, {name: read(programs["viewer"])}):
        records, code = session.drive(folder + "\\" + name, " 1.1.2007", options=["--unquoted"], date=MONDAY)
        check_equal(records[0]["command_line_utf8"], folder + "\\" + name + "  1.1.2007", "the command line")
        check_boxes(records, code, day_boxes(programs, "Hesla 1.1.2007", 1, 1))


CASES = {
    "english.viewer": (ENGLISH, viewer_in_english),
    "english.installer": (ENGLISH, installer_in_english),
    "cyrillic.hand_over": (None, hand_over_from_a_cyrillic_folder),
    "cyrillic.install_and_remove": (None, install_and_remove_with_cyrillic_folders),
    "unquoted_program_path": (None, unquoted_program_path),
}


PREFIX = FreshPrefix("e2e-locale")


def run(case, args):
    locale, function = case
    PREFIX.run(args, function, locale)


if __name__ == "__main__":
    sys.exit(PREFIX.main(CASES, run))
