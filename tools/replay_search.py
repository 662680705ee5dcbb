"""Plays the game through tornelle-replay by searching press lists: each stop is found by
trying press frames one after another and replaying from the start until the stop turns out as
wanted. A replay is deterministic, so the presses found replay the same game every time."""
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
REPLAY = ROOT / "build" / "tornelle-replay"
SPINNING, STOP_PAUSE, STAGE_CLEAR, GAME_OVER, START_PROMPT, ALL_CLEAR = 10, 2, 20, 30, 1, 60


def run(workdir, seed, presses, frames, shots=()):
    """Runs a replay in workdir and returns its trace rows; shots are (frame, png path) pairs."""
    trace = Path(workdir) / "trace.txt"
    (Path(workdir) / "score.dat").unlink(missing_ok=True)
    subprocess.run([str(REPLAY), "--dir", workdir, "--seed", str(seed), "--press", ",".join(map(str, presses)),
                    "--frames", str(frames), "--trace", str(trace)]
                   + [arg for frame, path in shots for arg in ("--shot", "%d:%s" % (frame, path))], check=True)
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
        if at and rows[at - 1][1] == GAME_OVER:
            break  # the game is lost: no more stops
        # A new stage waits at its start prompt for a press.
        ready = next(r[0] for r in rows if r[0] > at and r[1] in (SPINNING, START_PROMPT))
        if rows[ready - 1][1] == START_PROMPT:
            presses.append(max(ready + 1, presses[-1] + 2))  # the button must come up in between
            rows = run(workdir, seed, presses, horizon)
        at = next(r[0] for r in rows if r[0] > at and r[1] == SPINNING)
        for candidate in range(at + 2, at + 200):  # a frame's gap: the button must come up first
            trial = run(workdir, seed, presses + [candidate], horizon)
            got, when = outcome(trial, candidate - 1)
            if got == goal or (goal == "wrong" and got in ("miss", "bad")):
                presses.append(candidate)
                rows, at = trial, when
                break
        else:
            sys.exit("no press gives %s after frame %d" % (goal, at))
    return presses, at
