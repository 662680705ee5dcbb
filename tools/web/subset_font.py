#!/usr/bin/python3
"""Cuts the game's font down to the characters the browser build can draw, for a smaller page:
every character of the given Shift-JIS texts (the story script, the stage table) and of the
string literals of the given C++ sources (the help card, the story's skip hint, the pause
caption), and whole blocks for the text the game and its kit make themselves (digits and scores)
or may make: ASCII and Latin-1, general punctuation, CJK punctuation, kana and the full-width and
half-width forms. Every glyph kept is checked to be the original's, outline, hinting and
advance alike, and every family name stays.

    /usr/bin/python3 tools/web/subset_font.py FONT.ttf OUT.ttf TEXT.sjis... SOURCE.cpp..."""
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "sjis"))
import glibc_cp932  # noqa: E402
import source_texts  # noqa: E402

BLOCKS = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x00FF),  # Latin-1
    (0x2000, 0x206F),  # general punctuation (the pause caption's dash)
    (0x3000, 0x30FF),  # CJK punctuation, hiragana, katakana
    (0xFF00, 0xFFEF),  # full-width and half-width forms
]


def fail(why):
    sys.exit("subset_font: " + why)


def wanted_characters(texts):
    chars = set()
    for first, last in BLOCKS:
        chars.update(range(first, last + 1))
    for text in texts:
        data = Path(text).read_bytes()
        parts = source_texts.string_literals(data) if text.endswith(".cpp") else [data]
        for part in parts:
            chars.update(ord(c) for c in glibc_cp932.decode(part) if c not in "\r\n\t\0")
    return chars


def glyph_data(font, name):
    """What FreeType draws a glyph from: its outline or components, its hinting program and its
    horizontal metrics."""
    glyph = font["glyf"][name]
    metrics = font["hmtx"][name]
    if glyph.isComposite():
        shape = [(c.glyphName, c.flags, getattr(c, "x", 0), getattr(c, "y", 0),
                  getattr(c, "transform", None)) for c in glyph.components]
        parts = [glyph_data(font, c.glyphName) for c in glyph.components]
    else:
        shape = (list(glyph.coordinates), list(glyph.flags), list(glyph.endPtsOfContours)) \
            if glyph.numberOfContours > 0 else ()
        parts = []
    program = glyph.program.getBytecode() if hasattr(glyph, "program") and glyph.program else b""
    return (shape, program, metrics, parts)


def check_same_glyphs(original, cut, chars):
    original_cmap = original.getBestCmap()
    cut_cmap = cut.getBestCmap()
    checked = 0
    for c in sorted(chars):
        if c not in original_cmap:
            continue
        if c not in cut_cmap:
            fail("U+%04X is missing from the cut-down font" % c)
        if glyph_data(original, original_cmap[c]) != glyph_data(cut, cut_cmap[c]):
            fail("U+%04X is drawn differently in the cut-down font" % c)
        checked += 1
    for table in ("fpgm", "prep", "cvt ", "gasp"):
        if table in original and original[table].compile(original) != cut[table].compile(cut):
            fail("the '%s' table differs" % table)
    if sorted((n.nameID, n.platformID, n.platEncID, n.langID, n.toUnicode()) for n in original["name"].names) != \
            sorted((n.nameID, n.platformID, n.platEncID, n.langID, n.toUnicode()) for n in cut["name"].names):
        fail("the name table differs")
    return checked


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, out, texts = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = wanted_characters(texts)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    options.legacy_kern = True
    options.recalc_bounds = False
    options.recalc_timestamp = False
    options.drop_tables += ["FFTM"]  # FontForge's timestamps: nothing is drawn from them
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=chars)
    subsetter.subset(font)
    font.save(out)
    checked = check_same_glyphs(TTFont(source), TTFont(out), chars)
    print("subset_font: %d characters kept, %d -> %d bytes" % (checked, Path(source).stat().st_size,
                                                               Path(out).stat().st_size))


if __name__ == "__main__":
    main()
