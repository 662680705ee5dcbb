# The mutation tool's fixed set of operators: each turns a C++ source into its mutants, one
# change each, never inside a comment, a string or character literal or a preprocessor line.
import re
from dataclasses import dataclass
from typing import Callable, Dict, List, Set

from cpp_tokens import Token, matching_close, outside_brackets, split_at_commas, tokenize
from statements import droppable_statements

# The operators, in the order their mutants are listed. Keep this set fixed: a run's counts are
# only comparable with another's over the same set.
OPERATORS: Dict[str, str] = {
    "cmp-flip": "negates a comparison: == and !=, < and >=, > and <=",
    "cmp-boundary": "moves a comparison's boundary: < and <=, > and >=",
    "off-by-one": "an integer literal n becomes n+1 and n-1 (not the size of an array being declared)",
    "plus-minus": "swaps binary + and -, and += and -=",
    "and-or": "swaps && and ||",
    "negate-if": "negates an if's condition: if (c) becomes if (!(c))",
    "drop-clamp": "std::max(a, b) and std::min(a, b) become a and b; std::clamp(v, lo, hi) becomes v",
    "drop-statement": "removes a single-line call, assignment or increment statement in a function body "
                      "(it stays as a comment; the body of an if, else or loop becomes {})",
}

FLIPS = {"==": "!=", "!=": "==", "<": ">=", ">=": "<", ">": "<=", "<=": ">"}
BOUNDARIES = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
# Identifiers after which + and - are unary.
UNARY_AFTER = {"return", "case", "throw", "else", "do", "new", "delete", "co_return", "co_yield", "sizeof"}
# Identifiers that cannot be the type of an array being declared.
NOT_ARRAY_TYPES = UNARY_AFTER | {"operator"}
INTEGER = re.compile(r"^(0[xX][0-9a-fA-F']+|0[bB][01']+|0[0-7']*|[1-9][0-9']*)([uUlLzZ]*)$")


@dataclass
class Mutant:
    path: str          # the file as named on the command line (relative to the project root)
    operator: str
    line: int          # 1-based line and column of the change in the original file
    col: int
    start: int         # the replaced characters, as offsets into the original file
    end: int
    replacement: str
    text: str          # the mutated line (lines joined by a space when the change spans several)

    def apply(self, source: str) -> str:
        return source[:self.start] + self.replacement + source[self.end:]

    def describe(self) -> str:
        return f"{self.path}:{self.line}: {self.operator}: {self.text}"


def mutated_text(source: str, start: int, end: int, replacement: str, code_end: int = -1) -> str:
    """The lines a change touches, as they read after it, each stripped and joined by a space;
    code_end (the end of the last token on the last line) leaves out a comment after the code."""
    line_begin = source.rfind("\n", 0, start) + 1
    line_end = source.find("\n", end)
    if line_end < 0:
        line_end = len(source)
    if end <= code_end < line_end:
        line_end = code_end
    changed = source[line_begin:start] + replacement + source[end:line_end]
    return " ".join(part.strip() for part in changed.split("\n") if part.strip())


def template_brackets(tokens: List[Token]) -> Set[int]:
    """Indices of the "<", ">" and ">>" tokens that bracket template arguments, not compare."""
    found: Set[int] = set()
    allowed = {"::", ",", "*", "&", "..."}
    for i, t in enumerate(tokens):
        if t.text != "<" or t.kind != "punct" or i == 0 or tokens[i - 1].kind != "ident":
            continue
        if tokens[i - 1].text == "operator":
            continue
        depth, parens = 1, 0
        inner: List[int] = [i]
        for j in range(i + 1, min(len(tokens), i + 64)):
            u = tokens[j]
            if u.kind == "punct" and u.text in ("(", "["):
                parens += 1
            elif u.kind == "punct" and u.text in (")", "]"):
                parens -= 1
                if parens < 0:
                    break
            elif parens > 0:
                if u.text in (";", "{", "}"):
                    break
            elif u.kind in ("ident", "number"):
                pass
            elif u.text == "<":
                depth += 1
                inner.append(j)
            elif u.text in (">", ">>"):
                depth -= 1 if u.text == ">" else 2
                inner.append(j)
                if depth <= 0:
                    found.update(inner)
                    break
            elif u.text not in allowed:
                break
    return found


def _comparisons(tokens, templates, emit) -> None:
    for i, t in enumerate(tokens):
        if t.kind != "punct" or t.text not in FLIPS or i in templates:
            continue
        if i > 0 and tokens[i - 1].text == "operator":
            continue
        emit("cmp-flip", t.start, t.end, FLIPS[t.text], t)
        if t.text in BOUNDARIES:
            emit("cmp-boundary", t.start, t.end, BOUNDARIES[t.text], t)


def _is_declared_array_size(tokens: List[Token], i: int) -> bool:
    """Whether the literal at i is N in "T name[N]" followed by ";", "=", "{", "[", "," or ")"."""
    if i < 3 or i + 2 > len(tokens) or tokens[i - 1].text != "[" or tokens[i + 1].text != "]":
        return False
    name, before = tokens[i - 2], tokens[i - 3]
    after = tokens[i + 2].text if i + 2 < len(tokens) else ";"
    if name.kind != "ident" or after not in (";", "=", "{", "[", ",", ")"):
        return False
    return (before.kind == "ident" and before.text not in NOT_ARRAY_TYPES) or before.text in (">", "*", "&")


def _format_like(original: str, digits_part: str, value: int, suffix: str) -> str:
    if value < 0:
        return "(-" + _format_like(original, digits_part, -value, suffix) + ")"
    plain = digits_part.replace("'", "")
    if plain[:2].lower() == "0x":
        body = format(value, "x")
        if any(c.isupper() for c in plain[2:]):
            body = body.upper()
        return plain[:2] + body.rjust(len(plain) - 2, "0") + suffix
    if plain[:2].lower() == "0b":
        return plain[:2] + format(value, "b").rjust(len(plain) - 2, "0") + suffix
    if len(plain) > 1 and plain[0] == "0":
        return "0" + format(value, "o").rjust(len(plain) - 1, "0") + suffix
    return str(value) + suffix


def _integer_value(digits_part: str) -> int:
    plain = digits_part.replace("'", "")
    if plain[:2].lower() == "0x":
        return int(plain[2:], 16)
    if plain[:2].lower() == "0b":
        return int(plain[2:], 2)
    if len(plain) > 1 and plain[0] == "0":
        return int(plain[1:], 8)
    return int(plain)


def _off_by_one(tokens, templates, emit) -> None:
    for i, t in enumerate(tokens):
        if t.kind != "number":
            continue
        match = INTEGER.match(t.text)
        if not match or _is_declared_array_size(tokens, i):
            continue
        digits_part, suffix = match.group(1), match.group(2)
        value = _integer_value(digits_part)
        for delta in (1, -1):
            emit("off-by-one", t.start, t.end, _format_like(t.text, digits_part, value + delta, suffix), t)


def _plus_minus(tokens, templates, emit) -> None:
    swaps = {"+": "-", "-": "+", "+=": "-=", "-=": "+="}
    for i, t in enumerate(tokens):
        if t.kind != "punct" or t.text not in swaps or i == 0:
            continue
        p = tokens[i - 1]
        if p.text == "operator":
            continue
        if t.text in ("+", "-"):
            binary = (p.kind in ("number", "string", "char") or p.text in (")", "]")
                      or (p.kind == "ident" and p.text not in UNARY_AFTER))
            if not binary:
                continue
            following = tokens[i + 1] if i + 1 < len(tokens) else None
            if p.kind == "string" or (following is not None and following.kind == "string"):
                continue  # joins strings: "a" - b would not compile
        emit("plus-minus", t.start, t.end, swaps[t.text], t)


def _and_or(tokens, templates, emit) -> None:
    for i, t in enumerate(tokens):
        if t.kind == "punct" and t.text in ("&&", "||") and not (i > 0 and tokens[i - 1].text == "operator"):
            emit("and-or", t.start, t.end, "||" if t.text == "&&" else "&&", t)


def _negate_if(tokens, templates, emit, source) -> None:
    for i, t in enumerate(tokens):
        if t.kind != "ident" or t.text != "if" or i + 1 >= len(tokens) or tokens[i + 1].text != "(":
            continue
        close = matching_close(tokens, i + 1)
        if close < 0 or close == i + 2:
            continue
        if any(u.text == ";" for _, u in outside_brackets(tokens[i + 2:close])):
            continue  # "if (init; condition)": left alone
        open_paren = tokens[i + 1]
        condition = source[tokens[i + 2].start:tokens[close - 1].end]
        emit("negate-if", open_paren.start, tokens[close].end, "(!(" + condition + "))", open_paren)


def _drop_clamp(tokens, templates, emit, source) -> None:
    arity = {"max": 2, "min": 2, "clamp": 3}
    for i in range(len(tokens) - 3):
        t = tokens[i]
        if t.text != "std" or tokens[i + 1].text != "::" or tokens[i + 2].text not in arity:
            continue
        if tokens[i + 3].text != "(" or (i > 0 and tokens[i - 1].text in ("::", ".", "->")):
            continue
        close = matching_close(tokens, i + 3)
        if close < 0:
            continue
        arguments = split_at_commas(tokens[i + 4:close])
        name = tokens[i + 2].text
        if len(arguments) != arity[name] or any(not a for a in arguments):
            continue
        kept = arguments[:1] if name == "clamp" else arguments
        for argument in kept:
            text = source[argument[0].start:argument[-1].end]
            if len(argument) > 1:
                text = "(" + text + ")"
            emit("drop-clamp", t.start, tokens[close].end, text, t)


def _drop_statement(tokens, templates, emit, source) -> None:
    for statement in droppable_statements(tokens):
        first, semicolon = tokens[statement.first], tokens[statement.semicolon]
        dropped = source[first.start:semicolon.end]
        if "*/" in dropped or "/*" in dropped:
            continue  # it could not stand in a comment
        replacement = "/* " + dropped + " */"
        if statement.controlled:
            replacement = "{} " + replacement
        emit("drop-statement", first.start, semicolon.end, replacement, first)


_TOKEN_OPERATORS: Dict[str, Callable] = {
    "cmp-flip": _comparisons, "cmp-boundary": _comparisons, "off-by-one": _off_by_one,
    "plus-minus": _plus_minus, "and-or": _and_or,
}
_SOURCE_OPERATORS: Dict[str, Callable] = {
    "negate-if": _negate_if, "drop-clamp": _drop_clamp, "drop-statement": _drop_statement,
}


def generate(path: str, source: str, operators=None) -> List[Mutant]:
    """Every mutant of one file by the chosen operators (all by default), in file order."""
    chosen = set(OPERATORS) if operators is None else set(operators)
    unknown = chosen - set(OPERATORS)
    if unknown:
        raise ValueError("unknown operator: " + ", ".join(sorted(unknown)))
    tokens = tokenize(source)
    templates = template_brackets(tokens)
    mutants: List[Mutant] = []
    seen = set()

    code_ends: Dict[int, int] = {}  # line -> end of the last token starting on it
    for t in tokens:
        code_ends[t.line] = t.end

    def emit(operator: str, start: int, end: int, replacement: str, at: Token) -> None:
        if operator not in chosen or (operator, start, end, replacement) in seen:
            return
        seen.add((operator, start, end, replacement))
        last_line = at.line + source.count("\n", at.start, end)
        text = mutated_text(source, start, end, replacement, code_ends.get(last_line, -1))
        mutants.append(Mutant(path, operator, at.line, at.col, start, end, replacement, text))

    for name, function in _TOKEN_OPERATORS.items():
        if name in chosen:
            function(tokens, templates, emit)
    for name, function in _SOURCE_OPERATORS.items():
        if name in chosen:
            function(tokens, templates, emit, source)
    order = list(OPERATORS)
    mutants.sort(key=lambda m: (m.start, order.index(m.operator)))  # stable: n+1 before n-1
    return mutants
