#!/usr/bin/python3
"""Remakes the README's screenshots (docs/screenshots) from the shipped content: the title with
the high scores, a stage in play with the dialogue, the cooked dish and the game-over curtain.
Each is a frame of a replay drawn for real on SDL's offscreen driver. The same pictures, with
the replays that make them, are the reference images of the screenshot tests (tests/references).

Run from the repository root after `make build`: /usr/bin/python3 tools/make_screenshots.py"""
import os
import shutil
import tempfile
from pathlib import Path

from replay_search import GAME_OVER, ROOT, play, run

OUT = ROOT / "docs" / "screenshots"
REFERENCES = ROOT / "tests" / "references"


def shoot(workdir, seed, presses, frames, shots):
    """Draws the shots (name, frame) of one replay, into the docs and the test references."""
    run(workdir, seed, presses, frames, shots=[(frame, OUT / (name + ".png")) for name, frame in shots])
    for name, frame in shots:
        shutil.copy(OUT / (name + ".png"), REFERENCES / (name + ".png"))
        (REFERENCES / (name + ".replay")).write_text(
            "seed %d\npress %s\nframes %d\nshot %d\n" % (seed, ",".join(map(str, presses)), frames, frame))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    REFERENCES.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        os.symlink(ROOT / "file", Path(workdir) / "file")

        presses, cooked = play(workdir, 5, ["great", "great", "cook"])
        second_stop = presses[14]  # after the title, eleven story pages, the start press and a stop
        rows = run(workdir, 5, presses, cooked + 70)
        # The second Great's pause: its pop-up and the combo of two beside the score.
        in_play = next(r[0] for r in rows if r[0] > second_stop and r[1] == 2) + 12
        shoot(workdir, 5, presses, cooked + 70, [("title", 1), ("play", in_play), ("dish", cooked + 60)])

        presses, lost = play(workdir, 6, ["great", "great", "cook"] + ["wrong"] * 20)
        rows = run(workdir, 6, presses, lost + 140)
        assert rows[lost][1] == GAME_OVER, "the wrong stops did not end the game"
        # The curtain has settled (127 frames in) and the final score shows under the picture.
        shoot(workdir, 6, presses, lost + 140, [("gameover", lost + 135)])
    for name in ("title", "play", "dish", "gameover"):
        print(OUT / (name + ".png"))


if __name__ == "__main__":
    main()
