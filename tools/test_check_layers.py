"""Tests of tools/check_layers.py: the tree as it is passes, and a scratch tree with a
deliberately wrong include fails on exactly that line."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parent / "check_layers.py"
ROOT = TOOL.parent.parent


def run(root):
    return subprocess.run([sys.executable, str(TOOL), str(root)], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_the_tree_follows_the_map(self):
        result = run(ROOT)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0)

    def test_a_wrong_include_is_named(self):
        cases = [
            ("content/reader.cpp", '#include "game/game_main.h"', "includes game/game_main.h, which content/ does not"),
            ("board/draw.cpp", '#include "shell/frame_loop.h"', "includes shell/frame_loop.h, which board/ does not"),
            ("game/state.cpp", "#include <SDL.h>", "includes SDL.h, which only the SDL kit may"),
            ("shell/loop.cpp", '#include "kit/sdl/sdl_kit.h"', "includes kit/sdl/sdl_kit.h, which shell/ does not"),
            ("kit/random.cpp", '#include "game/game_main.h"', "includes game/game_main.h, which kit/ does not"),
        ]
        for path, line, says in cases:
            with self.subTest(path=path), tempfile.TemporaryDirectory() as scratch:
                file = Path(scratch) / path
                file.parent.mkdir(parents=True)
                file.write_text("// a file\n#include <vector>\n" + line + "\n")
                result = run(scratch)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "%s:3: %s\n" % (path, says))

    def test_what_the_map_allows_passes(self):
        allowed = [
            ("shell/web_main.cpp", '#include "kit/web/web_page.h"'),
            ("kit/sdl/window.cpp", "#include <SDL.h>"),
            ("game/score.cpp", '#include "kit/atomic_file.h"'),
            ("tests/input_test.cpp", "#include <SDL.h>"),
        ]
        for path, line in allowed:
            with self.subTest(path=path), tempfile.TemporaryDirectory() as scratch:
                file = Path(scratch) / path
                file.parent.mkdir(parents=True)
                file.write_text(line + "\n")
                self.assertEqual(run(scratch).returncode, 0)


if __name__ == "__main__":
    unittest.main()
