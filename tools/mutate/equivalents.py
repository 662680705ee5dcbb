# The checked-in list of equivalent mutants: mutants that change no behaviour of the program,
# each named by file, operator and the mutated line's text (never its line number) with a reason.
import re
from dataclasses import dataclass
from typing import List, Set, Tuple

from operators import OPERATORS, Mutant

SEPARATOR = " ## "  # between the mutant and the reason; the rest of a line is "file: operator: text"


@dataclass
class Equivalent:
    path: str
    operator: str
    text: str
    reason: str
    line: int  # where it stands in the list, for messages


def normalize(text: str) -> str:
    """The text with every run of blanks made one space, so that re-indenting keeps a match."""
    return re.sub(r"\s+", " ", text).strip()


def key_of(mutant: Mutant) -> Tuple[str, str, str]:
    return (mutant.path, mutant.operator, normalize(mutant.text))


def parse(content: str, where: str = "equivalent.txt") -> List[Equivalent]:
    """Reads the list: "file: operator: mutated text ## reason" per line; "#" starts a comment
    line. A line without a reason, or naming an unknown operator, is an error (ValueError)."""
    found: List[Equivalent] = []
    for number, raw in enumerate(content.splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if SEPARATOR not in line:
            raise ValueError(f"{where}:{number}: no reason (expected 'file: operator: text ## reason')")
        mutant, reason = line.rsplit(SEPARATOR, 1)
        parts = mutant.split(": ", 2)
        if len(parts) != 3 or not reason.strip():
            raise ValueError(f"{where}:{number}: expected 'file: operator: text ## reason'")
        path, operator, text = parts
        if operator not in OPERATORS:
            raise ValueError(f"{where}:{number}: unknown operator '{operator}'")
        found.append(Equivalent(path.strip(), operator, normalize(text), reason.strip(), number))
    return found


def load(path: str) -> List[Equivalent]:
    try:
        with open(path, encoding="utf-8") as f:
            return parse(f.read(), path)
    except FileNotFoundError:
        return []


def keys(equivalents: List[Equivalent]) -> Set[Tuple[str, str, str]]:
    return {(e.path, e.operator, e.text) for e in equivalents}


def unmatched(equivalents: List[Equivalent], mutants: List[Mutant]) -> List[Equivalent]:
    """Entries of the list that no mutant matches any more (the code changed under them); only
    entries for the files among the mutants count."""
    present = {key_of(m) for m in mutants}
    files = {m.path for m in mutants}
    return [e for e in equivalents if e.path in files and (e.path, e.operator, e.text) not in present]
