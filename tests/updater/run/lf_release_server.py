"""update_server.py with one more release, "lftext": a text file whose lines
end in LF alone, as a publisher's Unix tools write them, beside a binary
file. A server that sends files in the ASCII representation would turn each
LF into CR LF; the update run must install both byte for byte.

    /usr/bin/python3 lf_release_server.py ROOT

with the environment update_server.py wants; prints what it prints.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import update_server  # noqa: E402

LF_TEXT = b"first line\nsecond line\n\nlast line\n"


def main():
    root = sys.argv[1]
    update_server.release(root, "lftext", "[1.1]\r\nScript\\readme.txt=\r\nbin.dat=\r\n",
                          {b"Script/readme.txt": LF_TEXT,
                           b"bin.dat": update_server.pattern(3000, 14)})
    update_server.main()


if __name__ == "__main__":
    main()
