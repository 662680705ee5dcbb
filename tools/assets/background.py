# The 640x480 kitchen background: striped wall, a shelf of jars, a window
# with curtains, a tiled backsplash and wooden cabinets. Kept calm and low in contrast.
import numpy as np

from pixel import Layer, RAMP, WHITE

WALL = [(226, 204, 174), (236, 218, 190), (242, 228, 204)]
TILE = [(206, 214, 210), (224, 230, 224), (238, 240, 232)]
W, H = 640, 480


def wall(bg):
    xs, ys = bg.grid()
    stripe = (xs.astype(int) // 16) % 2 == 0
    bg.fill(ys < 300, WALL[1])
    bg.fill((ys < 300) & stripe, WALL[2])
    # a tiny dotted motif in the light stripes, every 24 rows
    dots = stripe & ((xs.astype(int) % 16) == 7) & ((ys.astype(int) % 24) == 11) & (ys < 290)
    bg.fill(dots, WALL[0])
    bg.rect(0, 290, W - 1, 299, RAMP["wood"][2])          # chair rail
    bg.rect(0, 290, W - 1, 290, RAMP["wood"][3])
    bg.rect(0, 299, W - 1, 299, RAMP["wood"][1])


def backsplash(bg):
    bg.rect(0, 300, W - 1, 351, TILE[1])
    for y in range(300, 352, 13):
        bg.rect(0, y, W - 1, y, TILE[0])
    for row, y in enumerate(range(300, 352, 13)):
        off = 0 if row % 2 == 0 else 13
        for x in range(off, W, 26):
            bg.rect(x, y, x, y + 12, TILE[0])
            bg.rect(x + 1, y + 1, x + 3, y + 1, TILE[2])     # glaze glint on each tile


def counter(bg):
    bg.rect(0, 352, W - 1, 365, RAMP["wood"][3])
    bg.rect(0, 352, W - 1, 353, RAMP["tan"][3])
    bg.rect(0, 364, W - 1, 365, RAMP["wood"][1])
    bg.rect(0, 366, W - 1, H - 1, RAMP["wood"][2])
    for x0 in range(8, W, 104):                           # cabinet doors with knobs
        bg.rect(x0, 376, x0 + 95, 470, RAMP["wood"][1], r=3)
        bg.rect(x0 + 2, 378, x0 + 95, 470, RAMP["wood"][3], r=3)
        bg.rect(x0 + 2, 378, x0 + 93, 468, RAMP["wood"][2], r=3)
        bg.ellipse(x0 + 48, 392, 3, 3, RAMP["tan"][2])
        bg.px(x0 + 47, 391, RAMP["tan"][3])


def shelf(bg):
    bg.rect(84, 96, 400, 101, RAMP["wood"][2])
    bg.rect(84, 96, 400, 96, RAMP["wood"][3])
    bg.rect(84, 101, 400, 101, RAMP["wood"][0])
    for x in (110, 370):                                  # brackets
        bg.poly([(x, 102), (x + 8, 102), (x, 112)], RAMP["wood"][1])
    items = Layer(W, H)
    jar_cols = ["pink", "yellow", "blue", "green", "orange", "lilac", "red"]
    x = 96
    for i, col in enumerate(jar_cols * 2):
        w, h = (18, 20) if i % 3 else (14, 24)
        if x + w > 396:
            break
        m = items.rect_mask(x, 96 - h, x + w, 95, r=3)
        items.shade_cyl(x, x + w, m, [RAMP["cream"][1], RAMP["cream"][2], RAMP["cream"][3], WHITE])
        items.rect(x + 2, 96 - h + 7, x + w - 2, 91, RAMP[col][2], r=1)   # contents
        items.rect(x + 1, 96 - h - 3, x + w - 1, 96 - h, RAMP[col][1], r=1)  # lid
        x += w + 10
    items.outline(RAMP["wood"][0])
    bg.paste(items, 0, 0)


def window(bg):
    x0, y0, x1, y1 = 424, 80, 548, 196
    bg.rect(x0 - 6, y0 - 6, x1 + 6, y1 + 6, RAMP["wood"][1], r=2)
    bg.rect(x0 - 5, y0 - 5, x1 + 5, y1 + 5, RAMP["wood"][3], r=2)
    bg.rect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, RAMP["wood"][2])
    # sky in soft horizontal bands, lighter near the horizon
    for i, col in enumerate(RAMP["blue"][2:] + [(214, 232, 246)]):
        bg.rect(x0, y0 + i * 36, x1, y1, col)
    for cx, cy in ((456, 116), (512, 146)):               # clouds
        bg.ellipse(cx, cy, 14, 5, WHITE)
        bg.ellipse(cx + 6, cy - 4, 8, 5, WHITE)
    bg.rect(x0, (y0 + y1) // 2 - 1, x1, (y0 + y1) // 2 + 1, RAMP["wood"][2])   # muntins
    bg.rect((x0 + x1) // 2 - 1, y0, (x0 + x1) // 2 + 1, y1, RAMP["wood"][2])
    bg.rect(x0 - 10, y1 + 6, x1 + 10, y1 + 11, RAMP["wood"][3])               # sill
    bg.rect(x0 - 10, y1 + 11, x1 + 10, y1 + 12, RAMP["wood"][1])
    # curtains with scalloped hems, gathered at the sides
    cur = Layer(W, H)
    for left in (True, False):
        xa, xb = (x0 - 8, x0 + 22) if left else (x1 - 22, x1 + 8)
        cur.rect(xa, y0 - 10, xb, y1 - 24, RAMP["pink"][2])
        for x in range(xa, xb + 1, 6):
            cur.rect(x, y0 - 10, x + 1, y1 - 24, RAMP["pink"][3])
        cur.ellipse((xa + xb) / 2, y1 - 24, (xb - xa) / 2, 6, RAMP["pink"][2])
    cur.rect(x0 - 14, y0 - 14, x1 + 14, y0 - 10, RAMP["wood"][2], r=2)       # rod
    cur.outline(RAMP["pink"][0])
    bg.paste(cur, 0, 0)
    pot = Layer(W, H)                                     # a herb pot on the sill
    pot.poly([(474, y1 - 8), (496, y1 - 8), (493, y1 + 6), (477, y1 + 6)], RAMP["orange"][1])
    for dx, dy in ((-6, -14), (0, -20), (6, -14), (-2, -10), (4, -10)):
        pot.ellipse(485 + dx, y1 - 8 + dy + 4, 4, 5, RAMP["green"][1 + (dx > 0)])
    pot.outline(RAMP["wood"][0])
    bg.paste(pot, 0, 0)


def build():
    bg = Layer(W, H)
    wall(bg)
    backsplash(bg)
    counter(bg)
    shelf(bg)
    window(bg)
    assert np.all(bg.a[:, :, 3] == 255), "background must be fully opaque"
    return {"gra/haikei.png": bg}
