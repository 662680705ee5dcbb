#!/usr/bin/env python3
# `make mutate`: mutation testing of the game's rule folders, the shell's file and option readers,
# the announcer and the records, and the playtest bot. Each mutant is built and tested in
# turn; the survivors (mutants the tests do not notice) are printed, then a summary.
import argparse
import glob
import os
import re
import shlex
import sys
import time
from typing import Dict, List

sys.dont_write_bytecode = True  # no __pycache__ beside the tool's sources
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import equivalents  # noqa: E402
import runner  # noqa: E402
from operators import OPERATORS, Mutant, generate  # noqa: E402
from suite_filter import gtest_filters  # noqa: E402

PROJECT_ROOT = os.path.dirname(os.path.dirname(HERE))
RULE_FOLDERS = ("board", "game", "content", "dialogue")
# Beyond the rule folders: what reads the player's files and options, what screen readers are
# told, the content's identity, and the playtest's bot and games.
MORE_FILES = ("shell/replay_file.cpp", "shell/settings_text.cpp", "shell/settings_table.cpp", "shell/options.cpp",
              "shell/announcer.cpp", "shell/content_identity.cpp", "shell/records.cpp", "shell/records_file.cpp",
              "tools/playtest/playtest_bot.cpp",
              "tools/playtest/playtest_session.cpp", "tools/playtest/playtest_summary.cpp")
DEFAULT_BUILD = "cmake --build {build} --target tornelle_tests -j2"
DEFAULT_TEST = "{build}/tests/tornelle_tests --gtest_filter={filter} --gtest_fail_fast"
# Builds get this long before a mutant counts as stillborn (a compiler that never ends).
BUILD_LIMIT_SECONDS = 900


def parse_arguments(argv: List[str]) -> argparse.Namespace:
    operator_help = "\n".join(f"  {name}: {what}" for name, what in OPERATORS.items())
    parser = argparse.ArgumentParser(
        prog="mutate.py", formatter_class=argparse.RawDescriptionHelpFormatter,
        description="Mutation testing of the rule folders (" + ", ".join(RULE_FOLDERS) + ") and of " +
                    ", ".join(MORE_FILES) + ": each mutant is "
                    "written into its file, built and tested, and the file is written back.",
        epilog="operators:\n" + operator_help + "\n\noutcomes: killed (the tests fail; a timeout counts as "
               "killed), survived (the tests pass), stillborn (it does not build), equivalent (listed in the "
               "equivalents file; not run)")
    parser.add_argument("files", nargs="*", help="files, folders or globs relative to the project root "
                        "(default: the .cpp files of the rule folders and the files above)")
    parser.add_argument("--operators", default=",".join(OPERATORS),
                        help="comma-separated operators to apply (default: all)")
    parser.add_argument("--build-dir", default="build", help="the CMake build folder (default: build)")
    parser.add_argument("--time-limit", type=float, default=None,
                        help="seconds the tests may take per mutant (default: three times the unmutated run, "
                             "at least 30)")
    parser.add_argument("--list", action="store_true", help="print the mutants without running them")
    parser.add_argument("--max", type=int, default=None, metavar="N", help="run at most N mutants")
    parser.add_argument("--rerun", metavar="LOG", default=None,
                        help="only the mutants a log of an earlier run names as survivors (its output or "
                             "its progress lines; matched by file, operator and text, so edits that move "
                             "lines keep them), e.g. once tests are added for them")
    parser.add_argument("--equivalents", default=os.path.join(HERE, "equivalent.txt"),
                        help="the list of equivalent mutants (default: tools/mutate/equivalent.txt)")
    parser.add_argument("--root", default=PROJECT_ROOT, help=argparse.SUPPRESS)
    parser.add_argument("--build-command", default=DEFAULT_BUILD,
                        help="the incremental build ({build} is the build folder; default: %(default)s)")
    parser.add_argument("--test-command", default=DEFAULT_TEST,
                        help="the tests run per mutant, from the project root ({file} is the mutated file, "
                             "{filter} a GoogleTest filter chosen for it: the command runs once a filter, "
                             "quick suites first, until one run fails; default: %(default)s)")
    return parser.parse_args(argv)


def select_files(root: str, patterns: List[str]) -> List[str]:
    """Paths relative to root: named files as they are, folders and globs by their .cpp files."""
    if not patterns:
        patterns = [folder + "/*.cpp" for folder in RULE_FOLDERS] + list(MORE_FILES)
    chosen: List[str] = []
    for pattern in patterns:
        absolute = pattern if os.path.isabs(pattern) else os.path.join(root, pattern)
        if os.path.isdir(absolute):
            matches = glob.glob(os.path.join(absolute, "*.cpp"))
        elif os.path.isfile(absolute):
            matches = [absolute]
        else:
            matches = [m for m in glob.glob(absolute, recursive=True) if m.endswith(".cpp")]
        if not matches:
            raise SystemExit(f"mutate: nothing matches {pattern}")
        for match in sorted(matches):
            relative = os.path.relpath(match, root)
            if relative.startswith(".."):
                raise SystemExit(f"mutate: {pattern} is outside the project")
            if relative not in chosen:
                chosen.append(relative)
    return chosen


# A survivor as the tool prints it, alone (the output) or after "[i/n] survived (t s) " (progress).
SURVIVOR = re.compile(r"^(?:\[\d+/\d+\] survived \(\d+ s\) )?([^\s:]+):\d+: ([a-z-]+): (.*)$")


def survivors_in(log: str):
    """The (file, operator, text) keys of the survivors a log of an earlier run names."""
    found = set()
    for line in log.splitlines():
        match = SURVIVOR.match(line.strip())
        if match and match.group(2) in OPERATORS:
            found.add((match.group(1), match.group(2), equivalents.normalize(match.group(3))))
    return found


def command(template: str, build_dir: str, path: str = "", test_filter: str = "") -> List[str]:
    """The words of a command, its {build}, {file} and {filter} filled in."""
    words = shlex.split(template)
    filled = {"{build}": build_dir, "{file}": path, "{filter}": test_filter}
    for placeholder, value in filled.items():
        words = [w.replace(placeholder, value) for w in words]
    return words


def print_summary(results: List[runner.Result], total: int, seconds: float) -> None:
    counts: Dict[str, int] = {o: 0 for o in (runner.KILLED, runner.TIMEOUT, runner.SURVIVED, runner.STILLBORN,
                                                runner.EQUIVALENT)}
    for r in results:
        counts[r.outcome] += 1
    killed = counts[runner.KILLED] + counts[runner.TIMEOUT]
    print(f"mutants_total: {total} mutants")
    print(f"mutants_run: {len(results) - counts[runner.EQUIVALENT]} mutants")
    print(f"mutants_killed: {killed} mutants")
    print(f"mutants_timeout: {counts[runner.TIMEOUT]} mutants")
    print(f"mutants_survived: {counts[runner.SURVIVED]} mutants")
    print(f"mutants_stillborn: {counts[runner.STILLBORN]} mutants")
    print(f"mutants_equivalent: {counts[runner.EQUIVALENT]} mutants")
    if killed + counts[runner.SURVIVED]:
        print(f"mutation_score: {100.0 * killed / (killed + counts[runner.SURVIVED]):.1f} %")
    print(f"mutate_seconds: {seconds:.0f} s")


def limit_mutants(mutants: List[Mutant], keys, maximum) -> List[Mutant]:
    """The mutants up to the maximum number that are to be run (listed equivalents not counted)."""
    if maximum is None:
        return mutants
    kept: List[Mutant] = []
    run = 0
    for m in mutants:
        if equivalents.key_of(m) not in keys:
            if run == maximum:
                break
            run += 1
        kept.append(m)
    return kept


def main(argv: List[str]) -> int:
    arguments = parse_arguments(argv)
    root = os.path.abspath(arguments.root)
    operators = [o.strip() for o in arguments.operators.split(",") if o.strip()]
    unknown = [o for o in operators if o not in OPERATORS]
    if unknown:
        raise SystemExit("mutate: unknown operator " + ", ".join(unknown) + " (known: " + ", ".join(OPERATORS) + ")")
    files = select_files(root, arguments.files)
    mutants: List[Mutant] = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            mutants += generate(path, f.read(), operators)
    try:
        listed = equivalents.load(arguments.equivalents)
    except ValueError as error:
        raise SystemExit(f"mutate: {error}")
    keys = equivalents.keys(listed)
    for stale in equivalents.unmatched([e for e in listed if e.operator in operators], mutants):
        print(f"mutate: warning: {arguments.equivalents}:{stale.line}: no mutant matches "
              f"{stale.path}: {stale.operator}: {stale.text}", file=sys.stderr)
    if arguments.rerun:
        try:
            with open(arguments.rerun, encoding="utf-8") as f:
                wanted = survivors_in(f.read())
        except OSError as error:
            raise SystemExit(f"mutate: cannot read {arguments.rerun}: {error.strerror}")
        mutants = [m for m in mutants if equivalents.key_of(m) in wanted]
    mutants = limit_mutants(mutants, keys, arguments.max)

    if arguments.list:
        for m in mutants:
            mark = "  (equivalent)" if equivalents.key_of(m) in keys else ""
            print(f"{m.path}:{m.line}:{m.col}: {m.operator}: {m.text}{mark}")
        print(f"mutants_total: {len(mutants)} mutants")
        return 0

    began = time.monotonic()
    build = command(arguments.build_command, arguments.build_dir)

    def test_for(mutant: Mutant) -> List[List[str]]:
        # One run a filter, quick suites first; a template without {filter} runs once.
        filters = gtest_filters(mutant.path) if "{filter}" in arguments.test_command else [""]
        return [command(arguments.test_command, arguments.build_dir, mutant.path, f) for f in filters]

    # Without a mutant everything must pass, or no outcome would mean anything.
    print("mutate: building and testing the unmutated sources", file=sys.stderr)
    if runner.run_bounded(build, root, BUILD_LIMIT_SECONDS) != 0:
        print("mutate: the unmutated sources do not build: " + " ".join(build), file=sys.stderr)
        return 2
    slowest = 0.0
    for test in {tuple(t) for m in mutants for t in test_for(m)}:
        test_began = time.monotonic()
        if runner.run_tests(test, root, None) != 0:
            print("mutate: the tests fail without any mutant: " + " ".join(test), file=sys.stderr)
            return 2
        slowest = max(slowest, time.monotonic() - test_began)
    time_limit = arguments.time_limit or max(30.0, 3 * slowest)

    results: List[runner.Result] = []

    def progress(index: int, result: runner.Result) -> None:
        results.append(result)
        print(f"[{index + 1}/{len(mutants)}] {result.outcome} ({result.seconds:.0f} s) {result.mutant.describe()}",
              file=sys.stderr, flush=True)

    interrupted = False
    try:
        runner.run_all(root, mutants, build, test_for, time_limit, keys, progress, BUILD_LIMIT_SECONDS)
    except (KeyboardInterrupt, runner.Stopped):
        interrupted = True
        print("mutate: interrupted; the mutated file is restored", file=sys.stderr)
    if not interrupted:
        # The programs in the build folder hold the last mutant until the original is rebuilt.
        if runner.run_bounded(build, root, BUILD_LIMIT_SECONDS) != 0:
            print("mutate: warning: rebuilding the unmutated sources failed", file=sys.stderr)

    for r in results:
        if r.outcome == runner.SURVIVED:
            print(r.mutant.describe())
    print_summary(results, len(mutants), time.monotonic() - began)
    return 130 if interrupted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
