# The five finished dishes, 64x64 each (shown at 3x): bread, cookies,
# hotcakes, cake and pudding, each on a plate or board with transparent surroundings.
from pixel import Layer, RAMP, SHINE, shift


def stack(*layers):
    """Paste outlined parts in order (later parts in front)."""
    out = Layer(64, 64)
    for part in layers:
        out.paste(part, 0, 0)
    return out


def plate(cy=52, rx=29, ry=8):
    p = Layer(64, 64)
    p.ellipse(32, cy, rx, ry, RAMP["cream"][1])
    p.ellipse(32, cy - 1, rx - 1, ry - 1, RAMP["cream"][3])
    p.ellipse(32, cy - 1, rx - 6, ry - 3, RAMP["cream"][2])
    p.fill(p.ellipse_mask(32, cy, rx, ry) & ~p.ellipse_mask(32, cy - 1, rx, ry), RAMP["blue"][2])
    return p.outline()


def bread():
    board = Layer(64, 64)
    board.rect(4, 47, 59, 55, RAMP["wood"][2], r=3)
    board.rect(4, 47, 59, 48, RAMP["wood"][3])
    board.rect(4, 54, 59, 55, RAMP["wood"][1])
    board.rect(56, 49, 61, 52, RAMP["wood"][1], r=1)       # handle
    board.outline()
    loaf = Layer(64, 64)
    m = loaf.ellipse_mask(31, 44, 25, 28) & loaf.rect_mask(0, 0, 63, 50)
    loaf.shade_ellipse(31, 40, 25, 24, RAMP["caramel"], mask=m, bands=(-0.1, 0.35, 0.75))
    for x in (18, 29, 40):                                  # scored cuts on the crust
        cut = loaf.line_mask([(x - 3, 33), (x + 3, 25)], width=2) & m
        loaf.fill(cut, RAMP["tan"][3])
        loaf.fill(shift(cut, 1, 1) & ~cut & m, RAMP["caramel"][0])
    loaf.fill(loaf.ellipse_mask(17, 27, 3, 2) & m, RAMP["orange"][3])
    loaf.outline()
    return stack(board, loaf)


def cookie(cx, cy, r, chips, ry=None):
    c = Layer(64, 64)
    ry = ry or r
    c.shade_ellipse(cx, cy, r, ry, RAMP["caramel"], bands=(-0.2, 0.25, 0.7))
    for dx, dy in chips:
        x, y = int(cx + dx), int(cy + dy)
        c.rect(x, y, x + 2, y + 1, RAMP["choco"][0])
        c.px(x, y, RAMP["choco"][2])
    return c.outline()


def cookies():
    back = cookie(22, 30, 13, [(-6, -4), (3, -7), (-1, 2), (5, 3)])
    right = cookie(42, 33, 12, [(-5, -3), (3, 0), (-2, 5), (4, -7)])
    front = cookie(31, 45, 14, [(-7, -3), (2, -5), (-3, 3), (6, 1)], ry=7)
    return stack(plate(53), back, right, front)


def hotcakes():
    layers = [plate(54, 29, 8)]
    for i, y in enumerate((46, 39, 32)):                    # bottom to top
        cake = Layer(64, 64)
        cake.ellipse(32, y + 3, 23, 6, RAMP["caramel"][1])
        cake.rect(9, y - 1, 55, y + 3, RAMP["caramel"][2])
        cake.ellipse(32, y - 1, 23, 6, RAMP["yellow"][3] if i == 2 else RAMP["caramel"][3])
        cake.rect(12, y + 1, 17, y + 1, RAMP["orange"][3])  # lit edge
        layers.append(cake.outline())
    top = Layer(64, 64)
    # syrup pooled on top and dripping down the side
    top.ellipse(32, 31, 15, 4, RAMP["caramel"][1])
    top.rect(42, 31, 44, 42, RAMP["caramel"][1])
    top.ellipse(43, 42, 2, 2, RAMP["caramel"][1])
    top.rect(21, 31, 22, 37, RAMP["caramel"][1])
    top.ellipse(26, 30, 5, 1, RAMP["caramel"][2])
    top.outline()
    butter = Layer(64, 64)
    butter.poly([(26, 27), (33, 24), (40, 27), (33, 30)], RAMP["yellow"][3])
    butter.poly([(26, 27), (33, 30), (33, 32), (26, 29)], RAMP["yellow"][2])
    butter.poly([(33, 30), (40, 27), (40, 29), (33, 32)], RAMP["yellow"][1])
    butter.outline()
    return stack(*layers, top, butter)


def berry(cx, cy):
    b = Layer(64, 64)
    b.poly([(cx - 4, cy - 2), (cx + 4, cy - 2), (cx, cy + 5)], RAMP["red"][1])
    b.ellipse(cx, cy - 1, 4, 3, RAMP["red"][2])
    b.px(cx - 2, cy - 2, RAMP["red"][3])
    b.px(cx - 1, cy + 1, RAMP["yellow"][3])
    b.px(cx + 1, cy - 1, RAMP["yellow"][3])
    b.rect(cx - 2, cy - 5, cx + 2, cy - 4, RAMP["green"][1])
    return b.outline()


def cake():
    body = Layer(64, 64)
    side = body.rect_mask(9, 28, 54, 47) | body.ellipse_mask(31.5, 47, 22.5, 6)
    body.shade_cyl(9, 54, side, RAMP["choco"])
    body.rect(9, 38, 54, 40, RAMP["pink"][2])               # cream filling layer
    body.rect(9, 38, 54, 38, RAMP["pink"][3])
    body.fill(body.ellipse_mask(31.5, 28, 22.5, 7), RAMP["cream"][3])
    for i, x in enumerate(range(12, 54, 6)):                # frosting running over the rim
        h = (3, 5, 2, 4)[i % 4]
        body.rect(x - 2, 31, x + 2, 31 + h, RAMP["cream"][2])
        body.ellipse(x, 31 + h, 2.5, 2, RAMP["cream"][2])
        body.px(x - 1, 32, RAMP["cream"][3])
    body.outline()
    parts = [plate(54, 30, 8), body]
    for cx, cy in ((21, 27), (32, 25), (43, 27)):
        dollop = Layer(64, 64)
        dollop.shade_ellipse(cx, cy + 2, 5, 3, RAMP["cream"])
        parts.append(dollop.outline())
        parts.append(berry(cx, cy - 1))
    return stack(*parts)


def pudding():
    flan = Layer(64, 64)
    body = flan.poly_mask([(18, 24), (46, 24), (52, 48), (12, 48)]) | \
        flan.ellipse_mask(32, 48, 20, 4)
    flan.shade_cyl(12, 52, body, RAMP["yellow"])
    cap = flan.ellipse_mask(32, 24, 14, 4) | flan.rect_mask(18, 24, 46, 27)
    flan.fill(cap, RAMP["caramel"][1])
    flan.fill(flan.ellipse_mask(32, 23, 13, 3), RAMP["caramel"][2])
    for x, h in ((20, 6), (27, 4), (36, 8), (43, 5)):       # caramel runs
        flan.rect(x, 27, x + 2, 27 + h, RAMP["caramel"][1])
    flan.rect(22, 31, 22, 44, RAMP["yellow"][3])            # sheen
    flan.outline()
    cream = Layer(64, 64)
    cream.shade_ellipse(32, 20, 8, 5, RAMP["cream"])
    cream.shade_ellipse(32, 15, 5, 4, RAMP["cream"])
    cream.outline()
    cherry = Layer(64, 64)
    cherry.shade_ellipse(33, 9, 4, 4, RAMP["red"])
    cherry.px(31, 7, SHINE)
    cherry.line([(34, 5), (38, 1)], RAMP["green"][0])
    cherry.outline()
    return stack(plate(52, 29, 8), flan, cream, cherry)


def build():
    return {
        "gra/pann.png": bread(), "gra/kukki.png": cookies(),
        "gra/hottoke.png": hotcakes(), "gra/cake.png": cake(), "gra/purinn.png": pudding(),
    }
