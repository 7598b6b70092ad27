#!/usr/bin/env python3
"""Signing the packed programs: with a throwaway certificate made here, every
program in the package carries an Authenticode signature that osslsigncode
verifies against that certificate, and the built files stay unsigned; packed
without --sign, no program carries a signature; --sign without a certificate
packs nothing.

Usage: test_signing.py --packer make_package.py --osslsigncode PATH
                       --openssl PATH NAME=FILE...
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ARGS = None
PASSWORD = "heslo-žluťoučké"


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env)


def make_certificate(folder):
    """A self-signed code-signing certificate and its key, as PEM and as a
    PKCS#12 file with PASSWORD."""
    key, certificate, bundle = (os.path.join(folder, name) for name in ("key.pem", "cert.pem", "cert.pfx"))
    made = run(ARGS.openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
               "-days", "2", "-subj", "/CN=Ranoslov test/O=Ranoslov", "-addext", "keyUsage=digitalSignature",
               "-addext", "extendedKeyUsage=codeSigning")
    assert made.returncode == 0, made.stderr
    exported = run(ARGS.openssl, "pkcs12", "-export", "-inkey", key, "-in", certificate, "-out", bundle,
                   "-passout", "pass:" + PASSWORD)
    assert exported.returncode == 0, exported.stderr
    return certificate, bundle


def pack(folder, sign, environment):
    output = os.path.join(folder, "signed.zip" if sign else "plain.zip")
    done = run(sys.executable, ARGS.packer, *(["--sign"] if sign else []), output, *ARGS.members, env=environment)
    return output, done


def programs(package, folder):
    """The package's programs, unpacked into `folder`: their paths by name."""
    unpacked = {}
    with zipfile.ZipFile(package) as archive:
        for name in archive.namelist():
            if name.upper().endswith(".EXE"):
                path = os.path.join(folder, name)
                with open(path, "wb") as f:
                    f.write(archive.read(name))
                unpacked[name] = path
    return unpacked


class Signing(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.environment = {name: value for name, value in os.environ.items() if not name.startswith("RANOSLOV_")}

    def test_with_a_certificate_every_program_verifies_against_it(self):
        certificate, bundle = make_certificate(self.folder)
        environment = dict(self.environment, RANOSLOV_SIGN_PFX=bundle, RANOSLOV_SIGN_PASSWORD=PASSWORD)
        built = {}
        for pair in ARGS.members:
            name, path = pair.split("=", 1)
            with open(path, "rb") as f:
                built[path] = f.read()
        package, done = pack(self.folder, True, environment)
        self.assertEqual(done.returncode, 0, done.stderr)
        unpacked = programs(package, self.folder)
        self.assertEqual(sorted(unpacked), sorted(n for n, _ in (p.split("=", 1) for p in ARGS.members)
                                                  if n.upper().endswith(".EXE")))
        for name, path in unpacked.items():
            verified = run(ARGS.osslsigncode, "verify", "-CAfile", certificate, "-in", path)
            self.assertEqual(verified.returncode, 0, "%s: %s" % (name, verified.stdout + verified.stderr))
            self.assertIn("sha256", verified.stdout.lower(), name)
        for path, data in built.items():
            with open(path, "rb") as f:
                self.assertEqual(f.read(), data, "the built %s was changed" % path)

    def test_without_sign_no_program_carries_a_signature(self):
        package, done = pack(self.folder, False, self.environment)
        self.assertEqual(done.returncode, 0, done.stderr)
        for name, path in programs(package, self.folder).items():
            extracted = run(ARGS.osslsigncode, "extract-signature", "-in", path, "-out", path + ".sig")
            self.assertNotEqual(extracted.returncode, 0, "%s carries a signature" % name)

    def test_sign_without_a_certificate_packs_nothing(self):
        package, done = pack(self.folder, True, self.environment)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("RANOSLOV_SIGN_PFX", done.stderr)
        self.assertFalse(os.path.exists(package))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--packer", required=True)
    parser.add_argument("--osslsigncode", required=True)
    parser.add_argument("--openssl", required=True)
    parser.add_argument("members", nargs="+", help="NAME=FILE as given to the packer")
    ARGS, rest = parser.parse_known_args()
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
