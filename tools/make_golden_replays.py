#!/usr/bin/python3
"""Finds press lists that play the replay fixture's games (a won game, a lost game, and one with
Bad stops and a cooked dish after a combo) and writes them with their traces to tests/replays.

Run from the repository root after building: /usr/bin/python3 tools/make_golden_replays.py
A replay is deterministic, so each stop is found by trying press frames one after another and
replaying from the start until the stop turns out as wanted."""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
REPLAY = ROOT / "build" / "tornelle-replay"
FIXTURE = ROOT / "tests" / "fixtures" / "replay"
FONT = Path("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf")
OUT = ROOT / "tests" / "replays"
SPINNING, STOP_PAUSE, STAGE_CLEAR, GAME_OVER, START_PROMPT, ALL_CLEAR = 10, 2, 20, 30, 1, 60


def run(workdir, seed, presses, frames):
    trace = Path(workdir) / "trace.txt"
    (Path(workdir) / "score.dat").unlink(missing_ok=True)
    subprocess.run([str(REPLAY), "--dir", workdir, "--seed", str(seed), "--press", ",".join(map(str, presses)),
                    "--frames", str(frames), "--trace", str(trace)], check=True)
    return [list(map(int, line.split())) for line in trace.read_text().splitlines()]


def outcome(rows, after):
    """The first stop evaluated after frame `after`: 'great', 'miss', 'bad', 'cook' or None."""
    for prev, row in zip(rows, rows[1:]):
        if row[0] <= after or prev[1] != SPINNING or row[1] == SPINNING:
            continue
        if row[1] == STAGE_CLEAR:
            return "cook", row[0]
        life_lost = prev[4] - row[4]
        return {0: "great", 5: "miss", 10: "bad"}.get(life_lost, "miss" if row[1] == GAME_OVER else None), row[0]
    return None, None


def play(workdir, seed, goals):
    """Presses through the title and story, then for each goal finds the press that gives it.
    Returns the presses and the frame of the last stop."""
    presses = [2] + [4 + 2 * k for k in range(11)]  # the title, then the eleven story pages
    horizon = 30000
    rows = run(workdir, seed, presses, horizon)
    at = 0
    for goal in goals:
        # A new stage waits at its start prompt for a press.
        ready = next(r[0] for r in rows if r[0] > at and r[1] in (SPINNING, START_PROMPT))
        if rows[ready - 1][1] == START_PROMPT:
            presses.append(max(ready + 1, presses[-1] + 2))  # the button must come up in between
            rows = run(workdir, seed, presses, horizon)
        at = next(r[0] for r in rows if r[0] > at and r[1] == SPINNING)
        for candidate in range(at + 2, at + 200):  # a frame's gap: the button must come up first
            trial = run(workdir, seed, presses + [candidate], horizon)
            got, when = outcome(trial, candidate - 1)
            if got == goal:
                presses.append(candidate)
                rows, at = trial, when
                break
        else:
            sys.exit("no press gives %s after frame %d" % (goal, at))
    return presses, at


def write(name, seed, presses, frames, workdir):
    rows = run(workdir, seed, presses, frames)
    (OUT / (name + ".replay")).write_text("seed %d\npress %s\nframes %d\n" % (seed, ",".join(map(str, presses)), frames))
    (OUT / (name + ".trace")).write_text("".join(" ".join(map(str, r)) + "\n" for r in rows))
    print(name, "frames", frames, "final", rows[-1])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        shutil.copytree(FIXTURE / "file", Path(workdir) / "file")
        (Path(workdir) / "file" / "font").mkdir()
        shutil.copy(FONT, Path(workdir) / "file" / "font" / "font.ttf")

        won = []
        for stage in range(10):
            won += ["great", "great", "cook"]
        presses, at = play(workdir, 11, won)
        write("won_game", 11, presses + [at + 260], at + 270, workdir)  # all clear, then a new game

        presses, at = play(workdir, 22, ["miss"] * 12 + ["bad"] * 4)
        write("lost_game", 22, presses + [at + 160], at + 170, workdir)  # game over, then a new game

        presses, at = play(workdir, 33, ["great", "bad", "great", "cook", "great", "miss", "great", "cook"])
        write("bad_and_combo", 33, presses, at + 40, workdir)


if __name__ == "__main__":
    main()
