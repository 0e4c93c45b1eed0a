"""FTP servers for the client tests: one pyftpdlib process listening on
127.0.0.1 on one port per behaviour, all sharing one user and one root.

    /usr/bin/python3 ftp_server.py ROOT

fills ROOT with the test files, prints NAME=PORT lines (ZUB_FTP_PORT_...)
and the user, then READY, and serves until killed.
"""
import os
import signal
import socket
import struct
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, FileProducer, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

USER = "zub"
PASSWORD = "Pw-9f3Kq7"

# name -> size; the content is pattern_byte(i) for every offset i.
FILES = {"small.bin": 12640, "empty.bin": 0, "mid.bin": 2 * 1024 * 1024,
         "big.bin": 20 * 1024 * 1024}


def write_pattern(path, size):
    """Byte i is (i % 251) ^ ((i >> 16) & 255): a period that is no power of
    two, so a lost, doubled or moved block shows."""
    base = bytes(range(251)) * 263
    with open(path, "wb") as f:
        chunk = 0
        while chunk * 65536 < size:
            start = (chunk * 65536) % 251
            block = base[start:start + 65536]
            key = chunk & 255
            block = block.translate(bytes(b ^ key for b in range(256)))
            f.write(block[:size - chunk * 65536])
            chunk += 1


class Handler(FTPHandler):
    """A server whose default representation is the image type, which
    announces the size of a file in its reply to RETR."""
    permit_foreign_addresses = False
    auth_failed_timeout = 0
    announce_size = True
    _announce = None

    def on_login(self, username):
        self._current_type = "i"

    def ftp_RETR(self, file):
        self._announce = None
        if self.announce_size:
            try:
                self._announce = self.fs.getsize(file)
            except OSError:
                pass
        return self.serve(file)

    def serve(self, file):
        return FTPHandler.ftp_RETR(self, file)

    def respond(self, resp, *args, **kwargs):
        if self._announce is not None and resp[:3] in ("150", "125"):
            resp = "%s (%d bytes)." % (resp.rstrip("."), self._announce)
            self._announce = None
        FTPHandler.respond(self, resp, *args, **kwargs)


class NoSizeHandler(Handler):
    announce_size = False


class HalfProducer(object):
    """Gives the first half of a file; then ends, cleanly or with a reset."""

    def __init__(self, handler, fd, reset):
        self.handler, self.fd, self.reset = handler, fd, reset
        self.left = os.fstat(fd.fileno()).st_size // 2

    def more(self):
        if self.left > 0:
            data = self.fd.read(min(65536, self.left))
            self.left -= len(data)
            return data
        if self.reset and self.handler.data_channel is not None:
            self.handler.data_channel.socket.setsockopt(
                socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        return b""


class CutHandler(Handler):
    """Closes the data connection after half the file and says so."""
    reset = False
    use_sendfile = False  # the half is a producer of its own

    def serve(self, file):
        fd = open(file, "rb")  # already a path of the root
        self.push_dtp_data(HalfProducer(self, fd, self.reset), isproducer=True,
                           file=fd, cmd="RETR")

    def respond(self, resp, *args, **kwargs):
        if resp.startswith("226"):
            resp = "426 Connection closed; transfer aborted."
        Handler.respond(self, resp, *args, **kwargs)


class ResetHandler(CutHandler):
    """Resets the data connection after half the file."""
    reset = True


class Greet421Handler(Handler):
    def handle(self):
        self.respond("421 Service not available, closing control connection.")
        self.close_when_done()


class Multi500Handler(Handler):
    def serve(self, file):
        self.push("500-Command not understood.\r\n")
        self.push(" RETR is switched off on this server\r\n")
        self.push("501-Syntax error in parameters\r\n")
        self.respond("500 End of reply.")


class DropOnRetrHandler(Handler):
    def serve(self, file):
        self.close()


class DropIdleHandler(Handler):
    def on_login(self, username):
        Handler.on_login(self, username)
        self.ioloop.call_later(0.3, self.close)


class ForeignHandler(Handler):
    """Before the real data connection, a connection from another address
    (127.0.0.2) reaches the client's data port with bytes of its own."""

    def ftp_PORT(self, line):
        try:
            parts = [int(x) for x in line.split(",")]
            ip = ".".join(str(x) for x in parts[:4])
            intruder = socket.socket()
            intruder.bind(("127.0.0.2", 0))
            intruder.connect((ip, parts[4] * 256 + parts[5]))
            intruder.sendall(b"INTRUDER DATA")
            intruder.close()
        except (OSError, ValueError, IndexError):
            pass
        return Handler.ftp_PORT(self, line)


class SlowDTPHandler(ThrottledDTPHandler):
    write_limit = 16 * 1024 * 1024


class SlowHandler(Handler):
    """Sends at 16 MB/s: a large file takes long enough that the client
    serves its window several times on the way, however fast the machine."""
    dtp_handler = SlowDTPHandler


HANDLERS = [("NORMAL", Handler), ("SLOW", SlowHandler), ("NOSIZE", NoSizeHandler), ("CUT", CutHandler),
            ("RESET", ResetHandler), ("GREET421", Greet421Handler),
            ("MULTI500", Multi500Handler), ("DROPRETR", DropOnRetrHandler),
            ("DROPIDLE", DropIdleHandler), ("FOREIGN", ForeignHandler)]


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main():
    root = sys.argv[1]
    for name, size in FILES.items():
        write_pattern(os.path.join(root, name), size)
    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, PASSWORD, root, perm="elr")
    servers = []
    for name, base in HANDLERS:
        handler = type(base.__name__, (base,), {"authorizer": authorizer})
        server = FTPServer(("127.0.0.1", 0), handler)
        servers.append(server)
        print("ZUB_FTP_PORT_%s=%d" % (name, server.address[1]))
    print("ZUB_FTP_PORT_CLOSED=%d" % free_port())
    print("ZUB_FTP_USER=%s" % USER)
    print("ZUB_FTP_PASSWORD=%s" % PASSWORD)
    print("READY", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    servers[0].serve_forever()


if __name__ == "__main__":
    main()
