#!/usr/bin/env python3
"""The publisher's signing tool against release folders as publishers have
them: names on disk in UTF-8 (Windows, most Linux systems) or in Big5 bytes,
keys read from update.ini in Big5, the manifest naming each file as the
updater asks for it."""

import hashlib
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "publish",
                    "zubpublish.py")


def big5(text):
    return text.encode("cp950")


def openssl(*args, data=None):
    return subprocess.run(["openssl"] + list(args), input=data, check=True,
                          capture_output=True).stdout


class ZubPublishTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = tempfile.TemporaryDirectory()
        cls.private = os.path.join(cls.keys.name, "private.pem")
        cls.public = os.path.join(cls.keys.name, "public.pem")
        subprocess.run([sys.executable, TOOL, "keygen", cls.private, cls.public], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.keys.cleanup()

    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        self.releases = 0

    def release(self, update_ini, files):
        """A release folder: update.ini (text, stored in Big5) and files by
        their names on disk (bytes, "/" between folder names)."""
        self.releases += 1
        folder = os.path.join(os.fsencode(self.work.name), b"release%d" % self.releases)
        for name, data in {**files, b"update.ini": big5(update_ini)}.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        return folder

    def sign(self, folder, category="files/"):
        return subprocess.run([sys.executable, TOOL, "sign", "--key", self.private, "--category",
                               category, folder], capture_output=True)

    def manifest(self, folder):
        """The manifest's entries by name, once its signature holds."""
        with open(os.path.join(folder, b"update.manifest"), "rb") as f:
            lines = f.read().split(b"\n")
        body = b"".join(line + b"\n" for line in lines[:-2])
        signature = os.path.join(self.work.name, "signature")
        with open(signature, "wb") as f:
            f.write(bytes.fromhex(lines[-2].split(b" ")[-1].decode()))
        subprocess.run(["openssl", "dgst", "-sha256", "-verify", self.public, "-signature",
                        signature], input=body, check=True, capture_output=True)
        entries = {}
        for line in lines[1:-2]:
            digest, size, name = line.split(b" ", 2)
            entries[name] = (digest.decode(), int(size))
        return entries

    def test_each_key_is_signed_under_its_big5_name_whatever_the_disk_calls_it(self):
        # 許, 功 and 蓋 end in the byte 0x5C, the backslash.
        update_ini = ("[1.1]\r\na.dat=\r\n地圖\\許功蓋.dat=地圖\r\n"
                      "[1.2]\r\nScript\\任務\\說明.txt=\r\na.dat=\r\n")
        contents = {"a.dat": b"a", "地圖/許功蓋.dat": b"grid", "Script/任務/說明.txt": b"",
                    "extra.dat": b"x", "備份/舊.dat": b"old"}
        cases = {"UTF-8": lambda name: name.encode("utf-8"),
                 "Big5": big5,
                 "folders UTF-8, files Big5":
                     lambda name: b"/".join([p.encode("utf-8") for p in name.split("/")[:-1]] +
                                            [big5(name.split("/")[-1])])}
        for naming, encode in cases.items():
            files = {encode(name): data for name, data in contents.items()}
            folder = self.release(update_ini, files)
            result = self.sign(folder, "更新/")
            self.assertEqual(result.returncode, 0, naming + ": " + result.stderr.decode())

            with open(os.path.join(folder, b"update.ini"), "rb") as f:
                listed = {"update.ini": f.read()}
            for name in ("a.dat", "地圖/許功蓋.dat", "Script/任務/說明.txt"):
                listed[name] = contents[name]
            expected = {big5("更新/" + name): (hashlib.sha256(data).hexdigest(), len(data))
                        for name, data in listed.items()}
            self.assertEqual(self.manifest(folder), expected, naming)
            # Files no key names are left out, and named.
            shown = result.stderr.decode()
            self.assertIn("not in the update list, left out of the manifest: extra.dat", shown)
            self.assertIn("not in the update list, left out of the manifest: 備份/舊.dat", shown)

    def test_keys_the_update_list_holds_are_those_the_updater_reads(self):
        # Blanks around names, a comment, a line without "=", a section read
        # twice (the updater reads its first), an empty name ending a section.
        update_ini = ("[1.1]\r\n  a.dat  = x\r\n;c.dat=\r\nd.dat\r\n"
                      "[1.2]\r\n許功.dat=\r\n=\r\ne.dat=\r\n[1.1]\r\nf.dat=\r\n")
        names = ["a.dat", "c.dat", "d.dat", "e.dat", "f.dat", ";c.dat", "許功.dat"]
        folder = self.release(update_ini, {big5(name): b"" for name in names})
        result = self.sign(folder)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(sorted(self.manifest(folder)),
                         sorted([b"files/update.ini", b"files/a.dat", big5("files/許功.dat")]))

    def test_a_key_without_its_file_stops_the_tool_and_is_named(self):
        cases = [
            ("[2]\r\nmain.dat=\r\nmissing.dat=\r\n地圖\\缺.dat=\r\n",
             {b"main.dat": b"m"}, ["missing.dat: no file of that name",
                                   "地圖\\缺.dat: no file of that name"]),
            # The server is asked for the name as listed; its files' names
            # differ in letter case on most servers.
            ("[2]\r\nMain.DAT=\r\n", {b"main.dat": b"m"},
             ["Main.DAT: no file of that name; main.dat differs in letter case"]),
            ("[2]\r\n冊.DAT=\r\n", {big5("冊.dat"): b"m"},
             ["冊.DAT: no file of that name; 冊.dat differs in letter case"]),
            # 冊 is A5 55, a trail byte "U": no letter, so "A5 75" is another name.
            ("[2]\r\n冊.dat=\r\n", {b"\xa5u.dat": b"m"}, ["冊.dat: no file of that name\n"]),
            ("[2]\r\n說明.txt=\r\n", {"說明.txt".encode("utf-8"): b"1", big5("說明.txt"): b"2"},
             ["說明.txt: more than one file answers to it"]),
        ]
        for update_ini, files, messages in cases:
            folder = self.release(update_ini, files)
            result = self.sign(folder)
            self.assertEqual(result.returncode, 1, update_ini)
            for message in messages:
                self.assertIn(message, result.stderr.decode(), update_ini)
            self.assertFalse(os.path.exists(os.path.join(folder, b"update.manifest")), update_ini)

    def test_keys_the_updater_would_ask_for_under_one_name_or_refuse_stop_the_tool(self):
        cases = [
            # Both are asked for as files/Data/a.dat: the manifest would list
            # that name twice, and every updater refuses such a manifest.
            ("[2]\r\nData\\a.dat=\r\n[3]\r\nData/a.dat=\r\n",
             ["Data\\a.dat and Data/a.dat: the updater asks the server for both as Data/a.dat"]),
            ("[2]\r\nData\\\\a.dat=\r\n", ["Data\\\\a.dat: an empty folder or file name"]),
            ("[2]\r\nData/\\a.dat=\r\n", ["Data/\\a.dat: an empty folder or file name"]),
        ]
        for update_ini, messages in cases:
            folder = self.release(update_ini, {b"Data/a.dat": b"a"})
            result = self.sign(folder)
            self.assertEqual(result.returncode, 1, update_ini)
            for message in messages:
                self.assertIn(message, result.stderr.decode(), update_ini)
            self.assertFalse(os.path.exists(os.path.join(folder, b"update.manifest")), update_ini)
        # 許 ends in the byte 0x5C: with the backslash after it that is one
        # separator, not an empty part.
        folder = self.release("[2]\r\n許\\a.dat=\r\n", {"許/a.dat".encode("utf-8"): b"a"})
        result = self.sign(folder)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn(big5("files/許/a.dat"), self.manifest(folder))

    def test_a_folder_holding_a_private_key_is_not_signed(self):
        rsa = openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024")
        ec = openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256")
        public = openssl("pkey", "-pubout", data=rsa)
        block = 1 << 20
        holding = {
            "PEM, PKCS#8": rsa,
            "PEM, old RSA form": openssl("rsa", "-traditional", data=rsa),
            "PEM, EC": openssl("ec", data=ec),
            "PEM, encrypted": openssl("pkey", "-aes256", "-passout", "pass:x", data=rsa),
            "PEM, UTF-16": rsa.decode().encode("utf-16"),
            "PEM after the public key": public + rsa,
            # Its first line cut by the tool's read blocks.
            "PEM inside a large file": b"x" * (block - 12) + rsa + b"y" * 100,
            "DER, PKCS#8": openssl("pkey", "-outform", "DER", data=rsa),
            "DER, old RSA form": openssl("rsa", "-traditional", "-outform", "DER", data=rsa),
            "DER, EC": openssl("ec", "-outform", "DER", data=ec),
            "DER, encrypted": openssl("pkcs8", "-topk8", "-outform", "DER", "-passout", "pass:x",
                                      data=rsa),
        }
        for what, data in holding.items():
            for listed in (True, False):
                files = {b"main.dat": b"m", "備份/金鑰.bin".encode("utf-8"): data}
                update_ini = "[2]\r\nmain.dat=\r\n" + ("備份\\金鑰.bin=\r\n" if listed else "")
                folder = self.release(update_ini, files)
                result = self.sign(folder)
                case = "%s, %s" % (what, "listed" if listed else "not listed")
                self.assertEqual(result.returncode, 1, case)
                self.assertIn("備份/金鑰.bin in ", result.stderr.decode(), case)
                self.assertIn("holds a private key", result.stderr.decode(), case)
                self.assertFalse(os.path.exists(os.path.join(folder, b"update.manifest")), case)

        # The signing key itself, whatever its name.
        folder = self.release("[2]\r\nmain.dat=\r\n", {b"main.dat": b"m"})
        key = os.path.join(folder, b"keys", b"signing")
        os.makedirs(os.path.dirname(key))
        with open(self.private, "rb") as source, open(key, "wb") as f:
            f.write(source.read())
        result = subprocess.run([sys.executable, TOOL, "sign", "--key", key, "--category", "",
                                 "--output", os.path.join(self.work.name, "m"), folder],
                                capture_output=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("keys/signing lies in", result.stderr.decode())
        self.assertFalse(os.path.exists(os.path.join(self.work.name, "m")))

        # Public keys, and data that merely looks like DER, are no reason to stop.
        fine = {b"main.dat": b"m", b"update-key.pem": public,
                b"key.der": openssl("pkey", "-pubin", "-outform", "DER", data=public),
                b"seq.bin": b"\x30\x03\x02\x01\x00"}
        folder = self.release("[2]\r\nmain.dat=\r\n", fine)
        result = self.sign(folder)
        self.assertEqual(result.returncode, 0, result.stderr.decode())

    def test_a_folder_without_update_ini_stops_the_tool(self):
        folder = self.release("[2]\r\n", {})
        os.rename(os.path.join(folder, b"update.ini"), os.path.join(folder, b"Update.ini"))
        result = self.sign(folder)
        self.assertEqual(result.returncode, 1)
        self.assertIn("update.ini: no file of that name; Update.ini differs in letter case",
                      result.stderr.decode())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
