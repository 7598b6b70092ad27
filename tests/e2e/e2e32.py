#!/usr/bin/env python3
"""The release programs (the 32-bit build) end to end under 32-bit Wine.

    e2e32.py --build DIR start        checks the namespace, makes the 32-bit prefix, starts the session
    e2e32.py --build DIR list         names of the cases
    e2e32.py --build DIR run CASE     runs one case in that session
    e2e32.py --build DIR stop         ends the session

This kernel runs 32-bit Linux programs only through qemu's user-mode
emulator, in the namespace of tools/wine32_namespace.sh. A few runs only, in
one session in DIR/e2e32 on a prefix made for the run: the 64-bit twins go
through every case in e2e.py, installer_e2e.py and package_e2e.py; these
cases are taken from there. Where the namespace is refused, every step exits
with SKIPPED (77) and says why; the reason stays in DIR/e2e32/skipped.
"""
import os
import re
import subprocess
import sys

import e2e
import package_e2e
from wine_session import Session, check, main, programs

SKIPPED = 77
VIEWER_CASES = ["full_date", "combined", "invalid_phrase", "reminders_of_another_date", "next_year_viewer"]
NAMESPACE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools",
                         "wine32_namespace.sh")


def session(args):
    return Session(args.build, os.path.join(args.build, "e2e32"), bits=32)


def skipped_marker(args):
    return os.path.join(args.build, "e2e32", "skipped")


def skip_if_refused(args):
    """Exits with SKIPPED when the start found the namespace refused."""
    if os.path.exists(skipped_marker(args)):
        with open(skipped_marker(args), encoding="utf-8") as f:
            print("SKIPPED: the 32-bit run: %s" % f.read().strip())
        sys.exit(SKIPPED)


def start(args):
    """Checks the namespace, then starts the session on a new 32-bit prefix,
    and checks that a 32-bit program sees a faked date."""
    os.makedirs(os.path.dirname(skipped_marker(args)), exist_ok=True)
    if os.path.exists(skipped_marker(args)):
        os.remove(skipped_marker(args))
    checked = subprocess.run([NAMESPACE, "--check"], capture_output=True, text=True)
    if checked.returncode != 0:
        with open(skipped_marker(args), "w", encoding="utf-8") as f:
            f.write(checked.stdout.strip() or "the namespace check failed")
        skip_if_refused(args)
    wine = session(args)
    wine.start()
    year = int(programs(args.build)["year"])
    code, output = wine.run(60, "wine", "cmd", "/c", "echo %DATE%", date="%d-03-05 12:00:00" % year)
    shown = output.decode("cp1250", "replace").strip()
    print("a 32-bit program on a faked 5.3.%d shows the date %r" % (year, shown))
    if code != 0 or not re.search(r"0?5\.\s?0?3\.\s?%d" % year, shown):
        sys.exit("FAILED: a 32-bit program does not see the faked date 5.3.%d: %r (exit code %d)"
                 % (year, shown, code))


def stop(args):
    skip_if_refused(args)
    session(args).stop()


def viewer_case(name):
    """A case of the 64-bit suite on the release viewer."""
    def run(args):
        e2e.prepare(args, session(args))
        e2e.VIEWER_CASES[name](args)
    return run


def package_installed_and_removed(args):
    """The package unpacked; its starter run through the command interpreter
    installs; files, shortcuts, the log and the Uninstall entry checked; the
    registered uninstall command removes everything; after a restart nothing
    is left."""
    wine = session(args)
    product = package_e2e.unpacked(wine, args.programs)
    print("== installing with the starter, and the installation")
    package_e2e.install(wine, product)
    print("== removing through the system's uninstaller, and restarting")
    package_e2e.removed(product)


CASES = {**{"viewer." + name: viewer_case(name) for name in VIEWER_CASES},
         "package": package_installed_and_removed}


def run(case, args):
    skip_if_refused(args)
    check(os.path.exists(os.path.join(session(args).folder, "wine", "session")),
          "no 32-bit session: run the action 'start' first")
    case(args)


if __name__ == "__main__":
    sys.exit(main(CASES, run, actions={"start": start, "stop": stop}))
