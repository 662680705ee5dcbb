# Tests of the mutation tool's runs over a tiny fake project whose build and tests are small
# Python scripts: each outcome is classified right and the source is always written back.
import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mutate  # noqa: E402
import runner  # noqa: E402
from operators import generate  # noqa: E402
from suite_filter import gtest_filters  # noqa: E402

RULE = textwrap.dedent("""\
    // The fake project's rule.
    int Rule(int a, int b) {
        if (a < b) return 1;
        return 0;
    }
""")
# The build copies the rule into the build folder, and fails on a negative literal.
FAKE_BUILD = textwrap.dedent("""\
    import sys
    source = open("board/rule.cpp").read()
    if "(-1)" in source:
        sys.exit(1)
    open("out/rule.cpp", "w").write(source)
""")
# The tests pass on the original and on "a <= b", hang on "return 2", fail on anything else, and
# stop the runner itself (as a SIGTERM would) on "a >= b".
FAKE_TEST = textwrap.dedent("""\
    import os, signal, sys, time
    built = open("out/rule.cpp").read()
    if "a >= b" in built:
        os.kill(os.getppid(), signal.SIGTERM)
        time.sleep(60)
    if "return 2" in built:
        time.sleep(60)
    passes = ("if (a < b) return 1;" in built or "if (a <= b) return 1;" in built) and "    return 0;" in built
    sys.exit(0 if passes else 1)
""")


class FakeProject:
    def __init__(self, folder):
        self.root = folder
        os.makedirs(os.path.join(folder, "board"))
        os.makedirs(os.path.join(folder, "out"))
        self.rule = os.path.join(folder, "board", "rule.cpp")
        for path, text in ((self.rule, RULE), (os.path.join(folder, "build.py"), FAKE_BUILD),
                           (os.path.join(folder, "test.py"), FAKE_TEST)):
            with open(path, "w") as f:
                f.write(text)
        self.build = [sys.executable, "build.py"]
        self.test = [sys.executable, "test.py"]

    def rule_text(self):
        with open(self.rule) as f:
            return f.read()


class RunnerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.project = FakeProject(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def run_mutants(self, operators, **kwargs):
        mutants = generate("board/rule.cpp", RULE, operators)
        results = runner.run_all(self.project.root, mutants, self.project.build, lambda m: [self.project.test],
                                 time_limit=2.0, **kwargs)
        return [(r.mutant.text, r.outcome) for r in results]

    def test_each_outcome_is_classified_and_the_rule_is_written_back(self):
        self.assertEqual(self.run_mutants(["cmp-boundary", "off-by-one", "negate-if"]), [
            ("if (!(a < b)) return 1;", runner.KILLED),
            ("if (a <= b) return 1;", runner.SURVIVED),
            ("if (a < b) return 2;", runner.TIMEOUT),
            ("if (a < b) return 0;", runner.KILLED),
            ("return 1;", runner.KILLED),
            ("return (-1);", runner.STILLBORN),
        ])
        self.assertEqual(self.project.rule_text(), RULE)

    def test_listed_equivalents_are_not_run(self):
        mutants = generate("board/rule.cpp", RULE, ["cmp-boundary"])
        keys = {("board/rule.cpp", "cmp-boundary", "if (a <= b) return 1;")}
        results = runner.run_all(self.project.root, mutants, ["false"], lambda m: [["false"]], 2.0, keys)
        self.assertEqual([r.outcome for r in results], [runner.EQUIVALENT])

    def test_test_commands_run_in_turn_until_one_fails(self):
        mutant = generate("board/rule.cpp", RULE, ["negate-if"])[0]
        marker = os.path.join(self.project.root, "late-ran")
        passes, fails = [sys.executable, "-c", "pass"], [sys.executable, "-c", "raise SystemExit(1)"]
        late = [sys.executable, "-c", f"open({marker!r}, 'w').close()"]
        outcomes = [runner.run_mutant(self.project.root, mutant, self.project.build, tests, 10.0).outcome
                    for tests in ([passes, fails], [fails, late], [passes, passes])]
        self.assertEqual(outcomes, [runner.KILLED, runner.KILLED, runner.SURVIVED])
        self.assertFalse(os.path.exists(marker), "a command after a failing one is not run")

    def test_late_suites_run_second_and_only_for_the_files_they_can_see(self):
        for path, screenshots in (("board/overlays.cpp", True), ("board/stop_rule.cpp", False)):
            quick, late = gtest_filters(path)
            self.assertTrue(quick.startswith("-") and "ReplayTest.*" in quick[1:].split(":"))
            self.assertIn("ReplayTest.*", late.split(":"))
            self.assertEqual("ScreenshotTest.*" in late.split(":"), screenshots, path)
            self.assertIn("ScreenshotTest.*", quick[1:].split(":"), "never in the quick run")

    def test_a_signal_in_the_middle_of_a_mutant_still_writes_the_rule_back(self):
        with self.assertRaises(runner.Stopped):
            self.run_mutants(["cmp-flip"])  # its test sends the runner SIGTERM
        self.assertEqual(self.project.rule_text(), RULE)

    def test_an_error_in_the_middle_of_a_mutant_still_writes_the_rule_back(self):
        with self.assertRaises(FileNotFoundError):
            runner.run_all(self.project.root, generate("board/rule.cpp", RULE, ["negate-if"]),
                           ["/nonexistent/build"], lambda m: [self.project.test], 2.0)
        self.assertEqual(self.project.rule_text(), RULE)

    def test_the_tests_get_a_temporary_folder_of_their_own_that_goes_afterwards(self):
        note = os.path.join(self.project.root, "tmpdir.txt")
        script = ("import os; folder = os.environ['TMPDIR']; open(os.path.join(folder, 'left'), 'w').close(); "
                  f"open({note!r}, 'w').write(folder + ' ' + oct(os.stat(folder).st_mode & 0o7777))")
        self.assertEqual(runner.run_tests([sys.executable, "-c", script], self.project.root, 10.0), 0)
        with open(note) as f:
            folder, mode = f.read().split(" ")
        self.assertNotEqual(os.path.realpath(folder), os.path.realpath(tempfile.gettempdir()))
        self.assertEqual(mode, "0o1777", "open to every user, as /tmp is")
        self.assertFalse(os.path.exists(folder))

    def test_the_command_line_prints_survivors_and_a_summary(self):
        listing = os.path.join(self.project.root, "equivalent.txt")
        with open(listing, "w") as f:
            f.write("board/rule.cpp: off-by-one: return 1; ## kept out to show the count\n")
        output = io.StringIO()
        with contextlib.redirect_stdout(output), contextlib.redirect_stderr(io.StringIO()):
            status = mutate.main(["--root", self.project.root, "--operators", "cmp-boundary,off-by-one",
                                  "--build-command", sys.executable + " build.py",
                                  "--test-command", sys.executable + " test.py", "--time-limit", "2",
                                  "--equivalents", listing, "board/*.cpp"])
        self.assertEqual(status, 0)
        lines = output.getvalue().splitlines()
        self.assertEqual(lines[0], "board/rule.cpp:3: cmp-boundary: if (a <= b) return 1;")
        self.assertEqual(lines[1:9], [
            "mutants_total: 5 mutants", "mutants_run: 4 mutants", "mutants_killed: 2 mutants",
            "mutants_timeout: 1 mutants", "mutants_survived: 1 mutants", "mutants_stillborn: 1 mutants",
            "mutants_equivalent: 1 mutants", "mutation_score: 66.7 %"])
        self.assertRegex(lines[9], r"^mutate_seconds: \d+ s$")
        self.assertEqual(self.project.rule_text(), RULE)

    def test_the_list_and_the_maximum_need_no_build(self):
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            mutate.main(["--root", self.project.root, "--list", "--max", "2", "--operators", "off-by-one",
                         "--equivalents", os.path.join(self.project.root, "none.txt"), "board/rule.cpp"])
        self.assertEqual(output.getvalue().splitlines(), [
            "board/rule.cpp:3:23: off-by-one: if (a < b) return 2;",
            "board/rule.cpp:3:23: off-by-one: if (a < b) return 0;",
            "mutants_total: 2 mutants"])

    def test_a_rerun_takes_the_survivors_a_log_names_wherever_their_lines_moved(self):
        log = os.path.join(self.project.root, "last.log")
        with open(log, "w") as f:
            f.write("[3/9] survived (2 s) board/rule.cpp:9: off-by-one: if (a < b) return 0;\n"
                    "[4/9] killed (2 s) board/rule.cpp:3: off-by-one: if (a < b) return 2;\n"
                    "board/rule.cpp:1: cmp-boundary: if (a <= b) return 1;\nmutants_total: 9 mutants\n")
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            mutate.main(["--root", self.project.root, "--list", "--operators", "off-by-one,cmp-boundary",
                         "--rerun", log, "--equivalents", os.path.join(self.project.root, "none.txt"),
                         "board/rule.cpp"])
        self.assertEqual(output.getvalue().splitlines(), [
            "board/rule.cpp:3:11: cmp-boundary: if (a <= b) return 1;",
            "board/rule.cpp:3:23: off-by-one: if (a < b) return 0;",
            "mutants_total: 2 mutants"])


if __name__ == "__main__":
    unittest.main()
