# The story script written to file/mes.txt (cp932, CR LF): eleven opening
# pages, then a few messages per stage, the first naming the stage, its dish and
# its ingredients; every row is measured against the message's box.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import rules  # noqa: E402
import stages  # noqa: E402

# The message window draws its rows in the kit's default face, the system's Japanese one:
# VL Gothic from fonts-vlgothic on Debian (monospaced; the shipped font.ttf is VL PGothic).
FONT = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"
# Every message has a box of its own ("<w>"): the dialogue box's place, width and opacity,
# tall enough for four rows, so that a message can say the same in Japanese and in English
# (a stage's first message names its dish and every ingredient in both). The window's own
# box, shown blank between stages, keeps its height.
ROWS = 4
BOX = (rules.RULES["kDialogueBoxX"], rules.RULES["kDialogueBoxY"], rules.RULES["kDialogueBoxWidth"],
       rules.box_height_for(ROWS), -1, rules.RULES["kDialogueBoxAlpha"])
# The box's room, as the message window lays rows out (tornelle-check measures them again
# with the game's own font and has the last word).
MAX_ROW_PX = rules.row_width_inside(BOX[2])
MAX_ROWS = rules.rows_inside(BOX[3])
assert MAX_ROWS == ROWS
assert BOX[1] + BOX[3] <= 480 - 64, "the box stays above the ring's bottom row"
TEXT_SIZE = rules.RULES["kTextSize"]
TAGS = ("<event>", "<face>", "<w>", "<g>", "<bg>", "<option>", "<p>")

# Each message: its Japanese rows, then its English rows, saying the same thing.
OPENING = [
    ["町はずれの小さなキッチン、", "その名も「トルネル」。", "A small kitchen at the edge of town,", "called Tornelle."],
    ["見習いコックのピコは、", "おばあちゃんとお店をしています。", "Pico, an apprentice cook,", "runs the shop with Grandma."],
    ["あしたは町の収穫祭。", "十皿のおかしを届ける約束です。", "Tomorrow is the town's harvest fair.",
     "They promised ten plates of treats."],
    ["ところが、おばあちゃんが", "手首をくじいてしまいました。", "But Grandma has sprained her wrist."],
    ["「おばあちゃん、わたしが作る!」", "ピコが元気に手をあげました。", "\"Grandma, I'll make them!\"",
     "Pico puts her hand up eagerly."],
    ["「それなら、この食料棚を", "使いなさい。くるくる回るのよ。」", "\"Then use this pantry.", "It spins round and round.\""],
    ["棚のまわりを光が走ります。", "クリックで止めて材料を取ります。", "A light runs round the shelves.",
     "Click to stop it on an ingredient."],
    ["レシピの材料を全部そろえたら、", "コンロのマスで止めて料理!", "Got all the recipe's ingredients?",
     "Then stop on a stove to cook!"],
    ["いらない物や、使ったマスで", "止めると、棚がへそを曲げます。", "Stop on what you don't need, or on",
     "a used square, and the pantry sulks."],
    ["パン、クッキー、ホットケーキ、", "プリン、そして大きなケーキ!", "Bread, cookies, hotcakes, pudding,",
     "and a big cake!"],
    ["「よーし、がんばるぞ!」", "ピコのお祭り準備が始まります。", "\"Right, here I go!\"", "Pico's baking for the fair begins."],
]

STAGE_TALK = [
    [  # 0 bread: flour, milk; eight stoves in two blocks
        ["ステージ 1 「まずはパン。", "小麦粉とミルクだけよ。」", "Stage 1: \"Bread: flour and milk.\""],
        ["「コンロが八つもあるから安心ね。」", "\"Eight stoves! No need to rush.\""],
        ["「まかせて、おばあちゃん!」", "\"Leave it to me, Grandma!\""],
    ],
    [  # 1 cookies: flour, sugar; six stoves
        ["ステージ 2 「次はクッキー。", "小麦粉と砂糖よ。」", "Stage 2: \"Cookies: flour and sugar.\""],
        ["「光は少しおくれて止まるの。", "ちょっと早めにクリックしてね。」", "\"The light stops a little late.",
         "Click a little early.\""],
    ],
    [  # 2 cookies: flour, sugar, egg; four stoves
        ["ステージ 3 「さくさくクッキーは、", "小麦粉と砂糖と卵よ。」", "Stage 3: \"Crisp cookies: flour,",
         "sugar and an egg.\""],
        ["「コンロは四つに減ったわ。」", "\"Only four stoves now.\""],
        ["「さくさく、さくさく…よし!」", "\"Crisp, crisp... right!\""],
    ],
    [  # 3 hotcakes: flour, egg, milk; three stoves
        ["ステージ 4 「ホットケーキは、", "小麦粉と卵とミルク。」", "Stage 4: \"Hotcakes: flour,", "an egg and milk.\""],
        ["「チョコと砂糖はいらないわよ。」", "\"No chocolate or sugar this time.\""],
        ["「ふわふわにするぞー!」", "\"I'll make them fluffy!\""],
    ],
    [  # 4 hotcakes: flour, egg, milk, sugar
        ["ステージ 5 「あまいホットケーキ。", "小麦粉、卵、ミルク、砂糖よ。」", "Stage 5: \"Sweet hotcakes: flour,",
         "an egg, milk and sugar.\""],
        ["「材料は四つ。チョコはなしよ。」", "\"Four ingredients. No chocolate.\""],
    ],
    [  # 5 pudding: egg, egg, milk, sugar; three stoves
        ["ステージ 6 「プリンには卵が二つ、", "ミルクと砂糖よ。」", "Stage 6: \"Pudding: two eggs,", "milk and sugar.\""],
        ["「同じマスは二回使えないからね。」", "\"One square can't be used twice.\""],
        ["「コンロは三つだけ。よく見てね。」", "\"Just three stoves. Watch closely.\""],
    ],
    [  # 6 cookies: flour, sugar, egg, chocolate; milk decoys
        ["ステージ 7 「チョコチップクッキー!", "小麦粉、砂糖、卵、チョコよ。」", "Stage 7: \"Chocolate chip cookies:",
         "flour, sugar, an egg, chocolate.\""],
        ["「ミルクだらけの棚にご用心。」", "\"Careful: milk everywhere!\""],
        ["「ミルクさん、今日はお休み!」", "\"Milk, take the day off!\""],
    ],
    [  # 7 cookies: flour, flour, sugar, chocolate
        ["ステージ 8 「大きなクッキーは、", "小麦粉二つと砂糖とチョコ。」", "Stage 8: \"Big cookies: two flours,",
         "sugar and chocolate.\""],
        ["「卵とミルクはいらないわよ。」", "\"No eggs and no milk needed.\""],
    ],
    [  # 8 cookies: flour, sugar, chocolate, chocolate; stoves in pairs
        ["ステージ 9 「こいめのクッキー。", "小麦粉と砂糖とチョコ二つ!」", "Stage 9: \"Rich cookies: flour,",
         "sugar and two chocolates!\""],
        ["「コンロは二つずつ並んでるわ。", "よくねらってね。」", "\"The stoves come in pairs.", "Aim well.\""],
        ["「ねらって…えいっ!」", "\"Aim... and click!\""],
    ],
    [  # 9 cake: flour, sugar, egg, chocolate; three stoves, milk everywhere
        ["ステージ 10 「最後は大きなケーキ!", "小麦粉、砂糖、卵、チョコ。」", "Stage 10: \"Last, a big cake: flour,",
         "sugar, an egg and chocolate!\""],
        ["「材料のマスは少ないわ。", "ミルクに負けないでね。」", "\"Few good squares. Beat the milk!\""],
        ["「おばあちゃん、見ててね!」", "\"Grandma, watch me!\""],
    ],
]

# How each stage's first message names its dish and ingredients, in Japanese and English;
# one that needs an ingredient twice says "two" (二つ).
DISH_NAMES = {"bread": ("パン", "bread"), "cookies": ("クッキー", "cookies"), "hotcakes": ("ホットケーキ", "hotcakes"),
              "pudding": ("プリン", "pudding"), "cake": ("ケーキ", "cake")}
INGREDIENT_NAMES = {"F": ("小麦粉", "flour"), "S": ("砂糖", "sugar"), "M": ("ミルク", "milk"), "E": ("卵", "egg"),
                    "C": ("チョコ", "chocolate")}


def events():
    """All events in order: opening pages first, then one event per stage."""
    assert len(OPENING) == rules.STORY_PAGES, f"{len(OPENING)} story pages, the game shows {rules.STORY_PAGES}"
    assert len(STAGE_TALK) == rules.STAGES, f"{len(STAGE_TALK)} stage events, the game plays {rules.STAGES}"
    return [[page] for page in OPENING] + STAGE_TALK


def english_rows(rows):
    """The message's English rows, which follow its Japanese ones."""
    first = next(i for i, row in enumerate(rows) if row.isascii())
    assert all(row.isascii() for row in rows[first:]), f"Japanese after English: {rows}"
    return rows[:first], rows[first:]


def check(rows, font):
    """Fail loudly on any message that would not fit or encode."""
    assert 2 <= len(rows) <= MAX_ROWS, f"message must have 2 to {MAX_ROWS} rows: {rows}"
    japanese, english = english_rows(rows)
    assert japanese and english, f"a message has Japanese rows, then English ones: {rows}"
    for row in rows:
        assert not any(t in row for t in TAGS), f"tag inside text: {row}"
        row.encode("cp932")
        width = font.getlength(row)
        if width > MAX_ROW_PX:
            raise SystemExit(f"row too wide ({width:.0f} px > {MAX_ROW_PX}): {row}")


def check_stage_names():
    """The first message of each stage names it, its dish and every ingredient of its recipe,
    in Japanese and in English: the screen has no other place for the stage's number, and the
    recipe box shows the ingredients only as pictures."""
    for i, messages in enumerate(STAGE_TALK):
        japanese, english = english_rows(messages[0])
        assert japanese[0].startswith(f"ステージ {i + 1} "), f"stage {i + 1}: {japanese[0]}"
        assert english[0].startswith(f"Stage {i + 1}: "), f"stage {i + 1}: {english[0]}"
        dish, recipe, _ = stages.STAGES[i]
        ja, en = "".join(japanese), " ".join(english).lower()
        names = [DISH_NAMES[dish]] + [INGREDIENT_NAMES[c] for c in sorted(set(recipe))]
        for name_ja, name_en in names:
            assert name_ja in ja and name_en in en, f"stage {i + 1} does not name {name_en}: {messages[0]}"
        for c in set(recipe):
            if recipe.count(c) == 2:
                name_ja, name_en = INGREDIENT_NAMES[c]
                assert name_ja + "が二つ" in ja or name_ja + "二つ" in ja, f"stage {i + 1}: two {name_en}"
                assert "two " + name_en in en, f"stage {i + 1}: two {name_en}"


def lines():
    from PIL import ImageFont   # imported here, so make_all.py can look for it first
    font = ImageFont.truetype(FONT, TEXT_SIZE)
    check_stage_names()
    out = []
    for n, messages in enumerate(events()):
        out.append(f"<event>{n}")
        for rows in messages:
            check(rows, font)
            out.append("<face>-1")
            out.append("<w>" + ",".join(str(v) for v in BOX))
            out.extend(rows)
    return out


def write(path, script=None):
    with open(path, "wb") as f:
        f.write(("\r\n".join(script or lines()) + "\r\n").encode("cp932"))


if __name__ == "__main__":
    from PIL import ImageFont
    font = ImageFont.truetype(FONT, TEXT_SIZE)
    for msgs in events():
        for rows in msgs:
            for r in rows:
                print(f"{font.getlength(r):4.0f} {r}")
