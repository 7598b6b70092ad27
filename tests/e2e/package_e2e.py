#!/usr/bin/env python3
"""The distribution zip end to end under Wine, as a user meets it.

    package_e2e.py --build DIR --manual-source MANUAL.TXT run package

In a Wine session of its own with a fresh prefix (in DIR/package_e2e): the
starter alone, as Explorer extracts it when it is opened inside the zip, says
that the package must be unpacked first and installs nothing; the package is
unpacked into a folder whose path holds blanks and Czech letters;
its starter, run by the command interpreter from another folder, starts the
installer, which installs; the installation is checked (files, removal log,
shortcuts, Uninstall entry); the installed viewer shows the manual's example
reminders as the manual says; the system's uninstaller runs the registered
uninstall command, which removes everything again; after a restart the files
left for it are gone too, and only the user's reminders remain. The box
driver follows every process started, so each box is checked with the
program that shows it.
"""
import contextlib
import datetime
import fcntl
import os
import sys
import zipfile

from e2e import day_texts, viewer_box
from installer_e2e import INSTALL_CAPTION, INSTALL_FOLDER, INSTALLED, QUESTION, Product
from wine_session import Box, Session, check, check_boxes, check_equal, cp, main

COMMAND_INTERPRETER = "C:\\windows\\system32\\cmd.exe"
# Where the user unpacks the package, and keeps the reminders (as the manual
# suggests): folders with blanks and Czech letters.
PACKAGE_FOLDER = "C:\\Stažené soubory\\Ranoslov2007"
REMINDER_FOLDER = "C:\\Poznámky"
# 24 December of the edition's year (for 2007 a Monday): every line of the
# manual's example applies or not as the manual says.
def reminder_day(year):
    return "%d-12-24 08:00:00" % year


def manual_example_boxes(year):
    """Each line of the manual's example of DIAR.TXT and the box the manual
    says it gives on 24 December of the year (caption, text), or None."""
    weekday = datetime.date(year, 12, 24).weekday()
    return {
        "; Moje připomínky pro Ranoslov": None,
        "PO úklid": ("Pondělí", "úklid") if weekday == 0 else None,
        "ST Zalít květiny": ("Středa", "Zalít květiny") if weekday == 2 else None,
        "24.12. Vánoce": ("24.12. ", "Vánoce"),
        "24.12.%d Vánoce u babičky" % year: ("24.12.%d " % year, "Vánoce u babičky"),
        "24 Výplata": ("24 ", "Výplata"),
        "Zavolat mámě": ("[uzel na kapesníku]", "Zavolat mámě"),
    }


# The lines the starter shows when the installer is not beside it.
STARTER_ALONE_SAYS = [b"Ranoslov nelze instalovat primo z archivu ZIP.",
                      b"Nejprve archiv cely rozbalte: kliknete na nej pravym tlacitkem mysi,",
                      b"zvolte Extrahovat vse a potom spustte INSTALUJ.BAT z rozbalene slozky."]
# Explorer, asked to open the starter inside the zip, extracts it alone.
STARTER_ALONE_FOLDER = "C:\\users\\Public\\Temp1_Ranoslov.zip"


@contextlib.contextmanager
def one_run_at_a_time(work):
    """Holds the work folder for this run. Another run in the same folder
    would remove the prefix under this run's session before its session start
    waits for this one; it waits here instead. The lock goes with the process."""
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(work, "run.lock"), "w") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            print("waiting for another run in %s" % work, flush=True)
            fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def manual_example(manual):
    """The manual's example of DIAR.TXT: the example block with a weekday line."""
    blocks, current = [], None
    with open(manual, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("|"):
                if current is None:
                    current = []
                    blocks.append(current)
                current.append(line[2:])
            else:
                current = None
    found = [block for block in blocks if any(line.startswith("PO ") for line in block)]
    check(len(found) == 1, "the manual has %d examples of DIAR.TXT" % len(found))
    return found[0]


def starter_alone(session, starter):
    """The starter opened inside the zip, without the installer beside it:
    it says that the package must be unpacked first, waits for a key (here
    the end of its input) and installs nothing."""
    folder = session.host(STARTER_ALONE_FOLDER)
    os.makedirs(folder)
    with open(os.path.join(folder, "INSTALUJ.BAT"), "wb") as f:
        f.write(starter)
    code, output = session.run(60, "wine", COMMAND_INTERPRETER, "/c", STARTER_ALONE_FOLDER + "\\INSTALUJ.BAT")
    # Into a file, Wine's cmd writes its own texts (the prompt of "pause") in
    # the ANSI code page, a console shows the OEM one: the starter's own
    # lines are ASCII and read the same in both.
    print(output.decode("cp1250", "replace"))
    lines = [line.strip() for line in output.replace(b"\r", b"").split(b"\n")]
    for said in STARTER_ALONE_SAYS:
        check(said in lines, "the starter did not say %r" % said)
    # After its text, the prompt of "pause" (in the system's language).
    check(any(lines[lines.index(STARTER_ALONE_SAYS[-1]) + 1:]), "no prompt to press a key")
    check_equal(code, 1, "the starter's exit code")
    check(not os.path.exists(session.host(INSTALL_FOLDER)), "something was installed")


def install(session, product):
    """The user unpacks the package and runs its starter. The command
    interpreter runs it from another folder; the starter starts the installer
    in the package's folder, which takes its files from there."""
    run = session.drive(COMMAND_INTERPRETER, '/c "%s\\INSTALUJ.BAT"' % PACKAGE_FOLDER, ["yes", "ok"], "C:\\windows",
                        ["--follow-children"], limit=90)
    check_boxes(*run, [Box(INSTALL_CAPTION, QUESTION, ("yes", "no"), process="INSTALL.EXE"),
                       Box(INSTALL_CAPTION, INSTALLED, process="INSTALL.EXE")], chain=["INSTALL.EXE"])
    product.check_installed()


def viewer_shows_the_manuals_reminders(session, args, viewer):
    """The installed viewer, started in the reminders' folder, with the
    manual's example as DIAR.TXT: the boxes the manual promises."""
    year = int(args.programs["year"])
    boxes = manual_example_boxes(year)
    example = manual_example(args.manual_source)
    check(sorted(example) == sorted(boxes), "the manual's example changed: update manual_example_boxes from %s"
          % example)
    folder = session.host(REMINDER_FOLDER)
    os.makedirs(folder)
    reminders = cp("".join(line + "\r\n" for line in example))
    with open(os.path.join(folder, "DIAR.TXT"), "wb") as f:
        f.write(reminders)
    first, second = day_texts(args.programs["texts"], 24, 12)
    expected = [viewer_box("Hesla 24.12. SZ", first), viewer_box("Hesla 24.12. NZ", second)]
    expected += [viewer_box(*boxes[line]) for line in example if boxes[line]]
    check_boxes(*session.drive(INSTALL_FOLDER + "\\" + viewer, folder=REMINDER_FOLDER, date=reminder_day(year),
                               limit=90), expected)
    return reminders


def only_the_reminders_left(session, reminders):
    check_equal(os.listdir(session.host(REMINDER_FOLDER)), ["DIAR.TXT"], "in the reminders' folder")
    with open(os.path.join(session.host(REMINDER_FOLDER), "DIAR.TXT"), "rb") as f:
        check(f.read() == reminders, "DIAR.TXT was changed")


def unpacked(session, programs):
    """The package unpacked into PACKAGE_FOLDER: its Product."""
    product = Product(session, programs, PACKAGE_FOLDER)
    with zipfile.ZipFile(programs["package"]) as archive:
        product.unpack({name: archive.read(name) for name in archive.namelist()})
    return product


def removed(product):
    """The removal through the system's uninstaller, as the Control Panel
    does it, and then a restart: nothing of the product is left."""
    product.check_removed(product.remove(folder="C:\\windows", system=True))


def whole_course(args):
    session = Session(args.build, os.path.join(args.build, "package_e2e"))
    with one_run_at_a_time(session.folder):
        try:
            session.start()
            product = Product(session, args.programs, PACKAGE_FOLDER)
            with zipfile.ZipFile(args.programs["package"]) as archive:
                shipped = {name: archive.read(name) for name in archive.namelist()}
            print("== the starter opened inside the zip")
            starter_alone(session, shipped["INSTALUJ.BAT"])
            product.unpack(shipped)
            print("== installing with the starter, and the installation")
            install(session, product)
            print("== the manual's reminders")
            reminders = viewer_shows_the_manuals_reminders(session, args, product.viewer)
            print("== removing through the system's uninstaller, and restarting")
            removed(product)
            only_the_reminders_left(session, reminders)
        finally:
            session.stop()


if __name__ == "__main__":
    sys.exit(main({"package": whole_course}, lambda case, args: case(args), options=("manual-source",)))
