#!/usr/bin/python3
"""Finds press lists that win the whole game on the shipped content and writes them to
tests/web/: won_game.replay (every ingredient a Great, then the dish cooked, on all ten stages)
and won_lower.replay (another seed, a Miss after the second Great: a lower score). The browser tests play
them in the page to have scores written there, in two tabs at once for the lower one. Remake them
when the content or the rules change (the desktop tests check that they still win:
tests/replay_test.cpp).

Run from the repository root after `make build`: /usr/bin/python3 tools/web/make_won_replay.py"""
import os
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from replay_search import ALL_CLEAR, ROOT, play, run  # noqa: E402

# name, seed, the goal before which a Miss comes (breaking the combo), or None
GAMES = [("won_game", 16, None), ("won_lower", 23, 2)]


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
    for name, seed, miss_at in GAMES:
        out = ROOT / "tests" / "web" / (name + ".replay")
        with tempfile.TemporaryDirectory() as workdir:
            os.symlink(ROOT / "file", Path(workdir) / "file")
            wanted = goals()
            if miss_at is not None:
                wanted.insert(miss_at, "wrong")
            presses, at = play(workdir, seed, wanted)
            frames = at + 130  # the all-clear screen, its score entered at its first frame
            rows = run(workdir, seed, presses, frames)
            assert rows[-1][1] == ALL_CLEAR, "the presses found do not win the game"
            out.parent.mkdir(parents=True, exist_ok=True)
            out.write_text("seed %d\npress %s\nframes %d\nscore %d\n" % (seed, ",".join(map(str, presses)), frames,
                                                                          rows[-1][6]))
            print(out, "frames", frames, "score", rows[-1][6])


if __name__ == "__main__":
    main()
