#!/usr/bin/python3
"""Checks that every source file includes only what its folder may (HACKING.md, "Who may call
whom"): each folder's project headers by prefix, and SDL's only where the map allows it. Prints
one line per wrong include, "path:line: includes X, which FOLDER does not", and exits with 1 when
there is one. The layers' link checks (CMakeLists.txt) catch the calls; this catches the headers.

Usage: tools/check_layers.py [ROOT]"""
import re
import sys
from pathlib import Path

# Folder (or file) -> the project headers it may include, by prefix. The most specific entry
# that names a file's path decides.
RULES = {
    "content/": ("content/", "dialogue/", "kit/kit.h", "kit/files.h"),
    "dialogue/": ("content/", "dialogue/", "kit/kit.h", "kit/files.h"),
    "game/": ("game/", "board/", "content/", "dialogue/", "kit/kit.h", "kit/atomic_file.h", "kit/file_lock.h",
              "kit/small_file.h"),
    "board/": ("game/", "board/", "content/", "dialogue/", "kit/kit.h"),
    "shell/": ("shell/", "game/", "board/", "content/", "dialogue/", "kit/*.h", "kit/http/"),
    "shell/web_main.cpp": ("shell/", "game/", "board/", "content/", "dialogue/", "kit/*.h", "kit/http/", "kit/web/"),
    "kit/": ("kit/*.h",),
    "kit/http/": ("kit/*.h", "kit/http/"),
    "kit/sdl/": ("kit/",),
    "kit/web/": ("kit/",),
    "kit/windows/": ("kit/",),
    "kit/recording/": ("kit/",),
    # The score board: a program like the tools, playing games on the recording kit.
    "scoreboard/": ("scoreboard/", "shell/", "game/", "board/", "content/", "dialogue/", "kit/*.h", "kit/http/",
                    "kit/recording/"),
}
# Where SDL's own headers may be included: the SDL kit and the page's, the Windows message box,
# and the tests and benchmarks that drive the SDL kit.
SDL_ALLOWED = ("kit/sdl/", "kit/web/", "kit/windows/message_box_windows.cpp", "tests/", "bench/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
SOURCES = ("*.cpp", "*.h")


def allowed(header, prefixes):
    for prefix in prefixes:
        if prefix.endswith("*.h"):
            # a header of that folder itself, not of its subfolders
            folder = prefix[:-3]
            if header.startswith(folder) and "/" not in header[len(folder):]:
                return True
        elif header.startswith(prefix):
            return True
    return False


def rule_for(path):
    best = None
    for key in RULES:
        if path == key or (key.endswith("/") and path.startswith(key)):
            if best is None or len(key) > len(best):
                best = key
    return best


def problems(root):
    found = []
    for pattern in SOURCES:
        for file in sorted(root.rglob(pattern)):
            path = file.relative_to(root).as_posix()
            if path.startswith("build") or "/build" in path:
                continue
            rule = rule_for(path)
            text = file.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                kind, header = match.groups()
                line = text.count("\n", 0, match.start()) + 1
                if kind == "<" and header.startswith("SDL") and not path.startswith(SDL_ALLOWED):
                    found.append("%s:%d: includes %s, which only the SDL kit may" % (path, line, header))
                if kind == '"' and rule and "/" in header and not allowed(header, RULES[rule]):
                    found.append("%s:%d: includes %s, which %s does not" % (path, line, header, rule))
    return found


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    found = problems(root)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
