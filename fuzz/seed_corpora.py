#!/usr/bin/env python3
"""Makes the first corpus of every fuzz target from the tests' fixtures:
the string literals of the target's test sources (as the Big5 bytes the
product compiles them to), the sample product files, and the publisher's
fixture of signed manifests and keys.

    seed_corpora.py ROOT OUT

OUT/<target>/ gets one file per seed, named by its digest, so a second run
adds nothing twice.
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile

# target -> the test sources whose literals seed it, and fixture files.
SEEDS = {
    "script_checker": (["tests/editor/TurnZub_test.cpp", "tests/editor/WizardLines_test.cpp",
                        "tests/editor/Conditions_test.cpp"], []),
    "npc_list": (["tests/editor/NpcList_test.cpp"], ["data/Setting/Default/npcs.ini"]),
    "ini_file": (["tests/base/IniFile_test.cpp", "tests/updater/UpdateList_test.cpp"], []),
    "help_file": (["tests/editor/Palette_test.cpp"], ["data/Setting/Default/scrhelp.txt"]),
    "ftp_reply": (["tests/ftp/FtpReply_test.cpp"], []),
    "grid_decoder": (["tests/gridlib/GridDecode_test.cpp"], []),
    "manifest": (["tests/updater/Manifest_test.cpp"], []),
    "pem_key": (["tests/updater/Manifest_test.cpp"], []),
    "update_list": (["tests/updater/UpdateList_test.cpp"], []),
}

LITERAL = re.compile(r'(?<![A-Za-z0-9_])"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r'\\(x[0-9A-Fa-f]+|[0-7]{1,3}|.)')
SIMPLE = {"n": 10, "r": 13, "t": 9, "0": 0, "\\": 92, '"': 34, "'": 39, "a": 7, "b": 8,
          "f": 12, "v": 11, "?": 63}


def literal_bytes(body):
    out = bytearray()
    at = 0
    for m in ESCAPE.finditer(body):
        out += body[at:m.start()].encode("cp950", errors="replace")
        e = m.group(1)
        if e[0] == "x":
            out.append(int(e[1:], 16) & 0xFF)
        elif e[0] in "01234567":
            out.append(int(e, 8) & 0xFF)
        else:
            out.append(SIMPLE.get(e, ord(e[0]) & 0xFF))
        at = m.end()
    out += body[at:].encode("cp950", errors="replace")
    return bytes(out)


def literals(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # Adjacent literals ("a" "b") are one text.
    text = re.sub(r'"\s*\n\s*"', "", text)
    return [literal_bytes(m.group(1)) for m in LITERAL.finditer(text)]


def publish_fixture(root):
    """The signed manifests and keys that the download-check tests use."""
    seeds = {"manifest": [], "pem_key": []}
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "fixture")
        subprocess.run([sys.executable, os.path.join(root, "tests/updater/make_fixture.py"),
                        os.path.join(root, "tools/publish/zubpublish.py"), out],
                       check=True, capture_output=True)
        for directory, _, files in os.walk(out):
            for name in files:
                with open(os.path.join(directory, name), "rb") as f:
                    data = f.read()
                if name.endswith(".manifest"):
                    seeds["manifest"].append(data)
                elif name.endswith(".pem") and b"PUBLIC KEY" in data:
                    seeds["pem_key"].append(data)
    return seeds


def main():
    root, out = sys.argv[1], sys.argv[2]
    extra = publish_fixture(root)
    for target, (sources, files) in SEEDS.items():
        seeds = list(extra.get(target, []))
        for source in sources:
            path = os.path.join(root, source)
            if os.path.exists(path):
                seeds += literals(path)
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                seeds.append(f.read())
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for seed in seeds:
            name = hashlib.sha1(seed).hexdigest()
            with open(os.path.join(folder, name), "wb") as f:
                f.write(seed)


if __name__ == "__main__":
    main()
