#!/usr/bin/python3
"""The Windows game's real window under Wine and Xvfb: the title and the first two story pages,
reached by real clicks, must show 0 pixels off what the Linux build's tornelle-replay draws for
the same page (with no system fonts, as Windows draws with the game's own font), once on SDL's
software renderer and once on the renderer a player gets by default, which must keep the picture
whole through full screen (F11 from the window's first size, as Alt+Enter), a resize and a
minimise and restore. With the player's score file read-only, the title shows the notice that
scores are not saved, and only there, for its five seconds. Also times how long each build takes
from its start to its window, in the same run.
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


def game_picture(window):
    """The game's 640 x 480 picture inside the window, as the kit lays it out for the window's
    size: scaled by the largest whole factor that fits, centred on black; taken back to 1x. (Under
    Wine the window's contents read back smaller than the window after an outside resize: what
    lies past them counts as black.)"""
    whole = capture(window)
    width, height = window_size(window)
    if width < whole.shape[1] or height < whole.shape[0] or width == 0:
        height, width = whole.shape[:2]
    padded = numpy.zeros((height, width, 3), dtype=whole.dtype)
    padded[:min(height, whole.shape[0]), :min(width, whole.shape[1])] = whole[:height, :width]
    factor = max(1, min(width // 640, height // 480))
    left, top = (width - 640 * factor) // 2, (height - 480 * factor) // 2
    return padded[top:top + 480 * factor:factor, left:left + 640 * factor:factor]


# How far a colour channel may stray before a pixel counts as off: 0 on the software renderer,
# which blends as the Linux build does; a little on a graphics card's, which rounds its blends of
# the translucent pictures otherwise (a lost texture is black, hundreds of levels off).
tolerance = 0
# How many pixels may be off: none on the software renderer; on a graphics card's, the few its
# text and blends place otherwise (under 5 %: a lost background or dialogue box is half the picture).
allowed_off = 0
# Where a shell overlay draws what the Linux pictures (watched replays) never hold, as (rows,
# columns) slices: the story's skip hint, the title's records and practice rows.
ignored = []
TITLE_RECORDS = (slice(360, 480), slice(200, 500))


def fewest_off(window, shots, seconds=6):
    """The fewest pixels by which the window's picture differs from any of the shots, looked at
    until one matches or the time is up (a page may still be coming in)."""
    best = None
    deadline = time.monotonic() + seconds
    while True:
        picture = game_picture(window)
        for shot in shots:
            if picture.shape != shot.shape:
                continue
            strays = numpy.abs(picture.astype(int) - shot.astype(int)) > tolerance
            off_pixels = numpy.any(strays, axis=2)
            for rows, columns in ignored:
                off_pixels[rows, columns] = False
            off = int(numpy.count_nonzero(off_pixels))
            best = off if best is None else min(best, off)
        if (best is not None and best <= allowed_off) or time.monotonic() > deadline:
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


def window_size(window):
    said = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
    for line in said.splitlines():
        if "Geometry:" in line:
            width, height = line.split()[-1].split("x")
            return int(width), int(height)
    return 0, 0


def wait_size(window, wanted, seconds=10):
    """Waits until the window has the wanted size (or any other than the given one with
    wanted=("not", size)); its size then."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        size = window_size(window)
        if (size != wanted[1]) if wanted[0] == "not" else (size == wanted):
            return size
        time.sleep(0.1)
    return window_size(window)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class CGame:
    """One run of tornelle.exe in a folder, stopped when done with."""

    def __init__(self, windows, folder, env, arguments=()):
        self.process = subprocess.Popen(["wine", os.path.join(windows, "tornelle.exe"), *arguments], cwd=folder,
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window, _ = wait_for_window("Tornelle", time.monotonic())

    def stop(self):
        self.process.kill()
        self.process.wait()


def check_pages(game, replay, shots_folder, scratch, label):
    """The title and the first two story pages, reached by clicks; the number of failures. The
    first story page's bottom band holds the shell's skip hint."""
    global ignored
    failures = 0
    pages = [("title", [], 120, [TITLE_RECORDS]), ("story page 1", [2], 200, [(slice(436, 480), slice(None))]),
             ("story page 2", [2, 4], 300, [])]
    for number, (what, presses, first, hint) in enumerate(pages):
        if number > 0:
            subprocess.run(["xdotool", "mousemove", "--window", game.window, "320", "240", "click", "1"], check=True)
            time.sleep(1.0)
        ignored = hint
        failures += report(game.window, desktop_shots(replay, shots_folder, presses, first), scratch, f"{label}: {what}")
        ignored = []
    return failures


def report(window, shots, scratch, what, seconds=6):
    off, picture = fewest_off(window, shots, seconds)
    if off <= allowed_off:
        print(f"ok   {what}: {off} pixels off the Linux build's picture (at most {allowed_off})")
        return 0
    kept = os.path.join(scratch, what.replace(" ", "-").replace(":", "").replace(",", "") + "-wine.png")
    Image.fromarray(capture(window)).save(kept)
    print(f"FAIL {what}: {off} pixels off the nearest Linux picture (the window is kept as {kept})")
    return 1


def check_window_changes(game, title_shots, scratch):
    """The default renderer's picture through full screen, a resize and a minimise and restore,
    each compared with the title's; the number of failures."""
    global ignored
    ignored = [TITLE_RECORDS]
    failures = 0
    first = window_size(game.window)
    screen = tuple(int(n) for n in subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                                  text=True).stdout.split())
    for key, what in (("F11", "F11"), ("alt+Return", "Alt+Enter")):
        xdotool("windowfocus", "--sync", game.window)
        xdotool("key", "--window", game.window, key)
        size = wait_size(game.window, screen)
        if size != screen:
            print(f"FAIL {what} from the window's first size {first}: the window is {size}, not the screen's {screen}")
            failures += 1
        failures += report(game.window, title_shots, scratch, f"full screen by {what} from {first[0]}x{first[1]}")
        xdotool("key", "--window", game.window, key)
        wait_size(game.window, first)
        failures += report(game.window, title_shots, scratch, f"back in a window after {what}")
    xdotool("windowsize", game.window, "900", "700")
    size = wait_size(game.window, (900, 700))
    failures += report(game.window, title_shots, scratch, f"resized to {size[0]}x{size[1]}")
    xdotool("windowsize", game.window, str(first[0]), str(first[1]))
    wait_size(game.window, first)
    failures += report(game.window, title_shots, scratch, f"back to {first[0]}x{first[1]}")
    # Minimised and restored (this run does not pause in the background, so that the title stays
    # whether or not the X server's lack of a window manager lets the window be minimised).
    xdotool("windowminimize", "--sync", game.window)
    time.sleep(1.0)
    xdotool("windowactivate", "--sync", game.window)
    time.sleep(1.0)
    failures += report(game.window, title_shots, scratch, "minimised and restored")
    ignored = []
    return failures


def check_notice(windows, game_folder, env, title_shots, scratch):
    """With the player's score file read-only, the title shows the notice (only in its corner) for
    five seconds, then nothing but the title; the number of failures."""
    global ignored
    appdata = subprocess.run(["wine", "cmd", "/c", "echo %APPDATA%"], capture_output=True, text=True,
                             env=env).stdout.strip()
    folder = subprocess.run(["winepath", "-u", appdata + "\\Tornelle"], capture_output=True, text=True,
                            env=env).stdout.strip()
    os.makedirs(folder, exist_ok=True)
    score = os.path.join(folder, "score.dat")
    with open(score, "wb") as table:
        table.write(bytes.fromhex("50c30000409c0000204e000088130000e8030000"))
    os.chmod(score, 0o444)
    failures = 0
    game = CGame(windows, game_folder, env)
    try:
        time.sleep(1.5)
        picture = game_picture(game.window)
        # Against the title's nearest picture, every pixel off must lie in the notice's corner.
        corner = numpy.zeros(picture.shape[:2], dtype=bool)
        corner[:80, :320] = True
        elsewhere = ~corner
        elsewhere[TITLE_RECORDS] = False  # the records rows are no Linux picture's either
        masks = [numpy.any(numpy.abs(picture.astype(int) - shot.astype(int)) > tolerance, axis=2)
                 for shot in title_shots if shot.shape == picture.shape]
        best = min(masks, key=lambda mask: int(numpy.count_nonzero(mask & elsewhere)))
        outside, inside = int(numpy.count_nonzero(best & elsewhere)), int(numpy.count_nonzero(best & corner))
        if outside <= 640 * 480 // 20 and inside > 500:
            print(f"ok   a read-only score file: the title shows the notice in its corner ({inside} pixels; {outside} off outside it)")
        else:
            kept = os.path.join(scratch, "notice-wine.png")
            Image.fromarray(picture).save(kept)
            print(f"FAIL a read-only score file: {inside} pixels off in the notice's corner, {outside} outside it "
                  f"(kept as {kept})")
            failures += 1
        time.sleep(5.0)
        ignored = [TITLE_RECORDS]
        failures += report(game.window, title_shots, scratch, "the notice gone after five seconds")
        ignored = []
    finally:
        game.stop()
        os.chmod(score, 0o644)
        os.remove(score)
    return failures


def main():
    windows, linux, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    replay = os.path.join(linux, "tornelle-replay")
    shots_folder = os.path.join(scratch, "shots")
    os.makedirs(shots_folder, exist_ok=True)
    os.symlink(os.path.join(ROOT, "file"), os.path.join(shots_folder, "file"))
    game_folder = os.path.join(scratch, "game")
    os.makedirs(game_folder, exist_ok=True)
    os.symlink(os.path.join(windows, "file.dat"), os.path.join(game_folder, "file.dat"))
    software = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    players = {k: v for k, v in software.items() if k != "SDL_RENDER_DRIVER"}
    title_shots = desktop_shots(replay, shots_folder, [], 120)

    global tolerance, allowed_off
    failures = 0
    for label, env, arguments in (("software renderer", software, []),
                                  ("default renderer", players, ["--no-pause-on-focus-loss"])):
        tolerance = 0 if env is software else 24
        allowed_off = 0 if env is software else 640 * 480 // 20
        game = CGame(windows, game_folder, env, arguments)
        try:
            if label == "default renderer":
                time.sleep(1.0)
                failures += check_window_changes(game, title_shots, scratch)
            failures += check_pages(game, replay, shots_folder, scratch, label)
        finally:
            game.stop()
        wait_gone("Tornelle")
    failures += check_notice(windows, game_folder, players, title_shots, scratch)
    wait_gone("Tornelle")

    wine_start = start_seconds(["wine", os.path.join(windows, "tornelle.exe")], game_folder, "Tornelle", software)
    linux_folder = os.path.join(scratch, "linux")
    os.makedirs(linux_folder, exist_ok=True)
    os.symlink(os.path.join(ROOT, "file"), os.path.join(linux_folder, "file"))
    linux_start = start_seconds([os.path.join(linux, "tornelle")], linux_folder, "Tornelle", software)
    print(f"windows_start_under_wine: {wine_start:.2f} s")
    print(f"linux_start: {linux_start:.2f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
