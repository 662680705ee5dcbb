# Regenerates every committed game asset under file/ (pictures, sounds, music,
# font, stage table, story script). Run from the repository root; output is deterministic.
# What it needs is looked for before anything is written.
import importlib.util
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "file")
FONT_SRC = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf"
FONT_DOCS = "/usr/share/doc/fonts-vlgothic"


def missing_tools():
    """What the generator needs and cannot find, as (what, Debian package) pairs."""
    missing = []
    for module, package in (("PIL", "python3-pil"), ("numpy", "python3-numpy")):
        if importlib.util.find_spec(module) is None:
            missing.append((f"the Python module {module} for {sys.executable}", package))
    if shutil.which("lame") is None:
        missing.append(("the MP3 encoder lame", "lame"))
    import story  # the face it measures the dialogue in
    for path in (FONT_SRC, story.FONT, os.path.join(FONT_DOCS, "copyright")):
        if not os.path.exists(path):
            missing.append((path, "fonts-vlgothic"))
    return missing


def require_tools():
    """Stop, naming what to install, unless every tool is there: nothing is written before."""
    missing = missing_tools()
    if not missing:
        return
    lines = ["make_all.py: cannot remake the content; missing:"]
    lines += [f"  {what} (Debian package {package})" for what, package in missing]
    packages = " ".join(sorted({package for _, package in missing}))
    lines.append(f"Install them with: sudo tools/install-deps.sh --assets  (or: sudo apt-get install {packages})")
    lines.append("and run the generator with Debian's Python: /usr/bin/python3 tools/assets/make_all.py")
    raise SystemExit("\n".join(lines))


# Exact sizes the game draws with; a picture of another size is a bug.
SIZES = {
    "title": (320, 100), "haikei": (640, 480), "effect1": (320, 64), "chara": (128, 64),
    **{n: (64, 64) for n in ("cook", "mugi", "satou", "milk", "egg", "choco", "gomibako",
                             "pann", "kukki", "hottoke", "cake", "purinn")},
}
MAX_SIZES = {"gocooking": (280, 54), "start": (206, 222)}


def check_size(rel, layer):
    name = os.path.basename(rel)[:-4]
    size = (layer.w, layer.h)
    if name in SIZES:
        assert size == SIZES[name], f"{rel}: {size} != {SIZES[name]}"
    if name in MAX_SIZES:
        assert size[0] <= MAX_SIZES[name][0] and size[1] <= MAX_SIZES[name][1], f"{rel}: too big"


def pictures():
    """Every picture module, in a fixed order: {relative path: Layer}."""
    import squares, dishes, chara, ui, background   # noqa: E401
    out = {}
    for mod in (squares, dishes, chara, ui, background):
        out.update(mod.build())
    return out


def write_pictures():
    import pixel
    for rel, layer in pictures().items():
        check_size(rel, layer)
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
    require_tools()
    import icons, sounds, music, stages, story   # noqa: E401
    # Everything that can fail on its own checks runs before the first file is written.
    stage_rows, story_lines = stages.rows(), story.lines()
    write_pictures()
    sounds.write_all(os.path.join(OUT_DIR, "se"))
    music.write(os.path.join(OUT_DIR, "bgm", "bgm1.mp3"))
    write_font()
    stages.write(os.path.join(OUT_DIR, "stage.csv"), stage_rows)
    story.write(os.path.join(OUT_DIR, "mes.txt"), story_lines)
    icons.write(os.path.join(ROOT, "packaging", "icons"))
    icons.write_web(os.path.join(ROOT, "tools", "web", "icons"))
    print("assets written to", OUT_DIR)


if __name__ == "__main__":
    main()
