#!/usr/bin/env python3
"""make dist takes the publisher's public key only: scripts/check-update-key.sh
against the files a publisher may give as UPDATE_KEY, and scripts/dist.sh
itself with the private key, which it refuses before building or copying."""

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
        contents = {
            "public": public,
            "private": private,
            "private, old RSA form": openssl("rsa", "-traditional", data=private),
            "private, encrypted": openssl("pkey", "-aes256", "-passout", "pass:x", data=private),
            "public and private in one file": public + private,
            "public, DER": openssl("pkey", "-pubin", "-outform", "DER", data=public),
            "empty": b"",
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
                 ("private", 1, "holds a private key"),
                 ("private, old RSA form", 1, "holds a private key"),
                 ("private, encrypted", 1, "holds a private key"),
                 ("public and private in one file", 1, "holds a private key"),
                 ("public, DER", 1, "is no PEM public key"),
                 ("empty", 1, "is no PEM public key")]
        for what, code, message in cases:
            result = self.check(self.files[what])
            self.assertEqual(result.returncode, code, what + ": " + result.stderr)
            self.assertIn(message, result.stderr, what)
        missing = os.path.join(self.work.name, "none.pem")
        self.assertIn("names no readable file", self.check(missing).stderr)

    def test_dist_refuses_the_private_key_and_copies_nothing(self):
        out = os.path.join(self.work.name, "dist")
        os.makedirs(out)
        with open(os.path.join(out, "earlier.txt"), "w") as f:
            f.write("an earlier product folder")
        env = dict(os.environ, UPDATE_KEY=self.files["private"], DIST_DIR=out)
        result = subprocess.run(["bash", DIST], env=env, capture_output=True, text=True,
                                timeout=60)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("holds a private key", result.stderr)
        self.assertEqual(os.listdir(out), ["earlier.txt"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
