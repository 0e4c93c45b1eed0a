#!/usr/bin/env python3
"""make dist takes the publisher's public key only: scripts/check-update-key.sh
against the files a publisher may give as UPDATE_KEY, and scripts/dist.sh
itself with the files it refuses before building or copying."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CHECK = os.path.join(ROOT, "scripts", "check-update-key.sh")
DIST = os.path.join(ROOT, "scripts", "dist.sh")


def openssl(*args, data=None):
    return subprocess.run(["openssl"] + list(args), input=data, check=True,
                          capture_output=True).stdout


class UpdateKeyTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.files = {}
        private = openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:3072")
        public = openssl("pkey", "-pubout", data=private)
        cls.public = public

        def public_of(*options):
            return openssl("pkey", "-pubout", data=openssl("genpkey", *options))

        contents = {
            "public": public,
            "private": private,
            "private, old RSA form": openssl("rsa", "-traditional", data=private),
            "private, encrypted": openssl("pkey", "-aes256", "-passout", "pass:x", data=private),
            "public and private in one file": public + private,
            "public, DER": openssl("pkey", "-pubin", "-outform", "DER", data=public),
            "empty": b"",
            "public, CR LF": public.replace(b"\n", b"\r\n"),
            "public and private DER":
                public + openssl("pkey", "-outform", "DER", data=private),
            "public and private UTF-16": public + private.decode().encode("utf-16"),
            "public, UTF-16": public.decode().encode("utf-16"),
            "public twice": public + public_of("-algorithm", "RSA", "-pkeyopt",
                                               "rsa_keygen_bits:3072"),
            "public and a note": public + b"made 2026 by the publisher\n",
            "EC": public_of("-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"),
            "RSA-PSS": public_of("-algorithm", "RSA-PSS", "-pkeyopt", "rsa_keygen_bits:3072"),
            "RSA 1024": public_of("-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024"),
            # openssl makes 3070 or 3071 bits of this.
            "RSA under 3072": public_of("-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:3071"),
        }
        for what, data in contents.items():
            path = os.path.join(cls.work.name, what.replace(" ", "_").replace(",", "") + ".pem")
            with open(path, "wb") as f:
                f.write(data)
            cls.files[what] = path

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def check(self, path):
        return subprocess.run(["bash", CHECK, path], capture_output=True, text=True)

    def test_only_a_pem_public_key_passes(self):
        cases = [("public", 0, ""),
                 ("public, CR LF", 0, ""),
                 ("private", 1, "holds a private key"),
                 ("private, old RSA form", 1, "holds a private key"),
                 ("private, encrypted", 1, "holds a private key"),
                 ("public and private in one file", 1, "holds a private key"),
                 ("public and private DER", 1, "holds a private key"),
                 ("public and private UTF-16", 1, "holds a private key"),
                 ("public, DER", 1, "is no PEM public key"),
                 ("public, UTF-16", 1, "is no PEM public key"),
                 ("empty", 1, "is no PEM public key"),
                 ("public twice", 1, "holds more than the PEM public key"),
                 ("public and a note", 1, "holds more than the PEM public key"),
                 ("EC", 1, "is no RSA key"),
                 ("RSA-PSS", 1, "is no RSA key"),
                 ("RSA 1024", 1, "is an RSA key of 1024 bits"),
                 ("RSA under 3072", 1, "bits; the updater takes 3072 to 8192")]
        for what, code, message in cases:
            result = self.check(self.files[what])
            self.assertEqual(result.returncode, code, what + ": " + result.stderr)
            self.assertIn(message, result.stderr, what)
            # What dist installs: the public key alone, as openssl writes it.
            self.assertEqual(result.stdout, self.public.decode() if code == 0 else "", what)
        missing = os.path.join(self.work.name, "none.pem")
        self.assertIn("names no readable file", self.check(missing).stderr)

    def test_dist_refuses_a_wrong_key_and_copies_nothing(self):
        out = os.path.join(self.work.name, "dist")
        os.makedirs(out)
        with open(os.path.join(out, "earlier.txt"), "w") as f:
            f.write("an earlier product folder")
        for what, message in [("private", "holds a private key"),
                              ("public and private DER", "holds a private key"),
                              ("EC", "is no RSA key"),
                              ("RSA 1024", "is an RSA key of 1024 bits")]:
            env = dict(os.environ, UPDATE_KEY=self.files[what], DIST_DIR=out)
            result = subprocess.run(["bash", DIST], env=env, capture_output=True, text=True,
                                    timeout=60)
            self.assertNotEqual(result.returncode, 0, what)
            self.assertIn(message, result.stderr, what)
            self.assertEqual(os.listdir(out), ["earlier.txt"], what)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
