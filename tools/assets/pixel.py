# Shared palette and pixel-art helpers: an RGBA layer class with hard-edged
# primitives, top-left shading, outlines, smoothing scalers and a safe PNG writer.
import os

import numpy as np
from PIL import Image, ImageDraw

OUT = (62, 36, 34)          # the single outline colour: dark cocoa brown
KEY_GREEN = (0, 255, 0)     # the game's transparent key; never allowed in a picture

# Colour ramps, darkest first. Every picture draws from these.
RAMP = {
    "wood":   [(96, 56, 42), (132, 80, 54), (168, 110, 70), (202, 148, 96)],
    "choco":  [(78, 42, 36), (106, 60, 44), (138, 86, 58), (172, 118, 82)],
    "tan":    [(170, 124, 80), (204, 162, 110), (228, 198, 148), (245, 226, 188)],
    "cream":  [(200, 184, 166), (228, 218, 202), (246, 240, 228), (255, 252, 244)],
    "red":    [(150, 44, 50), (200, 66, 64), (234, 104, 86), (250, 150, 124)],
    "orange": [(196, 98, 42), (232, 142, 58), (250, 188, 82), (255, 226, 142)],
    "yellow": [(206, 150, 42), (238, 194, 66), (252, 226, 112), (255, 246, 184)],
    "pink":   [(194, 96, 124), (230, 134, 158), (246, 178, 192), (255, 218, 224)],
    "blue":   [(64, 98, 162), (90, 138, 202), (134, 182, 228), (190, 220, 244)],
    "green":  [(80, 126, 74), (112, 162, 90), (158, 198, 114), (206, 228, 160)],
    "lilac":  [(118, 88, 150), (152, 118, 186), (188, 160, 214), (220, 202, 238)],
    "steel":  [(96, 98, 112), (138, 140, 154), (180, 182, 194), (222, 224, 230)],
    "skin":   [(206, 132, 104), (236, 174, 140), (250, 206, 174), (255, 228, 204)],
    "hair":   [(104, 58, 40), (146, 88, 54), (184, 124, 74), (214, 162, 104)],
    "caramel": [(150, 76, 30), (190, 108, 40), (222, 146, 62), (244, 186, 102)],
}
WHITE = (255, 252, 244)
SHINE = (255, 255, 250)

# Light comes from the top-left, slightly in front of the picture.
LIGHT = np.array([-0.55, -0.65, 0.52])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def rgba(c):
    """Return an RGBA tuple for an RGB or RGBA colour."""
    return tuple(c) if len(c) == 4 else (c[0], c[1], c[2], 255)


class Layer:
    """An RGBA picture held as a numpy array, drawn with hard-edged shapes."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.a = np.zeros((h, w, 4), np.uint8)

    # --- masks -------------------------------------------------------
    def grid(self):
        ys, xs = np.mgrid[0:self.h, 0:self.w]
        return xs + 0.5, ys + 0.5

    def ellipse_mask(self, cx, cy, rx, ry):
        xs, ys = self.grid()
        return ((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2 <= 1.0

    def rect_mask(self, x0, y0, x1, y1, r=0):
        """Inclusive rectangle with optional rounded corners of radius r."""
        xs, ys = self.grid()
        xs, ys = xs - 0.5, ys - 0.5
        m = (xs >= x0) & (xs <= x1) & (ys >= y0) & (ys <= y1)
        if r > 0:
            cx = np.clip(xs, x0 + r, x1 - r)
            cy = np.clip(ys, y0 + r, y1 - r)
            m &= (xs - cx) ** 2 + (ys - cy) ** 2 <= (r + 0.3) ** 2
        return m

    def poly_mask(self, pts):
        im = Image.new("L", (self.w, self.h), 0)
        ImageDraw.Draw(im).polygon(pts, fill=255)
        return np.array(im) > 0

    def line_mask(self, pts, width=1):
        im = Image.new("L", (self.w, self.h), 0)
        ImageDraw.Draw(im).line(pts, fill=255, width=width)
        return np.array(im) > 0

    def opaque(self):
        return self.a[:, :, 3] > 0

    # --- painting ----------------------------------------------------
    def fill(self, mask, c):
        self.a[mask] = rgba(c)

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.a[y, x] = rgba(c)

    def pixels(self, pts, c):
        for x, y in pts:
            self.px(x, y, c)

    def rect(self, x0, y0, x1, y1, c, r=0):
        self.fill(self.rect_mask(x0, y0, x1, y1, r), c)

    def ellipse(self, cx, cy, rx, ry, c):
        self.fill(self.ellipse_mask(cx, cy, rx, ry), c)

    def poly(self, pts, c):
        self.fill(self.poly_mask(pts), c)

    def line(self, pts, c, width=1):
        self.fill(self.line_mask(pts, width), c)

    def shade_ellipse(self, cx, cy, rx, ry, ramp, mask=None, bands=(0.15, 0.45, 0.8)):
        """Fill an ellipse lit like a dome from the top-left, in ramp bands."""
        xs, ys = self.grid()
        nx, ny = (xs - cx) / rx, (ys - cy) / ry
        d = nx ** 2 + ny ** 2
        m = d <= 1.0 if mask is None else mask
        nz = np.sqrt(np.clip(1.0 - d, 0.0, 1.0))
        lit = nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]
        self.shade_by(m, lit, ramp, bands)

    def shade_cyl(self, x0, x1, mask, ramp, bands=(0.15, 0.45, 0.8)):
        """Fill mask lit like an upright cylinder spanning x0..x1."""
        xs, _ = self.grid()
        nx = np.clip((xs - (x0 + x1 + 1) / 2) / ((x1 - x0 + 1) / 2), -1, 1)
        nz = np.sqrt(1.0 - nx ** 2)
        lit = nx * LIGHT[0] + nz * LIGHT[2] - 0.25 * LIGHT[1]
        self.shade_by(mask, lit, ramp, bands)

    def shade_by(self, mask, lit, ramp, bands):
        idx = np.digitize(lit, bands)          # 0..3 -> darkest..lightest
        for i, c in enumerate(ramp):
            self.fill(mask & (idx == i), c)

    # --- whole-layer operations ---------------------------------------
    def outline(self, c=OUT, diagonal=False):
        """Ring every opaque region with a one-pixel border of colour c."""
        o = self.opaque()
        grow = np.zeros_like(o)
        shifts = [(0, 1), (0, -1), (1, 0), (-1, 0)]
        if diagonal:
            shifts += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for dy, dx in shifts:
            grow |= shift(o, dx, dy)
        self.fill(grow & ~o, c)
        return self

    def paste(self, other, x, y):
        """Draw another layer onto this one (binary alpha), top-left at (x, y)."""
        h, w = other.h, other.w
        sx0, sy0 = max(0, -x), max(0, -y)
        dx0, dy0 = max(0, x), max(0, y)
        dx1, dy1 = min(self.w, x + w), min(self.h, y + h)
        if dx1 <= dx0 or dy1 <= dy0:
            return self
        src = other.a[sy0:sy0 + dy1 - dy0, sx0:sx0 + dx1 - dx0]
        dst = self.a[dy0:dy1, dx0:dx1]
        m = src[:, :, 3] > 0
        dst[m] = src[m]
        return self

    def copy(self):
        c = Layer(self.w, self.h)
        c.a = self.a.copy()
        return c

    def image(self):
        return Image.fromarray(self.a, "RGBA")


def shift(m, dx, dy):
    """Shift a 2-D array by (dx, dy), filling with zeros."""
    out = np.zeros_like(m)
    h, w = m.shape[:2]
    out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] = \
        m[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
    return out


def scale2x(m):
    """EPX / Scale2x on a boolean mask: doubles size and rounds diagonals."""
    p = np.pad(m, 1)
    a, b, c, d = p[:-2, 1:-1], p[1:-1, 2:], p[1:-1, :-2], p[2:, 1:-1]
    e = m
    out = np.zeros((m.shape[0] * 2, m.shape[1] * 2), bool)
    out[0::2, 0::2] = np.where((c == a) & (c != d) & (a != b), a, e)
    out[0::2, 1::2] = np.where((a == b) & (a != c) & (b != d), b, e)
    out[1::2, 0::2] = np.where((d == c) & (d != b) & (c != a), c, e)
    out[1::2, 1::2] = np.where((b == d) & (b != a) & (d != c), d, e)
    return out


def upscale(a, k):
    """Nearest-neighbour integer upscale of a 2-D or 3-D array."""
    return np.repeat(np.repeat(a, k, axis=0), k, axis=1)


def save_png(layer_or_img, path):
    """Write a PNG with no metadata, refusing any pure key-green pixel."""
    im = layer_or_img.image() if isinstance(layer_or_img, Layer) else layer_or_img
    im = im.convert("RGBA")
    arr = np.array(im)
    arr[arr[:, :, 3] == 0] = 0                 # transparent pixels carry no colour
    green = np.all(arr[:, :, :3] == KEY_GREEN, axis=2)
    assert not green.any(), f"{path}: pure green pixel present"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(arr, "RGBA").save(path, format="PNG", optimize=False, compress_level=9)
