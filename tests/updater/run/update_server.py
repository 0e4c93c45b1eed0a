"""FTP servers for the update-run tests: signed releases, each under a
category folder of one root, served by pyftpdlib on 127.0.0.1 on one port
per behaviour.

    /usr/bin/python3 update_server.py ROOT

with ZUB_PUBLISH_TOOL (tools/publish/zubpublish.py) and ZUB_PUBLISH_KEYS (the
folder of good.pem and other.pem) in the environment. Signs every release
with the publisher's tool, prints NAME=PORT lines and the log-in, then READY,
and serves until killed.
"""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ftp"))
import ftp_server  # noqa: E402  (the behaviours of the FTP client tests)
from pyftpdlib.authorizers import DummyAuthorizer  # noqa: E402
from pyftpdlib.servers import FTPServer  # noqa: E402

USER = "zub"
PASSWORD = "Upd-5w8Rz2"
BIG5_FOLDER = "資料".encode("big5")
# Both second bytes are 0x5C, the backslash byte.
BIG5_FILE = "許功.dat".encode("big5")


def pattern(size, seed):
    return bytes((i * 7 + seed) % 251 for i in range(size))


def write(root, relative, data):
    path = os.path.join(os.fsencode(root), relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def release(root, category, update_ini, files, key="good", folder=None):
    """A release folder as the publisher's guide lays it out, signed for
    `category`; it lies in the folder of that name unless `folder` says."""
    folder = os.path.join(root, folder or category)
    write(folder, b"update.ini", update_ini.encode("big5"))
    for relative, data in files.items():
        write(folder, relative, data)
    if key:
        subprocess.run([sys.executable, os.environ["ZUB_PUBLISH_TOOL"], "sign", "--key",
                        os.path.join(os.environ["ZUB_PUBLISH_KEYS"], key + ".pem"),
                        "--category", category + "/", folder], check=True)


def build(root):
    full = {b"a.dat": pattern(12640, 1), BIG5_FOLDER + b"/" + BIG5_FILE: pattern(300000, 2),
            b"empty.dat": b"", b"old.dat": pattern(50, 10)}
    full_ini = ("[1.0]\r\nold.dat=舊的\r\n"
                "[1.1]\r\na.dat=第一個\r\n資料\\許功.dat=\r\nempty.dat= 空的\r\n")
    release(root, "full", full_ini, full)
    release(root, "none", "[1.0]\r\na.dat=\r\n", {b"a.dat": pattern(10, 3)})
    five = {("f%d.dat" % i).encode(): pattern(1000 * i, i) for i in range(1, 6)}
    release(root, "five", "[1.2]\r\n" + "".join("f%d.dat=\r\n" % i for i in range(1, 6)), five)
    two = {b"a.dat": pattern(100, 4), b"b.dat": pattern(200, 5)}
    release(root, "two", "[2]\r\na.dat=\r\nb.dat=\r\n", two)
    release(root, "nosig", "[2]\r\na.dat=\r\n", {b"a.dat": pattern(100, 6)}, key=None)
    release(root, "othersig", "[2]\r\na.dat=\r\n", {b"a.dat": pattern(100, 6)}, key="other")
    release(root, "tampered", "[2]\r\na.dat=\r\nb.dat=\r\n", two)
    write(os.path.join(root, "tampered"), b"b.dat", pattern(199, 5) + b"X")
    release(root, "badlist", "[1.5]\r\na.dat=\r\n[abc]\r\nb.dat=\r\n", two)
    # Release 1.3, and 1.1 signed for the same category, which SwapHandler
    # serves once it has dropped the connection; "stay" has no older one.
    newer = {b"a.dat": pattern(130, 10), b"b.dat": pattern(230, 11)}
    older = {b"a.dat": pattern(110, 12), b"b.dat": pattern(210, 13)}
    for category in ("swap", "stay"):
        release(root, category, "[1.3]\r\na.dat=\r\nb.dat=\r\n", newer)
    release(root, "swap", "[1.1]\r\na.dat=\r\nb.dat=\r\n", older, folder="swap-older")
    # Files in folders as the publisher's guide lays them out: one two folders
    # deep, Chinese names (許 and 功 end in the byte 0x5C) in a Chinese folder.
    deep = {b"Script/sub/deep.zub": pattern(5000, 7),
            "地圖/許功蓋.dat".encode("big5"): pattern(3000, 8),
            "Script/任務/說明.txt".encode("big5"): pattern(700, 9)}
    release(root, "deep", "[1.1]\r\nScript\\sub\\deep.zub=\r\n地圖\\許功蓋.dat=地圖\r\n"
                          "Script\\任務\\說明.txt=\r\n", deep)
    # A new file two folders down whose content changed after signing.
    release(root, "quest", "[1.1]\r\nScript\\Quest\\a.zub=\r\n",
            {b"Script/Quest/a.zub": pattern(400, 14)})
    write(os.path.join(root, "quest"), b"Script/Quest/a.zub", pattern(399, 14) + b"X")
    # A release that would replace the installed key through its short names,
    # as Wine and NTFS make them for update-key.pem.
    with open(os.path.join(os.environ["ZUB_PUBLISH_KEYS"], "other.pub.pem"), "rb") as f:
        other_key = f.read()
    release(root, "shortkey", "[2]\r\nUPDA~SWX.PEM=\r\nUPDATE~1.PEM=\r\n",
            {b"UPDA~SWX.PEM": other_key, b"UPDATE~1.PEM": other_key})


def is_list(path):
    return path.endswith("update.manifest") or path.endswith("update.ini")


class CutFilesHandler(ftp_server.CutHandler):
    """Cuts every listed file after half of it; the manifest and the list
    arrive whole."""
    _whole = False

    def ftp_RETR(self, file):
        self._whole = is_list(file)
        return ftp_server.Handler.ftp_RETR(self, file)

    def serve(self, file):
        if self._whole:
            return ftp_server.Handler.serve(self, file)
        return ftp_server.CutHandler.serve(self, file)

    def respond(self, resp, *args, **kwargs):
        if self._whole:
            return ftp_server.Handler.respond(self, resp, *args, **kwargs)
        return ftp_server.CutHandler.respond(self, resp, *args, **kwargs)


class FlakyHandler(ftp_server.Handler):
    """Refuses the first retrieval of b.dat, then serves it."""
    refused = set()

    def serve(self, file):
        if file.endswith("b.dat") and file not in FlakyHandler.refused:
            FlakyHandler.refused.add(file)
            self.respond("451 Requested action aborted: local error in processing.")
            return
        return ftp_server.Handler.serve(self, file)


class DropHandler(ftp_server.Handler):
    """Closes the control connection at the first retrieval of f3.dat."""
    dropped = [False]

    def serve(self, file):
        if file.endswith("f3.dat") and not DropHandler.dropped[0]:
            DropHandler.dropped[0] = True
            self.close()
            return
        return ftp_server.Handler.serve(self, file)


class SwapHandler(ftp_server.Handler):
    """Closes the control connection at the first retrieval of a listed file
    of a category. From then on it serves that category from the folder of
    the same name followed by "-older", when there is one: another release,
    genuinely signed for the same category."""
    dropped = set()

    def ftp_RETR(self, file):
        category, _, rest = os.path.relpath(file, self.fs.root).partition(os.sep)
        if category in SwapHandler.dropped:
            older = os.path.join(self.fs.root, category + "-older")
            if os.path.isdir(older):
                file = os.path.join(older, rest)
        elif not is_list(file):
            SwapHandler.dropped.add(category)
            self.close()
            return
        return ftp_server.Handler.ftp_RETR(self, file)


class InflatingProducer(object):
    """The file, then 64 MB more than it holds."""

    def __init__(self, fd):
        self.fd, self.extra = fd, 64 << 20

    def more(self):
        data = self.fd.read(65536)
        if data:
            return data
        if self.extra > 0:
            self.extra -= 65536
            return b"\xAA" * 65536
        return b""


class InflateHandler(ftp_server.Handler):
    """Sends every file with 64 MB too many, the manifest and the list of
    the release "two" alone as they are."""
    use_sendfile = False

    def serve(self, file):
        if is_list(file) and "/two/" in file.replace(os.sep, "/"):
            return ftp_server.Handler.serve(self, file)
        fd = open(file, "rb")
        self.push_dtp_data(InflatingProducer(fd), isproducer=True, file=fd, cmd="RETR")


HANDLERS = [("NORMAL", ftp_server.Handler), ("CUT", CutFilesHandler), ("FLAKY", FlakyHandler),
            ("DROP", DropHandler), ("MULTI500", ftp_server.Multi500Handler),
            ("NOSIZE", ftp_server.NoSizeHandler), ("SWAP", SwapHandler),
            ("INFLATE", InflateHandler)]


def main():
    root = sys.argv[1]
    build(root)
    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, PASSWORD, root, perm="elr")
    authorizer.add_anonymous(root, perm="elr")
    servers = []
    for name, base in HANDLERS:
        # Names are Big5 bytes, not UTF-8: they reach the file system unchanged.
        handler = type(base.__name__, (base,), {"authorizer": authorizer,
                                                "unicode_errors": "surrogateescape"})
        server = FTPServer(("127.0.0.1", 0), handler)
        servers.append(server)
        print("ZUB_FTP_PORT_%s=%d" % (name, server.address[1]))
    print("ZUB_FTP_PORT_CLOSED=%d" % ftp_server.free_port())
    print("ZUB_FTP_ROOT=%s" % os.path.abspath(root))
    print("ZUB_FTP_USER=%s" % USER)
    print("ZUB_FTP_PASSWORD=%s" % PASSWORD)
    print("READY", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    servers[0].serve_forever()


if __name__ == "__main__":
    main()
