"""A whole update run of Update.exe under wine64 against curl fetching the
same files from the same pyftpdlib on loopback, in one run of this script:

    /usr/bin/python3 bench/updater/run_update_bench.py [--rounds 5] [--small 500]
        [--large-mb 200] BUILD

BUILD is a win64 build folder (build/win64): its updater/Update.exe,
tests/updater/run/zub_press_update.exe (presses "更新" once the list is shown)
and tests/updater/run/zub_fake_main.exe (main.dat) are used. Two releases are
signed with a fresh key by tools/publish/zubpublish.py: --small files of 1 to
64 KB, and one file of --large-mb MB. Each round starts Update.exe in a fresh
product folder and times it as a whole process, from its start to its exit
(start-up, log-in, the signed manifest, the list, every file checked and
moved into place, the version written, main.dat started), and then curl
fetching the same files in one invocation over one connection in active mode.
Printed: medians of files per second (small) and MB per second (large) of
both, their ratio pair by pair, and the run with nothing newer (Wine's start,
log-in, manifest and list, the close), which is the fixed part of every run.
Beside the whole-process figures of Update.exe stand its net ones: the median
run less the fixed part's median, per small file and as MB per second of the
large file, which is what the files themselves cost.
Under Wine without a window manager (a bare X server) the hide of the closing
window alone waits about two seconds of that part, so the runs show their
windows on a desktop with one, as every user's has: DISPLAY's when it is set
(openbox is started there when it has no window manager), else an Xvfb of
the bench's own; what the bench started ends with it.
"""
import argparse
import logging
import os
import random
import shutil
import signal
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

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "publish", "zubpublish.py")
WINE_ENV = os.path.join(HERE, "..", "..", "scripts", "wine-env.sh")
WINE64 = "/usr/lib/wine/wine64"


class Handler(FTPHandler):
    """Image type from the start, as the updater asks for it anyway."""
    permit_foreign_addresses = False

    def on_login(self, username):
        self._current_type = "i"


def release(root, category, files, key):
    folder = os.path.join(root, category)
    os.makedirs(folder)
    lines = ["[2]"]
    for name, size in files:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(os.urandom(size))
        lines.append(name + "=")
    with open(os.path.join(folder, "update.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode())
    subprocess.run([sys.executable, TOOL, "sign", "--key", key, "--category", category + "/",
                    folder], check=True)
    return files


def product(work, build, public_key, port, category):
    folder = os.path.join(work, "product")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "Setting"))
    shutil.copy(os.path.join(build, "updater", "Update.exe"), folder)
    shutil.copy(os.path.join(build, "tests", "updater", "run", "zub_fake_main.exe"),
                os.path.join(folder, "main.dat"))
    shutil.copy(public_key, os.path.join(folder, "update-key.pem"))
    with open(os.path.join(folder, "setup.ini"), "w") as f:
        f.write("[setup]\r\nip=127.0.0.1\r\nport=%d\r\ncategory=%s/\r\n" % (port, category))
    with open(os.path.join(folder, "Setting", "ver.ini"), "w") as f:
        f.write("[ver]\r\nver=1\r\n")
    return folder


def start_desktop():
    """The display with its window manager (scripts/wine-env.sh); returns the
    ids of the processes started for it."""
    out = subprocess.run(
        ["bash", "-c", 'source "$0" && start_desktop 120 && '
         'echo "$DISPLAY $_zub_wm_pid $_zub_xvfb_pid"', WINE_ENV],
        stdout=subprocess.PIPE, check=True, text=True).stdout.split()
    os.environ["DISPLAY"] = out[0]
    return [int(pid) for pid in out[1:]]


def run_update(folder, build, press):
    start = time.monotonic()
    updater = subprocess.Popen([WINE64, "Update.exe"], cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    presser = None
    if press:
        presser = subprocess.Popen(
            [WINE64, os.path.join(build, "tests", "updater", "run", "zub_press_update.exe")],
            cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    updater.wait(timeout=600)
    wall = time.monotonic() - start
    if presser:
        presser.wait(timeout=60)
    return wall


def run_curl(work, port, category, files):
    out = os.path.join(work, "curl")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    config = os.path.join(work, "curl.cfg")
    with open(config, "w") as f:
        for name, _ in files:
            f.write('url = "ftp://anonymous:x@127.0.0.1:%d/%s/%s"\n' % (port, category, name))
            f.write('output = "%s"\n' % os.path.join(out, name))
    start = time.monotonic()
    subprocess.run(["curl", "-s", "--disable-eprt", "--ftp-port", "127.0.0.1", "-K", config],
                   check=True)
    return time.monotonic() - start


def check(folder, root, category, files):
    for name, size in files:
        got = os.path.join(folder, name)
        if not os.path.exists(got) or os.path.getsize(got) != size:
            sys.exit("Update.exe did not install %s" % name)
    with open(os.path.join(folder, "Setting", "ver.ini")) as f:
        if "ver=2" not in f.read():
            sys.exit("Update.exe did not record the version")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--small", type=int, default=500)
    parser.add_argument("--large-mb", type=int, default=200)
    parser.add_argument("build")
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    started = start_desktop()
    work = tempfile.mkdtemp(prefix="update-bench-")
    try:
        root = os.path.join(work, "root")
        os.mkdir(root)
        key, public_key = os.path.join(work, "key.pem"), os.path.join(work, "key.pub.pem")
        subprocess.run([sys.executable, TOOL, "keygen", key, public_key], check=True)
        rng = random.Random(17)
        small = release(root, "small", [("f%03d.dat" % i, rng.randint(1024, 65536))
                                        for i in range(args.small)], key)
        large = release(root, "large", [("big.dat", args.large_mb << 20)], key)
        release(root, "none", [], key)

        config_logging(level=logging.WARNING)
        authorizer = DummyAuthorizer()
        authorizer.add_anonymous(root, perm="elr")
        Handler.authorizer = authorizer
        server = FTPServer(("127.0.0.1", 0), Handler)
        port = server.address[1]
        threading.Thread(target=server.serve_forever, kwargs={"handle_exit": False},
                         daemon=True).start()

        fixed = []
        for _ in range(args.rounds):
            fixed.append(run_update(product(work, build, public_key, port, "none"), build, False))
        fixed_s = statistics.median(fixed)
        print("nothing newer (start, log-in, manifest, list, close): %.2f s" % fixed_s)

        mb = float(1 << 20)
        for label, category, files in (("small", "small", small), ("large", "large", large)):
            total = sum(size for _, size in files)
            ours, curls = [], []
            for _ in range(args.rounds):
                folder = product(work, build, public_key, port, category)
                ours.append(run_update(folder, build, True))
                check(folder, root, category, files)
                curls.append(run_curl(work, port, category, files))
            if label == "small":
                rate = lambda s: len(files) / s  # noqa: E731
                unit = "files/s"
            else:
                rate = lambda s: total / mb / s  # noqa: E731
                unit = "MB/s"
            print("%s: %d files, %.1f MB, %d rounds, whole processes, medians" %
                  (label, len(files), total / mb, args.rounds))
            whole = statistics.median(ours)
            print("  Update.exe: %8.1f %s  (%.2f s)" % (rate(whole), unit, whole))
            net = whole - fixed_s
            if label == "small":
                print("  Update.exe net of the fixed part: %.2f ms per file  (%.2f s)" %
                      (net * 1000 / len(files), net))
            elif net > 0:
                print("  Update.exe net of the fixed part: %8.1f MB/s  (%.2f s)" %
                      (total / mb / net, net))
            print("  curl:       %8.1f %s  (%.2f s)" % (rate(statistics.median(curls)), unit,
                                                       statistics.median(curls)))
            ratios = [c / o for o, c in zip(ours, curls)]
            print("  Update.exe/curl: %.2f (pairs: %s)" %
                  (statistics.median(ratios), " ".join("%.2f" % r for r in ratios)))
        server.close_all()
    finally:
        shutil.rmtree(work, ignore_errors=True)
        for pid in started:
            os.kill(pid, signal.SIGTERM)


if __name__ == "__main__":
    main()
