# The desktop icons: the cook's first frame on a round plate, at the sizes desktops ask for
# (16 to 256 pixels), written to packaging/icons/ for installing. The 16-pixel icon is drawn
# pixel by pixel at that size; the others are the 64-pixel art doubled or shrunk. The browser
# page's icons (192 and 512 pixels, and a maskable 512 whose plate keeps inside the safe circle)
# go to tools/web/icons/.
import os

import numpy as np
from PIL import Image

import chara
from pixel import Layer, OUT, RAMP, WHITE, save_png

SIZES = (16, 32, 48, 64, 128, 256)


def base():
    """64 x 64: a cream plate with a dark rim behind the cook, who stands on it."""
    icon = Layer(64, 64)
    icon.ellipse(32, 33, 30, 30, RAMP["wood"][0])
    icon.ellipse(32, 33, 28, 28, RAMP["cream"][3])
    icon.shade_ellipse(32, 33, 25, 25, RAMP["cream"])
    cook = chara.build()["gra/chara.png"]
    frame = Layer(64, 64)
    frame.a = cook.a[:, :64].copy()
    icon.paste(frame, 0, 0)
    return icon


# 16 x 16: the cook's head and shoulders (toque, hair, eyes, cheeks, red neckerchief, pink
# apron) on the plate; "." leaves the plate showing.
SMALL = [
    "....oooooooo....",
    "...oWWWWWWWWo...",
    "..oWWWWWWWWWwo..",
    "..oWWWWWWWWwwo..",
    "..owWWWWWWwwwo..",
    "..oowwwwwwwwoo..",
    "..ohhhhhhhhhho..",
    "..ohhsssssShho..",
    "..ohsessssesho..",
    "..ohksssssskho..",
    "...oSssmmsSSo...",
    "....ooSSSSoo....",
    "...oWWoRRoWWo...",
    "..oWPPPPPPPPwo..",
    "..oooooooooooo..",
    "................",
]
SMALL_COLOURS = {
    "o": OUT, "W": WHITE, "w": RAMP["cream"][1], "h": RAMP["hair"][1], "s": RAMP["skin"][2],
    "S": RAMP["skin"][1], "m": RAMP["skin"][0], "e": OUT, "k": RAMP["pink"][1], "R": RAMP["red"][1],
    "P": RAMP["pink"][2],
}


def small():
    """16 x 16, drawn at its size: a shrunk 64-pixel cook is a blur at this size."""
    icon = Layer(16, 16)
    icon.ellipse(8, 8, 8, 8, OUT)
    icon.shade_ellipse(8, 8, 7, 7, RAMP["cream"])
    for y, row in enumerate(SMALL):
        for x, key in enumerate(row):
            if key != ".":
                icon.px(x, y, SMALL_COLOURS[key])
    return icon


def sized(icon, size):
    image = icon.image()
    if size == 16:
        return small().image()
    if size >= 64:
        return Image.fromarray(np.repeat(np.repeat(icon.a, size // 64, 0), size // 64, 1), "RGBA")
    return image.resize((size, size), Image.BOX)


# The maskable icon's ground, which a launcher may crop to any shape: the toasted wood.
MASKABLE_GROUND = RAMP["wood"][3]


def write_web(out_dir):
    icon = base()
    os.makedirs(out_dir, exist_ok=True)
    for size in (192, 512):
        save_png(Image.fromarray(np.repeat(np.repeat(icon.a, size // 64, 0), size // 64, 1), "RGBA"),
                 os.path.join(out_dir, f"tornelle-{size}.png"))
    # The plate at 6x (384 pixels, its rim a circle of 180) inside the safe circle of 40 % of 512.
    plate = Image.fromarray(np.repeat(np.repeat(icon.a, 6, 0), 6, 1), "RGBA")
    maskable = Image.new("RGBA", (512, 512), MASKABLE_GROUND + (255,))
    maskable.alpha_composite(plate, (64, 64))
    save_png(maskable, os.path.join(out_dir, "tornelle-maskable-512.png"))


def write(out_dir):
    icon = base()
    for size in SIZES:
        save_png(sized(icon, size), os.path.join(out_dir, f"tornelle-{size}.png"))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, "..", "..", "packaging", "icons"))
    write_web(os.path.join(here, "..", "web", "icons"))
