#!/usr/bin/env python3
"""Publisher's tool for the updater's verification data.

  zubpublish.py keygen PRIVATE_KEY PUBLIC_KEY
      Makes an RSA-3072 key pair with the openssl command line. The private
      key stays with the publisher; the public key is installed beside
      Update.exe as update-key.pem.

  zubpublish.py sign --key PRIVATE_KEY --category PREFIX [--output FILE] FOLDER
      Writes the signed manifest of FOLDER, the folder of update files as the
      FTP server serves them below the category: every file, update.ini
      included, is listed under PREFIX followed by its path below FOLDER with
      "/" between folder names, the name the updater asks the server for.
      The manifest goes to FOLDER/update.manifest unless --output says
      otherwise.

File names are taken as the bytes they are on disk: the updater asks for
Big5 names, so the server's files must carry Big5 names too. See
docs/publishing.md for the whole procedure and the manifest's layout.
"""

import argparse
import hashlib
import os
import subprocess
import sys

MANIFEST_NAME = b"update.manifest"
HEADER = b"zub-manifest 1\n"
SIGNATURE_PREFIX = b"signature rsa-pkcs1-sha256 "
KEY_BITS = 3072


def fail(message):
    sys.stderr.write("zubpublish: " + message + "\n")
    sys.exit(1)


def openssl(args, data=None):
    try:
        result = subprocess.run(["openssl"] + args, input=data, capture_output=True, check=False)
    except FileNotFoundError:
        fail("the openssl command line is not installed")
    if result.returncode != 0:
        fail("openssl " + args[0] + " failed: " + result.stderr.decode(errors="replace").strip())
    return result.stdout


def keygen(private_path, public_path):
    if os.path.exists(private_path):
        fail(private_path + " exists; a new key would orphan every installed updater")
    old_umask = os.umask(0o077)  # the private key is readable by its owner only
    try:
        openssl(["genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:%d" % KEY_BITS,
                 "-out", private_path])
    finally:
        os.umask(old_umask)
    openssl(["pkey", "-in", private_path, "-pubout", "-out", public_path])


def file_digest(path):
    digest = hashlib.sha256()
    size = 0
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            digest.update(block)
            size += len(block)
    return digest.hexdigest().encode("ascii"), size


def manifest_lines(folder, category, output):
    lines = []
    root = os.fsencode(folder)
    skip = os.path.realpath(os.fsencode(output))
    for directory, subdirs, files in os.walk(root):
        subdirs.sort()
        for name in sorted(files):
            path = os.path.join(directory, name)
            if os.path.realpath(path) == skip:
                continue
            relative = os.path.relpath(path, root)
            if relative == MANIFEST_NAME:
                fail("FOLDER holds a file named update.manifest, the manifest's own name")
            # The updater asks for "/" between folder names, whatever the
            # update list's keys use. Only a separator of this system is
            # converted: on POSIX a 0x5C byte is part of a (Big5) name.
            key = relative.replace(os.sep.encode(), b"/")
            remote = category + key
            if b"\n" in remote or b"\r" in remote:
                fail("a file name holds a line break: %r" % remote)
            digest, size = file_digest(path)
            lines.append(digest + b" " + str(size).encode("ascii") + b" " + remote + b"\n")
    return lines


def sign(key_path, category, folder, output):
    if not os.path.isdir(folder):
        fail(folder + " is not a folder")
    if output is None:
        output = os.path.join(folder, os.fsdecode(MANIFEST_NAME))
    body = HEADER + b"".join(manifest_lines(folder, os.fsencode(category), output))
    signature = openssl(["dgst", "-sha256", "-sign", key_path], body)
    if len(signature) * 8 < KEY_BITS:
        fail("the key has fewer than %d bits; the updater refuses it" % KEY_BITS)
    text = body + SIGNATURE_PREFIX + signature.hex().encode("ascii") + b"\n"
    temporary = output + ".tmp"
    with open(temporary, "wb") as f:
        f.write(text)
    os.replace(temporary, output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    k = commands.add_parser("keygen", help="make an RSA-3072 key pair")
    k.add_argument("private_key")
    k.add_argument("public_key")
    s = commands.add_parser("sign", help="write and sign the manifest of a folder")
    s.add_argument("--key", required=True, help="the private key (PEM)")
    s.add_argument("--category", required=True,
                   help="the category of the updaters' setup.ini, put before every name "
                        "(\"\" for none)")
    s.add_argument("--output", help="where to write the manifest (default: FOLDER/update.manifest)")
    s.add_argument("folder")
    args = parser.parse_args()
    if args.command == "keygen":
        keygen(args.private_key, args.public_key)
    else:
        sign(args.key, args.category, args.folder, args.output)


if __name__ == "__main__":
    main()
