#!/usr/bin/python3
"""Writes the tiny PNG fixtures that the kit's drawing tests read back (tests/fixtures/images)."""
from pathlib import Path
from PIL import Image

OUT = Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "images"
RED, BLUE, GREEN_KEY, WHITE = (255, 0, 0, 255), (0, 0, 255, 255), (0, 255, 0, 255), (255, 255, 255, 255)


def save(name, size, pixels):
    image = Image.new("RGBA", size)
    image.putdata(pixels)
    image.save(OUT / name, optimize=False)


OUT.mkdir(parents=True, exist_ok=True)
# 4 x 1: pure green, red, transparent white, blue: the colour key and the alpha channel.
save("key.png", (4, 1), [GREEN_KEY, RED, (255, 255, 255, 0), BLUE])
# 2 x 1: red on the left, blue on the right: which way a rotation turns.
save("pair.png", (2, 1), [RED, BLUE])
# 2 x 2 checker: nearest-neighbour scaling keeps hard edges.
save("checker.png", (2, 2), [RED, BLUE, BLUE, RED])
# 6 x 2 white: three 2 x 2 tiles, and too small for four.
save("tiles.png", (6, 2), [WHITE] * 12)
