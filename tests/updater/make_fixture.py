#!/usr/bin/env python3
"""Builds the download-check fixture with the publisher's tool, as a publisher
would: two fresh key pairs (so no private key is ever committed), a folder of
update files and its manifest signed with the good key, and the same folder's
manifest signed with the other key.

  make_fixture.py TOOL OUT

OUT/keys/good.pem, good.pub.pem, other.pem, other.pub.pem
OUT/served/...               the files as the server serves them
OUT/served/update.manifest   signed with the good key, category "files/"
OUT/other.manifest           signed with the other key
OUT/keys/short.pub.pem, ec.pub.pem   public keys the updater refuses
"""

import os
import shutil
import subprocess
import sys

CATEGORY = "files/"
# 許功蓋: every second byte is 0x5C, the backslash byte.
BIG5_FOLDER = "地圖".encode("big5")
BIG5_FILE = "許功蓋.dat".encode("big5")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    tool, out = sys.argv[1], sys.argv[2]
    shutil.rmtree(out, ignore_errors=True)
    keys = os.path.join(out, "keys")
    served = os.path.join(out, "served")
    os.makedirs(keys)
    run = [sys.executable, tool]
    for name in ("good", "other"):
        subprocess.run(run + ["keygen", os.path.join(keys, name + ".pem"),
                              os.path.join(keys, name + ".pub.pem")], check=True)

    write(os.path.join(served, "update.ini"),
          "[1.1]\r\nmain.dat=主程式\r\nScript\\a.zub=\r\nempty.dat=\r\n".encode("big5") +
          BIG5_FOLDER + b"\\" + BIG5_FILE + b"=\r\n")
    # Every byte value, and more than one read block of the checker.
    write(os.path.join(served, "main.dat"), bytes(range(256)) * 1000 + b"end")
    write(os.path.join(served, "Script", "a.zub"), "10 說話 1\r\n".encode("big5"))
    write(os.path.join(served, "empty.dat"), b"")
    write(os.fsencode(os.path.join(served, "")) + BIG5_FOLDER + b"/" + BIG5_FILE,
          "五個字節".encode("big5") + b"\n")

    # The other key's manifest first: the good one lands inside the folder.
    subprocess.run(run + ["sign", "--key", os.path.join(keys, "other.pem"), "--category",
                          CATEGORY, "--output", os.path.join(out, "other.manifest"), served],
                   check=True)
    subprocess.run(run + ["sign", "--key", os.path.join(keys, "good.pem"), "--category", CATEGORY,
                          served], check=True)

    # Public keys the updater must refuse: too short, and not RSA.
    for name, options in (("short", ["-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048"]),
                          ("ec", ["-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"])):
        private = subprocess.run(["openssl", "genpkey"] + options, check=True,
                                 capture_output=True).stdout
        public = subprocess.run(["openssl", "pkey", "-pubout"], input=private, check=True,
                                capture_output=True).stdout
        write(os.path.join(keys, name + ".pub.pem"), public)


if __name__ == "__main__":
    main()
