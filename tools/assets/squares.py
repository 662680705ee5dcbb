# The six 64x64 ring squares (cooking spot and five ingredients) and the trash
# can. Each square is an object on a bevelled tile with its own hue.

from pixel import Layer, OUT, RAMP, SHINE, WHITE, shift

# Tile colours, darkest first, one hue per kind so kinds differ at a glance. The faces are
# mid-tones: the cursor is a translucent white disc, and it shows only over pixels that are not
# already pale. The cooking spot is the one dark, grey stove tile among the coloured ingredients.
TILE_RAMP = {
    "cook":  [(44, 46, 58), (66, 70, 86), (92, 96, 114), (130, 134, 152)],
    "mugi":  [(46, 86, 46), (62, 108, 56), (80, 132, 66), (124, 172, 94)],
    "satou": [(116, 38, 74), (150, 54, 94), (184, 76, 116), (226, 128, 160)],
    "milk":  [(40, 66, 128), (54, 92, 160), (72, 122, 194), (120, 168, 226)],
    "egg":   [(124, 52, 20), (158, 72, 24), (188, 92, 30), (230, 142, 60)],
    "choco": [(80, 56, 110), (108, 78, 144), (140, 106, 178), (180, 150, 212)],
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
    o.shade_ellipse(32, 38, 23, 20, RAMP["tan"], mask=body, bands=(0.05, 0.45, 0.8))
    # gathered neck and ears of the tied top
    o.poly([(22, 22), (27, 12), (37, 12), (42, 22)], RAMP["tan"][2])
    o.poly([(27, 12), (22, 7), (30, 10)], RAMP["tan"][3])
    o.poly([(37, 12), (42, 7), (34, 10)], RAMP["tan"][1])
    o.rect(23, 18, 41, 20, RAMP["red"][1])           # string tie
    o.rect(24, 18, 40, 18, RAMP["red"][3])
    # wheat emblem: stalk with grains, in caramel so it stands out from the sacking
    o.line([(32, 50), (32, 30)], RAMP["caramel"][0])
    for y in (31, 35, 39):
        o.ellipse(29.5, y + 1.5, 2.2, 1.6, RAMP["caramel"][1])
        o.ellipse(34.5, y + 1.5, 2.2, 1.6, RAMP["caramel"][1])
        o.px(29, y + 1, RAMP["caramel"][3])
        o.px(34, y + 1, RAMP["caramel"][3])
    o.ellipse(32, 28.5, 1.6, 2.4, RAMP["caramel"][2])
    o.outline()
    # a little spilled flour
    o.ellipse(52, 55, 4, 2, WHITE)
    o.px(50, 54, RAMP["cream"][1])
    return o


def sugar():
    o = Layer(64, 64)
    c = RAMP["cream"]

    def cube(x, y, s):
        # top, front and right side in three tones of one white ramp, the side in shadow
        k = Layer(64, 64)
        k.poly([(x, y + 4), (x + 4, y), (x + s + 4, y), (x + s, y + 4)], c[3])
        k.poly([(x + s, y + 4), (x + s + 4, y), (x + s + 4, y + s), (x + s, y + s + 4)], c[0])
        k.rect(x, y + 4, x + s, y + s + 4, c[1])
        k.pixels([(x + 2, y + 7), (x + s - 3, y + s + 1), (x + 6, y + s + 1), (x + 8, y + 2)], SHINE)
        k.outline()
        o.paste(k, 0, 0)
    cube(23, 15, 13)      # the top cube sits behind the two below
    cube(12, 32, 13)
    cube(30, 34, 13)
    o.pixels([(53, 14), (52, 15), (54, 15), (53, 16), (53, 12), (53, 18), (51, 15), (55, 15)], WHITE)
    return o


def milk():
    o = Layer(64, 64)
    shape = o.poly_mask([(27, 15), (37, 15), (37, 21), (43, 29), (43, 56), (21, 56),
                         (21, 29), (27, 21)])
    o.shade_cyl(21, 43, shape, RAMP["cream"], bands=(0.0, 0.45, 0.85))
    o.rect(26, 9, 38, 15, RAMP["blue"][1], r=1)      # cap
    o.rect(26, 9, 38, 10, RAMP["blue"][3])
    o.rect(26, 14, 38, 15, RAMP["blue"][0])
    label = o.rect_mask(21, 34, 43, 50)
    o.shade_cyl(21, 43, label, RAMP["red"])
    o.rect(25, 38, 39, 39, WHITE)                    # two lines of label lettering
    o.rect(28, 43, 36, 44, WHITE)
    o.rect(24, 25, 25, 31, SHINE)                    # glass glint
    o.rect(24, 52, 25, 53, SHINE)
    o.outline()
    return o


# An egg's shell: white in the light, turning warm beige in its own shadow.
SHELL = [RAMP["tan"][1], RAMP["tan"][2], RAMP["cream"][1], RAMP["cream"][3]]


def egg():
    o = Layer(64, 64)
    o.shade_ellipse(44, 46, 7.5, 9.5, SHELL, bands=(0.1, 0.5, 0.85))     # small egg behind
    o.outline()
    big = Layer(64, 64)
    xs, ys = big.grid()
    # egg shape: a taller, narrower half-ellipse on top of a round bottom
    top = (ys < 40) & (((xs - 28) / 11) ** 2 + ((ys - 40) / 22) ** 2 <= 1.0)
    bottom = (ys >= 40) & (((xs - 28) / 12.5) ** 2 + ((ys - 40) / 13) ** 2 <= 1.0)
    m = top | bottom
    big.shade_ellipse(28, 37, 12.5, 19, SHELL, mask=m, bands=(0.05, 0.45, 0.85))
    big.fill(big.ellipse_mask(23, 28, 2, 3.5) & m, SHINE)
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
