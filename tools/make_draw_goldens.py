#!/usr/bin/python3
"""Remakes the golden draw lists (tests/draws/*.draws): for each replay of the shipped game that
the screenshot tests and the browser test play, every frame's draw calls on the recording kit,
hashed, one line a frame ("frame hash calls"). The test tests/draw_golden_test.cpp plays the same
replays and names the first frame whose calls differ. Remake them when a change alters what is
drawn on purpose (or the shipped content changes), and say why in the commit.

Run from the repository root after `make build`: /usr/bin/python3 tools/make_draw_goldens.py"""
import os
import subprocess
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
REPLAY = ROOT / "build" / "tornelle-replay"
OUT = ROOT / "tests" / "draws"
# The replays drawn: the title and story, a stage in play to its cooked dish, the game-over
# screen with its final score, and a whole won game to the all-clear screen.
REPLAYS = ["tests/references/play.replay", "tests/references/gameover.replay",
           "tests/web/won_game.replay"]


def recorded_game(path):
    """The seed, presses and frames of a replay file."""
    fields = dict(line.split(None, 1) for line in (ROOT / path).read_text().splitlines() if line.strip())
    return fields["seed"].strip(), fields["press"].strip(), fields["frames"].strip()


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        os.symlink(ROOT / "file", Path(workdir) / "file")
        for path in REPLAYS:
            seed, press, frames = recorded_game(path)
            name = Path(path).stem
            out = OUT / (name + ".draws")
            (Path(workdir) / "score.dat").unlink(missing_ok=True)
            subprocess.run([str(REPLAY), "--dir", workdir, "--seed", seed, "--press", press, "--frames", frames,
                            "--draws", str(out)], check=True)
            print(out, sum(1 for _ in out.open()), "frames")


if __name__ == "__main__":
    main()
