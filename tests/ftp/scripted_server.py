"""Misbehaving FTP servers for the client and updater tests: one asyncio
process listening on 127.0.0.1 on one port per behaviour. Each speaks just
enough FTP for an active-mode retrieval (any USER and PASS, TYPE, PORT, RETR)
and serves the files below ROOT ("/" between folder names), then misbehaves
in its own way.

    /usr/bin/python3 scripted_server.py ROOT [PREFIX] [--lists-whole]

prints PREFIX_NAME=PORT lines (PREFIX defaults to ZUB_SCRIPTED_PORT, NAME is
the class name in capitals with "_" between words: REFUSE_425_JOINED) and
READY,
and serves until killed. Every behaviour is a class below; its docstring says
what it does. With --lists-whole, the signed manifest and the update list
(names ending in update.manifest or update.ini) are served as Normal does, so
an update run reaches its product files before the server misbehaves.
"""
import asyncio
import os
import random
import re
import signal
import socket
import struct
import sys

# A wait the client is meant to outlast, in seconds: longer than any time-out
# the tests give the client, shorter than the time-out of a test program.
FOREVER = 120


class Session:
    """A well-behaved server: the base every behaviour changes."""

    def __init__(self, root, reader, writer):
        self.root = root
        self.heard = []  # the commands of this session, as Recorder tells them
        self.reader = reader
        self.writer = writer
        self.port_address = None
        writer.get_extra_info("socket").setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # ---- the control connection ----

    async def send(self, text):
        self.writer.write(text if isinstance(text, bytes) else text.encode("latin-1"))
        await self.writer.drain()

    async def reply(self, line):
        await self.send(line + "\r\n")

    async def run(self):
        await self.greet()
        while True:
            line = await self.reader.readline()
            if not line:
                return
            line = line.rstrip(b"\r\n").decode("latin-1")
            verb, _, argument = line.partition(" ")
            self.heard.append(verb.upper() + (" " + argument if verb.upper() in ("TYPE", "RETR")
                                              else ""))
            handler = getattr(self, "ftp_" + verb.upper(), None)
            if handler is None:
                await self.reply("502 Command not implemented.")
            elif await handler(argument) is False:
                return

    async def greet(self):
        await self.reply("220 Scripted server ready.")

    async def ftp_USER(self, argument):
        await self.reply("331 Password required.")

    async def ftp_PASS(self, argument):
        await self.reply("230 Logged in.")

    async def ftp_TYPE(self, argument):
        await self.reply("200 Type set.")

    async def ftp_QUIT(self, argument):
        await self.reply("221 Bye.")
        return False

    async def ftp_PORT(self, argument):
        try:
            parts = [int(x) for x in argument.split(",")]
            self.port_address = (".".join(str(x) for x in parts[:4]), parts[4] * 256 + parts[5])
        except (ValueError, IndexError):
            await self.reply("501 Bad PORT.")
            return
        await self.reply("200 PORT command successful.")

    lists_whole = False

    async def ftp_RETR(self, argument):
        path = self.local_path(argument)
        if path is None:
            await self.reply("550 No such file.")
            return
        with open(path, "rb") as f:
            content = f.read()
        if self.lists_whole and argument.endswith(("update.manifest", "update.ini")):
            return await self.retrieve_whole(content)
        return await self.retrieve(content)

    async def retrieve_whole(self, content):
        """The retrieval of a well-behaved server, whatever a behaviour changes."""
        await Session.reply(self, "150 Opening data connection (%d bytes)." % len(content))
        data = await Session.connect_data(self)
        if data is None:
            await Session.reply(self, "425 Cannot open data connection.")
            return
        await Session.send_data(self, data, content)
        await Session.reply(self, "226 Transfer complete.")

    def local_path(self, name):
        # The client asks for names with "/" between folders; a name holding
        # a backslash byte is one file of that name, as on most servers.
        # The command line was read as latin-1: its bytes come back unchanged.
        parts = [p for p in name.encode("latin-1").split(b"/") if p]
        if any(p in (b".", b"..") for p in parts):
            return None
        path = os.path.join(os.fsencode(self.root), *parts) if parts else None
        return path if path and os.path.isfile(path) else None

    # ---- the retrieval, piece by piece ----

    async def retrieve(self, content):
        await self.reply("150 Opening BINARY mode data connection (%d bytes)." % len(content))
        data = await self.connect_data()
        if data is None:
            await self.reply("425 Cannot open data connection.")
            return
        await self.send_data(data, content)
        await self.reply("226 Transfer complete.")

    async def connect_data(self, source="127.0.0.1"):
        if self.port_address is None:
            return None
        try:
            _, writer = await asyncio.open_connection(*self.port_address,
                                                      local_addr=(source, 0))
        except OSError:
            return None
        return writer

    async def send_data(self, data, content):
        try:
            data.write(content)
            await data.drain()
            data.close()
            await data.wait_closed()
        except OSError:
            pass


class Normal(Session):
    """Serves every file as asked."""


class SplitBytes(Session):
    """Sends every reply one byte per packet."""

    async def send(self, text):
        for i in range(len(text)):
            self.writer.write(text[i:i + 1] if isinstance(text, bytes)
                              else text[i].encode("latin-1"))
            await self.writer.drain()
            await asyncio.sleep(0.001)


class Joined(Session):
    """Sends the data first, then the preliminary and the final reply of a
    retrieval in one packet; the greeting is two replies in one packet."""

    async def greet(self):
        await self.send("220-Scripted server\r\n220 ready.\r\n")

    async def retrieve(self, content):
        data = await self.connect_data()
        if data is None:
            await self.reply("425 Cannot open data connection.")
            return
        await self.send_data(data, content)
        await self.send("150 Opening data connection (%d bytes).\r\n226 Transfer complete.\r\n"
                        % len(content))


class LongLine(Session):
    """Makes the reply to RETR a line of 100 KB."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection (%d bytes) %s." % (len(content), "x" * 102400))
        data = await self.connect_data()
        await self.send_data(data, content)
        await self.reply("226 Transfer complete.")


class ManyLines(Session):
    """Makes the reply to RETR a block of 10,000 continuation lines."""

    async def retrieve(self, content):
        lines = "150-Opening data connection (%d bytes).\r\n" % len(content)
        lines += "".join(" line %d of the notice\r\n" % i for i in range(10000))
        await self.send(lines + "150 Here it comes.\r\n")
        data = await self.connect_data()
        await self.send_data(data, content)
        await self.reply("226 Transfer complete.")


class NulByte(Session):
    """Puts a NUL byte into the greeting and the reply to RETR."""

    async def greet(self):
        await self.send("220 Scripted\0server ready.\r\n")

    async def retrieve(self, content):
        await self.send("150 Opening\0data connection (%d bytes).\r\n" % len(content))
        data = await self.connect_data()
        await self.send_data(data, content)
        await self.reply("226 Transfer\0complete.")


class NoSize(Session):
    """Announces no size."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection.")
        data = await self.connect_data()
        await self.send_data(data, content)
        await self.reply("226 Transfer complete.")


class Short(Session):
    """Announces the whole size, sends the first half and closes the data
    connection cleanly, then says the transfer is complete."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection (%d bytes)." % len(content))
        data = await self.connect_data()
        await self.send_data(data, content[:len(content) // 2])
        await self.reply("226 Transfer complete.")


class Refuse425(Session):
    """Answers RETR with 150 twice, then 425, and never connects."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection.")
        await asyncio.sleep(0.05)
        await self.reply("150 Still opening.")
        await asyncio.sleep(0.05)
        await self.reply("425 Cannot open data connection.")


class Refuse425Joined(Session):
    """Answers RETR with 150, 150 and 425 in one packet; never connects."""

    async def retrieve(self, content):
        await self.send("150 Opening.\r\n150 Still opening.\r\n425 Cannot open data connection.\r\n")


class Refuse421(Session):
    """Answers RETR with 150, then 421, and closes the control connection."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection.")
        await asyncio.sleep(0.05)
        await self.reply("421 Service not available, closing control connection.")
        return False


class Refuse421Joined(Session):
    """Answers RETR with 150 and 421 in one packet, and closes the control
    connection."""

    async def retrieve(self, content):
        await self.send("150 Opening data connection.\r\n"
                        "421 Service not available, closing control connection.\r\n")
        return False


class NeverConnects(Session):
    """Answers RETR with 150 and never connects to the PORT address."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection (%d bytes)." % len(content))
        await asyncio.sleep(FOREVER)


class Foreign(Session):
    """Connects to the PORT address from 127.0.0.2 only, and sends the file
    there."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection (%d bytes)." % len(content))
        data = await self.connect_data(source="127.0.0.2")
        if data is not None:
            await self.send_data(data, content)
        await asyncio.sleep(FOREVER)


class SilentData(Session):
    """Connects, sends the first half of the file and then nothing, with the
    data connection left open."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection (%d bytes)." % len(content))
        data = await self.connect_data()
        data.write(content[:len(content) // 2])
        await data.drain()
        await asyncio.sleep(FOREVER)
        data.close()


class Slow(Session):
    """Sends the file in four pieces with a pause between them; the pause is
    ZUB_FTP_SLOW_MS milliseconds (default 1000), to stay just under the
    client's time-out."""

    async def send_data(self, data, content):
        pause = int(os.environ.get("ZUB_FTP_SLOW_MS", "1000")) / 1000.0
        quarter = max(1, (len(content) + 3) // 4)
        try:
            for at in range(0, len(content), quarter):
                await asyncio.sleep(pause)
                data.write(content[at:at + quarter])
                await data.drain()
            data.close()
            await data.wait_closed()
        except OSError:
            pass


class Mute(Session):
    """Accepts the connection and says nothing."""

    async def greet(self):
        await asyncio.sleep(FOREVER)


class DropInTransfer(Session):
    """Sends half the file, then closes the control connection and the data
    connection."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection (%d bytes)." % len(content))
        data = await self.connect_data()
        data.write(content[:len(content) // 2])
        await data.drain()
        await asyncio.sleep(0.1)
        self.writer.close()
        await asyncio.sleep(0.1)
        data.close()
        return False


class Flood150(Session):
    """Answers PORT with "150" lines without end."""

    async def ftp_PORT(self, argument):
        while True:
            await self.send("150 Opening data connection.\r\n" * 50)
            await asyncio.sleep(0.002)


class FloodContinuation(Session):
    """Answers RETR with a "150-" block whose lines never end, and never
    connects."""

    async def retrieve(self, content):
        await self.send("150-Opening data connection.\r\n")
        while True:
            await self.send(" still opening\r\n" * 50)
            await asyncio.sleep(0.002)


class Recorder(Session):
    """Serves, whatever file is asked for, the commands of its session so far,
    one a line (the arguments of TYPE and RETR only); after a retrieval of a
    name ending in "bye" it closes the control connection."""

    async def ftp_RETR(self, argument):
        await self.retrieve("\n".join(self.heard).encode("latin-1"))
        if argument.endswith("bye"):
            return False


class RefuseType(Session):
    """Refuses every TYPE with 504."""

    async def ftp_TYPE(self, argument):
        await self.reply("504 Command not implemented for that parameter.")


class FloodComplete(Session):
    """Answers RETR with 150, then complete "226" replies without end, and
    never connects."""

    async def retrieve(self, content):
        await self.reply("150 Opening data connection (%d bytes)." % len(content))
        while True:
            await self.send("226 Transfer complete.\r\n" * 50)
            await asyncio.sleep(0.002)


class FloodAfterLogin(Session):
    """Logs in, then sends complete "200" replies without end, unasked."""

    async def ftp_PASS(self, argument):
        await self.reply("230 Logged in.")
        while True:
            await self.send("200 Noise.\r\n" * 50)
            await asyncio.sleep(0.002)


class EndlessLine(Session):
    """Answers RETR with a "150" line that never ends, and never connects."""

    async def retrieve(self, content):
        await self.send("150 Opening data connection ")
        while True:
            await self.send("x" * 4096)
            await asyncio.sleep(0.002)


class Chaos(Session):
    """For the soak: each retrieval meets a fault drawn at random (seeded by
    ZUB_SOAK_SEED), or none; the manifest and the update list more rarely
    than the product files, so that most runs reach them."""

    rng = None

    @classmethod
    def draw(cls, name):
        if cls.rng is None:
            cls.rng = random.Random(int(os.environ.get("ZUB_SOAK_SEED", "1")))
        listing = name.endswith(("update.manifest", "update.ini"))
        if cls.rng.random() < (0.9 if listing else 0.5):
            return "normal", 0.0
        return cls.rng.choice(["cut", "refuse", "wrong", "drop", "stall", "reset",
                               "split"]), cls.rng.random()

    async def ftp_RETR(self, argument):
        self.fault, self.where = Chaos.draw(argument)
        return await Session.ftp_RETR(self, argument)

    async def retrieve_whole(self, content):
        return await self.retrieve(content)  # lists meet faults too

    async def retrieve(self, content):
        fault, where = self.fault, self.where
        if fault == "refuse":
            await self.reply(["550 No such file.", "451 Local error.",
                              "425 Cannot open data connection."][int(where * 3)])
            return
        await self.reply("150 Opening data connection (%d bytes)." % len(content))
        if fault == "stall":
            await asyncio.sleep(FOREVER)
            return
        data = await self.connect_data()
        if data is None:
            await self.reply("425 Cannot open data connection.")
            return
        cut = int(len(content) * where)
        try:
            if fault == "cut":
                await self.send_data(data, content[:cut])
            elif fault == "wrong" and content:
                changed = bytearray(content)
                changed[min(cut, len(content) - 1)] ^= 0x5A
                await self.send_data(data, bytes(changed))
            elif fault in ("drop", "reset"):
                data.write(content[:cut])
                await data.drain()
                await asyncio.sleep(0.02)
                if fault == "drop":
                    self.writer.close()
                    data.close()
                    return False
                data.get_extra_info("socket").setsockopt(
                    socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                data.close()
                await self.reply("426 Connection reset.")
                return
            elif fault == "split":
                for at in range(0, len(content), 4096):
                    data.write(content[at:at + 4096])
                    await data.drain()
                    await asyncio.sleep(0.001)
                data.close()
            else:
                await self.send_data(data, content)
        except OSError:
            pass
        await self.reply("226 Transfer complete.")


BEHAVIOURS = [Normal, SplitBytes, Joined, LongLine, ManyLines, NulByte, NoSize, Short, Refuse425,
              Refuse425Joined, Refuse421, Refuse421Joined, NeverConnects, Foreign, SilentData, Slow,
              Mute, DropInTransfer, Flood150, FloodContinuation, Recorder, RefuseType,
              FloodComplete, FloodAfterLogin, EndlessLine, Chaos]


def env_name(cls):
    return re.sub(r"(?<=[a-z])(?=[A-Z0-9])|(?<=[0-9])(?=[A-Z])", "_", cls.__name__).upper()


async def serve(root, prefix, lists_whole):
    servers = []
    for cls in BEHAVIOURS:
        async def handle(reader, writer, cls=cls):
            try:
                session = cls(root, reader, writer)
                session.lists_whole = lists_whole
                await session.run()
            except (OSError, asyncio.IncompleteReadError, ConnectionError):
                pass
            finally:
                writer.close()

        server = await asyncio.start_server(handle, "127.0.0.1", 0)
        servers.append(server)
        print("%s_%s=%d" % (prefix, env_name(cls), server.sockets[0].getsockname()[1]))
    print("READY", flush=True)
    await asyncio.Event().wait()


def main():
    args = [a for a in sys.argv[1:] if a != "--lists-whole"]
    root = args[0]
    prefix = args[1] if len(args) > 1 else "ZUB_SCRIPTED_PORT"
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    asyncio.run(serve(root, prefix, "--lists-whole" in sys.argv))


if __name__ == "__main__":
    main()
