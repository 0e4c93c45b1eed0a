"""Downloads one large file from pyftpdlib on loopback, in turn with the
updater's FTP client (ftp_bench) and with curl, and prints the throughput of
each and their ratio.

    /usr/bin/python3 bench/ftp/run_bench.py [--size-mb 200] [--rounds 5] CLIENT ...

CLIENT is the ftp_bench program, with what runs it in front for a Windows
build (scripts/wine-run.sh build/win64/bench/ftp/ftp_bench.exe). Build the
native one without sanitizers for figures worth quoting:

    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build/bench --target ftp_bench

Both the client and curl ask for TYPE I once a connection, and both get the
same bytes the same way (sendfile). Each figure is the median over the rounds of bytes over the
seconds from connect to the end of the transfer, as each program measures it
itself; the whole-process seconds are printed beside it.
"""
import argparse
import logging
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

USER, PASSWORD, NAME = "bench", "bench-Pw1", "f"


class Handler(FTPHandler):
    permit_foreign_addresses = False

    def on_login(self, username):
        self._current_type = "i"


def make_file(path, size):
    block = os.urandom(1 << 20)
    with open(path, "wb") as f:
        for _ in range(size >> 20):
            f.write(block)


def run(cmd):
    start = time.monotonic()
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    wall = time.monotonic() - start
    if out.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), out.stderr.decode(errors="replace")))
    return out.stdout.decode().split(), wall


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size-mb", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("client", nargs="+")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="ftp-bench-")
    try:
        root = os.path.join(work, "root")
        os.mkdir(root)
        size = args.size_mb << 20
        make_file(os.path.join(root, NAME), size)
        config_logging(level=logging.WARNING)
        authorizer = DummyAuthorizer()
        authorizer.add_user(USER, PASSWORD, root, perm="elr")
        Handler.authorizer = authorizer
        server = FTPServer(("127.0.0.1", 0), Handler)
        port = server.address[1]
        threading.Thread(target=server.serve_forever, kwargs={"handle_exit": False},
                         daemon=True).start()

        local = os.path.join(work, "got")
        ours, curls, our_walls, curl_walls = [], [], [], []
        for _ in range(args.rounds):
            fields, wall = run(args.client + ["127.0.0.1", str(port), USER, PASSWORD, NAME, local])
            if int(fields[0]) != size or os.path.getsize(local) != size:
                sys.exit("ftp_bench got %s bytes" % fields[0])
            ours.append(size / float(fields[1]))
            our_walls.append(wall)
            os.remove(local)
            fields, wall = run(["curl", "-s", "--disable-eprt", "--ftp-port", "127.0.0.1",
                                "-o", local, "-w", "%{time_total} %{size_download}",
                                "ftp://%s:%s@127.0.0.1:%d/%s" % (USER, PASSWORD, port, NAME)])
            if int(fields[1]) != size:
                sys.exit("curl got %s bytes" % fields[1])
            curls.append(size / float(fields[0]))
            curl_walls.append(wall)
            os.remove(local)
        mb = 1024.0 * 1024.0
        print("file %d MB, %d rounds, medians" % (args.size_mb, args.rounds))
        print("ours: %8.1f MB/s  (whole process %.2f s)" %
              (statistics.median(ours) / mb, statistics.median(our_walls)))
        print("curl: %8.1f MB/s  (whole process %.2f s)" %
              (statistics.median(curls) / mb, statistics.median(curl_walls)))
        ratios = [a / b for a, b in zip(ours, curls)]
        print("ours/curl: %.2f (pairs: %s)" %
              (statistics.median(ratios), " ".join("%.2f" % r for r in ratios)))
        server.close_all()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
