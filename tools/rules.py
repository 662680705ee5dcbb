# The game's rule numbers as the C++ code names them (content/rules.h, the stage table's recipe
# separator in content/stage_table.h and the dialogue's layout in dialogue/message_layout.h),
# read from the headers so the tools never repeat them.
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
HEADERS = ("content/rules.h", "content/stage_table.h", "dialogue/message_layout.h")
_DEFINITION = re.compile(r"^constexpr std::int32_t (k\w+) = ([^;]+);", re.M)


def read(root=ROOT):
    """{name: value} of every whole-number constant the headers define, in order; a value may
    be a sum or product of earlier names and numbers."""
    values = {}
    for header in HEADERS:
        with open(os.path.join(root, header), encoding="utf-8") as f:
            text = f.read()
        for name, expression in _DEFINITION.findall(text):
            if not re.fullmatch(r"[\w\s+*-]+", expression):
                raise ValueError(f"{header}: {name} = {expression} is not a simple sum")
            values[name] = eval(expression, {"__builtins__": {}}, dict(values))  # names and + - * only
    return values


RULES = read()
STAGES = RULES["kStages"]
STORY_PAGES = RULES["kStoryPages"]
RING_SQUARES = RULES["kRingSquares"]
RECIPE_END = RULES["kRecipeEnd"]
COOKING_SPOT = RULES["kCookingSpot"]
LAST_INGREDIENT = RULES["kLastIngredient"]


def row_width_inside(box_width):
    """The widest row that stays inside a box (RowWidthInside in dialogue/message_layout.h)."""
    return box_width - 2 * RULES["kTextLeft"]


def rows_inside(box_height):
    """How many rows stay inside a box (RowsInside in dialogue/message_layout.h)."""
    room = box_height - 2 * RULES["kTextTop"] - RULES["kTextSize"]
    return 0 if room < 0 else room // RULES["kRowPitch"] + 1

def box_height_for(rows):
    """The least box height that holds so many rows (the inverse of rows_inside)."""
    return 2 * RULES["kTextTop"] + RULES["kTextSize"] + (rows - 1) * RULES["kRowPitch"]


if __name__ == "__main__":
    for key, value in RULES.items():
        print(f"{key} = {value}")
