#!/usr/bin/python3
"""The Windows game's real window under Wine and Xvfb: the title and the first two story pages,
reached by real clicks, must show 0 pixels off what the Linux build's tornelle-replay draws for
the same page (with no system fonts, as Windows draws with the game's own font). Also times how
long each build takes from its start to its window, in the same run.
  tests/windows/window_frames.py WINDOWS_BUILD LINUX_BUILD SCRATCH   (DISPLAY, WINEPREFIX set)"""
import os
import subprocess
import sys
import time

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwd_picture import read_xwd  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The title's and a story page's pictures repeat every 60 frames (the cook's turns, the prompt).
CYCLE = 60


def desktop_shots(replay, folder, presses, first):
    """The Linux build's pictures of frames first .. first + CYCLE - 1."""
    arguments = [replay, "--dir", folder, "--seed", "1", "--press", ",".join(map(str, presses)),
                 "--frames", str(first + CYCLE - 1), "--system-fonts", "off"]
    paths = []
    for frame in range(first, first + CYCLE):
        paths.append(os.path.join(folder, f"shot-{frame}.png"))
        arguments += ["--shot", f"{frame}:{paths[-1]}"]
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL)
    return [numpy.asarray(Image.open(p).convert("RGB")) for p in paths]


def wait_for_window(name, started, seconds=60):
    """The id of the first window named name, and the seconds since started when it appeared."""
    while time.monotonic() - started < seconds:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0], time.monotonic() - started
        time.sleep(0.05)
    raise SystemExit(f"FAIL no window named {name} within {seconds} s")


def capture(window):
    return read_xwd(subprocess.run(["xwd", "-id", window, "-silent"], capture_output=True, check=True).stdout)


def fewest_off(window, shots, seconds=6):
    """The fewest pixels by which the window differs from any of the shots, looked at until one
    matches or the time is up (a page may still be coming in)."""
    best = None
    deadline = time.monotonic() + seconds
    while True:
        picture = capture(window)
        for shot in shots:
            if picture.shape != shot.shape:
                continue
            off = int(numpy.count_nonzero(numpy.any(picture != shot, axis=2)))
            best = off if best is None else min(best, off)
        if best == 0 or time.monotonic() > deadline:
            return best, picture
        time.sleep(0.2)


def wait_gone(name, seconds=20):
    """Waits until no window named name is left (an ended game's may linger a moment)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True).stdout:
            return
        time.sleep(0.05)
    raise SystemExit(f"FAIL a window named {name} is still there after {seconds} s")


def start_seconds(command, cwd, name, env):
    """Seconds from starting a game to its window, the game then ended."""
    wait_gone(name)
    started = time.monotonic()
    game = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        _, seconds = wait_for_window(name, started)
    finally:
        game.kill()
        game.wait()
    return seconds


def main():
    windows, linux, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    replay = os.path.join(linux, "tornelle-replay")
    shots_folder = os.path.join(scratch, "shots")
    os.makedirs(shots_folder, exist_ok=True)
    os.symlink(os.path.join(ROOT, "file"), os.path.join(shots_folder, "file"))
    game_folder = os.path.join(scratch, "game")
    os.makedirs(game_folder, exist_ok=True)
    os.symlink(os.path.join(windows, "file.dat"), os.path.join(game_folder, "file.dat"))
    env = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")

    failures = 0
    game = subprocess.Popen(["wine", os.path.join(windows, "tornelle.exe")], cwd=game_folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window, _ = wait_for_window("Tornelle", time.monotonic())
        pages = [("title", [], 120), ("story page 1", [2], 200), ("story page 2", [2, 4], 300)]
        for number, (what, presses, first) in enumerate(pages):
            if number > 0:
                subprocess.run(["xdotool", "mousemove", "--window", window, "320", "240", "click", "1"], check=True)
                time.sleep(1.0)
            off, picture = fewest_off(window, desktop_shots(replay, shots_folder, presses, first))
            if off == 0:
                print(f"ok   {what}: 0 pixels off the Linux build's picture")
            else:
                kept = os.path.join(scratch, what.replace(" ", "-") + "-wine.png")
                Image.fromarray(picture).save(kept)
                print(f"FAIL {what}: {off} pixels off the nearest Linux picture (the window is kept as {kept})")
                failures += 1
    finally:
        game.kill()
        game.wait()

    wine_start = start_seconds(["wine", os.path.join(windows, "tornelle.exe")], game_folder, "Tornelle", env)
    linux_folder = os.path.join(scratch, "linux")
    os.makedirs(linux_folder, exist_ok=True)
    os.symlink(os.path.join(ROOT, "file"), os.path.join(linux_folder, "file"))
    linux_start = start_seconds([os.path.join(linux, "tornelle")], linux_folder, "Tornelle", env)
    print(f"windows_start_under_wine: {wine_start:.2f} s")
    print(f"linux_start: {linux_start:.2f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
