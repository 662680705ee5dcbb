# Which tests run for a mutant: the whole test program less the suites that cannot notice a
# change in the rule folders or take seconds, as a GoogleTest filter for the mutated file.
from typing import Dict, Tuple

# Left out for every file: a real window under Xvfb, the fuzz corpus, the pack and check tools
# and the playtest's bands take seconds each.
SLOW_SUITES: Tuple[str, ...] = (
    "XvfbWindowTest", "XvfbProgramTest", "XvfbMessageBoxTest", "FuzzCorpusTest", "PackToolTest",
    "ContentCheckTest", "PlaytestBands",
)
# The kit's and the archive packer's own tests: the kit never calls into the game and the packer
# links none of it, so no mutant of the rule folders can change what they see (the sound tests
# alone wait seconds for sounds to play).
KIT_SUITES: Tuple[str, ...] = (
    "ArchiveContentTest", "ArchiveEntriesTest", "ArchiveTest", "FilesTest", "FontFacesTest", "Mp3FramesTest",
    "PictureBoundTest", "PictureFitTest", "PrefetchTest", "PrefetchedLoadingTest", "PresentPolicyTest",
    "PressLatchTest", "RandomTest", "RecordingKitSoundTest", "RecordingKitTextTest", "RefreshLoopTest",
    "SdlInputTest", "SdlKitTest", "SdlMessageBoxTest", "SjisTest", "SoundTest", "SoundVolumeTest",
    "SoundWithoutDeviceTest", "TextTest", "TextWithoutSystemFontsTest",
)
# Suites that take seconds and test one concern: they run only for the files of that concern
# (the drawn screenshots alone see most of what the drawing code places).
ONLY_FOR: Dict[str, Tuple[str, ...]] = {
    "ScoreFileFaultsTest": ("game/score_file.cpp", "game/atomic_file.cpp"),
    "ScreenshotTest": ("board/overlays.cpp", "board/play_screen.cpp", "dialogue/message_window_draw.cpp"),
}


def gtest_filter(path: str) -> str:
    """The --gtest_filter value for a mutant of the file at path (relative to the project root)."""
    left_out = list(SLOW_SUITES) + list(KIT_SUITES)
    left_out += [suite for suite, files in ONLY_FOR.items() if path not in files]
    return "-" + ":".join(suite + ".*" for suite in left_out)
