# Which tests run for a mutant: the whole test program less the suites that cannot notice a
# change in the rule folders or take seconds, as GoogleTest filters for the mutated file, run in turn.
from typing import Dict, List, Tuple

# Left out for every file: a real window under Xvfb, the fuzz corpus, the pack and check tools
# and the playtest's bands take seconds each.
SLOW_SUITES: Tuple[str, ...] = (
    "XvfbWindowTest", "XvfbProgramTest", "XvfbMessageBoxTest", "Starts/XvfbFullScreenTest", "XvfbCoveringWindowTest",
    "XvfbOpeningSizeTest", "FuzzCorpusTest", "PackToolTest", "ContentCheckTest", "PlaytestBands",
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
    "ScoreFileFaultsTest": ("game/score_file.cpp",),
    "ScreenshotTest": ("board/overlays.cpp", "board/play_screen.cpp", "dialogue/message_window_draw.cpp"),
}

# Suites that take most of a run's time (programs started, whole games replayed): they run last, and
# only for a mutant the others did not kill, since most mutants die in the quick suites.
LATE_SUITES: Tuple[str, ...] = (
    "ReplayTest", "OptionsTest", "ArchiveGameTest", "Playtest", "ScreenshotTest", "ScoreFileFaultsTest",
)


def gtest_filters(path: str) -> List[str]:
    """The --gtest_filter values for a mutant of the file at path (relative to the project root):
    the quick suites, then the late ones that can see the file."""
    left_out = list(SLOW_SUITES) + list(KIT_SUITES)
    left_out += [suite for suite, files in ONLY_FOR.items() if path not in files]
    late = [suite for suite in LATE_SUITES if suite not in left_out]
    filters = ["-" + ":".join(suite + ".*" for suite in left_out + late)]
    if late:
        filters.append(":".join(suite + ".*" for suite in late))
    return filters
