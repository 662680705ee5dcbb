# The young cook, two 64x64 idle frames side by side (128x64): frame two
# bobs the body down one pixel, squashes the hat and closes the eyes.
from pixel import Layer, OUT, RAMP, SHINE, WHITE

SKIN, HAIR, CREAM, PINK = RAMP["skin"], RAMP["hair"], RAMP["cream"], RAMP["pink"]


def legs():
    lg = Layer(64, 64)
    lg.rect(26, 54, 30, 58, RAMP["wood"][1])
    lg.rect(34, 54, 38, 58, RAMP["wood"][1])
    lg.rect(24, 58, 30, 61, RAMP["choco"][1], r=1)        # shoes
    lg.rect(34, 58, 40, 61, RAMP["choco"][1], r=1)
    lg.rect(25, 58, 27, 58, RAMP["choco"][3])
    lg.rect(35, 58, 37, 58, RAMP["choco"][3])
    return lg.outline()


def body(dy):
    b = Layer(64, 64)
    torso = b.poly_mask([(23, 40 + dy), (41, 40 + dy), (44, 56), (20, 56)])
    b.shade_cyl(20, 44, torso, CREAM)
    apron = b.poly_mask([(25, 44 + dy), (39, 44 + dy), (41, 56), (23, 56)])
    b.shade_cyl(23, 41, apron, PINK)
    b.rect(22, 46 + dy, 42, 47 + dy, PINK[1])              # apron strings
    b.rect(28, 50 + dy, 36, 53 + dy, PINK[3], r=1)          # pocket
    b.rect(28, 50 + dy, 36, 50 + dy, PINK[1])
    b.px(32, 41 + dy, RAMP["red"][1])                        # neckerchief knot
    b.poly([(28, 40 + dy), (36, 40 + dy), (32, 44 + dy)], RAMP["red"][2])
    b.outline()
    arms = Layer(64, 64)
    arms.rect(17, 42 + dy, 21, 50 + dy, CREAM[2], r=2)       # sleeves
    arms.rect(43, 42 + dy, 47, 50 + dy, CREAM[1], r=2)
    arms.ellipse(19, 52 + dy, 3, 3, SKIN[2])                 # hands
    arms.ellipse(45, 52 + dy, 3, 3, SKIN[1])
    arms.outline()
    spoon = Layer(64, 64)                                    # a wooden spoon in the right hand
    spoon.line([(45, 51 + dy), (51, 41 + dy)], RAMP["wood"][2], width=2)
    spoon.shade_ellipse(53, 37 + dy, 3.5, 4.5, RAMP["wood"])
    spoon.px(52, 35 + dy, RAMP["orange"][3])
    spoon.outline()
    b.paste(spoon, 0, 0).paste(arms, 0, 0)
    return b


def head(dy, blink):
    h = Layer(64, 64)
    h.shade_ellipse(32, 29 + dy, 13, 11, SKIN, bands=(-0.75, -0.35, 0.93))
    # hair: a rounded cap with bangs and side locks
    hair = h.ellipse_mask(32, 25 + dy, 14, 9) & h.rect_mask(0, 0, 63, 26 + dy)
    h.shade_ellipse(32, 25 + dy, 14, 9, HAIR, mask=hair)
    h.poly([(22, 25 + dy), (27, 25 + dy), (24, 29 + dy)], HAIR[2])   # bang tufts
    h.poly([(31, 25 + dy), (36, 25 + dy), (33, 28 + dy)], HAIR[2])
    h.rect(18, 24 + dy, 20, 33 + dy, HAIR[1], r=1)
    h.rect(44, 24 + dy, 46, 33 + dy, HAIR[0], r=1)
    h.outline()
    ey = 30 + dy
    if blink:
        for x in (26, 36):
            h.rect(x, ey + 1, x + 2, ey + 1, OUT)
    else:
        for x in (26, 37):
            h.rect(x, ey - 1, x + 1, ey + 2, OUT)
            h.px(x, ey - 1, WHITE)
    h.rect(23, ey + 3, 25, ey + 3, PINK[2])                  # cheeks
    h.rect(39, ey + 3, 41, ey + 3, PINK[2])
    h.pixels([(31, ey + 4), (32, ey + 5), (33, ey + 4)], RAMP["red"][0])   # smile
    return h


def hat(dy, squash):
    t = Layer(64, 64)
    top = 9 + dy + squash
    t.shade_ellipse(26, top + 3, 7, 6, CREAM)
    t.shade_ellipse(38, top + 3, 7, 6, CREAM)
    t.shade_ellipse(32, top, 8, 7, CREAM)
    t.rect(21, top + 4, 43, 19 + dy, CREAM[2])
    t.rect(22, top + 5, 23, 17 + dy, CREAM[3])
    t.rect(21, 17 + dy, 43, 20 + dy, CREAM[1])               # band
    t.rect(21, 17 + dy, 43, 17 + dy, CREAM[3])
    t.px(29, top - 4, SHINE)
    return t.outline()


def frame(bob):
    f = Layer(64, 64)
    dy = 1 if bob else 0
    for part in (legs(), body(dy), head(dy, blink=bob), hat(dy, squash=1 if bob else 0)):
        f.paste(part, 0, 0)
    return f


def build():
    sheet = Layer(128, 64)
    sheet.paste(frame(False), 0, 0)
    sheet.paste(frame(True), 64, 0)
    return {"gra/chara.png": sheet}
