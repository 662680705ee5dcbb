"""Code page 932 as glibc's iconv converts it ("CP932"), reached through ctypes, for the build
steps that must agree byte for byte with the desktop kit's conversion (Python's own cp932 codec
differs from glibc's on a few codes)."""
import ctypes
import ctypes.util

_libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]

_FAILED = ctypes.c_size_t(-1).value


class Converter:
    """An iconv descriptor from CP932 to UTF-32 (little-endian, no byte-order mark)."""

    def __init__(self):
        self.handle = _libc.iconv_open(b"UTF-32LE", b"CP932")
        if self.handle in (None, _FAILED):
            raise RuntimeError("glibc's iconv has no CP932 converter on this machine")

    def close(self):
        _libc.iconv_close(self.handle)

    def step(self, data):
        """Converts as much of data as iconv does in one call. Returns (code points, bytes
        consumed, errno or 0)."""
        _libc.iconv(self.handle, None, None, None, None)
        inbuf = ctypes.create_string_buffer(bytes(data), len(data))
        outbuf = ctypes.create_string_buffer(4 * len(data) + 16)
        inp = ctypes.c_char_p(ctypes.addressof(inbuf))
        outp = ctypes.c_char_p(ctypes.addressof(outbuf))
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(len(outbuf))
        result = _libc.iconv(self.handle, ctypes.byref(inp), ctypes.byref(inleft), ctypes.byref(outp),
                             ctypes.byref(outleft))
        error = ctypes.get_errno() if result == _FAILED else 0
        produced = outbuf.raw[: len(outbuf) - outleft.value]
        points = [int.from_bytes(produced[i:i + 4], "little") for i in range(0, len(produced), 4)]
        return points, len(data) - inleft.value, error


def decode(data):
    """The characters of CP932 bytes that glibc converts; a byte it refuses is skipped (the kit
    draws U+FFFD there, which the font needs no glyph for)."""
    converter = Converter()
    try:
        chars = []
        at = 0
        while at < len(data):
            points, used, error = converter.step(data[at:])
            chars.extend(points)
            at += used
            if error:
                at += 1
        return "".join(map(chr, chars))
    finally:
        converter.close()
