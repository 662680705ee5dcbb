# Which tests run for a mutant: the whole test program less the suites that cannot notice a
# change in the mutated folders or take seconds, as GoogleTest filters for the mutated file, run
# in turn. The suites that cannot notice one are found from the tests themselves: those of a test
# file that includes, itself or through the tests' own headers, nothing of the game but the kit,
# and runs none of the game's programs.
import functools
import os
import re
from typing import Dict, List, Set, Tuple

PROJECT_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The folders whose headers a test must include to see a mutant of the folders make mutate
# changes (every one of them is above the kit).
GAME_FOLDERS = ("board/", "game/", "content/", "dialogue/", "shell/", "tools/", "fuzz/")
# ... but for the built-in constants (no code) and the archive packer (which links none of it).
NOT_THE_GAME = ("shell/built_in.h", "tools/pack/")
# Left out for every file, taking seconds each: the tests of real windows (the files that include
# the tests' X server helpers), and these.
SLOW_HEADER = "xvfb_support.h"
SLOW_SUITES: Tuple[str, ...] = ("FuzzCorpusTest", "PackToolTest", "ContentCheckTest", "PlaytestBands")
# Suites that take seconds and test one concern: they run only for the files of that concern
# (the drawn screenshots alone see most of what the drawing code places).
ONLY_FOR: Dict[str, Tuple[str, ...]] = {
    "ScoreFileFaultsTest": ("game/score_file.cpp",),
    "ScreenshotTest": ("board/overlays.cpp", "board/play_screen.cpp", "board/hud.cpp",
                       "dialogue/message_window_draw.cpp"),
}
# Suites that take most of a run's time (programs started, whole games replayed): they run last, and
# only for a mutant the others did not kill, since most mutants die in the quick suites.
LATE_SUITES: Tuple[str, ...] = (
    "ReplayTest", "OptionsTest", "ArchiveGameTest", "Playtest", "ScreenshotTest", "ScoreFileFaultsTest",
)

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# The game's programs a test may run: it then sees the game as they do.
PROGRAMS = re.compile(r'\bTORNELLE_(?:BINARY|REPLAY|CHECK|PLAYTEST|PACK)\b')
SUITE = re.compile(r'^\s*(?:TEST|TEST_F|TEST_P)\(\s*(\w+)\s*,', re.M)
INSTANTIATED = re.compile(r'INSTANTIATE_TEST_SUITE_P\(\s*(\w+)\s*,\s*(\w+)\s*,', re.M)


def _read(path: str) -> str:
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read()


def _sees_the_game(tests: str, name: str, seen: Set[str]) -> bool:
    """Whether a file of the tests' folder includes a game header, itself or through the tests'
    own headers."""
    if name in seen:
        return False
    seen.add(name)
    path = os.path.join(tests, name)
    if not os.path.isfile(path):
        return False
    text = _read(path)
    if PROGRAMS.search(text):
        return True
    for header in INCLUDE.findall(text):
        if header.startswith(GAME_FOLDERS) and not header.startswith(NOT_THE_GAME):
            return True
        if "/" not in header and _sees_the_game(tests, header, seen):
            return True
    return False


@functools.lru_cache(maxsize=None)
def derived_suites(root: str = PROJECT_ROOT) -> Tuple[Tuple[str, ...], Tuple[str, ...]]:
    """The suites of the test files that include nothing of the game but the kit, and those of
    the files that drive real windows, each sorted."""
    tests = os.path.join(root, "tests")
    kit_only: Set[str] = set()
    slow: Set[str] = set()
    for name in sorted(os.listdir(tests)):
        if not name.endswith(".cpp"):
            continue
        text = _read(os.path.join(tests, name))
        suites = set(SUITE.findall(text))
        suites |= {prefix + "/" + suite for prefix, suite in INSTANTIATED.findall(text)}
        if SLOW_HEADER in INCLUDE.findall(text):
            slow |= suites
        elif not _sees_the_game(tests, name, set()):
            kit_only |= suites
    return tuple(sorted(kit_only)), tuple(sorted(slow))


def gtest_filters(path: str, root: str = PROJECT_ROOT) -> List[str]:
    """The --gtest_filter values for a mutant of the file at path (relative to the project root):
    the quick suites, then the late ones that can see the file."""
    kit_only, slow = derived_suites(root)
    left_out = list(slow) + list(SLOW_SUITES) + list(kit_only)
    left_out += [suite for suite, files in ONLY_FOR.items() if path not in files]
    late = [suite for suite in LATE_SUITES if suite not in left_out]
    filters = ["-" + ":".join(suite + ".*" for suite in left_out + late)]
    if late:
        filters.append(":".join(suite + ".*" for suite in late))
    return filters
