#!/usr/bin/python3
"""The maker's FTP server, served from a local folder on 127.0.0.1.

Builds the server's folder tree under a root folder and serves it with pyftpdlib:
every public folder can be read, the folder of the uploaded logs can also be written.
The listening port is printed as "PORT <n>" and, with --port-file, written to a file
(atomically, so a reader never sees half of it). SIGTERM or SIGINT stop the server
cleanly; with --stop-on-eof, so does the end of its standard input, which lets a
parent that dies take the server with it.

Run with /usr/bin/python3: another python3 first on PATH may lack pyftpdlib.

Other tools extend it through prepare_root() (what the root holds) and
add_arguments() (their own options).
"""

import argparse
import logging
import os
import shutil
import signal
import sys
import tempfile
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

PUBLIC_FOLDERS = (
    "www/olvaxen/publico/instaladores",
    "www/olvaxen/publico/programas",
    "www/olvaxen/publico/relatorios",
    "www/olvaxen/publico/arquivos",
    "www/olvaxen/publico/utilitarios",
    "www/olvaxen/publico/NFe",
)
UPLOAD_FOLDER = "www/olvaxen/instalacoes"

READ_PERMISSIONS = "elr"
WRITE_PERMISSIONS = "elradfmwMT"


def add_arguments(parser):
    parser.add_argument("--root", help="folder served as the server's '/' (default: a new temporary folder)")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: a free one)")
    parser.add_argument("--port-file", help="file that receives the port number once the server listens")
    parser.add_argument("--user", default="olvaxen")
    parser.add_argument("--password", default="olvaxen-teste")
    parser.add_argument("--transcript", help="file that receives every command the server gets (PASS masked)")
    parser.add_argument("--drop-after", type=int, default=-1,
                        help="close the data connection of every download after this many bytes")
    parser.add_argument("--drop-times", type=int, default=-1,
                        help="with --drop-after: drop only this many downloads, then send whole ones")
    parser.add_argument("--drop-as-complete", action="store_true",
                        help="with --drop-after: answer 226 (complete) for a dropped download, as a server that "
                             "lost the end of its file may")
    parser.add_argument("--refuse", action="append", default=[], metavar="COMMAND",
                        help="answer this command with 502, as a server that lacks it (repeatable)")
    parser.add_argument("--hang-up-on", action="append", default=[], metavar="COMMAND",
                        help="close the control connection when this command (or 'COMMAND ARGUMENT') arrives "
                             "(repeatable)")
    parser.add_argument("--answer", action="append", default=[], metavar="COMMAND=REPLY",
                        help="answer this command (or 'COMMAND ARGUMENT') with REPLY, where {password} stands for "
                             "the server's password and \\r, \\n for line breaks, as a hostile server may "
                             "(repeatable)")
    parser.add_argument("--answer-times", type=int, default=-1,
                        help="give each --answer only this many times, then serve the command as usual")
    parser.add_argument("--drip", type=int, default=0, metavar="BYTES",
                        help="send downloads at about this many bytes per second, in bursts")
    parser.add_argument("--ignore-rest", action="store_true",
                        help="accept REST (350) and still send every download from its first byte")
    parser.add_argument("--change-after-drop", metavar="MODE",
                        help="with --drop-after: once a download was dropped, change its file: 'shrink:N' cuts it "
                             "to N bytes, 'rewrite' gives it other bytes of the same size and a later "
                             "modification time, 'rewrite-from:N' does so from byte N on only, "
                             "'rewrite-same-time' keeps the modification time")
    parser.add_argument("--silent-on", action="append", default=[], metavar="COMMAND",
                        help="never answer this command (or 'COMMAND ARGUMENT'), as a server that stopped "
                             "(repeatable)")
    parser.add_argument("--greeting-bytes", type=int, default=0, metavar="BYTES",
                        help="greet with one reply line this long, as a hostile server may")
    parser.add_argument("--greeting-drip", type=float, default=0.0, metavar="SECONDS",
                        help="send the greeting one byte every this many seconds")
    parser.add_argument("--reply-delay", type=float, default=0.0, metavar="SECONDS",
                        help="wait this long before handling each command, as a distant server does")
    parser.add_argument("--auth-delay", type=float, default=3.0,
                        help="seconds the server waits before refusing a log-in")
    parser.add_argument("--served", help="file that receives one line per download: the bytes sent and the file")
    parser.add_argument("--rate", type=int, default=0, help="bytes per second each download is sent at (0: no bound)")
    parser.add_argument("--stop-on-eof", action="store_true", help="stop when standard input ends")
    parser.add_argument("--quiet", action="store_true", help="log warnings only")


def prepare_root(root, args):
    """Creates the server's folder tree under root (existing content is kept)."""
    for folder in PUBLIC_FOLDERS + (UPLOAD_FOLDER,):
        os.makedirs(os.path.join(root, folder), exist_ok=True)


def change_file(path, mode):
    before = os.stat(path)
    if mode.startswith("shrink:"):
        with open(path, "r+b") as changed:
            changed.truncate(int(mode.split(":", 1)[1]))
    else:
        start = int(mode.split(":", 1)[1]) if mode.startswith("rewrite-from:") else 0
        with open(path, "r+b") as changed:
            changed.seek(start)
            data = changed.read()
            changed.seek(start)
            changed.write(bytes(byte ^ 0x5A for byte in data))
    if mode == "rewrite-same-time":
        os.utime(path, (before.st_atime, before.st_mtime))
        return
    stat = os.stat(path)
    os.utime(path, (stat.st_atime, stat.st_mtime + 60))


def make_dtp_handler(drop_after, drop_times=-1, served=None, rate=0, change_after_drop=None, drop_as_complete=False):
    drops = {"left": drop_times}
    base = DTPHandler
    if rate > 0:
        class RateDTPHandler(ThrottledDTPHandler):
            """Sends at `rate` bytes a second from the first byte on. pyftpdlib's own throttle
            counts a second's worth before it first waits, so a download smaller than that went
            out at full speed."""
            write_limit = rate

            def _throttle_bandwidth(self, len_chunk, max_speed):
                now = time.monotonic()
                if not self._datacount:
                    self._timenext = now
                self._datacount += len_chunk
                ahead = self._timenext + self._datacount / max_speed - now
                if ahead > 0:
                    self.del_channel()
                    self._cancel_throttler()
                    self._throttler = self.ioloop.call_later(
                        ahead, lambda: self.add_channel(events=self.ioloop.WRITE), _errback=self.handle_error)
        base = RateDTPHandler
    if served is not None:
        counted_base = base

        class CountingDTPHandler(counted_base):
            """Notes what each download sent, whole or cut short."""

            def close(self):
                if not self.receive and not getattr(self, "_counted", False) and self.file_obj is not None:
                    self._counted = True
                    served.write("%d %s\n" % (self.tot_bytes_sent, os.path.basename(self.file_obj.name)))
                super().close()

        base = CountingDTPHandler
    if drop_after < 0:
        return base

    class DroppingDTPHandler(base):
        """Sends at most drop_after bytes of a download, then closes the data connection;
        with drop_times >= 0 only that many downloads are dropped."""

        def use_sendfile(self):
            return False

        def send(self, data):
            if drops["left"] == 0:
                return super().send(data)
            remaining = drop_after - self.tot_bytes_sent
            if remaining <= 0:
                if drops["left"] > 0:
                    drops["left"] -= 1
                if change_after_drop and self.file_obj is not None:
                    change_file(self.file_obj.name, change_after_drop)
                if drop_as_complete:
                    self.producer_fifo.clear()
                self.handle_close()
                return 0
            return super().send(data[:remaining])

    return DroppingDTPHandler


def command_key(text):
    """'retr Nome.zip' -> 'RETR Nome.zip': commands compare without case, their arguments with it."""
    command, _, argument = text.partition(" ")
    return command.upper() + (" " + argument if argument else "")


def make_handler(args, root):
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, root, perm=READ_PERMISSIONS)
    authorizer.override_perm(args.user, os.path.join(root, UPLOAD_FOLDER), perm=WRITE_PERMISSIONS,
                             recursive=True)
    transcript = open(args.transcript, "a", buffering=1) if args.transcript else None
    refused = {command.upper() for command in args.refuse}
    hang_up = {command_key(command) for command in args.hang_up_on}
    answers = {}
    for answer in args.answer:
        command, reply = answer.split("=", 1)
        reply = reply.replace("{password}", args.password).replace("\\r", "\r").replace("\\n", "\n")
        answers[command_key(command)] = reply
    silent = {command_key(command) for command in args.silent_on}
    answered = {}

    def matching(keys, cmd, arg):
        with_arg = "%s %s" % (cmd, arg) if arg else cmd
        return with_arg if with_arg in keys else cmd if cmd in keys else None

    def answer(cmd, arg):
        key = matching(answers, cmd, arg)
        if key is None or answered.get(key, 0) == args.answer_times:
            return None
        answered[key] = answered.get(key, 0) + 1
        return answers[key]

    class FixtureHandler(FTPHandler):
        def handle(self):
            if args.greeting_drip <= 0:
                return super().handle()
            self.on_connect()
            self.drip_greeting("220 %s\r\n" % self.banner)

        def drip_greeting(self, left):
            if left and not self._closed:
                self.push(left[0])
                self.ioloop.call_later(args.greeting_drip, self.drip_greeting, left[1:])

        def pre_process_command(self, line, cmd, arg):
            if args.reply_delay > 0:
                self.ioloop.call_later(args.reply_delay, self.handle_later, line, cmd, arg)
            else:
                self.handle_now(line, cmd, arg)

        def handle_later(self, line, cmd, arg):
            if not self._closed:
                self.handle_now(line, cmd, arg)

        def handle_now(self, line, cmd, arg):
            if transcript:
                transcript.write(("PASS ****" if cmd == "PASS" else line) + "\n")
            reply = answer(cmd, arg)
            if matching(hang_up, cmd, arg):
                self.close()
            elif matching(silent, cmd, arg):
                pass
            elif cmd in refused:
                self.respond("502 Command not implemented.")
            elif reply is not None:
                self.respond(reply)
            else:
                super().pre_process_command(line, cmd, arg)

        def ftp_REST(self, line):
            super().ftp_REST(line)
            if args.ignore_rest:
                self._restart_position = 0

    FixtureHandler.authorizer = authorizer
    served = open(args.served, "a", buffering=1) if args.served else None
    FixtureHandler.dtp_handler = make_dtp_handler(args.drop_after, args.drop_times, served, args.rate,
                                                  args.change_after_drop, args.drop_as_complete)
    if args.drip:
        FixtureHandler.dtp_handler = type("DrippingDTPHandler", (ThrottledDTPHandler,), {"write_limit": args.drip})
    FixtureHandler.auth_failed_timeout = args.auth_delay
    FixtureHandler.banner = "Servidor de teste Olvaxen pronto."
    if args.greeting_bytes > 0:
        FixtureHandler.banner = "x" * args.greeting_bytes
    return FixtureHandler


def announce_port(port, port_file):
    print("PORT %d" % port, flush=True)
    if port_file:
        partial = port_file + ".part"
        with open(partial, "w") as out:
            out.write("%d\n" % port)
        os.replace(partial, port_file)


def stop_on_signals():
    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)


# How long the server may take to close its connections once its input ends; a test that
# closed it waits for it, so past this the process ends as it is.
STOP_SECONDS = 10


def watch_stdin():
    main = threading.main_thread().ident

    def wait_for_eof():
        while sys.stdin.buffer.read(4096):
            pass
        # To the main thread itself: a signal that lands on this thread only sets a flag, and
        # the main thread would not see it before its poll ends, which the connections' idle
        # timeout (300 s) or nothing at all may decide.
        deadline = threading.Timer(STOP_SECONDS, os._exit, (1,))
        deadline.daemon = True
        deadline.start()
        signal.pthread_kill(main, signal.SIGTERM)

    threading.Thread(target=wait_for_eof, daemon=True).start()


def serve(args):
    own_root = args.root is None
    root = os.path.realpath(args.root or tempfile.mkdtemp(prefix="olv-ftp-"))
    try:
        prepare_root(root, args)
        server = FTPServer(("127.0.0.1", args.port), make_handler(args, root))
        stop_on_signals()
        announce_port(server.socket.getsockname()[1], args.port_file)
        if args.stop_on_eof:
            watch_stdin()
        server.serve_forever(handle_exit=True)
    finally:
        if own_root:
            shutil.rmtree(root, ignore_errors=True)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_arguments(parser)
    args = parser.parse_args(argv)
    logging.basicConfig(level=logging.WARNING if args.quiet else logging.INFO, stream=sys.stderr)
    serve(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
