#!/usr/bin/python3
"""Finds press lists that play the replay fixture's games (a won game, a lost game, and one with
Bad stops and a cooked dish after a combo) and writes them with their traces to tests/replays.

Run from the repository root after building: /usr/bin/python3 tools/make_golden_replays.py"""
import shutil
import tempfile
from pathlib import Path

from replay_search import ROOT, play, run

FIXTURE = ROOT / "tests" / "fixtures" / "replay"
FONT = Path("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf")
OUT = ROOT / "tests" / "replays"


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
