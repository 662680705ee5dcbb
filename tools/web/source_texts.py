"""The bytes of a C++ source's string literals, for the build steps that need the text the game
draws from its own code (the help card, the story's skip hint, the pause caption): comments and
character literals skipped, adjacent literals joined as the compiler joins them, escapes decoded."""
import re

_ESCAPES = {b"n": b"\n", b"t": b"\t", b"r": b"\r", b"0": b"\0", b"\\": b"\\", b'"': b'"', b"'": b"'", b"?": b"?"}


def _unescape(body):
    out = bytearray()
    at = 0
    while at < len(body):
        if body[at:at + 1] != b"\\":
            out += body[at:at + 1]
            at += 1
            continue
        hexed = re.match(rb"x([0-9A-Fa-f]{1,2})", body[at + 1:at + 4])
        if hexed:
            out.append(int(hexed.group(1), 16))
            at += 1 + len(hexed.group(0))
        else:
            out += _ESCAPES.get(body[at + 1:at + 2], body[at + 1:at + 2])
            at += 2
    return bytes(out)


def string_literals(source):
    """The literals of C++ source bytes, each run of adjacent literals as one bytes object."""
    texts = []
    run = None  # the literal being joined, or None after code
    at = 0
    while at < len(source):
        c = source[at:at + 1]
        if source.startswith(b"//", at):
            at = source.find(b"\n", at)
            at = len(source) if at < 0 else at
        elif source.startswith(b"/*", at):
            end = source.find(b"*/", at + 2)
            at = len(source) if end < 0 else end + 2
        elif c in (b'"', b"'"):
            end = at + 1
            while end < len(source) and source[end:end + 1] not in (c, b"\n"):
                end += 2 if source[end:end + 1] == b"\\" else 1
            if c == b'"':
                run = (run or b"") + _unescape(source[at + 1:end])
            at = end + 1
        elif c.isspace():
            at += 1
        else:
            if run is not None:
                texts.append(run)
                run = None
            at += 1
    if run is not None:
        texts.append(run)
    return texts
