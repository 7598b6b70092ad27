"""The Wine session of the end-to-end tests, and the checks they share.

A Session is a folder with a Wine prefix, a wineserver and a display, set up
by tools/wine_env.sh. It runs commands and the box driver there, reads the
registry and gives the host path of a Windows path. check_boxes compares the
driver's records with the boxes expected, check_shortcut a shortcut file as
lnkinfo reads it. main() is the command line of a table of cases.
"""
import argparse
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_ENV = os.path.join(ROOT, "tools", "wine_env.sh")
SESSION_MANAGER_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager"
ROOT_KEYS = {"HKLM": "HKEY_LOCAL_MACHINE", "HKCU": "HKEY_CURRENT_USER"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    check(actual == expected, "%s: %r instead of %r" % (what, actual, expected))


def cp(text):
    """Texts as the programs show them: Windows-1250 bytes."""
    return text.encode("cp1250") if isinstance(text, str) else text


def fits_cp1250(text):
    try:
        text.encode("cp1250")
        return True
    except UnicodeEncodeError:
        return False


def windows_path(path):
    """A host path as Wine sees it, on drive Z:."""
    return path if re.match(r"[A-Za-z]:\\", path) else "Z:" + os.path.abspath(path).replace("/", "\\")


def programs(build):
    """What the build says of itself (programs.txt): the default edition's
    year, title, texts and the paths of its viewer, installer, manual and
    package; "editions", the years built; the same of each edition under
    "<year>." (see edition())."""
    with open(os.path.join(build, "programs.txt"), encoding="utf-8") as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def edition(programs, year):
    """One edition's values of programs.txt ("2026.viewer" and so on), under
    the plain keys ("viewer")."""
    prefix = "%d." % year
    values = {key[len(prefix):]: value for key, value in programs.items() if key.startswith(prefix)}
    check(values, "no edition %d in programs.txt (editions: %s)" % (year, programs.get("editions")))
    return values


class Session:
    """A Wine session in `folder` (the build folder when not given); the
    programs of the tests are those of `build`. A session of 32 `bits` is
    32-bit Wine, emulated: every step may take `pace` times as long."""

    def __init__(self, build, folder=None, locale=None, bits=64):
        self.build = os.path.abspath(build)
        self.folder = os.path.abspath(folder or build)
        self.locale = locale  # the Unix locale Wine takes its code page from; Czech when not given
        self.prefix = os.path.join(self.folder, "wine", "prefix")
        self.bits = bits
        self.pace = 8 if bits == 32 else 1

    def start(self, copy_of=None):
        """Starts the session on a new prefix: a copy of the prefix `copy_of`,
        or one made by Wine."""
        self.stop()
        shutil.rmtree(self.prefix, ignore_errors=True)
        os.makedirs(os.path.dirname(self.prefix), exist_ok=True)
        if copy_of:
            subprocess.run(["cp", "-a", copy_of, self.prefix], check=True)
        environment = dict(os.environ, RANOSLOV_WINE_LOCALE=self.locale) if self.locale else None
        bits = ["--32"] if self.bits == 32 else []
        driver = os.path.join(self.build, "e2e", "box_driver.exe")
        subprocess.run([WINE_ENV, "start", self.folder, "--driver", driver, *bits], check=True,
                       timeout=300 * self.pace, stdin=subprocess.DEVNULL, env=environment)

    def stop(self):
        if os.path.exists(os.path.join(self.folder, "wine", "session")):
            subprocess.run([WINE_ENV, "stop", self.folder], timeout=120 * self.pace, stdin=subprocess.DEVNULL)

    def run(self, limit, *command, date=None):
        """Runs a command in the session ("wine" first for a Windows program),
        on the faked clock `date` if given; its exit code and output. The
        output goes to a file: a Wine process started here may hold a pipe
        open after the command ended."""
        limit *= self.pace
        dated = ["--date", date] if date else []
        with tempfile.TemporaryFile() as out:
            code = subprocess.run([WINE_ENV, "run", self.folder, str(limit), *dated, *command], stdout=out,
                                  stdin=subprocess.DEVNULL, timeout=limit + 20).returncode
            out.seek(0)
            return code, out.read()

    def wine(self, *command, limit=60):
        """Runs a Windows command; its exit code."""
        return self.run(limit, "wine", *command)[0]

    def drive(self, program, parameters="", answers=(), folder=None, options=(), date=None, limit=60):
        """The box driver on `program` (a Windows or a host path) in `folder`,
        answering with `answers`; its records, printed, and its exit code."""
        # The driver's wait for each box grows with the pace; an option given wins.
        pace = ["--step-timeout", str(10000 * self.pace)] if self.pace > 1 else []
        command = [os.path.join(self.build, "e2e", "box_driver.exe"), *pace, *options]
        if answers:
            command += ["--answers", ",".join(answers)]
        if folder:
            command += ["--cwd", windows_path(folder)]
        code, output = self.run(limit, "wine", *command, windows_path(program), parameters, date=date)
        records = []
        for line in output.decode("utf-8", "replace").splitlines():
            try:
                records.append(json.loads(line))
            except ValueError:
                records.append({"event": "noise", "line": line})
        for record in records:
            print(json.dumps({k: v for k, v in record.items() if not k.endswith("_cp1250")}, ensure_ascii=False))
        return records, code

    def host(self, path):
        """The host path of a Windows path on drive C: or Z:. On drive C:
        each name that exists in another case is found as Windows finds it."""
        drive, rest = path[0].upper(), [name for name in path[3:].split("\\") if name]
        check(drive in "CZ" and path[1:3] == ":\\", "no such drive in the prefix: %s" % path)
        if drive == "Z":
            return os.path.join("/", *rest)
        found = os.path.join(self.prefix, "drive_c")
        for name in rest:
            if not os.path.exists(os.path.join(found, name)) and os.path.isdir(found):
                name = next((entry for entry in os.listdir(found) if entry.lower() == name.lower()), name)
            found = os.path.join(found, name)
        return found

    def registry(self, key):
        """The values of a key (not of its subkeys) by name, or None when the
        key is missing. Read with "reg export", which keeps every character
        and the type: a text, a number, bytes or a list of texts."""
        export = os.path.join(self.folder, "export.reg")
        if os.path.exists(export):
            os.remove(export)
        code, output = self.run(60, "wine", "reg", "export", key, windows_path(export), "/y")
        if code != 0:
            # A missing key; what reg said stays in the log, should it be
            # anything else.
            print("reg export %s: exit code %d: %s" % (key, code, output.decode("utf-8", "replace").strip()))
            return None
        with open(export, "rb") as f:
            text = f.read().decode("utf-16").replace("\\\r\n  ", "").replace("\\\n  ", "")
        head = "[%s%s]" % (ROOT_KEYS[key[:4]], key[4:])
        lines = text.splitlines()
        start = next(i for i, line in enumerate(lines) if line.upper() == head.upper())
        values = {}
        for line in lines[start + 1:]:
            if line.startswith("["):
                break
            match = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)', line)
            if match:
                name = re.sub(r"\\(.)", r"\1", match.group(1))
                values[name] = registry_value(match.group(2))
        return values

    def pending_deletions(self):
        """The files the next start deletes, as Windows paths, sorted."""
        items = (self.registry(SESSION_MANAGER_KEY) or {}).get("PendingFileRenameOperations", [])
        pairs = list(zip(items[0::2], items[1::2]))
        check(all(old.startswith("\\??\\") and not new for old, new in pairs), "not deletions: %s" % pairs)
        return sorted(old[4:] for old, _ in pairs)

    def restart(self):
        """As a restart of Windows: the deletions and renames left for the
        next start are done."""
        check_equal(self.run(120, "wine", "wineboot", "-r")[0], 0, "exit code of wineboot -r")


def registry_value(text):
    """One value of a "reg export" file."""
    if text.startswith('"'):
        return re.sub(r"\\(.)", r"\1", text[1:-1])
    if text.startswith("dword:"):
        return int(text[6:], 16)
    kind, data = text.split(":", 1)
    raw = bytes(int(byte, 16) for byte in data.split(",") if byte.strip())
    if kind == "hex(7)":  # texts, each ended by a zero, and a zero at the end
        return raw.decode("utf-16-le").split("\0")[:-2]
    return raw


# A box as expected: caption and text (str, or Windows-1250 bytes), buttons
# left to right, icon, owner ("none", "driver" for the driver's own window, or
# "shell": the desktop shell's window, or none where there is none) and,
# for a run with --follow-children, the image name of the process showing it.
Box = collections.namedtuple("Box", "caption text buttons icon owner process",
                             defaults=(("ok",), "none", "none", None))


def split(records, *events):
    """The records without the given events, and those events."""
    return [r for r in records if r["event"] not in events], [r for r in records if r["event"] in events]


def check_boxes(records, code, boxes, exit_code=0, chain=()):
    """The driver's records show exactly these boxes, in order, and then the
    end of the program with `exit_code`. With --follow-children, `chain`
    names the processes (image names) that the boxes' processes come from,
    each started once by the one before it (the first by the program) and
    ended with `exit_code` too, the outcome each hands back to the one that
    started it; other processes, the system's own, are let be."""
    check(code == 0, "the driver failed (exit code %d)" % code)
    check(records and records[0]["event"] == "start", "the driver did not start the program")
    kept, processes = split(records, "process", "process_exit")
    check(kept[-1]["event"] == "exit", "the program did not end")
    shown = kept[1:-1]
    others = [r for r in shown if r["event"] != "box"]
    check(not others, "something other than a message box appeared: %s" % others)
    check_equal(len(shown), len(boxes), "number of boxes")
    pids, parent = {}, records[0].get("pid")
    for image in chain:
        found = [r["pid"] for r in processes
                 if r["event"] == "process" and r["image_utf8"] == image and r["parent_pid"] == parent]
        check(len(found) == 1, "%s started %d times by process %s" % (image, len(found), parent))
        parent = pids[image] = found[0]
        ended = [r["code"] for r in processes if r["event"] == "process_exit" and r["pid"] == parent]
        check_equal(ended, [exit_code], "exit code of " + image)
    shell = "progman" if records[0]["progman"] else "none"
    for number, (record, box) in enumerate(zip(shown, boxes), 1):
        where = "box %d: " % number
        for field, expected in (("caption", box.caption), ("text", box.text)):
            if isinstance(expected, str) and not fits_cp1250(expected):
                # Characters Windows-1250 lacks: the text as the box holds it.
                check_equal(record[field + "_utf8"], expected, where + field)
                continue
            check_equal(bytes.fromhex(record[field + "_cp1250"]), cp(expected), where + field)
            check(not record.get(field + "_unmappable"), where + "characters outside Windows-1250 (wrong code page?)")
        check_equal(record["owner"], shell if box.owner == "shell" else box.owner, where + "owner")
        check_equal(record["buttons"], list(box.buttons), where + "buttons")
        check_equal(record["icon"], box.icon, where + "icon")
        if box.process:
            check_equal((record["process_utf8"], record["pid"]), (box.process, pids.get(box.process, records[0]["pid"])),
                        where + "process")
    check_equal(kept[-1]["code"], exit_code, "exit code")


def check_shortcut(link, target):
    """The shortcut file `link` (a host path) as lnkinfo reads it: `target`,
    no arguments and no working folder (the manual has the user set one)."""
    check(os.path.isfile(link), "no shortcut %s" % link)
    output = subprocess.run(["lnkinfo", "-c", "windows-1250", link], capture_output=True, text=True,
                            check=True).stdout
    fields = {}
    for line in output.splitlines():
        if ":" in line and line.startswith("\t") and not line.startswith("\t\t"):
            name, value = line.split(":", 1)
            fields[name.strip()] = value.strip()
    check_equal(fields.get("Local path"), target, "target of " + link)
    check_equal(fields.get("Command line arguments"), "", "arguments of " + link)
    check("Working directory" not in fields, "%s has a working folder" % link)


class FreshPrefix:
    """Cases that each run in a Wine session of their own, in BUILD/HOME/CASE,
    on a copy of one prefix made fresh for the run: the copy is quick, and no
    case sees what another one left. A case that passes removes its folder;
    one that fails leaves it to be looked at."""

    def __init__(self, home):
        self.home = home

    def folder(self, args, name):
        return os.path.join(args.build, self.home, name)

    def make(self, args):
        """The action "prefix": the new prefix that every case copies."""
        home = self.folder(args, "")
        for name in (os.listdir(home) if os.path.isdir(home) else []):
            Session(args.build, os.path.join(home, name)).stop()
        shutil.rmtree(home, ignore_errors=True)
        fresh = Session(args.build, self.folder(args, "fresh"))
        fresh.start()
        fresh.stop()

    def remove(self, args):
        """The action "cleanup"."""
        shutil.rmtree(self.folder(args, "fresh"), ignore_errors=True)

    def run(self, args, case, locale=None):
        """Runs case(session, programs) in a session of its own."""
        template = os.path.join(self.folder(args, "fresh"), "wine", "prefix")
        check(os.path.isdir(template), "no fresh prefix: run the action 'prefix' first")
        session = Session(args.build, self.folder(args, args.case), locale)
        try:
            session.start(copy_of=template)
            case(session, args.programs)
        finally:
            session.stop()
        # Reached only when the case passed.
        shutil.rmtree(session.folder, ignore_errors=True)

    def main(self, cases, run):
        return main(cases, run, actions={"prefix": self.make, "cleanup": self.remove})


def main(cases, run, options=(), actions=None):
    """The command line of a table of cases:
        SCRIPT --build DIR [--OPTION VALUE]... list        the names of the cases
        SCRIPT --build DIR [--OPTION VALUE]... run CASE    runs run(case, args)
        SCRIPT --build DIR [--OPTION VALUE]... ACTION      runs actions[ACTION](args)
    `options` names the further options. Exit code 0 when the case passed."""
    actions = actions or {}
    parser = argparse.ArgumentParser()
    for option in ("build",) + tuple(options):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("action", choices=["list", "run", *actions])
    parser.add_argument("case", nargs="?", choices=list(cases))
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if args.action == "list":
        print(";".join(cases))
        return 0
    if args.action in actions:
        actions[args.action](args)
        return 0
    args.programs = programs(args.build)
    try:
        run(cases[args.case], args)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit("a module of the end-to-end tests; run e2e.py, installer_e2e.py or package_e2e.py")
