#!/usr/bin/env python3
"""The distribution zip end to end under Wine, as a user meets it.

    package_e2e.py --build DIR --manual-source MANUAL.TXT run package

In a Wine session of its own with a fresh prefix (in DIR/package_e2e): the
package is unpacked into a folder whose path holds blanks and Czech letters;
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
import fcntl
import os
import sys
import zipfile

from e2e import day_texts, viewer_box
from wine_session import Box, Session, check, check_boxes, check_equal, check_shortcut, cp, main

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ranoslov"
SHELL_FOLDERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
INSTALL_CAPTION = "Instalace programu Ranoslov"
UNINSTALL_CAPTION = "Odinstalace programu Ranoslov"
COMMAND_INTERPRETER = "C:\\windows\\system32\\cmd.exe"
# Runs the command of an Uninstall entry as the Control Panel does.
SYSTEM_UNINSTALLER = "C:\\windows\\system32\\uninstaller.exe"
# Where the user unpacks the package, and keeps the reminders (as the manual
# suggests): folders with blanks and Czech letters.
PACKAGE_FOLDER = "C:\\Stažené soubory\\Ranoslov2007"
REMINDER_FOLDER = "C:\\Poznámky"
INSTALL_FOLDER = "C:\\Program Files\\Ranoslov"
# Monday 24 December 2007: every kind of line in the manual's example applies
# or not as the manual says.
REMINDER_DAY = "2007-12-24 08:00:00"
# Each line of the manual's example of DIAR.TXT and the box the manual says it
# gives on that day (caption, text), or None.
MANUAL_EXAMPLE_BOXES = {
    "; Moje připomínky pro Ranoslov": None,
    "PO úklid": ("Pondělí", "úklid"),
    "ST Zalít květiny": None,
    "24.12. Vánoce": ("24.12. ", "Vánoce"),
    "24.12.2007 Vánoce u babičky": ("24.12.2007 ", "Vánoce u babičky"),
    "24 Výplata": ("24 ", "Výplata"),
    "Zavolat mámě": ("[uzel na kapesníku]", "Zavolat mámě"),
}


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


def install(session, package):
    """The user unpacks the package and runs its starter. The command
    interpreter runs it from another folder; the starter starts the installer
    in the package's folder, which takes its files from there."""
    folder = session.host(PACKAGE_FOLDER)
    os.makedirs(folder)
    with zipfile.ZipFile(package) as archive:
        archive.extractall(folder)
    run = session.drive(COMMAND_INTERPRETER, '/c "%s\\INSTALUJ.BAT"' % PACKAGE_FOLDER, ["yes", "ok"], "C:\\windows",
                        ["--follow-children"], limit=90)
    check_boxes(*run, [
        Box(INSTALL_CAPTION, "Chcete vytvořit zástupce programu Ranoslov ve složce „Po spuštění“?", ("yes", "no"),
            process="INSTALL.EXE"),
        Box(INSTALL_CAPTION, "Instalace úspěšně dokončena.", process="INSTALL.EXE"),
    ], chain=["INSTALL.EXE"])


def check_installation(session, package, viewer, manual):
    with zipfile.ZipFile(package) as archive:
        shipped = {name: archive.read(name) for name in archive.namelist()}
    installed = session.host(INSTALL_FOLDER)
    check_equal(sorted(os.listdir(installed)), sorted(["REMOVE.DAT", "REMOVE.EXE", viewer, manual]), "installed")
    for name, shipped_name in [(viewer, viewer), (manual, manual), ("REMOVE.EXE", "INSTALL.EXE")]:
        with open(os.path.join(installed, name), "rb") as f:
            check(f.read() == shipped[shipped_name], "%s differs from the package's %s" % (name, shipped_name))
    check_equal(sorted(os.listdir(session.host(PACKAGE_FOLDER))), ["INSTALL.EXE", "INSTALUJ.BAT"],
                "left in the package's folder")

    folders = session.registry(SHELL_FOLDERS_KEY)
    menu, startup = folders["Programs"] + "\\Ranoslov", folders["StartUp"]
    expected_log = ["D" + INSTALL_FOLDER] + ["F" + INSTALL_FOLDER + "\\" + name for name in
                                             ("REMOVE.DAT", "REMOVE.EXE", viewer, manual)] + [
        "D" + menu,
        "F" + menu + "\\ Ranoslov.lnk",
        "F" + menu + "\\Něco jako manuál.lnk",
        "F" + startup + "\\Ranoslov.lnk",
    ]
    with open(os.path.join(installed, "REMOVE.DAT"), "rb") as f:
        check_equal(f.read(), cp("".join(line + "\r\n" for line in expected_log)), "REMOVE.DAT")

    check_shortcut(session.host(menu + "\\ Ranoslov.lnk"), INSTALL_FOLDER + "\\" + viewer)
    check_shortcut(session.host(menu + "\\Něco jako manuál.lnk"), INSTALL_FOLDER + "\\" + manual)
    check_shortcut(session.host(startup + "\\Ranoslov.lnk"), INSTALL_FOLDER + "\\" + viewer)

    check_equal(session.registry(UNINSTALL_KEY), {"DisplayName": "Ranoslov", "NoModify": 1, "NoRepair": 1,
                                                  "UninstallString": '"%s\\REMOVE.EXE"' % INSTALL_FOLDER},
                "the Uninstall entry")
    # The installer in the package's folder goes at the next start of Windows.
    check_equal(session.pending_deletions(), [PACKAGE_FOLDER + "\\INSTALL.EXE"], "to be deleted at restart")
    return menu, startup


def viewer_shows_the_manuals_reminders(session, args, viewer):
    """The installed viewer, started in the reminders' folder, with the
    manual's example as DIAR.TXT: the boxes the manual promises."""
    example = manual_example(args.manual_source)
    check(sorted(example) == sorted(MANUAL_EXAMPLE_BOXES),
          "the manual's example changed: update MANUAL_EXAMPLE_BOXES from %s" % example)
    folder = session.host(REMINDER_FOLDER)
    os.makedirs(folder)
    reminders = cp("".join(line + "\r\n" for line in example))
    with open(os.path.join(folder, "DIAR.TXT"), "wb") as f:
        f.write(reminders)
    first, second = day_texts(args.programs["texts"], 24, 12)
    expected = [viewer_box("Hesla 24.12. SZ", first), viewer_box("Hesla 24.12. NZ", second)]
    expected += [viewer_box(*MANUAL_EXAMPLE_BOXES[line]) for line in example if MANUAL_EXAMPLE_BOXES[line]]
    check_boxes(*session.drive(INSTALL_FOLDER + "\\" + viewer, folder=REMINDER_FOLDER, date=REMINDER_DAY, limit=90),
                expected)
    return reminders


def only_the_reminders_left(session, reminders):
    check_equal(os.listdir(session.host(REMINDER_FOLDER)), ["DIAR.TXT"], "in the reminders' folder")
    with open(os.path.join(session.host(REMINDER_FOLDER), "DIAR.TXT"), "rb") as f:
        check(f.read() == reminders, "DIAR.TXT was changed")


def remove(session, menu, startup, reminders):
    """The system's uninstaller runs the registered uninstall command: the
    launcher asks, hands over to its copy in the temporary folder and ends;
    the worker removes everything and reports."""
    run = session.drive(SYSTEM_UNINSTALLER, "--remove Ranoslov", ["yes", "ok"], "C:\\windows", ["--follow-children"],
                        limit=90)
    check_boxes(*run, [
        Box(UNINSTALL_CAPTION, "Opravdu chcete odstranit program Ranoslov?", ("yes", "no"), "question",
            process="REMOVE.EXE"),
        Box(UNINSTALL_CAPTION, "Odinstalace úspěšně dokončena.", process="~REMOVE.TMP"),
    ], chain=["REMOVE.EXE", "~REMOVE.TMP"])
    left = [path for path in (INSTALL_FOLDER, menu, startup + "\\Ranoslov.lnk") if os.path.lexists(session.host(path))]
    check(not left, "not removed: %s" % left)
    check(session.registry(UNINSTALL_KEY) is None, "the Uninstall entry is still there")
    only_the_reminders_left(session, reminders)

    # The worker's copies and the installer in the package's folder go at
    # the next start of Windows.
    code, output = session.run(60, "wine", "cmd", "/c", "echo %TMP%")
    check(code == 0, "cannot ask for the temporary folder")
    temporary = output.decode("utf-8", "replace").strip().rstrip("\\")
    deferred = sorted([PACKAGE_FOLDER + "\\INSTALL.EXE", temporary + "\\~REMOVE.TMP", temporary + "\\~REMOVE.DAT"])
    check_equal(session.pending_deletions(), deferred, "to be deleted at restart")
    check(all(os.path.isfile(session.host(path)) for path in deferred), "files to be deleted are missing")
    session.restart()
    left = [path for path in deferred if os.path.lexists(session.host(path))]
    check(not left, "not deleted at restart: %s" % left)
    check_equal(session.pending_deletions(), [], "deletions pending after the restart")
    check_equal(os.listdir(session.host(PACKAGE_FOLDER)), ["INSTALUJ.BAT"], "left in the package's folder")
    only_the_reminders_left(session, reminders)


def whole_course(args):
    package = args.programs["package"]
    viewer, manual = os.path.basename(args.programs["viewer"]), os.path.basename(args.programs["manual"])
    session = Session(args.build, os.path.join(args.build, "package_e2e"))
    with one_run_at_a_time(session.folder):
        try:
            session.start()
            print("== installing with the starter")
            install(session, package)
            print("== the installation")
            menu, startup = check_installation(session, package, viewer, manual)
            print("== the manual's reminders")
            reminders = viewer_shows_the_manuals_reminders(session, args, viewer)
            print("== removing, and restarting")
            remove(session, menu, startup, reminders)
        finally:
            session.stop()


if __name__ == "__main__":
    sys.exit(main({"package": whole_course}, lambda case, args: case(args), options=("manual-source",)))
