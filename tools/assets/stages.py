# The ten-stage table written to file/stage.csv: each stage's recipe and the
# kinds of its 28 ring squares, checked to be winnable before it is written. The
# difficulty is tuned with tornelle-playtest (the test PlaytestBands holds it).
import os
import sys
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import rules  # noqa: E402

# Letters used in the table below; values are the numbers the game reads.
KIND = {"K": 0, "F": 1, "S": 2, "M": 3, "E": 4, "C": 5}
NAME = {0: "cook", 1: "flour", 2: "sugar", 3: "milk", 4: "egg", 5: "choco"}
SEPARATOR = rules.RECIPE_END
assert KIND["K"] == rules.COOKING_SPOT and max(KIND.values()) == rules.LAST_INGREDIENT

# K cooking spot, F flour, S sugar, M milk, E egg, C chocolate.
# Board = top row (squares 0-8, left to right) | right column (9-13, downward)
#       | bottom row (14-22, right to left) | left column (23-27, upward).
# A stop lands on one of three squares after the cursor (its 1 to 5 frame delay), so a run
# of three of a kind is a sure stop for perfect timing, a run of two a likely one and a lone
# square a gamble. The runs shorten stage by stage, and the squares between them are things
# the dish does not need. Measured with tornelle-playtest (docs/content.md, "Difficulty").
STAGES = [
    # dish      recipe    board
    ("bread",    "FM",   "KKKKFFFFF|FEMMM|MMMSKKKKF|FFFCS"),   # long runs, two blocks of four spots
    ("cookies",  "FS",   "KKKMFFFCS|SSEMK|KKFFFESSS|MCMEC"),   # runs of three, spots in threes
    ("cookies",  "FSE",  "KKMFFFCSS|SMEEC|KKMFFESSC|ECMCM"),   # runs of two and three
    ("hotcakes", "FEM",  "KKCFFSEEC|MMSKC|FFSEECMSC|SSCCS"),   # runs of two, a lone spot
    ("hotcakes", "FEMS", "KKCFFMEEC|SSFMC|KSEECFFMS|CMCSC"),   # four entries, lone squares
    ("pudding",  "EEMS", "KKCEEFMMC|SSFEC|KMSSFEECC|FCFCF"),   # two eggs
    ("cookies",  "FSEC", "KKMFFESSM|CCFEE|MKKSFFMCC|EMMMM"),   # milk everywhere
    ("cookies",  "FFSC", "KKEFFMSSE|CCMFF|EKKSMCCEF|FMEME"),   # two flours
    ("cookies",  "FSCC", "KKMFFESSM|CCECC|MKKFESSME|CMEME"),   # two chocolates
    ("cake",     "FSEC", "KKMFFMSSM|EEMCC|MKMFMSEMC|EMMMM"),   # runs of two among milk
]
# The dish of each stage is fixed by the game; the table must agree with it.
GAME_DISHES = ["bread", "cookies", "cookies", "hotcakes", "hotcakes", "pudding",
               "cookies", "cookies", "cookies", "cake"]


def squares(board):
    sides = board.split("|")
    assert [len(s) for s in sides] == [9, 5, 9, 5], f"bad board sides: {board}"
    assert sum(len(s) for s in sides) == rules.RING_SQUARES
    return [KIND[c] for c in "".join(sides)]


def check(i, dish, recipe, board):
    """Fail loudly unless the stage is well formed and can be cleared."""
    assert dish == GAME_DISHES[i], f"stage {i}: dish {dish} != {GAME_DISHES[i]}"
    assert 1 <= len(recipe) <= 4, f"stage {i}: recipe must have 1..4 entries"
    sq = squares(board)
    have, need = Counter(sq), Counter(KIND[c] for c in recipe)
    # one spot alone is a trap: a stop on it before the recipe is complete uses it up
    assert have[0] >= 2, f"stage {i}: fewer than two cooking spots"
    for kind, n in need.items():
        assert have[kind] >= n + 1, f"stage {i}: {NAME[kind]} needs {n} plus a spare"
    return sq


def rows():
    """The csv rows: a header, then one row per stage."""
    assert len(STAGES) == rules.STAGES, f"{len(STAGES)} stages, the game plays {rules.STAGES}"
    out = ["recipe...,100,square0..square27"]
    for i, (dish, recipe, board) in enumerate(STAGES):
        sq = check(i, dish, recipe, board)
        fields = [KIND[c] for c in recipe] + [SEPARATOR] + sq
        out.append(",".join(str(v) for v in fields))
    return out


def summary():
    """Human-readable per-stage counts, for the README and reviews."""
    lines = []
    for i, (dish, recipe, board) in enumerate(STAGES):
        have = Counter(squares(board))
        useful = sum(have[KIND[c]] for c in set(recipe))
        lines.append(f"stage {i} {dish:8s} recipe {recipe:4s} spots {have[0]} "
                     f"needed-kind squares {useful} decoys {28 - have[0] - useful}")
    return lines


def write(path, table=None):
    with open(path, "wb") as f:
        f.write(("\r\n".join(table or rows()) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    print("\n".join(summary()))
