#!/usr/bin/env python3
"""Copies C++ sources with every non-ASCII character of a narrow string or
character literal written as octal escapes of its code page 950 bytes.

    big5_escape.py ROOT OUT FILE...

FILE is relative to ROOT; the copy goes to the same place below OUT, and is
only rewritten when its content changes (so a build sees no change
otherwise). Prints the files whose copy differs from the source.

The product's sources are UTF-8 and compiled by g++ with
-fexec-charset=CP950, so every narrow literal holds Big5 bytes. clang takes
no execution character set but UTF-8; the copies give it the same bytes.
Comments and wide, UTF-8 (u8) and UTF-16/32 literals stay as they are.
"""
import os
import re
import sys

# Prefixes of literals that are not narrow: they stay as they are.
WIDE_PREFIXES = ("u8", "u", "U", "L")


def escape(text):
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(text[i:end])
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(text[i:end])
            i = end
        elif c in "\"'":
            # The prefix: the identifier characters right before the quote.
            prefix = re.search(r"[A-Za-z0-9_]*$", out[-1] if out else "").group(0)
            if c == "'" and prefix[:1].isdigit():
                out.append(c)  # a digit separator (1'000), no literal
                i += 1
                continue
            wide = prefix.rstrip("R") in WIDE_PREFIXES
            if c == '"' and prefix.endswith("R"):
                open_end = text.find("(", i)
                delimiter = text[i + 1:open_end]
                end = text.find(")" + delimiter + '"', open_end) + len(delimiter) + 2
                if not wide and any(ord(ch) > 127 for ch in text[i:end]):
                    raise SystemExit("a raw literal holds non-ASCII text; write it plainly")
                out.append(text[i:end])
                i = end
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            body = text[i + 1:j]
            if not wide:
                body = "".join(ch if ord(ch) < 128 else
                               "".join("\\%03o" % b for b in ch.encode("cp950"))
                               for ch in body)
            out.append(c + body + c)
            i = j + 1
        else:
            # Runs of ordinary text in one piece.
            m = re.compile(r'[^"\'/]+|/').match(text, i)
            out.append(m.group(0))
            i = m.end()
    return "".join(out)


def main():
    root, out_root, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    for name in files:
        with open(os.path.join(root, name), encoding="utf-8") as f:
            text = f.read()
        escaped = escape(text)
        target = os.path.join(out_root, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        try:
            with open(target, encoding="utf-8") as f:
                same = f.read() == escaped
        except OSError:
            same = False
        if not same:
            with open(target, "w", encoding="utf-8") as f:
                f.write(escaped)
        if escaped != text:
            print(name)


if __name__ == "__main__":
    main()
