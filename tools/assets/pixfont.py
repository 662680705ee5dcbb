# A small proportional bitmap font (caps 7 rows, descenders 2 more) and a
# renderer that turns words into outlined, shaded pixel-art lettering layers.
import numpy as np

from pixel import Layer, OUT, scale2x, shift, upscale

# Each glyph is 9 rows: rows 0-6 sit on the baseline, rows 7-8 are descenders.
_G = {
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".#### #.... #.... #.### #...# #...# .###.",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": "### .#. .#. .#. .#. .#. ###",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #...# #...# #...# #...#",
    "N": "#...# ##..# #.#.# #..## #...# #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".###. #...# #.... .###. ....# #...# .###.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# ##.## #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "a": "..... ..... .###. ....# .#### #...# .####",
    "b": "#.... #.... ####. #...# #...# #...# ####.",
    "c": ".... .... .### #... #... #... .###",
    "d": "....# ....# .#### #...# #...# #...# .####",
    "e": "..... ..... .###. #...# ##### #.... .###.",
    "g": "..... ..... .#### #...# #...# #...# .#### ....# .###.",
    "h": "#... #... ###. #..# #..# #..# #..#",
    "i": "# . # # # # #",
    "k": "#... #... #..# #.#. ##.. #.#. #..#",
    "l": "#. #. #. #. #. #. .#",
    "m": "..... ..... ####. #.#.# #.#.# #.#.# #.#.#",
    "n": ".... .... ###. #..# #..# #..# #..#",
    "o": "..... ..... .###. #...# #...# #...# .###.",
    "p": "..... ..... ####. #...# #...# #...# ####. #.... #....",
    "r": ".... .... #.## ##.. #... #... #...",
    "s": ".... .... .### #... .##. ...# ###.",
    "t": ".#.. .#.. #### .#.. .#.. .#.. ..##",
    "u": ".... .... #..# #..# #..# #..# .###",
    "!": "# # # # # . #",
    " ": "... ... ... ... ... ... ...",
}


def glyph(ch):
    """Return a glyph as a 9-row boolean array."""
    rows = _G[ch].split()
    rows += ["." * len(rows[0])] * (9 - len(rows))
    return np.array([[c == "#" for c in r] for r in rows], bool)


def text_mask(text, bold=False, gap=1, wave=None):
    """Lay the glyphs of text side by side into one boolean mask.

    wave: optional per-glyph downward offsets in font units (bouncy titles).
    """
    parts = []
    lift = max(wave) if wave else 0
    for i, ch in enumerate(text):
        g = glyph(ch)
        if wave:
            g = np.pad(g, ((wave[i], lift - wave[i]), (0, 0)))
        if bold:
            g = np.pad(g, ((0, 0), (0, 1)))
            g = g | shift(g, 1, 0)
        parts.append(g)
        if i < len(text) - 1:
            parts.append(np.zeros((9 + lift, gap), bool))
    m = np.concatenate(parts, axis=1)
    if not m[7 + lift:].any():
        m = m[:7 + lift]                      # no descenders: drop the empty rows
    return m


def grow(m, n, diagonal=True):
    """Dilate a mask by n pixels."""
    for _ in range(n):
        g = m.copy()
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                if (dx and dy and not diagonal) or (dx == 0 and dy == 0):
                    continue
                g |= shift(m, dx, dy)
        m = g
    return m


def lettering(text, ramp, scale=2, smooth=1, bold=False, rings=((OUT, 2),),
              shadow=(OUT, 0, 2), shine=None, size=None, wave=None):
    """Render text as a Layer.

    ramp: fill colours from top to bottom of the letters (vertical bands).
    smooth: Scale2x passes that round the blocky diagonals before scaling.
    rings: (colour, thickness) outlines, innermost first.
    shadow: (colour, dx, dy) copy of the whole silhouette drawn underneath.
    shine: colour for the top edge of each stroke (a glossy highlight).
    size: (w, h) of the final picture; the lettering is centred in it.
    """
    m = text_mask(text, bold, wave=wave)
    for _ in range(smooth):
        m = scale2x(m)
    m = upscale(m, scale)
    border = sum(t for _, t in rings)
    sh_dx, sh_dy = (shadow[1], shadow[2]) if shadow else (0, 0)
    pad = border + max(abs(sh_dx), abs(sh_dy)) + 1
    m = np.pad(m, pad)
    h, w = m.shape
    lay = Layer(w, h)

    # Outline rings: each one grows from the previous silhouette.
    sil = m.copy()
    ring_masks = []
    for col, t in rings:
        nxt = grow(sil, t)
        ring_masks.append((nxt & ~sil, col))
        sil = nxt
    if shadow:
        lay.fill(shift(sil, sh_dx, sh_dy) & ~sil, shadow[0])
    for rm, col in ring_masks:
        lay.fill(rm, col)

    # Fill: vertical bands over the letter body height.
    k = scale * 2 ** smooth                 # screen pixels per font unit
    top, cap = pad, 7 * k                   # letter body: font rows 0-6
    ys = np.arange(h)[:, None]
    band = np.clip(((ys - top) * len(ramp)) // max(1, cap), 0, len(ramp) - 1)
    for i, col in enumerate(ramp):
        lay.fill(m & (band == i), col)
    if shine is not None:
        edge = m & ~shift(m, 0, 1)
        lay.fill(edge | (shift(edge, 0, 1) & m & (band == 0)), shine)
    return fit(lay, size) if size else lay


def fit(lay, size):
    """Centre a layer on a transparent picture of the given size."""
    w, h = size
    assert lay.w <= w and lay.h <= h, f"lettering {lay.w}x{lay.h} exceeds {w}x{h}"
    out = Layer(w, h)
    out.paste(lay, (w - lay.w) // 2, (h - lay.h) // 2)
    return out
