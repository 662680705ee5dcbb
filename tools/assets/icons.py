# The desktop icons: the cook's first frame on a round plate, at the sizes desktops ask for
# (16 to 256 pixels), written to packaging/icons/ for installing; pixel art is doubled with
# nearest neighbour and shrunk with an area filter.
import os

import numpy as np
from PIL import Image

import chara
from pixel import Layer, RAMP, save_png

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


def sized(icon, size):
    image = icon.image()
    if size >= 64:
        return Image.fromarray(np.repeat(np.repeat(icon.a, size // 64, 0), size // 64, 1), "RGBA")
    return image.resize((size, size), Image.BOX)


def write(out_dir):
    icon = base()
    for size in SIZES:
        save_png(sized(icon, size), os.path.join(out_dir, f"tornelle-{size}.png"))


if __name__ == "__main__":
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "icons"))
