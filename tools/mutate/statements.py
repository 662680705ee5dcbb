# Finds the statements the drop-statement operator may remove: single-line expression
# statements (calls, assignments, increments) inside function bodies, never declarations,
# returns or other control statements.
from dataclasses import dataclass
from typing import List, Set

from cpp_tokens import Token, matching_close, nesting, outside_brackets

ASSIGNMENTS = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}
CONTROL_KEYWORDS = {"if", "while", "for", "switch"}
# Statements starting with these are never dropped: control flow, declarations and the like.
NOT_EXPRESSIONS = {
    "return", "break", "continue", "goto", "throw", "if", "else", "for", "while", "do", "switch",
    "case", "default", "using", "typedef", "static_assert", "namespace", "class", "struct", "enum",
    "union", "template", "co_return", "co_yield", "co_await", "asm", "delete", "new", "static",
    "const", "constexpr", "auto", "extern", "thread_local", "volatile", "register", "inline",
    "friend", "virtual", "mutable", "bool", "char", "int", "float", "double", "long", "short",
    "unsigned", "signed", "void", "public", "private", "protected", "operator", "sizeof",
}
# Identifiers that may stand before a name without declaring it.
NOT_TYPES = {"return", "case", "throw", "else", "do", "new", "delete", "co_return", "co_yield"}
# What may follow the ")" of a function's parameter list before its body.
BODY_SUFFIXES = {"const", "noexcept", "override", "final", "mutable"}


@dataclass
class Statement:
    first: int         # index of its first token
    semicolon: int     # index of its ";"
    controlled: bool   # the body of an if, else, for, while or do on the same footing


def _code_braces(tokens: List[Token]) -> Set[int]:
    """Indices of the "{" tokens that open a function body or a block inside one."""
    code: Set[int] = set()
    stack: List[int] = []  # indices of the open "{"
    for i, t in enumerate(tokens):
        if t.kind != "punct":
            continue
        if t.text == "{":
            inside_code = bool(stack) and stack[-1] in code
            previous = tokens[i - 1] if i > 0 else None
            opens_body = previous is not None and (previous.text == ")" or previous.text in BODY_SUFFIXES)
            if inside_code or opens_body:
                code.add(i)
            stack.append(i)
        elif t.text == "}" and stack:
            stack.pop()
    return code


def _special_places(tokens: List[Token]):
    """The ")" closing a control statement's head and the ":" ending a label."""
    control_closes: Set[int] = set()
    label_colons: Set[int] = set()
    pending_case = False
    for i, t in enumerate(tokens):
        if t.kind == "ident" and t.text in CONTROL_KEYWORDS:
            j = i + 1
            if j < len(tokens) and tokens[j].text == "constexpr":
                j += 1
            if j < len(tokens) and tokens[j].text == "(":
                close = matching_close(tokens, j)
                if close >= 0:
                    control_closes.add(close)
        elif t.kind == "ident" and t.text == "case":
            pending_case = True
        elif t.kind == "ident" and t.text in ("default", "public", "private", "protected"):
            if i + 1 < len(tokens) and tokens[i + 1].text == ":":
                label_colons.add(i + 1)
        elif t.text == ":" and t.kind == "punct" and pending_case:
            label_colons.add(i)
            pending_case = False
    return control_closes, label_colons


def _is_declaration(part: List[Token]) -> bool:
    """Whether tokens outside brackets read as a type followed by a name ("T x", "T& x", "A<B> x")."""
    previous = None  # (index, token) of the last token outside brackets
    for index, t in outside_brackets(part):
        if t.kind == "ident" and previous is not None and previous[0] == index - 1:
            p = previous[1]
            if p.kind == "ident" and p.text not in NOT_TYPES:
                return True
            if p.kind == "punct" and (p.text in (">", ">>") or (p.text in ("*", "&", "&&") and index > 1)):
                return True
        previous = (index, t)
    return False


def _is_expression_statement(part: List[Token]) -> bool:
    if not part:
        return False
    first, last = part[0], part[-1]
    if first.kind == "ident" and first.text in NOT_EXPRESSIONS:
        return False
    if first.text in ("++", "--") or last.text in ("++", "--"):
        return True
    for index, t in outside_brackets(part):
        if t.kind == "punct" and t.text in ASSIGNMENTS:
            return index > 0 and not _is_declaration(part[:index])
    # A call: a name (or a global "::name") with its arguments last.
    return (first.kind == "ident" or first.text == "::") and last.text == ")" and not _is_declaration(part)


def droppable_statements(tokens: List[Token]) -> List[Statement]:
    code = _code_braces(tokens)
    control_closes, label_colons = _special_places(tokens)
    found: List[Statement] = []
    stack: List[int] = []  # indices of the open brackets of every kind
    for i, t in enumerate(tokens):
        starts = False
        if stack and stack[-1] in code and i > 0:
            p = tokens[i - 1]
            boundary = p.kind == "punct" and (p.text in (";", "{", "}") or i - 1 in label_colons)
            controlled = (i - 1 in control_closes) or (p.kind == "ident" and p.text in ("else", "do"))
            starts = boundary or controlled
        if starts:
            statement = _statement_from(tokens, i, controlled)
            if statement is not None:
                found.append(statement)
        if nesting(t) > 0:
            stack.append(i)
        elif nesting(t) < 0 and stack:
            stack.pop()
    return found


def _statement_from(tokens: List[Token], first: int, controlled: bool):
    depth = 0
    for j in range(first, len(tokens)):
        t = tokens[j]
        depth += nesting(t)
        if depth < 0:
            return None  # the block ends first
        if t.kind == "punct" and t.text == ";" and depth == 0:
            if tokens[first].line != t.line or j == first:
                return None
            if not _is_expression_statement(tokens[first:j]):
                return None
            return Statement(first, j, controlled)
    return None
