# Lettered pictures (title logo, prompts, ratings, banners, labels) and the
# five-tile sparkle burst effect.
import math

import numpy as np

from pixel import Layer, OUT, RAMP, SHINE, WHITE
from pixfont import fit, lettering

LIGHT_CREAM = RAMP["cream"][3]


def warm(name):
    """A ramp listed lightest first, as lettering fills top to bottom."""
    return RAMP[name][::-1]


def star(lay, cx, cy, r, col, points=5, inner=0.45, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = turn + i * math.pi / points
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    lay.poly(pts, col)


def twinkle(lay, cx, cy, r, col, core=WHITE):
    """A four-point sparkle: thin cross arms with a bright core."""
    star(lay, cx, cy, r, col, points=4, inner=0.28)
    lay.px(int(cx), int(cy), core)


def title():
    logo = lettering("Tornelle", warm("orange"), scale=3, smooth=1, shine=SHINE,
                     rings=((OUT, 2), (LIGHT_CREAM, 2), (OUT, 1)), shadow=(OUT, 0, 3),
                     wave=[0, 1, 0, 1, 0, 1, 0, 1])
    pic = Layer(320, 100)
    # a pink ribbon behind the lower half of the lettering
    rib = Layer(320, 100)
    rib.poly([(22, 62), (40, 58), (40, 84), (22, 88), (30, 73)], RAMP["pink"][0])
    rib.poly([(298, 62), (280, 58), (280, 84), (298, 88), (290, 73)], RAMP["pink"][0])
    rib.rect(36, 56, 283, 82, RAMP["pink"][2], r=2)
    rib.rect(36, 56, 283, 58, RAMP["pink"][3])
    rib.rect(36, 80, 283, 82, RAMP["pink"][1])
    for x in range(44, 280, 8):                       # stitched hem
        rib.rect(x, 60, x + 3, 60, WHITE)
        rib.rect(x, 78, x + 3, 78, WHITE)
    rib.outline()
    pic.paste(rib, 0, 0)
    pic.paste(logo, (320 - logo.w) // 2, 6)
    sparkles = Layer(320, 100)
    for cx, cy, r in ((18, 22, 7), (302, 28, 8), (290, 8, 4), (30, 46, 4)):
        twinkle(sparkles, cx, cy, r, RAMP["yellow"][2])
    sparkles.outline()
    return pic.paste(sparkles, 0, 0)


def word(text, ramp, size, scale=2, rings=((OUT, 2),), shadow=(OUT, 0, 2), shine=SHINE, **kw):
    return lettering(text, warm(ramp), scale=scale, smooth=1, shine=shine,
                     rings=rings, shadow=shadow, size=size, **kw)


# The prompt to click is drawn centred at (320, 240) before each stage, where the recipe box,
# the score and the life gauge are, and centred at (320, 220) on the title. Its lettering sits at
# the bottom of a tall picture, transparent above, so that before a stage it lands in the empty
# dialogue box (100, 280)-(520, 390), and on the title 20 pixels higher, between the high scores
# and the cook.
PROMPT_CENTRE_Y = 240                 # where the game centres the picture before a stage
PROMPT_TEXT_CENTRE_Y = 335            # the middle of the dialogue box
PROMPT_TEXT_ROWS = 32


def start_prompt():
    text = lettering("Click to start", warm("yellow"), scale=3, smooth=0, shine=SHINE,
                     rings=((OUT, 2),), shadow=(OUT, 0, 2))
    # even sides, so that the picture centred on a point starts on a whole pixel
    text = fit(text, (text.w + text.w % 2, PROMPT_TEXT_ROWS))
    # centred at PROMPT_CENTRE_Y, the picture reaches as far below it as the lettering's bottom
    height = 2 * (PROMPT_TEXT_CENTRE_Y + PROMPT_TEXT_ROWS // 2 - PROMPT_CENTRE_Y)
    pic = Layer(text.w, height)
    return pic.paste(text, 0, height - PROMPT_TEXT_ROWS)


# The burst plays on the square a stop rated Great or Miss, with the rating word centred on the
# same row beside it: nothing is drawn within BAND pixels above or below the centre row, so the
# word stays readable. A pale ring of sparkles, open at its sides, that grows and breaks up.
BAND = 19


def clear_of_band(y, reach):
    """True when a shape reaching reach pixels from its centre row y stays out of the band."""
    return abs(y - 31.5) - reach >= BAND


def burst(tile):
    """One 64x64 frame of the burst (tiles 0-2 grow, 3 breaks up, 4 glints)."""
    t = Layer(64, 64)
    c = 31.5
    yel, pink = RAMP["yellow"], RAMP["pink"]
    if tile == 4:
        for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            t.rect(int(c + 24 * sx), int(c + 26 * sy), int(c + 24 * sx), int(c + 26 * sy), yel[3])
        return t
    if tile == 3:
        # the ring has broken into drifting specks
        for i in range(8):
            a = i * math.pi / 4 + math.pi / 8
            x, y = c + 29 * math.cos(a), c + 28 * math.sin(a)
            if clear_of_band(y, 2):
                twinkle(t, x, y, 2, yel[3] if i % 2 else pink[3])
        return t.outline(yel[1])
    rx, ry = (16, 23, 29)[tile], (24, 25, 27)[tile]
    r = (3, 4, 4)[tile]
    ring = t.ellipse_mask(c, c, rx, ry) & ~t.ellipse_mask(c, c, rx - 1, ry - 1)
    xs, ys = t.grid()
    if tile >= 1:
        t.fill(ring & (np.abs(ys - c) >= BAND + 1), (pink if tile == 2 else yel)[3])
    for i in range(12):
        a = i * math.pi / 6 + tile * 0.2
        x, y = c + rx * math.cos(a), c + ry * math.sin(a)
        if clear_of_band(y, r):
            twinkle(t, x, y, r, (yel, pink)[i % 2][3])
    return t.outline(yel[1])


def build():
    effect = Layer(320, 64)
    for i in range(5):
        effect.paste(burst(i), 64 * i, 0)
    on_black = ((OUT, 2), (RAMP["cream"][2], 2))
    return {
        "gra/title.png": title(),
        "gra/start.png": start_prompt(),
        "gra/great.png": word("Great!", "yellow", (128, 40)),
        "gra/miss.png": word("Miss", "blue", (100, 40)),
        "gra/bad.png": word("Bad", "lilac", (100, 40)),
        "gra/gocooking.png": word("Go cooking!", "orange", (232, 54)),
        "gra/nicecooking.png": word("Nice cooking!", "pink", (256, 52)),
        "gra/cong.png": word("Congratulations!", "yellow", (320, 64), rings=((OUT, 1),),
                             shadow=(OUT, 1, 2)),
        "gra/gameover.png": word("GAME OVER", "red", (320, 64), scale=3,
                                 rings=on_black, shadow=None, shine=None),
        "gra/score.png": word("SCORE", "yellow", (100, 32), scale=1),
        "gra/highscore.png": word("HIGH SCORE", "yellow", (140, 32), scale=1),
        "gra/effect1.png": effect,
    }
