#!/usr/bin/env python3
"""End-to-end cases of INSTALL.EXE under Wine.

    installer_e2e.py --build DIR prefix       makes the fresh prefix the cases copy
    installer_e2e.py --build DIR list         names of the cases
    installer_e2e.py --build DIR run CASE     runs one case in a copy of that prefix
    installer_e2e.py --build DIR cleanup      removes that prefix

Every case runs in a Wine session of its own in DIR/e2e-installer/CASE; a
case that passes removes that folder, one that fails leaves it to be looked
at. The box driver starts the programs and answers their boxes, following the
launcher to the uninstall worker it starts; installer_probe runs single
operations of the installer's code. package_e2e.py checks the package's
installation and removal with the same Product.
"""
import os
import re
import shutil
import sys
import threading
import time
import zipfile

from wine_session import Box, FreshPrefix, check, check_boxes, check_equal, check_shortcut, cp, edition

TODAY = "2007-03-05 12:00:00"

INSTALL_CAPTION = "Instalace programu Ranoslov"
REMOVE_CAPTION = "Odinstalace programu Ranoslov"
QUESTION = "Chcete vytvořit zástupce programu Ranoslov ve složce „Po spuštění“?"
INSTALLED = "Instalace úspěšně dokončena."
INSTALLED_PARTLY = "Instalace dokončena – některé soubory či zástupce však bohužel nebylo možno nainstalovat."
CONFIRM = "Opravdu chcete odstranit program Ranoslov?"
NOT_STARTED = "Není možné inicializovat odinstalační program!"
REMOVED = "Odinstalace úspěšně dokončena."
REMOVED_PARTLY = "Odinstalace dokončena – některé soubory či složky však bohužel nebylo možno odstranit."

INSTALL_FOLDER = "C:\\Program Files\\Ranoslov"
DISTRIBUTION = "C:\\Stažené\\Ranoslov 2007"  # blanks and Czech letters in the installer's own path
UNINSTALL = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ranoslov"
UNINSTALL_KEY = "HKLM\\" + UNINSTALL
USERS_UNINSTALL_KEY = "HKCU\\" + UNINSTALL
# Where the system keeps the paths of the shell's folders, as Wine writes
# them: of all users, and of the user (as "User Shell Folders" give them).
SHELL_FOLDERS = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"
USER_SHELL_FOLDERS_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"
# The system's own temporary folder, where an elevated removal hands over
# (and Wine elevates every program).
SYSTEM_TEMPORARY = "C:\\windows\\Temp\\"
MANUAL = b"{\\rtf1\\ansi\\ansicpg1250 N\\'ecco jako manu\\'e1l}\r\n"  # stand-ins
MANUAL_PAGE = "<!DOCTYPE html>\r\n<html lang=\"cs\"><title>Něco jako manuál</title></html>\r\n".encode()
WORKER = "~REMOVE.TMP"
# Runs the command of an Uninstall entry as the Control Panel does.
SYSTEM_UNINSTALLER = "C:\\windows\\system32\\uninstaller.exe"


def listing(folder):
    """The names in a host folder, or None when there is none."""
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else None


def log_bytes(lines):
    """A removal log of these lines: Windows-1250 while every line fits it,
    else UTF-8 after a byte-order mark."""
    text = "".join(line + "\r\n" for line in lines)
    try:
        return text.encode("cp1250")
    except UnicodeEncodeError:
        return b"\xef\xbb\xbf" + text.encode("utf-8")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def snapshot(session):
    """Every file and folder on drive C: but those of Windows itself."""
    drive = session.host("C:\\")
    paths = set()
    for folder, folders, files in os.walk(drive):
        if folder == drive:
            folders.remove("windows")
        paths.update(os.path.relpath(os.path.join(folder, name), drive) for name in folders + files)
    return paths


def probe(session, *arguments):
    """The results of one installer_probe command, as bytes by name."""
    code, output = session.run(60, "wine", os.path.join(session.build, "e2e", "installer_probe.exe"), *arguments)
    results = {}
    for line in output.decode("ascii", "replace").splitlines():
        if "=" in line:
            name, value = line.split("=", 1)
            results[name] = bytes.fromhex(value)
    print("  probe %s: %s" % (" ".join(arguments), {k: v.decode("cp1250", "replace") for k, v in results.items()}))
    check(code == 0, "installer_probe %s failed (exit code %d)" % (arguments[0], code))
    return results


def hand_over(session, temporary):
    """The one hand-over folder ("~RS" and 16 hexadecimal digits) in the
    temporary folder, as a Windows path, or None when there is none."""
    names = [name for name in listing(session.host(temporary)) or []
             if re.fullmatch(r"~RS[0-9A-F]{16}", name)]
    check(len(names) <= 1, "hand-over folders: %s" % names)
    return temporary + names[0] if names else None


def refused_box(entry):
    return Box(REMOVE_CAPTION, "CHYBA! Položka „%s“ nepatří k programu Ranoslov, nic nebylo odstraněno." % entry,
               icon="error")


def install_box(text, kind):
    if kind == "question":
        return Box(INSTALL_CAPTION, text, ("yes", "no"))
    return Box(INSTALL_CAPTION, text, icon=kind)


class Product:
    """The edition's files in a distribution folder, and what an installation
    makes of them, for all users or (`for_user`) for the current user. The
    files shipped are the build's programs and a stand-in manual, or those
    given to unpack()."""

    def __init__(self, session, programs, distribution=DISTRIBUTION, for_user=False):
        self.session = session
        self.distribution = distribution
        self.for_user = for_user
        self.viewer = os.path.basename(programs["viewer"])
        self.manual = os.path.basename(programs["manual"])
        self.page = os.path.basename(programs["manual_page"])
        self.version, self.year = programs["version"], programs["year"]
        self.shipped = {"INSTALL.EXE": read(programs["installer"]), self.viewer: read(programs["viewer"]),
                        self.manual: MANUAL, self.page: MANUAL_PAGE}
        users = session.registry("HKCU\\" + SHELL_FOLDERS)
        common = session.registry("HKLM\\" + SHELL_FOLDERS)
        places = {False: (INSTALL_FOLDER, common["Common Programs"], common["Common StartUp"], UNINSTALL_KEY),
                  True: (users["Local AppData"] + "\\Programs\\Ranoslov", users["Programs"], users["StartUp"],
                         USERS_UNINSTALL_KEY)}
        self.folder, menus, startup, self.key = places[for_user]
        self.menu = menus + "\\Ranoslov"
        self.startup_link = startup + "\\Ranoslov.lnk"
        # The other kind's places, where nothing may appear.
        other_folder, other_menus, other_startup, self.other_key = places[not for_user]
        self.elsewhere = [other_menus + "\\Ranoslov", other_startup + "\\Ranoslov.lnk"] + \
            ([other_folder] if for_user else [])
        self.viewer_link = self.menu + "\\ Ranoslov.lnk"
        self.manual_link = self.menu + "\\Něco jako manuál.lnk"
        self.log = self.folder + "\\REMOVE.DAT"
        self.launcher = self.folder + "\\REMOVE.EXE"

    def unpack(self, shipped=None):
        """Puts the files (bytes by name) into the distribution folder."""
        self.shipped = shipped or self.shipped
        folder = self.session.host(self.distribution)
        os.makedirs(folder)
        for name, data in self.shipped.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)

    def install(self, answers, final, parameters=None):
        if parameters is None:
            parameters = "/INSTALL /CURRENTUSER" if self.for_user else "/INSTALL"
        run = self.session.drive(self.distribution + "\\INSTALL.EXE", parameters, answers=answers,
                                 folder=self.distribution)
        check_boxes(*run, exit_code=0 if final == "success" else 1, boxes=[
            install_box(QUESTION, "question"), install_box(INSTALLED, "none") if final == "success"
                           else install_box(INSTALLED_PARTLY, "warning")])

    def install_silently(self, switches="", exit_code=0):
        """INSTALL.EXE /INSTALL /S and the `switches`: no box at all."""
        parameters = "/INSTALL /S" + (" /CURRENTUSER" if self.for_user else "") + switches
        run = self.session.drive(self.distribution + "\\INSTALL.EXE", parameters, folder=self.distribution)
        check_boxes(*run, [], exit_code=exit_code)

    def remove_silently(self):
        """The registered quiet uninstall command: no box at all, the worker
        ended when it returns, exit code 0. Returns the temporary folder of
        the hand-over."""
        command = self.session.registry(self.key)["QuietUninstallString"]
        check(command.startswith('"') and command.endswith('" /S'), "the quiet command: %r" % command)
        records, code = self.session.drive(command[1:-4], "/S", options=["--follow-children"], limit=90)
        check_boxes(records, code, [], chain=[WORKER])
        return SYSTEM_TEMPORARY

    def lines(self, startup=True):
        """The log lines of a first installation."""
        lines = ["D" + self.folder, "F" + self.log, "F" + self.launcher, "F" + self.folder + "\\" + self.viewer,
                 "F" + self.folder + "\\" + self.manual, "F" + self.folder + "\\" + self.page, "D" + self.menu,
                 "F" + self.viewer_link,
                 "F" + self.manual_link]
        return lines + ["F" + self.startup_link] if startup else lines

    def check_installed(self, startup=True, log_lines=None):
        """The files in place, the distribution folder without them, the
        shortcuts, the log, the Uninstall entry, the installer scheduled for
        deletion; nothing in the other kind's places."""
        host = self.session.host
        check_equal(listing(host(self.folder)),
                    sorted(["REMOVE.DAT", "REMOVE.EXE", self.viewer, self.manual, self.page]),
                    "the install folder")
        for name, shipped in (("REMOVE.EXE", "INSTALL.EXE"), (self.viewer, self.viewer), (self.manual, self.manual),
                              (self.page, self.page)):
            check(read(host(self.folder + "\\" + name)) == self.shipped[shipped],
                  "the installed %s is not the shipped %s" % (name, shipped))
        check_equal(listing(host(self.distribution)),
                    sorted(set(self.shipped) - {self.viewer, self.manual, self.page}),
                    "the distribution folder")
        check_equal(listing(host(self.menu)), sorted([" Ranoslov.lnk", "Něco jako manuál.lnk"]), "the menu folder")
        check_equal(os.path.exists(host(self.startup_link)), startup, "a Startup shortcut")
        links = [(self.viewer_link, self.viewer), (self.manual_link, self.page)]
        for link, target in links + ([(self.startup_link, self.viewer)] if startup else []):
            check_shortcut(host(link), self.folder + "\\" + target)
        lines = log_lines if log_lines is not None else self.lines(startup)
        check_equal(read(host(self.log)), log_bytes(lines), "the log")
        self.check_entry()
        check(self.session.registry(self.other_key) is None, "an Uninstall entry of the other kind")
        for path in self.elsewhere:
            check(not os.path.exists(host(path)), "%s exists" % path)
        check_equal(set(self.session.pending_deletions()), {self.distribution + "\\INSTALL.EXE"},
                    "to be deleted at restart")

    def check_entry(self):
        """The Uninstall entry, value by value; its size lies between that of
        the installed files without the log and with the whole log, which
        grows after the size is taken."""
        host = self.session.host
        entry = self.session.registry(self.key)
        check(entry is not None, "no Uninstall entry")
        sizes = {name: os.path.getsize(os.path.join(host(self.folder), name)) for name in listing(host(self.folder))}
        without_log = sum(size for name, size in sizes.items() if name != "REMOVE.DAT")
        size = entry.pop("EstimatedSize", None)
        check(size is not None and -(-without_log // 1024) <= size <= -(-sum(sizes.values()) // 1024),
              "EstimatedSize %r for %d bytes" % (size, sum(sizes.values())))
        check_equal(entry, {"DisplayName": "Ranoslov", "UninstallString": '"%s"' % self.launcher, "NoModify": 1,
                            "NoRepair": 1, "QuietUninstallString": '"%s" /S' % self.launcher,
                            "DisplayIcon": self.folder + "\\" + self.viewer, "DisplayVersion": self.version,
                            "Publisher": "Ranoslov", "InstallLocation": self.folder,
                            "URLInfoAbout": "https://www.ranoslov.cz/download/hesla.php?prog=Ranoslov&year="
                                            + self.year}, "the Uninstall entry")

    def remove(self, answer="yes", final=REMOVED, folder=None, system=False):
        """Runs the registered uninstall command, through the system's
        uninstaller (`system`, as the Control Panel does) or as it would;
        answers the launcher's question and, after Yes, the box of the worker
        it hands over to. Returns the temporary folder of the hand-over."""
        command = self.session.registry(self.key)["UninstallString"]
        check(command.startswith('"') and command.endswith('"'), "the uninstall command is not quoted")
        program, parameters, chain = (SYSTEM_UNINSTALLER, "--remove Ranoslov", ["REMOVE.EXE"]) if system \
            else (command[1:-1], "", [])
        records, code = self.session.drive(program, parameters, [answer], folder, ["--follow-children"], limit=90)
        boxes = [Box(REMOVE_CAPTION, CONFIRM, ("yes", "no"), "question", process="REMOVE.EXE")]
        if answer == "yes":
            boxes.append(Box(REMOVE_CAPTION, final, process=WORKER))
        # The launcher waits for the worker and ends with its outcome: all
        # removed, some items left, or nothing done (declined).
        outcome = 2 if answer != "yes" else 0 if final == REMOVED else 1
        check_boxes(records, code, boxes, exit_code=outcome, chain=chain + [WORKER] if answer == "yes" else chain)
        started = [r["image_utf8"] for r in records if r["event"] == "process"]
        check(answer == "yes" or WORKER not in started, "a worker was started")
        return SYSTEM_TEMPORARY

    def check_removed(self, temporary, kept=(), others=()):
        """Nothing of the product is left but `kept` and the hand-over folder
        with its two copies, which the next start deletes with the installer
        (and those of the `others`, products installed into the same folder
        before); after it the distribution folder holds only what was not
        installed."""
        host = self.session.host
        for other in others:
            check(not os.path.exists(host(self.folder + "\\" + other.viewer)), "%s is still there" % other.viewer)
        for path in [self.folder, self.menu, self.startup_link, self.distribution + "\\" + self.viewer]:
            check(path in kept or not os.path.exists(host(path)), "%s is still there" % path)
        check(self.session.registry(self.key) is None, "the Uninstall entry is still there")
        folder = hand_over(self.session, temporary)
        check(folder is not None, "no hand-over folder in the temporary folder")
        # The worker's copies, and the launcher, which still ran when the
        # worker moved it out of the install folder's way.
        copies = [folder + "\\" + WORKER, folder + "\\~REMOVE.DAT", folder + "\\REMOVE.EXE"]
        check_equal(listing(host(folder)), sorted([WORKER, "~REMOVE.DAT", "REMOVE.EXE"]), "the hand-over folder")
        for copy in (copies[0], copies[2]):
            check(read(host(copy)) == self.shipped["INSTALL.EXE"], "no program copy %s" % copy)
        files = copies + [product.distribution + "\\INSTALL.EXE" for product in (self, *others)]
        check(all(os.path.isfile(host(path)) for path in files), "files to be deleted at restart are missing")
        # Paths compare as on Windows: the worker names its folder as the
        # system reports it, the launcher as it composed it.
        pending = [path.lower() for path in self.session.pending_deletions()]
        check_equal(set(pending), {path.lower() for path in files + [folder]}, "to be deleted at restart")
        check(pending.count(folder.lower()) == 2, "the hand-over folder is not scheduled after the launcher's file")
        self.session.restart()
        for path in files + [folder]:
            check(not os.path.exists(host(path)), "%s is still there after the restart" % path)
        check_equal(self.session.pending_deletions(), [], "to be deleted after the restart")
        for product in (self, *others):
            check_equal(listing(host(product.distribution)),
                        sorted(set(product.shipped) - {"INSTALL.EXE", product.viewer, product.manual, product.page}),
                        "the distribution folder after the restart")


# --- The cases: each a function of the session and the build's programs.

def install_with_yes_and_remove(session, programs):
    product = Product(session, programs)
    before = snapshot(session)
    product.unpack()
    product.install(["yes", "ok"], "success")
    product.check_installed()
    # The viewer starts through the path its Start-menu shortcut names.
    records, code = session.drive(INSTALL_FOLDER + "\\" + product.viewer, folder="C:\\users", date=TODAY)
    check_equal(code, 0, "the driver's exit code")
    check_equal([bytes.fromhex(r["caption_cp1250"]) for r in records if r["event"] == "box"],
                [b"Hesla 5.3. SZ", b"Hesla 5.3. NZ"], "the viewer's captions")
    product.check_removed(product.remove())
    # Only the distribution folder, emptied by the restart, is left.
    check_equal(snapshot(session) - before, {"Stažené", "Stažené/Ranoslov 2007"}, "what the product left")
    check_equal(before - snapshot(session), set(), "what went missing")


def install_with_no(session, programs):
    product = Product(session, programs)
    product.unpack()
    product.install(["no", "ok"], "success")
    product.check_installed(startup=False)
    product.check_removed(product.remove())


def install_twice(session, programs):
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    # The product files are gone from the folder: a warning, and appended lines.
    product.install(["yes", "ok"], "warning")
    again = ["F" + product.launcher, "F" + product.viewer_link, "F" + product.manual_link, "F" + product.startup_link]
    product.check_installed(log_lines=product.lines() + again)
    product.check_removed(product.remove())


def user_file_keeps_the_folder(session, programs):
    product = Product(session, programs)
    product.unpack()
    product.install(["no", "ok"], "success")
    diary = session.host(INSTALL_FOLDER + "\\DIAR.TXT")
    with open(diary, "wb") as f:
        f.write(cp("1.1. Novoroční přání\r\n"))
    product.check_removed(product.remove(final=REMOVED_PARTLY), kept=[INSTALL_FOLDER])
    check_equal(listing(session.host(INSTALL_FOLDER)), ["DIAR.TXT"], "the install folder")


def launcher_from_the_install_folder(session, programs):
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    product.check_removed(product.remove(folder=INSTALL_FOLDER))


def install_for_the_current_user_and_remove(session, programs):
    # The user's own program folder, Start menu and Uninstall entry; nothing
    # for all users. Removed through the command the entry names.
    product = Product(session, programs, for_user=True)
    before = snapshot(session)
    product.unpack()
    product.install(["yes", "ok"], "success")
    product.check_installed()
    product.check_removed(product.remove())
    # The user's program folder is the system's own, made when it was asked
    # for and left like the other shell folders.
    programs_folder = os.path.relpath(session.host(product.folder.rsplit("\\", 1)[0]), session.host("C:\\"))
    check_equal(snapshot(session) - before - {programs_folder}, {"Stažené", "Stažené/Ranoslov 2007"},
                "what the product left")


def silent_installation_and_removal(session, programs):
    # Deployed with nobody at the screen: no box, exit code 0, no Startup
    # shortcut; the quiet command has removed everything when it returns.
    product = Product(session, programs)
    before = snapshot(session)
    product.unpack()
    product.install_silently()
    product.check_installed(startup=False)
    product.check_removed(product.remove_silently())
    check_equal(snapshot(session) - before, {"Stažené", "Stažené/Ranoslov 2007"}, "what the product left")


def silent_installation_with_startup(session, programs):
    # For the current user, the switches in another order.
    product = Product(session, programs, for_user=True)
    product.unpack()
    product.install_silently(" /STARTUP")
    product.check_installed(startup=True)
    product.check_removed(product.remove_silently())


def silent_installation_without_the_viewer(session, programs):
    product = Product(session, programs)
    product.unpack({name: data for name, data in product.shipped.items() if name != product.viewer})
    product.install_silently(exit_code=1)
    check(os.path.exists(session.host(product.launcher)), "nothing was installed")
    check(not os.path.exists(session.host(product.folder + "\\" + product.viewer)), "a viewer was installed")


def manual_shortcut_opens_the_page(session, programs):
    # The Start menu's "Něco jako manuál" opens the installed page in what
    # the system has for pages: here a program that notes what it was given.
    product = Product(session, programs)
    product.unpack()
    product.install(["no", "ok"], "success")
    check_shortcut(session.host(product.manual_link), product.folder + "\\" + product.page)
    browser = "C:\\Prohlížeč\\STRANKA.EXE"
    os.makedirs(os.path.dirname(session.host(browser)))
    shutil.copy(os.path.join(session.build, "e2e", "command_line_probe.exe"), session.host(browser))
    # Wine looks up associations in the machine's classes only.
    classes = "HKLM\\Software\\Classes\\"
    for key, value in ((classes + ".htm", "Ranoslov.Zkouska"),
                       (classes + "Ranoslov.Zkouska\\shell\\open\\command", '"%s" "%%1"' % browser)):
        check_equal(session.wine("reg", "add", key, "/ve", "/d", value, "/f"), 0, "reg add " + key)
    # As a double click does: the shell opens the shortcut's target. Wine's
    # shell hands no process back for a shortcut it resolves, so "start
    # /wait" may return before the browser has run: the note it writes, a
    # whole line, is waited for.
    check_equal(session.wine("start", "/wait", product.manual_link), 0, "exit code of start")
    note = session.host(browser + ".txt")
    for waited in range(300):
        if os.path.exists(note):
            with open(note, encoding="utf-8") as f:
                written = f.read()
            if "\n" in written:
                break
        time.sleep(0.1)
    if waited:
        print("the browser's note came %.1f s after start returned (Wine's start does not wait behind a shortcut)"
              % (waited / 10))
    check(os.path.exists(note), "the browser was not started")
    command_line = written.split("\n")[0]
    check(command_line.endswith('"%s\\%s"' % (product.folder, product.page)), "the page opened: " + command_line)


def install_without_parameters(session, programs):
    # Double-clicked in the unpacked folder: the installation, not the removal.
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success", parameters="")
    product.check_installed()


def temporary_folder_through_a_link(session, programs):
    # The user's TEMP leads through a link the user could turn elsewhere:
    # the elevated removal hands over in the system's temporary folder.
    os.makedirs(session.host("C:\\A"))
    os.symlink(session.host("C:\\A"), session.host("C:\\users\\J"))
    check_equal(probe(session, "is-link", "C:\\users\\J")["link"], b"1", "the link is a reparse point")
    for variable in ("TMP", "TEMP"):
        check_equal(session.wine("reg", "add", "HKCU\\Environment", "/v", variable, "/d", "C:\\users\\J", "/f"), 0,
                    "exit code of reg add")
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    product.check_removed(product.remove())
    check_equal(listing(session.host("C:\\A")), [], "the folder behind the link")


def earlier_versions_log(session, programs):
    # An earlier version put the shortcuts into the installing account's own
    # Start menu; a log with those lines is removed whole.
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    users = session.registry("HKCU\\" + SHELL_FOLDERS)
    menu = users["Programs"] + "\\Ranoslov"
    startup = users["StartUp"] + "\\Ranoslov.lnk"
    os.makedirs(session.host(menu))
    earlier = [menu + "\\ Ranoslov.lnk", menu + "\\Něco jako manuál.lnk", startup]
    for link in earlier:
        with open(session.host(link), "wb") as f:
            f.write(b"L")
    with open(session.host(product.log), "ab") as f:
        f.write(b"".join(cp(line) + b"\r\n" for line in ["D" + menu] + ["F" + link for link in earlier]))
    product.check_removed(product.remove())
    for path in [menu, startup]:
        check(not os.path.exists(session.host(path)), "%s is still there" % path)


def confirmation_declined(session, programs):
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    before = read(session.host(product.log))
    temporary = product.remove(answer="no")
    check(not os.path.exists(session.host(temporary + WORKER)), "a program copy was made")
    check(not any("~REMOVE" in path for path in session.pending_deletions()), "copies are scheduled")
    product.check_installed()
    check_equal(read(session.host(product.log)), before, "the log")


def refused_by_the_launcher(session, program, folder):
    """The launcher `program`, answered Yes, shows its error and hands
    nothing over."""
    pending = session.pending_deletions()
    run = session.drive(program, answers=["yes"], folder=folder)
    check_boxes(*run, [Box(REMOVE_CAPTION, CONFIRM, ("yes", "no"), "question"),
                       Box(REMOVE_CAPTION, NOT_STARTED, icon="error")], exit_code=2)
    temporary = SYSTEM_TEMPORARY
    check(hand_over(session, temporary) is None, "a hand-over folder was made")
    check(not os.path.exists(session.host(temporary + WORKER)), "a program copy was made")
    check_equal(session.pending_deletions(), pending, "to be deleted at restart")


def planted_log_beside_a_download(session, programs):
    # A log planted beside the downloaded installer, which is started without
    # parameters: the file it names survives.
    outside = write_outside(session, "C:\\Cizí\\soubor.txt")
    product = Product(session, programs)
    product.unpack(dict(product.shipped, **{"INSTALL.DAT": b"F" + cp(outside) + b"\r\n"}))
    refused_by_the_launcher(session, DISTRIBUTION + "\\INSTALL.EXE", DISTRIBUTION)
    check_equal(read(session.host(outside)), "cizí".encode(), "the outside file")


def write_outside(session, path):
    """A file of someone else's, outside the product: `path`, holding "cizí"."""
    os.makedirs(os.path.dirname(session.host(path)), exist_ok=True)
    with open(session.host(path), "wb") as f:
        f.write("cizí".encode())
    return path


def foreign_entry_in_the_log(session, programs):
    # One outside entry added to the installed log: the launcher hands
    # nothing over, and a worker given such a log removes nothing at all and
    # names the entry.
    outside = write_outside(session, "C:\\Cizí\\důležitý.txt")
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    tampered = read(session.host(product.log)) + b"F" + cp(outside) + b"\r\n"
    with open(session.host(product.log), "wb") as f:
        f.write(tampered)
    refused_by_the_launcher(session, product.launcher, None)
    work = session.host("C:\\Práce")
    os.makedirs(work)
    shutil.copy(programs["installer"], os.path.join(work, "KOPIE.TMP"))
    with open(os.path.join(work, "KOPIE.DAT"), "wb") as f:
        f.write(tampered)
    run = session.drive("C:\\Práce\\KOPIE.TMP", "/REMOVE", folder="C:\\Práce")
    check_boxes(*run, [refused_box(outside)], exit_code=2)
    check_equal(read(session.host(outside)), "cizí".encode(), "the outside file")
    product.check_installed(log_lines=product.lines() + ["F" + outside])


def junction_in_the_install_folder(session, programs):
    # A junction in the install folder to a folder outside, and log lines
    # that name its files through it: they survive.
    outside = write_outside(session, "C:\\Cizí\\soubor.txt")
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    link = INSTALL_FOLDER + "\\spojka"
    # Wine takes a symbolic link to a folder for a junction.
    os.symlink(session.host("C:\\Cizí"), session.host(link))
    check_equal(probe(session, "is-link", link)["link"], b"1", "the junction is a reparse point")
    with open(session.host(product.log), "ab") as f:
        f.write(b"F" + cp(link) + b"\\soubor.txt\r\n")
    product.remove(final=REMOVED_PARTLY)
    check_equal(read(session.host(outside)), "cizí".encode(), "the outside file")
    check_equal(listing(session.host("C:\\Cizí")), ["soubor.txt"], "the outside folder")


def install_folder_cannot_be_made(session, programs):
    product = Product(session, programs)
    product.unpack()
    program_files = session.host("C:\\Program Files")
    os.rename(program_files, program_files + ".away")
    run = session.drive(DISTRIBUTION + "\\INSTALL.EXE", "/INSTALL", folder=DISTRIBUTION)
    check_boxes(*run, [install_box("CHYBA! Nelze vytvořit složku C:\\Program Files\\Ranoslov!", "error")],
                exit_code=2)
    check(not os.path.exists(program_files), "a folder was made")
    check_equal(session.pending_deletions(), [], "scheduled deletions")
    check(session.registry(UNINSTALL_KEY) is None, "an Uninstall entry was written")
    check_equal(len(listing(session.host(DISTRIBUTION))), len(product.shipped), "the distribution folder")


def worker_removes_only_what_its_log_names(session, programs):
    folder = session.host(INSTALL_FOLDER)
    os.makedirs(folder)
    for name in ["a.txt", "b.txt", "c.txt"]:
        with open(os.path.join(folder, name), "w") as f:
            f.write(name)
    work = session.host("C:\\Práce")
    os.makedirs(work)
    shutil.copy(programs["installer"], os.path.join(work, "KOPIE.TMP"))
    with open(os.path.join(work, "KOPIE.DAT"), "wb") as f:
        f.write(b"".join(b"%s%s\r\n" % (marker, cp(INSTALL_FOLDER + name))
                         for marker, name in ((b"D", ""), (b"F", "\\a.txt"), (b"F", "\\b.txt"))))
    run = session.drive("C:\\Práce\\KOPIE.TMP", "/REMOVE", folder="C:\\Práce")
    check_boxes(*run, [Box(REMOVE_CAPTION, REMOVED_PARTLY)], exit_code=1)
    check_equal(listing(folder), ["c.txt"], "the folder")


def hand_over_folder(session, programs):
    # Files planted under the fixed names of earlier versions' copies neither
    # block the removal nor are used; the copies lie in a new folder whose
    # access list lets the user read and run, not write.
    temporary = SYSTEM_TEMPORARY
    planted = {temporary + WORKER: b"planted program", temporary + "~REMOVE.DAT": b"F" + cp(
        write_outside(session, "C:\\Cizí\\důležitý.txt")) + b"\r\n"}
    for path, data in planted.items():
        with open(session.host(path), "wb") as f:
            f.write(data)
    product = Product(session, programs)
    product.unpack()
    product.install(["yes", "ok"], "success")
    # Another program of the user's watches the temporary folder during the
    # removal and tries to move the hand-over folder away.
    watcher = {}
    thread = threading.Thread(target=lambda: watcher.update(probe(session, "watch-hand-over", temporary, "50")))
    thread.start()
    check_equal(product.remove(), temporary, "the temporary folder")
    thread.join()
    check_equal((watcher["seen"], watcher["fixed_names"]), (b"1", b"0"), "hand-over folder seen, fixed names seen")
    check(watcher["rename_error"] != b"0", "the hand-over folder could be renamed during the removal")
    for path, data in planted.items():
        check_equal(read(session.host(path)), data, path)
    check_equal(read(session.host("C:\\Cizí\\důležitý.txt")), "cizí".encode(), "the outside file")
    # Wine keeps of an access list only what Unix rights express, so the
    # list is read back as the installer's code makes it for the folder,
    # and the folder's own list is only shown.
    probe(session, "access-list", hand_over(session, temporary))
    access = probe(session, "hand-over-access-list", "elevated")
    sddl = access["sddl"].decode("ascii")
    check(sddl.startswith("D:P("), "the access list takes entries from the folder above: " + sddl)
    entries = re.findall(r"\([^)]*\)", sddl)
    check_equal(entries[:2] + entries[3:], ["(A;OICI;FA;;;BA)", "(A;OICI;FA;;;SY)", "(A;OICI;0x1200a9;;;OW)"],
                "the entries of administrators, the system and the owner")
    check(re.fullmatch(r"\(A;OICI;0x1200a9;;;S-1-5-[0-9-]+\)", entries[2]), "the user's entry: " + sddl)
    check_equal(access["user_may_write"], b"0", "the user may write in the hand-over folder")
    product.check_removed(temporary)


def shortcut_through_the_installers_code(session, programs):
    folder = "C:\\Zástupci žluťoučcí"
    os.makedirs(session.host(folder))
    log = folder + "\\REMOVE.DAT"
    link = folder + "\\Něco jako manuál.lnk"
    target = "C:\\Program Files\\Ranoslov\\Příručka.RTF"
    check_equal(probe(session, "shortcut", log, link, target)["saved"], b"1", "saved")
    check_shortcut(session.host(link), target)
    shell = probe(session, "read-shortcut", link)
    check_equal((shell["path"], shell["arguments"], shell["working_folder"]), (cp(target), b"", b""),
                "the shortcut as the shell reads it")
    # Into a folder that does not exist: not saved, not logged.
    check_equal(probe(session, "shortcut", log, "C:\\Chybí\\x.lnk", target)["saved"], b"0", "saved")
    check_equal(read(session.host(log)), b"F" + cp(link) + b"\r\n", "the log")


def uninstall_entry_through_the_installers_code(session, programs):
    key = "Ranoslov"
    check_equal(probe(session, "register", "machine", key, "Starý", "old")["registered"], b"1", "registered")
    name, command = "Ranoslov – Žluťoučký kůň", '"C:\\Program Files\\Ranoslov\\REMOVE.EXE"'
    check_equal(probe(session, "register", "machine", key, name, command)["registered"], b"1", "registered again")
    texts = ("UninstallString", "QuietUninstallString", "DisplayIcon", "DisplayVersion", "Publisher",
             "InstallLocation", "URLInfoAbout")
    check_equal(session.registry(UNINSTALL_KEY),
                dict({"DisplayName": name, "NoModify": 1, "NoRepair": 1}, **{value: command for value in texts}),
                "the entry")
    read_back = probe(session, "read-uninstall", key)
    check_equal((read_back["DisplayName"], read_back["UninstallString"]), (cp(name) + b"\0", cp(command) + b"\0"),
                "the entry read with the A functions")
    # Texts of 254 characters stay whole; longer ones are cut at 254.
    for length in (254, 255, 300):
        text = "ř" * (length - 4) + "ABCD"
        probe(session, "register", "machine", key, text, text)
        entry = session.registry(UNINSTALL_KEY)
        check_equal((entry["DisplayName"], entry["URLInfoAbout"]), (text[:254], text[:254]), "a text of %d" % length)
    check_equal(probe(session, "unregister", "machine", key)["unregistered"], b"1", "unregistered")
    check(session.registry(UNINSTALL_KEY) is None, "the key is still there")
    check_equal(probe(session, "unregister", "machine", key)["unregistered"], b"0", "unregistered again")
    # The same under the user's own root, apart from the machine's.
    check_equal(probe(session, "register", "user", key, name, command)["registered"], b"1", "registered for the user")
    check_equal(session.registry(USERS_UNINSTALL_KEY)["UninstallString"], command, "the user's entry")
    check(session.registry(UNINSTALL_KEY) is None, "an entry under HKLM")
    check_equal(probe(session, "unregister", "user", key)["unregistered"], b"1", "unregistered for the user")
    check(session.registry(USERS_UNINSTALL_KEY) is None, "the user's key is still there")


def shell_folders_through_the_installers_code(session, programs):
    users = session.registry("HKCU\\" + SHELL_FOLDERS)
    common = session.registry("HKLM\\" + SHELL_FOLDERS)
    for name, expected in (("common-programs", common["Common Programs"]), ("common-startup", common["Common StartUp"]),
                           ("programs", users["Programs"]), ("startup", users["StartUp"]),
                           ("user-program-files", users["Local AppData"] + "\\Programs")):
        path = probe(session, "shell-folder", name)["path"]
        check_equal(path, cp(expected + "\\"), name)
        check(os.path.isdir(session.host(path.decode("cp1250"))), "%s does not exist" % name)
    # The user's Start menu moved: the shell's folder is where the user
    # shell folders say.
    moved = "C:\\Nabídka Jana"
    check_equal(session.wine("reg", "add", USER_SHELL_FOLDERS_KEY, "/v", "Programs", "/t", "REG_EXPAND_SZ", "/d",
                             moved, "/f"), 0, "exit code of reg add")
    os.makedirs(session.host(moved))
    check_equal(probe(session, "shell-folder", "programs")["path"], cp(moved + "\\"), "the moved menu")


def deletion_at_restart_through_the_installers_code(session, programs):
    path = "C:\\Smazat\\soubor č. 1.txt"
    os.makedirs(session.host("C:\\Smazat"))
    with open(session.host(path), "w") as f:
        f.write("x")
    check_equal(probe(session, "delete-at-restart", path)["scheduled"], b"1", "scheduled")
    check(os.path.exists(session.host(path)), "deleted before the restart")
    check_equal(session.pending_deletions(), [path], "pending deletions")
    session.restart()
    check(not os.path.exists(session.host(path)), "still there after the restart")
    check(os.path.exists(session.host("C:\\Smazat")), "the folder went too")


def log_paths_through_the_installers_code(session, programs):
    folder = "C:\\Složka ž\\" + "a" * 100 + "\\" + "b" * 100
    os.makedirs(session.host(folder))
    # A log path of exactly 255 characters, and one cut there.
    exact = folder + "\\" + "L" * (255 - len(folder) - 1)
    longer = exact + "XYZ.DAT"
    made = "C:\\Nová složka"
    for log in (exact, longer):
        check_equal(probe(session, "make-folder", log, made)["log_open"], b"1", "the log opened")
    check_equal(listing(session.host(folder)), ["L" * (255 - len(folder) - 1)], "the log files")
    check_equal(read(session.host(exact)), b"D" + cp(made) + b"\r\n", "the log")
    check(os.path.isdir(session.host(made)), "the folder was not made")


def newer_edition_beside_older(session, programs):
    """The 2026 package installed over the 2007 one: both viewers in the one
    folder, the log continued, the shortcuts then start the 2026 viewer,
    which shows the day's texts; one removal removes both."""
    before = snapshot(session)
    products = []
    for year in (2007, 2026):
        values = edition(programs, year)
        product = Product(session, values, "C:\\Stažené\\Ranoslov%d" % year)
        with zipfile.ZipFile(values["package"]) as archive:
            product.unpack({name: archive.read(name) for name in archive.namelist()})
        products.append(product)
    older, newer = products
    older.install(["yes", "ok"], "success")
    older.check_installed()
    # The folder, its log and the menu folder exist: nothing fails, so the
    # installation succeeds, and only the files and shortcuts are logged.
    newer.install(["yes", "ok"], "success")
    lines = older.lines() + ["F" + newer.launcher, "F" + INSTALL_FOLDER + "\\" + newer.viewer,
                             "F" + INSTALL_FOLDER + "\\" + newer.manual, "F" + INSTALL_FOLDER + "\\" + newer.page,
                             "F" + newer.viewer_link,
                             "F" + newer.manual_link, "F" + newer.startup_link]
    check_equal(read(session.host(newer.log)), b"".join(cp(line) + b"\r\n" for line in lines), "the log")
    check_equal(listing(session.host(INSTALL_FOLDER)),
                sorted(["REMOVE.DAT", "REMOVE.EXE", older.viewer, older.manual, older.page, newer.viewer, newer.manual,
                        newer.page]),
                "the install folder")
    for name, product, shipped in (("REMOVE.EXE", newer, "INSTALL.EXE"), (older.viewer, older, older.viewer),
                                   (newer.viewer, newer, newer.viewer), (newer.manual, newer, newer.manual),
                                   (newer.page, newer, newer.page)):
        check(read(session.host(INSTALL_FOLDER + "\\" + name)) == product.shipped[shipped],
              "the installed %s is not the shipped %s" % (name, shipped))
    for link, target in ((newer.viewer_link, newer.viewer), (newer.manual_link, newer.page),
                         (newer.startup_link, newer.viewer)):
        check_shortcut(session.host(link), INSTALL_FOLDER + "\\" + target)
    check_equal(set(session.pending_deletions()), {p.distribution + "\\INSTALL.EXE" for p in products},
                "to be deleted at restart")
    newer.check_entry()
    # What the shortcuts start, on 11 December 2026: that day's texts.
    records, code = session.drive(INSTALL_FOLDER + "\\" + newer.viewer, folder="C:\\users",
                                  date="2026-12-11 08:00:00")
    check_equal(code, 0, "the driver's exit code")
    check_equal([bytes.fromhex(r["caption_cp1250"]) for r in records if r["event"] == "box"],
                [b"Hesla 11.12. SZ", b"Hesla 11.12. NZ"], "the viewer's captions")
    newer.check_removed(newer.remove(), others=[older])
    check_equal(snapshot(session) - before,
                {"Stažené"} | {"Stažené/" + p.distribution.rsplit("\\", 1)[1] for p in products} |
                {"Stažené/%s/INSTALUJ.BAT" % p.distribution.rsplit("\\", 1)[1] for p in products},
                "what the product left")
    check_equal(before - snapshot(session), set(), "what went missing")


CASES = {
    "install_with_yes_and_remove": install_with_yes_and_remove,
    "install_with_no": install_with_no,
    "install_twice": install_twice,
    "user_file_keeps_the_folder": user_file_keeps_the_folder,
    "launcher_from_the_install_folder": launcher_from_the_install_folder,
    "install_for_the_current_user_and_remove": install_for_the_current_user_and_remove,
    "install_without_parameters": install_without_parameters,
    "manual_shortcut_opens_the_page": manual_shortcut_opens_the_page,
    "silent_installation_and_removal": silent_installation_and_removal,
    "silent_installation_with_startup": silent_installation_with_startup,
    "silent_installation_without_the_viewer": silent_installation_without_the_viewer,
    "temporary_folder_through_a_link": temporary_folder_through_a_link,
    "earlier_versions_log": earlier_versions_log,
    "confirmation_declined": confirmation_declined,
    "planted_log_beside_a_download": planted_log_beside_a_download,
    "foreign_entry_in_the_log": foreign_entry_in_the_log,
    "junction_in_the_install_folder": junction_in_the_install_folder,
    "hand_over_folder": hand_over_folder,
    "install_folder_cannot_be_made": install_folder_cannot_be_made,
    "worker_removes_only_what_its_log_names": worker_removes_only_what_its_log_names,
    "shortcut": shortcut_through_the_installers_code,
    "uninstall_entry": uninstall_entry_through_the_installers_code,
    "shell_folders": shell_folders_through_the_installers_code,
    "deletion_at_restart": deletion_at_restart_through_the_installers_code,
    "log_paths": log_paths_through_the_installers_code,
    "newer_edition_beside_older": newer_edition_beside_older,
}


PREFIX = FreshPrefix("e2e-installer")


def run(case, args):
    PREFIX.run(args, case)


if __name__ == "__main__":
    sys.exit(PREFIX.main(CASES, run))
