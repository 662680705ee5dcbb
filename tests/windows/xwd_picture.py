"""Reads an X window dump (xwd, ZPixmap, 24 or 32 bits a pixel as Xvfb writes them) into an
RGB numpy array: what a window under Xvfb shows, compared with the pictures the Linux build draws."""
import struct

import numpy


def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, pixmap_format, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError(f"xwd: format {pixmap_format} at {bits_per_pixel} bits a pixel is not read here")
    start = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    rows = numpy.frombuffer(data, dtype=numpy.uint8, count=bytes_per_line * height, offset=start)
    rows = rows.reshape(height, bytes_per_line)[:, : width * step].reshape(height, width, step)
    pixels = numpy.zeros((height, width), dtype=numpy.uint32)
    order = range(step) if byte_order == 0 else range(step - 1, -1, -1)  # 0: least significant first
    for shift, index in enumerate(order):
        pixels |= rows[:, :, index].astype(numpy.uint32) << (8 * shift)

    def channel(mask):
        low = (mask & -mask).bit_length() - 1
        return ((pixels & mask) >> low).astype(numpy.uint8)

    return numpy.dstack([channel(red_mask), channel(green_mask), channel(blue_mask)])
