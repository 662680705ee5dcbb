#!/usr/bin/python3
"""The Windows game talking to a real score board (the Linux build's tornelle-scoreboard on a free
loopback port) through WinHTTP under Wine: a board's run watched by its address plays in the
window to the Linux build's last picture, a bad address ends the game with 2 and the reason, a game
played to its end with send=always in settings.ini is on the board, and a request that never gets
its answer does not hold the game's exit. The game is the shipped pictures and sounds with the
golden replays' stage table and script, run as a portable copy, so that its files stay out of the
prefix's %APPDATA%.
  tests/windows/board_exchange.py WINDOWS_BUILD LINUX_BUILD SCRATCH   (DISPLAY, WINEPREFIX set)"""
import contextlib
import json
import os
import shutil
import socket
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.request

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_frames import game_picture, wait_for_window, wait_gone, xdotool  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The shell's hold at a watched replay's end dims its last frame under a black of this opacity
# (shell/pause.cpp) and writes its caption on a band across the middle, left out of the comparison.
DIM_OPACITY = 128
CAPTION_ROWS = slice(200, 280)
# As window_frames.py allows the renderer a player gets: a channel 24 levels off, 5 % of the pixels.
TOLERANCE = 24
ALLOWED_OFF = 640 * 480 // 20


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def fnv1a(path):
    """The content identity's hash of a file (shell/content_identity.h): 64-bit FNV-1a, 16 hex digits."""
    value = 0xcbf29ce484222325
    for byte in open(path, "rb").read():
        value = ((value ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


class CBoard:
    """tornelle-scoreboard on a free loopback port, its board in folder, verifying against the
    game folder's content; stopped when done with."""

    def __init__(self, linux, folder, game):
        self.port = free_port()
        self.address = f"http://127.0.0.1:{self.port}"
        self.log = open(os.path.join(folder, "server.log"), "wb")
        self.process = subprocess.Popen(
            [os.path.join(linux, "tornelle-scoreboard"), "--data", os.path.join(folder, "board"), "--content", game,
             "--port", str(self.port), "--threads", "2", "--runs-per-minute", "0"], stdout=subprocess.DEVNULL,
            stderr=self.log)
        for _ in range(400):
            try:
                with urllib.request.urlopen(self.address + "/healthz", timeout=5):
                    return
            except OSError:
                time.sleep(0.025)
        self.stop()
        raise SystemExit(f"FAIL the score board did not start: {open(self.log.name).read()}")

    def get(self, path):
        with urllib.request.urlopen(self.address + path, timeout=30) as answer:
            return json.loads(answer.read())

    def post_run(self, name, replay):
        body = json.dumps({"name": name, "replay": replay}).encode()
        request = urllib.request.Request(self.address + "/api/runs", body, {"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as answer:
                return answer.status, json.loads(answer.read())
        except urllib.error.HTTPError as refusal:
            return refusal.code, refusal.read().decode(errors="replace")

    def names(self):
        board = self.get("/api/board")
        return [run["name"] for run in board["won"] + board["furthest"]]

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


class CNeverAnswers:
    """A loopback server that takes connections and sends the first line of an answer one byte
    every half second, forever: a request to it neither ends nor times out."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.address = f"http://127.0.0.1:{self.listener.getsockname()[1]}"
        self.requests = 0
        self.open = 0  # connections still taking bytes
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            connection, _ = self.listener.accept()
            threading.Thread(target=self.trickle, args=(connection,), daemon=True).start()

    def trickle(self, connection):
        connection.recv(4096)
        self.requests += 1
        self.open += 1
        try:
            for byte in b"HTTP/1.1 200 OK" * 1000:
                connection.send(bytes([byte]))
                time.sleep(0.5)
        except OSError:
            pass
        self.open -= 1


def wine_game(program, game, arguments, env, **more):
    return subprocess.Popen(["wine", os.path.join(program, "tornelle.exe"), "--data", game, *arguments], env=env, **more)


@contextlib.contextmanager
def wine_window(program, game, arguments, env, **more):
    """The game started under Wine for a check that opens its window: killed at the end if it is
    still running, and its window gone before the next check starts."""
    process = wine_game(program, game, arguments, env, **more)
    try:
        yield process
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        wait_gone("Tornelle")


def game_folder(folder):
    """The shipped content with the rules the golden replays were played by (tests/fixtures/replay)."""
    shutil.copytree(os.path.join(ROOT, "file"), os.path.join(folder, "file"))
    for name in ("stage.csv", "mes.txt"):
        shutil.copy(os.path.join(ROOT, "tests", "fixtures", "replay", "file", name), os.path.join(folder, "file"))
    return folder


def portable_copy(windows, folder):
    """The game and its DLLs with portable.txt beside them: settings.ini and the player's files there."""
    os.makedirs(folder)
    for name in os.listdir(windows):
        if name == "tornelle.exe" or name.endswith(".dll"):
            shutil.copy(os.path.join(windows, name), folder)
    open(os.path.join(folder, "portable.txt"), "w").close()
    return folder


def replay_over_shots(linux, game, replay, scratch):
    """The Linux build's last frames of the replay, dimmed as the hold at its end dims them."""
    frames = int(next(line.split()[1] for line in replay.splitlines() if line.startswith("frames ")))
    path = os.path.join(scratch, "watched.replay")
    with open(path, "w") as out:
        out.write(replay)
    arguments = [os.path.join(linux, "tornelle-replay"), "--dir", game, "--replay", path, "--frames", str(frames),
                 "--system-fonts", "off"]
    shots = [os.path.join(scratch, f"last-{frame}.png") for frame in range(frames - 2, frames + 1)]
    for frame, shot in zip(range(frames - 2, frames + 1), shots):
        arguments += ["--shot", f"{frame}:{shot}"]
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL)
    kept = 255 - DIM_OPACITY
    return [(numpy.asarray(Image.open(s).convert("RGB")).astype(int) * kept + 127) // 255 for s in shots]


def pixels_off(picture, shot):
    off = numpy.any(numpy.abs(picture.astype(int) - shot) > TOLERANCE, axis=2)
    off[CAPTION_ROWS, :] = False
    return int(numpy.count_nonzero(off))


def check_watch(program, linux, game, board, replay, run_id, env, scratch):
    """The board's run watched by its address plays in the window to the hold at its end, whose
    picture is the Linux build's last frame dimmed; a click closes it with 0. The number of failures."""
    shots = replay_over_shots(linux, game, replay, scratch)
    if min(pixels_off(numpy.zeros_like(shot), shot) for shot in shots) <= ALLOWED_OFF:
        print("FAIL the watched run's last frame, dimmed, cannot be told from a black window")
        return 1
    url = f"{board.address}/api/runs/{run_id}/replay"
    failures = 0
    with wine_window(program, game, ["--no-pause-on-focus-loss", "--watch", url], env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) as process:
        window, _ = wait_for_window("Tornelle", time.monotonic())
        best, picture = None, None
        deadline = time.monotonic() + 120  # a guard against a game that never gets there, not a speed
        while time.monotonic() < deadline and (best is None or best > ALLOWED_OFF):
            time.sleep(0.5)
            picture = game_picture(window)
            best = min(pixels_off(picture, shot) for shot in shots if shot.shape == picture.shape)
        if best <= ALLOWED_OFF:
            print(f"ok   --watch {url}: the run plays to its end, {best} pixels off the Linux build's last frame")
        else:
            kept = os.path.join(scratch, "watched-wine.png")
            Image.fromarray(picture).save(kept)
            print(f"FAIL --watch {url}: never the Linux build's last frame ({best} pixels off; kept as {kept})")
            failures += 1
        xdotool("mousemove", "--window", window, "320", "240", "click", "1")
        status = process.wait(timeout=60)
        if status != 0:
            print(f"FAIL the watched run, clicked at its end, ended with {status}: {process.stderr.read().decode()}")
            failures += 1
    return failures


def check_bad_addresses(program, game, board, env):
    """Each address the game cannot watch ends it before its window with 2 and the reason: a run
    the board does not have, nobody listening, and a server that takes the request and never
    answers (the download's own timeout ends it)."""
    failures = 0
    nobody = free_port()
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(4)  # never accepted: the system completes the connection, nothing answers
    for url, reason in ((f"{board.address}/api/runs/999999/replay", "cannot be downloaded (the server answered 404)"),
                        (f"http://127.0.0.1:{nobody}/x.replay", "cannot be downloaded (no answer: cannot connect)"),
                        (f"http://127.0.0.1:{silent.getsockname()[1]}/x.replay",
                         "cannot be downloaded (no answer: timed out)")):
        process = wine_game(program, game, ["--watch", url], env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            # A guard against a download that never ends, far past its 15-second timeout.
            error = process.communicate(timeout=120)[1].decode(errors="replace")
        except subprocess.TimeoutExpired:
            process.kill()
            error = process.communicate()[1].decode(errors="replace") + " (still waiting after 120 s)"
        if process.returncode == 2 and f"tornelle: {url}: {reason}" in error:
            print(f"ok   --watch {url}: ends with 2, saying {reason}")
        else:
            print(f"FAIL --watch {url}: ended with {process.returncode}, saying {error.strip()!r}, not {reason!r}")
            failures += 1
    silent.close()
    return failures


def check_sending(program, game, board, env):
    """With scoreboard= and send=always in settings.ini, a game clicked through to its end is sent
    and the board holds it under the name set. The number of failures."""
    settings = os.path.join(program, "settings.ini")
    with open(settings, "w") as out:
        out.write(f"scoreboard={board.address}\nsend=always\nname=Wine\n")
    failures = 0
    with wine_window(program, game, ["--no-pause-on-focus-loss"], env, stdout=subprocess.DEVNULL,
                     stderr=subprocess.PIPE) as process:
        window, _ = wait_for_window("Tornelle", time.monotonic())
        deadline = time.monotonic() + 300  # a guard: a clicked game ends within a minute or two
        while time.monotonic() < deadline and "Wine" not in board.names():
            for _ in range(8):
                xdotool("mousemove", "--window", window, "320", "240", "click", "1")
                time.sleep(0.25)
        names = board.names()
        if "Wine" in names:
            print("ok   send=always: a game played to its end under Wine is on the board as Wine")
        else:
            print(f"FAIL send=always: the board holds {names}, no run of Wine's")
            failures += 1
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "ctrl+q")
        process.wait(timeout=60)
    return failures


def check_exit_under_way(program, game, env):
    """The board's table asked of a server that never answers (B on the title), then Ctrl+Q: the game
    ends with 0 while its request is still under way. The number of failures."""
    silent = CNeverAnswers()
    failures = 0
    with wine_window(program, game, ["--no-pause-on-focus-loss", "--scoreboard", silent.address], env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as process:
        window, _ = wait_for_window("Tornelle", time.monotonic())
        for _ in range(100):
            if silent.requests:
                break
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "--window", window, "b")
            time.sleep(0.5)
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "--window", window, "ctrl+q")
        asked = time.monotonic()
        # A guard far past the thread's one-second wait: a held exit never ends, as the request does not.
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            status = None
        seconds = time.monotonic() - asked
        if silent.requests and status == 0:
            print(f"ok   a request that never gets its answer does not hold the exit (Ctrl+Q to the end: {seconds:.1f} s)")
        else:
            print(f"FAIL with a request under way ({silent.requests} made), Ctrl+Q ended the game with {status} "
                  f"after {seconds:.1f} s")
            failures += 1
        print(f"windows_exit_with_request_under_way: {seconds:.2f} s")
    return failures


def main():
    windows, linux, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(scratch, exist_ok=True)
    game = game_folder(os.path.join(scratch, "game"))
    env = {k: v for k, v in os.environ.items() if k != "SDL_RENDER_DRIVER"}  # the renderer players get
    program = portable_copy(windows, os.path.join(scratch, "program"))
    board = CBoard(linux, scratch, game)
    failures = 0
    try:
        replay = open(os.path.join(ROOT, "tests", "replays", "lost_game.replay")).read()
        replay += f"stages {fnv1a(os.path.join(game, 'file', 'stage.csv'))}\n"
        replay += f"script {fnv1a(os.path.join(game, 'file', 'mes.txt'))}\n"
        status, run = board.post_run("Ami", replay)
        if status != 201:
            print(f"FAIL the board refused the golden lost game: {status} {run}")
            return 1
        failures += check_watch(program, linux, game, board, replay, run["id"], env, scratch)
        failures += check_bad_addresses(program, game, board, env)
        failures += check_sending(program, game, board, env)
        failures += check_exit_under_way(program, game, env)
    finally:
        board.stop()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
