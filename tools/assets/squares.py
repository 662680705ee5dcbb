# The six 64x64 ring squares (cooking spot and five ingredients) and the trash
# can. Each square is an object on a bevelled tile with its own hue.
import numpy as np

from pixel import Layer, OUT, RAMP, SHINE, WHITE, shift

TILE_RAMP = {  # darkest first; each square gets its own hue so kinds differ at a glance
    "cook": RAMP["orange"], "mugi": RAMP["green"], "satou": RAMP["pink"],
    "milk": RAMP["blue"], "egg": RAMP["yellow"], "choco": RAMP["lilac"],
}


def tile(ramp):
    """A rounded, bevelled 64x64 tile lit from the top-left."""
    t = Layer(64, 64)
    outer = t.rect_mask(0, 0, 63, 63, r=10)
    inner = t.rect_mask(1, 1, 62, 62, r=9)
    t.fill(outer, OUT)
    t.fill(inner, ramp[2])
    t.fill(inner & ~shift(inner, 2, 2), ramp[3])     # lit rim, top-left
    t.fill(inner & ~shift(inner, -2, -2), ramp[1])   # shaded rim, bottom-right
    t.fill(inner & ~shift(inner, 1, 1), WHITE)       # crisp top-left sheen
    return t


def ground_shadow(t, cx, cy, rx, ramp):
    """A flat contact shadow under an object on its tile."""
    t.ellipse(cx, cy, rx, 3, ramp[1])


def pot():
    o = Layer(64, 64)
    # flames under the pot
    for fx, h in ((21, 10), (32, 12), (43, 10)):
        o.poly([(fx - 5, 57), (fx - 1, 57 - h), (fx + 5, 57)], RAMP["red"][1])
        o.poly([(fx - 3, 57), (fx, 60 - h), (fx + 3, 57)], RAMP["yellow"][2])
    # pot body and handles
    o.rect(9, 28, 54, 32, RAMP["steel"][0], r=2)
    body = o.rect_mask(13, 26, 50, 50, r=5)
    o.shade_cyl(13, 50, body, RAMP["red"])
    o.rect(14, 28, 49, 29, RAMP["red"][3])
    o.rect(20, 31, 21, 44, RAMP["red"][3])          # vertical glint
    o.rect(13, 46, 50, 47, RAMP["red"][0])          # rim of the base
    # lid and knob
    lid = o.ellipse_mask(31.5, 26, 21, 5)
    o.shade_ellipse(31.5, 22, 21, 9, RAMP["steel"], mask=lid)
    o.ellipse(31.5, 19.5, 4, 3, RAMP["wood"][2])
    o.px(30, 18, RAMP["wood"][3])
    o.outline()
    # steam puffs drawn after the outline so they stay soft and light
    s = Layer(64, 64)
    for cx, cy, r in ((21, 13, 3.4), (24, 8, 2.8), (21, 4, 2.0),
                      (42, 12, 3.0), (39, 7, 2.4)):
        s.ellipse(cx, cy, r, r, WHITE)
    s.outline(RAMP["cream"][0])
    return s.paste(o, 0, 0)


def sack():
    o = Layer(64, 64)
    body = o.poly_mask([(18, 22), (46, 22), (52, 34), (53, 50), (48, 55), (16, 55),
                        (11, 50), (12, 34)])
    o.shade_ellipse(32, 38, 23, 20, RAMP["tan"], mask=body, bands=(-0.1, 0.3, 0.7))
    # gathered neck and ears of the tied top
    o.poly([(22, 22), (27, 12), (37, 12), (42, 22)], RAMP["tan"][2])
    o.poly([(27, 12), (22, 7), (30, 10)], RAMP["tan"][3])
    o.poly([(37, 12), (42, 7), (34, 10)], RAMP["tan"][1])
    o.rect(23, 18, 41, 20, RAMP["red"][1])           # string tie
    o.rect(24, 18, 40, 18, RAMP["red"][3])
    # wheat emblem: stalk with grains
    o.line([(32, 50), (32, 30)], RAMP["orange"][0])
    for y in (31, 35, 39):
        o.ellipse(29.5, y + 1.5, 2.2, 1.6, RAMP["orange"][1])
        o.ellipse(34.5, y + 1.5, 2.2, 1.6, RAMP["orange"][1])
        o.px(29, y + 1, RAMP["orange"][3])
        o.px(34, y + 1, RAMP["orange"][3])
    o.ellipse(32, 28.5, 1.6, 2.4, RAMP["orange"][2])
    o.outline()
    # a little spilled flour
    o.ellipse(52, 55, 6, 2.5, WHITE)
    o.px(49, 54, RAMP["cream"][1])
    return o


def sugar():
    o = Layer(64, 64)
    c = RAMP["cream"]

    def cube(x, y, s):
        # front face, top face and right side in three tones of one white ramp
        k = Layer(64, 64)
        k.poly([(x, y + 5), (x + 5, y), (x + s + 5, y), (x + s, y + 5)], c[3])
        k.poly([(x + s, y + 5), (x + s + 5, y), (x + s + 5, y + s), (x + s, y + s + 5)], c[1])
        k.rect(x, y + 5, x + s, y + s + 5, c[2])
        k.pixels([(x + 3, y + 9), (x + s - 4, y + s + 1), (x + 8, y + s + 2), (x + 9, y + 2)], SHINE)
        k.outline()
        o.paste(k, 0, 0)
    cube(21, 14, 15)      # the top cube sits behind the two below
    cube(10, 32, 15)
    cube(29, 34, 15)
    o.pixels([(53, 14), (52, 15), (54, 15), (53, 16), (53, 12), (53, 18), (51, 15), (55, 15)], WHITE)
    return o


def milk():
    o = Layer(64, 64)
    shape = o.poly_mask([(26, 14), (38, 14), (38, 20), (45, 29), (45, 56), (19, 56),
                         (19, 29), (26, 20)])
    o.shade_cyl(19, 45, shape, RAMP["cream"], bands=(-0.2, 0.3, 0.75))
    o.rect(25, 8, 39, 14, RAMP["blue"][1], r=1)      # cap
    o.rect(25, 8, 39, 9, RAMP["blue"][3])
    o.rect(25, 13, 39, 14, RAMP["blue"][0])
    label = o.rect_mask(19, 36, 45, 48)
    o.shade_cyl(19, 45, label, RAMP["red"])
    o.rect(24, 39, 40, 40, WHITE)                    # two lines of label lettering
    o.rect(27, 43, 37, 44, WHITE)
    o.rect(23, 24, 24, 33, SHINE)                    # glass glint
    o.rect(22, 51, 23, 53, SHINE)
    o.outline()
    return o


def egg():
    o = Layer(64, 64)
    o.shade_ellipse(46, 45, 9, 11, RAMP["cream"])     # small egg behind
    o.outline()
    big = Layer(64, 64)
    xs, ys = big.grid()
    # egg shape: a taller, narrower half-ellipse on top of a round bottom
    top = (ys < 38) & (((xs - 28) / 13.5) ** 2 + ((ys - 38) / 26) ** 2 <= 1.0)
    bottom = (ys >= 38) & (((xs - 28) / 15) ** 2 + ((ys - 38) / 16) ** 2 <= 1.0)
    m = top | bottom
    big.shade_ellipse(28, 34, 15, 22, RAMP["cream"], mask=m, bands=(-0.05, 0.4, 0.82))
    big.fill(big.ellipse_mask(22, 24, 2.5, 4) & m, SHINE)
    big.outline()
    o.paste(big, 0, 0)
    return o


def choco():
    o = Layer(64, 64)
    # bar of six squares with a red wrapper over the lower half
    o.rect(16, 8, 47, 55, RAMP["choco"][1])
    for row in range(3):
        for col in range(2):
            x0, y0 = 18 + col * 15, 10 + row * 12
            o.rect(x0, y0, x0 + 12, y0 + 9, RAMP["choco"][2])
            o.rect(x0, y0, x0 + 12, y0, RAMP["choco"][3])
            o.rect(x0, y0, x0, y0 + 9, RAMP["choco"][3])
            o.rect(x0 + 1, y0 + 9, x0 + 12, y0 + 9, RAMP["choco"][0])
    wrap = o.poly_mask([(14, 32), (22, 30), (30, 33), (38, 30), (49, 32), (49, 57), (14, 57)])
    o.shade_cyl(14, 49, wrap, RAMP["red"])
    o.fill(wrap & ~shift(wrap, 0, 2), RAMP["yellow"][2])   # gold foil edge
    o.rect(14, 44, 49, 46, RAMP["yellow"][1])
    o.rect(14, 44, 49, 44, RAMP["yellow"][3])
    o.outline()
    return o


def trash_can():
    """The trash can: a lidded pail in sage green, transparent around it."""
    o = Layer(64, 64)
    body = o.poly_mask([(14, 20), (50, 20), (46, 58), (18, 58)])
    o.shade_cyl(14, 50, body, RAMP["green"])
    for x in (24, 32, 40):                            # ribs: a shadow and a lit edge
        o.rect(x, 25, x, 53, RAMP["green"][0])
        o.rect(x - 1, 25, x - 1, 53, RAMP["green"][3])
    o.rect(12, 14, 51, 20, RAMP["green"][1], r=2)    # lid
    o.rect(12, 14, 51, 15, RAMP["green"][3])
    o.rect(27, 9, 36, 13, RAMP["steel"][2], r=1)     # handle
    o.rect(29, 11, 34, 13, (0, 0, 0, 0))
    o.outline()
    o.line([(12, 21), (51, 21)], OUT)                # lid seam
    return o


OBJECTS = {"cook": pot, "mugi": sack, "satou": sugar, "milk": milk, "egg": egg, "choco": choco}


def square(name):
    """Compose the ring square picture for one kind."""
    ramp = TILE_RAMP[name]
    t = tile(ramp)
    ground_shadow(t, 33, 56, 20, ramp)
    return t.paste(OBJECTS[name](), 0, 0)


def build():
    """Return {file name: Layer} for the ring squares and the trash can."""
    out = {f"gra/{n}.png": square(n) for n in OBJECTS}
    out["gra/gomibako.png"] = trash_can()
    return out
