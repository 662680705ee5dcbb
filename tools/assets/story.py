# The story script written to file/mes.txt (cp932, CR LF): eleven opening
# pages, then a few messages per stage, the first naming the stage; every row is
# measured against the dialogue box.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import rules  # noqa: E402

# The message window draws its rows in the kit's default face, the system's Japanese one:
# VL Gothic from fonts-vlgothic on Debian (monospaced; the shipped font.ttf is VL PGothic).
FONT = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"
# The dialogue box's room, as the message window lays rows out (tornelle-check measures
# them again with the game's own font and has the last word).
MAX_ROW_PX = rules.row_width_inside(rules.RULES["kDialogueBoxWidth"])
MAX_ROWS = rules.rows_inside(rules.RULES["kDialogueBoxHeight"])
TEXT_SIZE = rules.RULES["kTextSize"]
TAGS = ("<event>", "<face>", "<w>", "<g>", "<bg>", "<option>", "<p>")

# Each message: one or two Japanese rows, then one English row.
OPENING = [
    ["町はずれの小さなキッチン、", "その名も「トルネル」。", "A small kitchen in town: Tornelle."],
    ["見習いコックのピコは、", "おばあちゃんとお店をしています。", "Young Pico cooks here with Grandma."],
    ["あしたは町の収穫祭。", "十皿のおかしを届ける約束です。", "The fair tomorrow needs ten treats."],
    ["ところが、おばあちゃんが", "手首をくじいてしまいました。", "But Grandma has hurt her wrist."],
    ["「おばあちゃん、わたしが作る!」", "ピコが元気に手をあげました。", "\"I'll cook them!\" says Pico."],
    ["「それなら、この食料棚を", "使いなさい。くるくる回るのよ。」", "\"Then use my spinning pantry.\""],
    ["棚のまわりを光が走ります。", "クリックで止めて材料を取ります。", "Click to stop the running light."],
    ["レシピの材料を全部そろえたら、", "コンロのマスで止めて料理!", "All set? Then stop on a stove."],
    ["いらない物や、使ったマスで", "止めると、棚がへそを曲げます。", "Wrong squares make the pantry sulk."],
    ["パン、クッキー、ホットケーキ、", "プリン、そして大きなケーキ!", "Bread, cookies, pudding... and cake!"],
    ["「よーし、がんばるぞ!」", "ピコのお祭り準備が始まります。", "\"Here I go!\" The baking begins."],
]

STAGE_TALK = [
    [  # 0 bread: flour, milk; four stoves
        ["ステージ 1 「まずはパン。", "小麦粉とミルクだけよ。」", "Stage 1: \"Bread: flour and milk.\""],
        ["「コンロは四つもあるから安心ね。」", "\"Four stoves here. No need to rush.\""],
        ["「まかせて、おばあちゃん!」", "\"Leave it to me, Grandma!\""],
    ],
    [  # 1 cookies: flour, sugar
        ["ステージ 2 「次はクッキー。", "小麦粉と砂糖よ。」", "Stage 2: \"Cookies: flour and sugar.\""],
        ["「光は少しおくれて止まるの。", "ちょっと早めにクリックしてね。」", "\"The light stops late. Click early.\""],
    ],
    [  # 2 cookies: flour, sugar, egg
        ["ステージ 3 「卵を入れると、", "さくさくよ。」", "Stage 3: \"An egg makes them crisp.\""],
        ["「コンロは三つに減ったわ。」", "\"Only three stoves now.\""],
        ["「さくさく、さくさく…よし!」", "\"Crisp, crisp... right!\""],
    ],
    [  # 3 hotcakes: flour, egg, milk
        ["ステージ 4 「ホットケーキは、", "小麦粉と卵とミルク。」", "Stage 4: \"Egg and milk: hotcakes!\""],
        ["「チョコと砂糖はいらないわよ。」", "\"No chocolate or sugar this time.\""],
        ["「ふわふわにするぞー!」", "\"I'll make them fluffy!\""],
    ],
    [  # 4 hotcakes: flour, egg, milk, sugar
        ["ステージ 5 「今度は砂糖も入れて、", "あまーく。」", "Stage 5: \"Sugar this time. Sweet!\""],
        ["「材料は四つ。チョコはなしよ。」", "\"Four things, and no chocolate.\""],
    ],
    [  # 5 pudding: egg, egg, milk, sugar; two stoves
        ["ステージ 6 「プリンには", "卵が二つ必要よ。」", "Stage 6: \"Pudding needs two eggs.\""],
        ["「同じマスは二回使えないからね。」", "\"One square can't be used twice.\""],
        ["「コンロは二つだけ。よく見てね。」", "\"Just two stoves. Watch closely.\""],
    ],
    [  # 6 cookies: flour, sugar, egg, chocolate; milk decoys
        ["ステージ 7 「次は", "チョコチップクッキー!」", "Stage 7: \"Chocolate chip cookies!\""],
        ["「ミルクだらけの棚にご用心。」", "\"Careful: milk everywhere!\""],
        ["「ミルクさん、今日はお休み!」", "\"No milk today, thank you!\""],
    ],
    [  # 7 cookies: flour, flour, sugar, chocolate
        ["ステージ 8 「小麦粉を二つ。", "大きなクッキーにするの。」", "Stage 8: \"Two flours: big cookies.\""],
        ["「卵とミルクはいらないわよ。」", "\"No eggs and no milk this time.\""],
    ],
    [  # 8 cookies: flour, sugar, chocolate, chocolate; two stoves
        ["ステージ 9 「チョコ二つで、", "こいめのクッキー!」", "Stage 9: \"Two chocolates: so rich!\""],
        ["「コンロは二つだけ。", "よくねらってね。」", "\"Just two stoves. Aim well.\""],
        ["「ねらって…えいっ!」", "\"Aim... and click!\""],
    ],
    [  # 9 cake: flour, sugar, egg, chocolate; two stoves, scarce squares
        ["ステージ 10 「最後は大きなケーキ!」", "Stage 10: \"Last of all: a big cake!\""],
        ["「材料のマスは少ないわ。", "ミルクに負けないでね。」", "\"Few good squares. Beat the milk!\""],
        ["「おばあちゃん、見ててね!」", "\"Grandma, watch me!\""],
    ],
]


def events():
    """All events in order: opening pages first, then one event per stage."""
    assert len(OPENING) == rules.STORY_PAGES, f"{len(OPENING)} story pages, the game shows {rules.STORY_PAGES}"
    assert len(STAGE_TALK) == rules.STAGES, f"{len(STAGE_TALK)} stage events, the game plays {rules.STAGES}"
    return [[page] for page in OPENING] + STAGE_TALK


def check(rows, font):
    """Fail loudly on any message that would not fit or encode."""
    assert 2 <= len(rows) <= MAX_ROWS, f"message must have 2 to {MAX_ROWS} rows: {rows}"
    assert rows[-1].isascii(), f"last row must be the English line: {rows}"
    for row in rows:
        assert not any(t in row for t in TAGS), f"tag inside text: {row}"
        row.encode("cp932")
        width = font.getlength(row)
        if width > MAX_ROW_PX:
            raise SystemExit(f"row too wide ({width:.0f} px > {MAX_ROW_PX}): {row}")


def check_stage_names():
    """The first message of each stage names it, on its Japanese and its English row: the
    screen has no other place for the stage's number."""
    for i, messages in enumerate(STAGE_TALK):
        rows = messages[0]
        assert rows[0].startswith(f"ステージ {i + 1} "), f"stage {i + 1}: {rows[0]}"
        assert rows[-1].startswith(f"Stage {i + 1}: "), f"stage {i + 1}: {rows[-1]}"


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
