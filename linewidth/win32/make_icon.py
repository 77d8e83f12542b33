#!/usr/bin/env python3
"""Draws the window's icon into q907.ico: three strokes of growing width on the window's green,
the picture the Qt dialog draws for its icon. Run it again after changing the picture."""
import math
import os
import struct

SIZES = (16, 24, 32, 48, 64)
SUB = 4  # samples per pixel and axis

FILL = (192, 220, 192)
EDGE = (40, 80, 40)
INK = (20, 20, 20)


def inside_rounded(x, y, left, top, right, bottom, r):
    """Signed distance to a rounded rectangle's outline (negative inside)."""
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    d = math.hypot(x - cx, y - cy) - r
    return d


def colour_at(x, y):
    """Colour at a point of the 32-unit picture, or None where it is transparent."""
    for i, width in enumerate((1.5, 3.5, 6.0)):
        ly = 8 + 8 * i
        if 6 <= x <= 26 and abs(y - ly) <= width / 2:
            return INK
    d = inside_rounded(x, y, 1, 1, 31, 31, 5)
    if abs(d) <= 0.75:
        return EDGE
    if d < 0:
        return FILL
    return None


def render(size):
    """Rows of (r, g, b, a), top row first."""
    scale = 32.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = colour_at((px + (sx + 0.5) / SUB) * scale, (py + (sy + 0.5) / SUB) * scale)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((acc[0] // n, acc[1] // n, acc[2] // n, round(255 * n / (SUB * SUB))))
        rows.append(row)
    return rows


def dib(size, rows):
    """A 32-bit icon image: header, colour rows bottom-up, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(
        bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main():
    images = [(s, dib(s, render(s))) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in images:
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "q907.ico")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
