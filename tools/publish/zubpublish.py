#!/usr/bin/env python3
"""Publisher's tool for the updater's verification data.

  zubpublish.py keygen PRIVATE_KEY PUBLIC_KEY
      Makes an RSA-3072 key pair with the openssl command line. The private
      key stays with the publisher; the public key is installed beside
      Update.exe as update-key.pem.

  zubpublish.py sign --key PRIVATE_KEY --category PREFIX [--output FILE] FOLDER
      Writes the signed manifest of FOLDER, the folder of update files as the
      FTP server serves them below the category: update.ini at its top and
      each file its keys name. update.ini and every key are listed under
      PREFIX followed by the key with "/" between folder names, in Big5: the
      name the updater asks the server for. The manifest goes to
      FOLDER/update.manifest unless --output says otherwise.

A key's file may be named on disk in Big5 bytes or in UTF-8 (as Windows and
most Linux systems name files); either way it is signed under its Big5 name.
A key without its file, or whose file's name differs in letter case, stops
the tool; files that no key names are left out and listed. So does a folder
that holds the private key or any other private key (the folder's contents
are what the publisher uploads), and two keys that the updater would ask for
under one name. See
docs/publishing.md for the whole procedure and the manifest's layout.
"""

import argparse
import hashlib
import os
import re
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


# The updater's text is Big5 as Windows' code page 950 has it.
BIG5 = "cp950"
UPDATE_LIST = b"update.ini"
# What the updater's ini reader trims around names: C white space and Ctrl+Z.
INI_BLANKS = b" \t\n\v\f\r\x1a"


def big5_chars(text):
    """Big5 bytes cut into characters as the updater cuts them: a lead byte
    and a trail byte are one character, so a trail byte 0x5C (as in 許 or 功)
    is no backslash and a trail byte "A" no letter."""
    at = 0
    while at < len(text):
        size = 2 if (at + 1 < len(text) and 0x81 <= text[at] <= 0xFE and
                     (0x40 <= text[at + 1] <= 0x7E or 0xA1 <= text[at + 1] <= 0xFE)) else 1
        yield text[at:at + size]
        at += size


def fold_case(text):
    """Big5 text with its ASCII letters made small, as the updater compares
    names."""
    return b"".join(c.lower() if len(c) == 1 else c for c in big5_chars(text))


def update_list_keys(data):
    """The keys of an update list (Big5 bytes) as the updater reads them: in
    file order, every section's once. A section named twice is read as its
    first; a line without "=" and a name starting with ";" are no keys, and an
    empty name ends its section's keys."""
    sections = []
    for line in data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n"):
        line = line.strip(INI_BLANKS)
        if not line:
            continue
        if line.startswith(b"["):
            close, at = None, 0
            for char in big5_chars(line):
                if char == b"]" and at > 0:
                    close = at
                at += len(char)
            if close is not None:
                name = line[1:close].split(b"\0")[0].strip(INI_BLANKS)
                sections.append((name, []))
                continue
        if sections and b"=" in line:
            sections[-1][1].append(line.split(b"=", 1)[0].split(b"\0")[0].strip(INI_BLANKS))
    keys = []
    for name, _ in sections:
        if not name:
            continue
        first = next(k for n, k in sections if fold_case(n) == fold_case(name))
        for key in first:
            if not key:
                break
            if not key.startswith(b";") and key not in keys:
                keys.append(key)
    return keys


def remote_key(key):
    """The key as the updater asks the server for it: "/" for every backslash
    that is a character of its own."""
    return b"".join(b"/" if c == b"\\" else c for c in big5_chars(key))


def big5_readings(name):
    """The Big5 names a name on disk can stand for: its bytes as they are,
    and, when they are UTF-8 of text Big5 can carry, that text in Big5.
    (Windows hands bytes names to Python in UTF-8.)"""
    readings = {name}
    try:
        readings.add(name.decode("utf-8").encode(BIG5))
    except UnicodeError:
        pass
    return readings


def shown(name, codecs=("utf-8", BIG5)):
    """A name for a message: decoded as the first codec that can."""
    for codec in codecs:
        try:
            return name.decode(codec)
        except UnicodeError:
            pass
    return name.decode("ascii", errors="backslashreplace")


def shown_path(parts):
    return "/".join(shown(part) for part in parts)


def big5_category(category):
    """The category in Big5: typed text, or the bytes of a name that the
    command line could not decode."""
    try:
        return category.encode(BIG5)
    except UnicodeError:
        return os.fsencode(category)


def folder_files(folder, output):
    """Every file below FOLDER but the manifest, as tuples of its path's
    parts, in a fixed order: each folder's files sorted, then its folders."""
    files = []
    root = os.fsencode(folder)
    skip = os.path.realpath(os.fsencode(output))
    for directory, subdirs, names in os.walk(root):
        subdirs.sort()
        relative = os.path.relpath(directory, root)
        prefix = () if relative == b"." else tuple(relative.split(os.sep.encode()))
        for name in sorted(names):
            path = os.path.join(directory, name)
            if os.path.realpath(path) != skip:
                files.append((prefix + (name,), path))
    return files


def index_by(files, key):
    """The files under every combination of their parts' readings, made
    comparable by `key`."""
    index = {}
    for parts, path in files:
        combinations = [()]
        for part in parts:
            readings = {key(r) for r in big5_readings(part)}
            combinations = [c + (r,) for c in combinations for r in readings]
        for combination in combinations:
            index.setdefault(combination, []).append((parts, path))
    return index


def find_keys(keys, files):
    """Each key's file: a dict from key to (parts, path), and the problems
    that leave a key without one."""
    exact = index_by(files, lambda r: r)
    folded = index_by(files, fold_case)
    found, problems = {}, []
    for key in keys:
        wanted = tuple(remote_key(key).split(b"/"))
        matches = exact.get(wanted, [])
        if len(matches) == 1:
            found[key] = matches[0]
        elif matches:
            problems.append("%s: more than one file answers to it: %s" % (
                shown(key, (BIG5,)), ", ".join(shown_path(p) for p, _ in matches)))
        else:
            near = folded.get(tuple(fold_case(w) for w in wanted), [])
            if near:
                problems.append("%s: no file of that name; %s differs in letter case, and the "
                                "server is asked for the name as listed" %
                                (shown(key, (BIG5,)), shown_path(near[0][0])))
            else:
                problems.append("%s: no file of that name" % shown(key, (BIG5,)))
    return found, problems


# A PEM private key of any kind: "PRIVATE KEY", "RSA PRIVATE KEY", "EC
# PRIVATE KEY", "ENCRYPTED PRIVATE KEY", "OPENSSH PRIVATE KEY", and a PGP
# "PRIVATE KEY BLOCK". Searched in the bytes as they are and in UTF-16,
# which Windows editors save as "Unicode".
PEM_PRIVATE = [re.compile(re.escape("-----BEGIN ".encode(codec)) + b"(?:[^-\n]{0,80}?)" +
                          re.escape("PRIVATE KEY".encode(codec)), re.DOTALL)
               for codec in ("ascii", "utf-16-le", "utf-16-be")]
# Enough to see a PEM header line that a read block cuts in two.
PEM_OVERLAP = 512
# Private keys in DER are small: an RSA key of 16384 bits is under 10 KB.
DER_KEY_LIMIT = 64 * 1024
# The OIDs under which PKCS#8 encrypts a private key: PKCS#5 (PBES1, PBES2)
# and PKCS#12's password-based ciphers.
PBE_OID_PREFIXES = (bytes.fromhex("2a864886f70d0105"), bytes.fromhex("2a864886f70d010c01"))


def der_element(data, at):
    """Tag, start of contents and end of the DER element at `at`, or None
    when the bytes there are no element that fits in `data`."""
    if at + 2 > len(data):
        return None
    tag, length = data[at], data[at + 1]
    start = at + 2
    if length & 0x80:
        count = length & 0x7F
        if count == 0 or count > 4 or start + count > len(data):
            return None
        length = int.from_bytes(data[start:start + count], "big")
        start += count
    if start + length > len(data):
        return None
    return tag, start, start + length


def is_der_private_key(path, size):
    """Whether the file is a private key in DER: one that openssl reads as a
    private key without a pass phrase (PKCS#8, the old RSA and EC forms), or
    an encrypted PKCS#8 key, which needs its pass phrase to be read."""
    if size > DER_KEY_LIMIT:
        return False
    with open(path, "rb") as f:
        data = f.read()
    outer = der_element(data, 0)
    if outer is None or outer[0] != 0x30 or outer[2] != len(data):
        return False
    # EncryptedPrivateKeyInfo: SEQUENCE { SEQUENCE { OID, ... }, OCTET STRING }
    algorithm = der_element(data, outer[1])
    if algorithm is not None and algorithm[0] == 0x30:
        oid = der_element(data, algorithm[1])
        if oid is not None and oid[0] == 0x06 and \
                data[oid[1]:oid[2]].startswith(PBE_OID_PREFIXES):
            return True
    try:
        result = subprocess.run(["openssl", "pkey", "-inform", "DER", "-in", path, "-noout",
                                 "-passin", "pass:"], stdin=subprocess.DEVNULL,
                                capture_output=True, check=False)
    except FileNotFoundError:
        fail("the openssl command line is not installed")
    return result.returncode == 0


def holds_private_key(path):
    """Whether the file holds private key material: a PEM private key
    anywhere in it, or the whole file a private key in DER."""
    size = 0
    tail = b""
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            size += len(block)
            text = tail + block
            if any(pattern.search(text) for pattern in PEM_PRIVATE):
                return True
            tail = text[-PEM_OVERLAP:]
    return is_der_private_key(path, size)


def refuse_private_keys(key_path, folder, files):
    """Stops the tool when the folder holds the signing key or any other
    private key: the folder's contents go to the server as they are, and a
    private key there would let anyone sign updates."""
    root = os.path.realpath(os.fsencode(folder))
    key = os.path.realpath(os.fsencode(key_path))
    if os.path.commonpath([root, key]) == root:
        fail("the private key %s lies in %s, whose contents go to the server; keep it "
             "elsewhere. Nothing was written." % (key_path, folder))
    for parts, path in files:
        if holds_private_key(path):
            fail("%s in %s holds a private key, which must not go to the server; remove it. "
                 "Nothing was written." % (shown_path(parts), folder))


def refuse_names_the_updater_refuses(keys):
    """Stops the tool on keys whose manifest the updater would refuse: two
    keys asked for under one name (Data\\a.dat and Data/a.dat) would list
    that name twice, and an empty part (Data\\\\a.dat) is refused by the
    updater itself."""
    problems = []
    by_remote = {}
    for key in keys:
        remote = remote_key(key)
        if b"" in remote.split(b"/"):
            problems.append("%s: an empty folder or file name between separators" %
                            shown(key, (BIG5,)))
        elif remote in by_remote:
            problems.append("%s and %s: the updater asks the server for both as %s, and a "
                            "manifest may list a name once" %
                            (shown(by_remote[remote], (BIG5,)), shown(key, (BIG5,)),
                             shown(remote, (BIG5,))))
        else:
            by_remote[remote] = key
    if problems:
        fail("the update list's keys cannot all be signed:\n  " + "\n  ".join(problems))


def manifest_lines(folder, category, output, key_path):
    files = folder_files(folder, output)
    refuse_private_keys(key_path, folder, files)
    found, problems = find_keys([UPDATE_LIST], files)
    if problems:
        fail("FOLDER holds no update list: " + problems[0])
    with open(found[UPDATE_LIST][1], "rb") as f:
        keys = update_list_keys(f.read())
    refuse_names_the_updater_refuses(keys)
    listed, problems = find_keys([k for k in keys if k != UPDATE_LIST], files)
    listed[UPDATE_LIST] = found[UPDATE_LIST]
    for key in listed:
        if remote_key(key) == MANIFEST_NAME:
            problems.append("%s: the manifest's own name" % shown(key, (BIG5,)))
    if problems:
        fail("the update list's keys are not all in FOLDER:\n  " + "\n  ".join(problems))

    signed = {}
    for key, (parts, _) in listed.items():
        signed.setdefault(parts, []).append(key)
    lines = []
    for parts, path in files:
        if parts not in signed:
            sys.stderr.write("zubpublish: not in the update list, left out of the manifest: %s\n" %
                             shown_path(parts))
            continue
        digest, size = file_digest(path)
        for key in signed[parts]:
            remote = category + remote_key(key)
            if b"\n" in remote or b"\r" in remote:
                fail("a name holds a line break: %r" % remote)
            lines.append(digest + b" " + str(size).encode("ascii") + b" " + remote + b"\n")
    return lines


def sign(key_path, category, folder, output):
    if not os.path.isdir(folder):
        fail(folder + " is not a folder")
    if output is None:
        output = os.path.join(folder, os.fsdecode(MANIFEST_NAME))
    body = HEADER + b"".join(manifest_lines(folder, big5_category(category), output, key_path))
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
