#!/usr/bin/env python3
"""Packs the distribution zip, the same bytes from the same files every time.

    make_package.py [--date D.M.YYYY] [--sign] OUTPUT.zip NAME=FILE...

Each NAME=FILE pair adds FILE under NAME, in the order given. Every member
gets the same fixed date (the edition's release day, at noon; 27.12.2006
unless given) and plain file attributes, and nothing about the machine, the
user or the time of the build goes into the zip.

With --sign, every program (a member ending in ".EXE") is packed signed
with Authenticode, SHA-256, by osslsigncode: with the certificate and key
of the PKCS#12 file RANOSLOV_SIGN_PFX, its password RANOSLOV_SIGN_PASSWORD
(none when unset), and an RFC 3161 time stamp from RANOSLOV_TIMESTAMP_URL
when that is set. The built files themselves stay as they are.
"""
import datetime
import os
import re
import subprocess
import sys
import tempfile
import zipfile

# The date every member carries unless --date gives another: the release day
# of the first edition, at noon.
MEMBER_DATE = (2006, 12, 27, 12, 0, 0)
# Made on MS-DOS-style systems, with only the archive attribute set.
DOS_SYSTEM = 0
ARCHIVE_ATTRIBUTE = 0x20


def release_date(text):
    """"11.12.2026" as a member date, at noon; None when it is no date."""
    match = re.fullmatch(r"(\d{1,2})\.(\d{1,2})\.(\d{4})", text)
    if not match:
        return None
    day, month, year = (int(part) for part in match.groups())
    try:
        datetime.date(year, month, day)
    except ValueError:
        return None
    # A zip holds dates from 1980 on.
    return (year, month, day, 12, 0, 0) if year >= 1980 else None


def member(name, date=MEMBER_DATE):
    info = zipfile.ZipInfo(name, date)
    info.create_system = DOS_SYSTEM
    info.external_attr = ARCHIVE_ATTRIBUTE
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


class SigningError(Exception):
    pass


def signed(path, folder):
    """A signed copy of the program `path`, made in `folder`."""
    certificate = os.environ.get("RANOSLOV_SIGN_PFX")
    if not certificate:
        raise SigningError("--sign needs RANOSLOV_SIGN_PFX, the certificate's PKCS#12 file")
    # The password goes through a file only this user can read, not the
    # command line, which every user of the machine can see.
    password = os.path.join(folder, "password")
    with open(os.open(password, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "w") as f:
        f.write(os.environ.get("RANOSLOV_SIGN_PASSWORD", ""))
    output = os.path.join(folder, os.path.basename(path) + ".signed")
    command = ["osslsigncode", "sign", "-pkcs12", certificate, "-readpass", password, "-h", "sha256",
               "-n", "Ranoslov"]
    if os.environ.get("RANOSLOV_TIMESTAMP_URL"):
        command += ["-ts", os.environ["RANOSLOV_TIMESTAMP_URL"]]
    try:
        done = subprocess.run(command + ["-in", path, "-out", output], capture_output=True, text=True)
    finally:
        os.remove(password)
    if done.returncode != 0:
        raise SigningError("osslsigncode could not sign %s: %s" % (path, (done.stdout + done.stderr).strip()))
    return output


def pack(output, members, date=MEMBER_DATE, sign=False):
    """Writes the zip through a temporary file: a failure leaves no zip."""
    temporary = output + ".tmp"
    try:
        with zipfile.ZipFile(temporary, "w") as archive, tempfile.TemporaryDirectory() as folder:
            for name, path in members:
                if sign and name.upper().endswith(".EXE"):
                    path = signed(path, folder)
                with open(path, "rb") as f:
                    data = f.read()
                archive.writestr(member(name, date), data, compresslevel=9)
        os.replace(temporary, output)
    finally:
        if os.path.exists(temporary):
            os.remove(temporary)


def main():
    arguments = sys.argv[1:]
    date = MEMBER_DATE
    if arguments[:1] == ["--date"]:
        date = release_date(arguments[1]) if len(arguments) > 1 else None
        if date is None:
            print("make_package.py: --date takes a day as D.M.YYYY", file=sys.stderr)
            return 64
        arguments = arguments[2:]
    sign = arguments[:1] == ["--sign"]
    if sign:
        arguments = arguments[1:]
    if len(arguments) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 64
    output = arguments[0]
    members = []
    for pair in arguments[1:]:
        name, separator, path = pair.partition("=")
        if not separator or not name or not path:
            print("make_package.py: %r is not NAME=FILE" % pair, file=sys.stderr)
            return 64
        if name in (n for n, _ in members):
            print("make_package.py: %s given twice" % name, file=sys.stderr)
            return 64
        members.append((name, path))
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    try:
        pack(output, members, date, sign)
    except (OSError, SigningError) as error:
        print("make_package.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
