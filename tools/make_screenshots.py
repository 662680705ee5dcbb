#!/usr/bin/python3
"""Remakes the README's screenshots (docs/screenshots) from the shipped content: the title with
the high scores, a stage in play with the dialogue, the cooked dish and the game-over curtain.
Each is a frame of a replay drawn for real on SDL's offscreen driver.

Run from the repository root after `make build`: /usr/bin/python3 tools/make_screenshots.py"""
import os
import tempfile
from pathlib import Path

from replay_search import GAME_OVER, ROOT, play, run

OUT = ROOT / "docs" / "screenshots"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        os.symlink(ROOT / "file", Path(workdir) / "file")

        presses, cooked = play(workdir, 5, ["great", "great", "cook"])
        first_stop = presses[13]  # after the title, eleven story pages and the start press
        rows = run(workdir, 5, presses, cooked + 70)
        in_play = next(r[0] for r in rows if r[0] > first_stop and r[1] == 2) + 12
        run(workdir, 5, presses, cooked + 70,
            shots=[(3, OUT / "title.png"), (in_play, OUT / "play.png"), (cooked + 60, OUT / "dish.png")])

        presses, lost = play(workdir, 6, ["wrong"] * 20)
        rows = run(workdir, 6, presses, lost + 140)
        assert rows[lost][1] == GAME_OVER, "the wrong stops did not end the game"
        run(workdir, 6, presses, lost + 140, shots=[(lost + 135, OUT / "gameover.png")])
    for name in ("title", "play", "dish", "gameover"):
        print(OUT / (name + ".png"))


if __name__ == "__main__":
    main()
