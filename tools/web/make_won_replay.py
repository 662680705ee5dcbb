#!/usr/bin/python3
"""Finds a press list that wins the whole game on the shipped content (every ingredient a Great,
then the dish cooked, on all ten stages) and writes it to tests/web/won_game.replay: the browser
test plays it in the page to have a score written there. Remake it when the content or the rules
change (the desktop tests check that it still wins: tests/replay_test.cpp).

Run from the repository root after `make build`: /usr/bin/python3 tools/web/make_won_replay.py"""
import os
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from replay_search import ALL_CLEAR, ROOT, play, run  # noqa: E402

OUT = ROOT / "tests" / "web" / "won_game.replay"
SEED = 16


def goals():
    """Per stage of file/stage.csv: a Great for each ingredient of its recipe, then the cooking."""
    wanted = []
    for line in (ROOT / "file" / "stage.csv").read_text().splitlines()[1:]:
        fields = [int(f) for f in line.split(",") if f.strip()]
        if not fields:
            continue
        recipe = fields[:fields.index(100)]
        wanted += ["great"] * len(recipe) + ["cook"]
    return wanted


def main():
    with tempfile.TemporaryDirectory() as workdir:
        os.symlink(ROOT / "file", Path(workdir) / "file")
        presses, at = play(workdir, SEED, goals())
        frames = at + 130  # the all-clear screen, its score entered at its first frame
        rows = run(workdir, SEED, presses, frames)
        assert rows[-1][1] == ALL_CLEAR, "the presses found do not win the game"
        OUT.parent.mkdir(parents=True, exist_ok=True)
        OUT.write_text("seed %d\npress %s\nframes %d\nscore %d\n" % (SEED, ",".join(map(str, presses)), frames,
                                                                      rows[-1][6]))
        print(OUT, "frames", frames, "score", rows[-1][6])


if __name__ == "__main__":
    main()
