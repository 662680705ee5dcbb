# A small C++ tokenizer for the mutation tool: identifiers, numbers, string and character
# literals and punctuators with their places; comments and preprocessor lines are skipped.
from dataclasses import dataclass
from typing import Iterator, List, Tuple

# Longest first, so that "<<=" is never read as "<" "<=".
PUNCTUATORS = [
    ">>=", "<<=", "<=>", "->*", "...",
    "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "+=", "-=", "*=", "/=",
    "%=", "&=", "|=", "^=", "::", ".*", "##",
]

STRING_PREFIXES = ("u8R", "uR", "UR", "LR", "R", "u8", "u", "U", "L")


@dataclass
class Token:
    kind: str    # "ident", "number", "string", "char" or "punct"
    text: str
    start: int   # offset of the first character in the source
    end: int     # offset just past the last character
    line: int    # 1-based line of the first character
    col: int     # 1-based column of the first character


def _is_ident_start(c: str) -> bool:
    return c.isalpha() or c == "_"


def _is_ident_char(c: str) -> bool:
    return c.isalnum() or c == "_"


def _skip_to_line_end(text: str, i: int) -> int:
    """The offset of the newline ending a preprocessor line, following backslash continuations."""
    n = len(text)
    while i < n:
        if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
            i += 2
            continue
        if text[i] == "\n":
            return i
        i += 1
    return n


def _quoted_end(text: str, i: int, quote: str) -> int:
    """The offset past the closing quote of a literal whose opening quote is at i."""
    n = len(text)
    j = i + 1
    while j < n and text[j] != quote and text[j] != "\n":
        j += 2 if text[j] == "\\" else 1
    return min(j + 1, n)


def _raw_string_end(text: str, i: int) -> int:
    """The offset past a raw string literal whose opening quote is at i: R"delim( ... )delim"."""
    open_paren = text.find("(", i)
    if open_paren < 0:
        return len(text)
    delimiter = text[i + 1:open_paren]
    close = text.find(")" + delimiter + '"', open_paren)
    return len(text) if close < 0 else close + len(delimiter) + 2


def _number_end(text: str, i: int) -> int:
    """The end of a preprocessing number: digits, letters, dots, digit separators and signed exponents."""
    n = len(text)
    j = i + 1
    while j < n:
        c = text[j]
        hexadecimal = text[i:j].lower().startswith("0x")
        if c in "+-" and text[j - 1] in ("pP" if hexadecimal else "eE"):
            j += 1
        elif _is_ident_char(c) or c == ".":
            j += 1
        elif c == "'" and j + 1 < n and _is_ident_char(text[j + 1]):
            j += 1
        else:
            break
    return j


def tokenize(text: str) -> List[Token]:
    tokens: List[Token] = []
    n = len(text)
    i = 0
    line = 1
    line_start = 0
    at_line_start = True  # only whitespace so far on this line: a '#' starts a directive

    def advance_to(j: int) -> None:
        nonlocal i, line, line_start
        newlines = text.count("\n", i, j)
        if newlines:
            line += newlines
            line_start = text.rfind("\n", i, j) + 1
        i = j

    while i < n:
        c = text[i]
        if c == "\n":
            advance_to(i + 1)
            at_line_start = True
            continue
        if c.isspace():
            i += 1
            continue
        if text.startswith("//", i):
            advance_to(_skip_to_line_end(text, i))
            continue
        if text.startswith("/*", i):
            close = text.find("*/", i + 2)
            advance_to(n if close < 0 else close + 2)
            continue
        if c == "#" and at_line_start:
            advance_to(_skip_to_line_end(text, i))
            continue
        at_line_start = False
        start, start_line, col = i, line, i - line_start + 1
        if _is_ident_start(c):
            j = i + 1
            while j < n and _is_ident_char(text[j]):
                j += 1
            word = text[i:j]
            if j < n and text[j] in "\"'" and word in STRING_PREFIXES:
                if text[j] == '"' and word.endswith("R"):
                    end, kind = _raw_string_end(text, j), "string"
                else:
                    end, kind = _quoted_end(text, j, text[j]), "string" if text[j] == '"' else "char"
            else:
                end, kind = j, "ident"
        elif c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            end, kind = _number_end(text, i), "number"
        elif c == '"':
            end, kind = _quoted_end(text, i, '"'), "string"
        elif c == "'":
            end, kind = _quoted_end(text, i, "'"), "char"
        else:
            kind = "punct"
            end = i + 1
            for p in PUNCTUATORS:
                if text.startswith(p, i):
                    end = i + len(p)
                    break
        tokens.append(Token(kind, text[start:end], start, end, start_line, col))
        advance_to(end)
    return tokens


def nesting(token: Token) -> int:
    """+1 for an opening bracket ("(", "[" or "{"), -1 for a closing one, 0 for any other token."""
    if token.kind != "punct":
        return 0
    return 1 if token.text in ("(", "[", "{") else -1 if token.text in (")", "]", "}") else 0


def outside_brackets(tokens: List[Token]) -> Iterator[Tuple[int, Token]]:
    """The (index, token) pairs of the tokens not inside a bracket opened among them, brackets
    left out."""
    depth = 0
    for i, t in enumerate(tokens):
        step = nesting(t)
        if step == 0 and depth == 0:
            yield i, t
        depth += step


def split_at_commas(tokens: List[Token]) -> List[List[Token]]:
    """Tokens split at the commas outside brackets, as a call's arguments are."""
    parts: List[List[Token]] = [[]]
    depth = 0
    for t in tokens:
        depth += nesting(t)
        if depth == 0 and t.kind == "punct" and t.text == ",":
            parts.append([])
        else:
            parts[-1].append(t)
    return parts


def matching_close(tokens: List[Token], i: int) -> int:
    """The index of the bracket closing the one at i ("(", "[" or "{"), or -1."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    opening = tokens[i].text
    closing = pairs[opening]
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j].text
        if tokens[j].kind != "punct":
            continue
        if t == opening:
            depth += 1
        elif t == closing:
            depth -= 1
            if depth == 0:
                return j
    return -1
