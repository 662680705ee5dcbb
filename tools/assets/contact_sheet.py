# Review pictures (not committed): every generated picture on one mid-grey
# sheet, plus mock-ups of the play, cooking, title and game-over screens.
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GRA = os.path.join(ROOT, "file", "gra")
OUT = os.path.join(ROOT, "build", "assets")
FONT = ImageFont.truetype(os.path.join(ROOT, "file", "font", "font.ttf"), 14)
BIG = ImageFont.truetype(os.path.join(ROOT, "file", "font", "font.ttf"), 22)
GREY = (128, 128, 128, 255)
KINDS = ["cook", "mugi", "satou", "milk", "egg", "choco"]


def pic(name):
    return Image.open(os.path.join(GRA, name + ".png")).convert("RGBA")


def scaled(im, k):
    return im.resize((im.width * k, im.height * k), Image.NEAREST)


def put_centre(dst, im, cx, cy):
    dst.alpha_composite(im, (int(cx - im.width // 2), int(cy - im.height // 2)))


def ring_centres():
    """Square centres clockwise from the top-left, 68 px apart, as the game places them."""
    top = [(38 + 68 * i, 38) for i in range(9)]
    right = [(582, 38 + 68 * k) for k in range(1, 6)]
    bottom = [(582 - 68 * i, 446) for i in range(9)]
    left = [(38, 378 - 68 * k) for k in range(5)]
    return top + right + bottom + left


def board(stage=0):
    import sys
    sys.path.insert(0, HERE)
    import stages
    return stages.STAGES[stage], stages.squares(stages.STAGES[stage][2])


def play_base():
    scr = Image.new("RGBA", (640, 480), GREY)
    bg = pic("haikei")
    bg.putalpha(150)
    scr.alpha_composite(bg)
    return scr


def mock_play():
    """The play screen before a stage: the ring with the cursor on one square, the recipe box,
    score, life gauge, the empty dialogue box and the prompt to click."""
    scr = play_base()
    (dish, recipe, _), kinds = board(0)
    for i, (cx, cy) in enumerate(ring_centres()):
        put_centre(scr, pic(KINDS[kinds[i]]), cx, cy)
    over = Image.new("RGBA", scr.size)
    d = ImageDraw.Draw(over, "RGBA")
    cx, cy = ring_centres()[5]
    d.ellipse((cx - 32, cy - 32, cx + 32, cy + 32), fill=(255, 255, 255, 100))
    d.rectangle((103, 103, 376, 180), fill=(0, 0, 0, 80))
    d.rectangle((100, 280, 519, 389), fill=(0, 0, 0, 100))
    scr.alpha_composite(over)
    d = ImageDraw.Draw(scr, "RGBA")
    d.rectangle((100, 100, 379, 183), outline=(255, 0, 0, 255), width=3)
    d.rectangle((100, 260, 299, 279), outline=(0, 0, 0, 255))
    d.rectangle((101, 261, 250, 278), fill=(0, 200, 255, 255))
    d.rectangle((101, 275, 250, 278), fill=(0, 150, 205, 255))
    for j, letter in enumerate(recipe):
        kind = "KFSMEC".index(letter)
        put_centre(scr, pic(KINDS[kind]), 137 + 64 * j, 142)
    put_centre(scr, pic("effect1").crop((128, 0, 192, 64)), *ring_centres()[3])
    put_centre(scr, pic("great"), ring_centres()[3][0], ring_centres()[3][1] + 56)
    put_centre(scr, pic("gomibako"), 132, 227)
    scr.alpha_composite(pic("score"), (170, 190))
    d.text((180, 230), "1230", font=BIG, fill=(0, 0, 0, 255))
    put_centre(scr, scaled(pic("chara").crop((0, 0, 64, 64)), 2), 450, 210)
    put_centre(scr, pic("start"), 320, 240)
    return scr


def mock_cook():
    scr = play_base()
    put_centre(scr, scaled(pic("cake"), 3), 320, 200)
    put_centre(scr, pic("nicecooking"), 320, 300)
    scr.alpha_composite(pic("gocooking"), (100, 130))
    return scr


def mock_title():
    scr = pic("haikei")
    scr.alpha_composite(pic("title").resize((640, 200), Image.NEAREST))
    put_centre(scr, pic("start"), 320, 220)
    put_centre(scr, scaled(pic("chara").crop((64, 0, 128, 64)), 3), 530, 350)
    d = ImageDraw.Draw(scr, "RGBA")
    d.rectangle((50, 250, 199, 449), fill=(0, 0, 0, 130))
    put_centre(scr, pic("highscore"), 125, 250)
    for i, v in enumerate((9800, 7200, 5150, 3000, 1200)):
        d.text((70, 275 + 32 * i), f"{i + 1}. {v}", font=BIG, fill=(255, 255, 255, 255))
    return scr


def mock_end():
    scr = Image.new("RGBA", (640, 480), (0, 0, 0, 255))
    put_centre(scr, pic("gameover"), 320, 240)
    top = play_base()
    put_centre(top, pic("cong"), 320, 300)
    put_centre(top, scaled(pic("pann"), 3), 320, 200)
    both = Image.new("RGBA", (1280, 480))
    both.paste(scr, (0, 0))
    both.paste(top, (640, 0))
    return both


def contact_sheet():
    names = sorted(f[:-4] for f in os.listdir(GRA) if f.endswith(".png"))
    names.remove("haikei")
    sheet = Image.new("RGBA", (1320, 1100), GREY)
    d = ImageDraw.Draw(sheet)
    x, y, row_h = 10, 10, 0
    for n in names:
        im = pic(n)
        if x + im.width > sheet.width - 10:
            x, y, row_h = 10, y + row_h + 28, 0
        sheet.alpha_composite(im, (x, y))
        d.text((x, y + im.height + 2), n, font=FONT, fill=(255, 255, 255))
        x += max(im.width, 70) + 14
        row_h = max(row_h, im.height)
    y += row_h + 34
    for i, n in enumerate(["pann", "kukki", "hottoke", "cake", "purinn"]):
        sheet.alpha_composite(scaled(pic(n), 3), (10 + 200 * i, y))
    sheet.alpha_composite(scaled(pic("chara"), 2), (1010, y))
    y += 200
    sheet.alpha_composite(pic("haikei").resize((320, 240), Image.NEAREST), (10, y))
    return sheet


def main():
    os.makedirs(OUT, exist_ok=True)
    contact_sheet().save(os.path.join(OUT, "contact_sheet.png"))
    mock_play().save(os.path.join(OUT, "mockup.png"))
    mock_cook().save(os.path.join(OUT, "mockup_cook.png"))
    mock_title().save(os.path.join(OUT, "mockup_title.png"))
    mock_end().save(os.path.join(OUT, "mockup_end.png"))
    print("review pictures written to", OUT)


if __name__ == "__main__":
    main()
