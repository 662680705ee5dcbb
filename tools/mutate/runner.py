# Runs mutants one at a time: writes the mutated file, rebuilds, runs the tests within a time
# limit and classifies the outcome; the original file is always written back, also on Ctrl+C,
# SIGTERM, SIGHUP or an error.
import os
import shutil
import signal
import subprocess
import tempfile
import time
from contextlib import contextmanager
from dataclasses import dataclass
from typing import Callable, Iterator, List, Optional, Sequence, Set, Tuple

from equivalents import key_of
from operators import Mutant

KILLED = "killed"        # the tests failed (or crashed)
TIMEOUT = "timeout"      # the tests ran past the time limit: counted as killed
SURVIVED = "survived"    # the tests passed
STILLBORN = "stillborn"  # the mutated program did not build
EQUIVALENT = "equivalent"  # listed as changing nothing; not run


HANDLED_SIGNALS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}


class Stopped(BaseException):
    """Raised by the handler of SIGTERM and SIGHUP so that every finally block still runs."""


@dataclass
class Result:
    mutant: Mutant
    outcome: str
    seconds: float


def run_bounded(command: Sequence[str], cwd: str, limit: Optional[float], env=None) -> Optional[int]:
    """Runs a command in its own process group with its output discarded; its exit status, or
    None when it ran past limit seconds (the whole group is killed then, as on any exception)."""
    process = subprocess.Popen(list(command), cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True, env=env)
    try:
        return process.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        _kill_group(process)
        return None
    except BaseException:
        _kill_group(process)
        raise


def _kill_group(process: subprocess.Popen) -> None:
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def run_tests(command: Sequence[str], cwd: str, limit: Optional[float]) -> Optional[int]:
    """run_bounded with TMPDIR a scratch folder of its own, removed afterwards: what a mutant makes
    the tests leave behind, or remove, under the temporary folder stays inside it."""
    scratch = tempfile.mkdtemp(prefix="tornelle-mutate-")
    try:
        os.chmod(scratch, 0o1777)  # open to all with the sticky bit, as /tmp: tests run some steps as nobody
        return run_bounded(command, cwd, limit, dict(os.environ, TMPDIR=scratch))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


@contextmanager
def stop_on_signals() -> Iterator[None]:
    """SIGTERM and SIGHUP raise Stopped (Ctrl+C raises KeyboardInterrupt already) while inside."""
    def handler(signum, frame):
        raise Stopped(signal.Signals(signum).name)

    previous = {s: signal.signal(s, handler) for s in (signal.SIGTERM, signal.SIGHUP)}
    try:
        yield
    finally:
        for s, h in previous.items():
            signal.signal(s, h)


@contextmanager
def mutated(path: str, original: bytes, mutated_bytes: bytes) -> Iterator[None]:
    """The file holds the mutant inside; the original bytes are written back on the way out,
    whatever happens (its time stamp is new, so the next build compiles the original again)."""
    try:
        with open(path, "wb") as f:
            f.write(mutated_bytes)
        yield
    finally:
        # A second Ctrl+C or a signal must not cut the writing back short: they wait till it is done.
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, HANDLED_SIGNALS)
        try:
            with open(path, "wb") as f:
                f.write(original)
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)


def run_mutant(root: str, mutant: Mutant, build: Sequence[str], tests: Sequence[Sequence[str]], time_limit: float,
               build_limit: Optional[float] = None) -> Result:
    """Builds one mutant and runs the test commands given in turn, from root, until one fails
    (each within time_limit seconds)."""
    began = time.monotonic()
    path = os.path.join(root, mutant.path)
    with open(path, "rb") as f:
        original = f.read()
    source = original.decode("utf-8")
    with mutated(path, original, mutant.apply(source).encode("utf-8")):
        status = run_bounded(build, root, build_limit)
        if status != 0:
            outcome = STILLBORN
        else:
            for test in tests:
                status = run_tests(test, root, time_limit)
                if status != 0:
                    break
            outcome = TIMEOUT if status is None else SURVIVED if status == 0 else KILLED
    return Result(mutant, outcome, time.monotonic() - began)


def run_all(root: str, mutants: List[Mutant], build: Sequence[str],
            test_for: Callable[[Mutant], Sequence[Sequence[str]]],
            time_limit: float, equivalent_keys: Set[Tuple[str, str, str]] = frozenset(),
            on_result: Optional[Callable[[int, Result], None]] = None,
            build_limit: Optional[float] = None) -> List[Result]:
    """Runs every mutant in turn with the test commands test_for gives it (listed equivalents are
    recorded, not run); on_result hears of each as it is classified."""
    results: List[Result] = []
    with stop_on_signals():
        for index, mutant in enumerate(mutants):
            if key_of(mutant) in equivalent_keys:
                result = Result(mutant, EQUIVALENT, 0.0)
            else:
                result = run_mutant(root, mutant, build, test_for(mutant), time_limit, build_limit)
            results.append(result)
            if on_result:
                on_result(index, result)
    return results
