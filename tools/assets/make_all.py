# Regenerates every committed game asset under file/ (pictures, sounds, music,
# font, stage table, story script). Run from the repository root; output is deterministic.
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pixel  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "file")
FONT_SRC = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf"
FONT_DOCS = "/usr/share/doc/fonts-vlgothic"


def pictures():
    """Every picture module, in a fixed order: {relative path: Layer}."""
    import squares, dishes, chara, ui, background   # noqa: E401
    out = {}
    for mod in (squares, dishes, chara, ui, background):
        out.update(mod.build())
    return out


def write_pictures():
    for rel, layer in pictures().items():
        pixel.save_png(layer, os.path.join(OUT_DIR, rel))


def write_font():
    """Copy the dialogue font and the licence texts its package ships."""
    import gzip
    d = os.path.join(OUT_DIR, "font")
    os.makedirs(d, exist_ok=True)
    shutil.copyfile(FONT_SRC, os.path.join(d, "font.ttf"))
    shutil.copyfile(os.path.join(FONT_DOCS, "copyright"), os.path.join(d, "LICENSE"))
    for name in ("README", "README_J.mplus"):
        shutil.copyfile(os.path.join(FONT_DOCS, name), os.path.join(d, name))
    with gzip.open(os.path.join(FONT_DOCS, "README.sazanami.gz"), "rb") as f:
        data = f.read()                      # EUC-JP text, kept byte for byte
    with open(os.path.join(d, "README.sazanami"), "wb") as f:
        f.write(data)


def main():
    import sounds, music, stages, story   # noqa: E401
    write_pictures()
    sounds.write_all(os.path.join(OUT_DIR, "se"))
    music.write(os.path.join(OUT_DIR, "bgm", "bgm1.mp3"))
    write_font()
    stages.write(os.path.join(OUT_DIR, "stage.csv"))
    story.write(os.path.join(OUT_DIR, "mes.txt"))
    print("assets written to", OUT_DIR)


if __name__ == "__main__":
    main()
