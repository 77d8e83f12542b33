#!/usr/bin/env python3
"""Writes the samples in examples/:

JWC_TEMP.TXT, an exchange file as the host CAD program would hand it over (CP932, no byte-order
mark, CR LF). It uses all 49 line types of the width grid and some line types without a row, and
holds lines, full circles, arcs and elliptical arcs, texts, a dimension, a polyline, points and
marks, solids, a block and width records.

widths.set, a named settings file as the tool writes it (UTF-8 with its mark, CR LF, 55 lines):
lines and arcs ticked, a few widths."""

import os
import sys

# Exchange line-type numbers of the grid rows 1..49.
ROW_LTPS = list(range(1, 10)) + list(range(11, 20)) + list(range(31, 46)) + list(range(47, 63))
UNMAPPED_LTPS = [10, 20, 30, 46, 63]


def records():
    r = []
    add = r.append
    add("file=C:\\図面\\サンプル図面.jww")
    add("hk 0")
    add("hs " + " ".join(["100"] * 16))
    add("hzs 420 297")
    add("hcw " + " ".join(str(v) for v in [1, 1.5, 2, 2.5, 3, 3.5, 4, 5, 6, 7]))
    add("hch " + " ".join(str(v) for v in [1, 1.5, 2, 2.5, 3, 3.5, 4, 5, 6, 7]))
    add("hcd " + " ".join(["0"] * 10))
    add("hcc " + " ".join(str(v) for v in range(1, 11)))
    add("hn -10 -600 520 40")
    add("hp1 0 0")
    add("hp2ln 500 0")
    add("lg0")
    add("lgn平面図")
    add("ly0")
    add("lyn線種見本")
    add("cn\"$ＭＳ ゴシック")
    add("cn3")

    # One line per line type of the grid, with its number beside it; widths vary.
    for i, ltp in enumerate(ROW_LTPS):
        y = -10 * i
        add(f"lc{1 + i % 9}")
        add(f"lt{ltp}")
        add(f"lw{(i % 5 + 1) * 10}")
        if i % 7 == 0:
            add("z1")
        add(f"0 {y} 200 {y}")
        add(f"ch 210 {y - 1.5} 1 0 \"線種 {ltp}")

    # Full circles, arcs and elliptical arcs over a part of the line types.
    add("ly1")
    add("lyn円と円弧")
    for i, ltp in enumerate(ROW_LTPS):
        cx, cy = 300 + 40 * (i % 5), -40 * (i // 5)
        add(f"lt{ltp}")
        add(f"lw{15 + i % 4 * 5}")
        if i % 3 == 0:
            add(f"ci {cx} {cy} 15")
        if i % 4 == 1:
            add(f"ci {cx} {cy} 12 0 90 1 0")
        if i % 6 == 2:
            add(f"ci {cx} {cy} 10 30 300 0.5 15")

    # Line types without a grid row: written back, never counted.
    add("ly2")
    for k, ltp in enumerate(UNMAPPED_LTPS):
        add(f"lt{ltp}")
        add("lw18")
        add(f"0 {-520 - 8 * k} 120 {-520 - 8 * k}")
        add(f"ci {150 + 20 * k} -540 6")

    # A polyline, a dimension, points, marks, solids and a block.
    add("ly3")
    add("lt1")
    add("lw25")
    add("pl")
    add("0 -580 50 -580")
    add("50 -580 50 -560")
    add("50 -560 0 -580")
    add("#")
    add("lt6")
    add("lw13")
    add("msg")
    add("0 -600 200 -600")
    add("cs 90 -598 1 0 \"200")
    add("pn2")
    add("pt 250 -580")
    add("pt 260 -580 1 0 3")
    add("lc10 12632256")
    add("sl 300 -600 340 -600 340 -560 300 -560")
    add("sl 350 -600 390 -600 370 -560")
    add("lc3")
    add("sc 420 -580 15 1 0 0 360 0")
    add("hhp1")
    add("BL 460 -580 \"部品A")
    add("lt2")
    add("lw40")
    add("ci 480 -580 8")
    return r


# Grid row -> width of the sample settings; every other row keeps its widths (-1).
SAMPLE_WIDTHS = {1: 35, 2: 18, 9: 0, 19: 50, 34: 70}


def settings_lines():
    lines = ["100", "100", "1", "0", "1"]
    lines += [str(SAMPLE_WIDTHS.get(row, -1)) for row in range(1, 50)]
    lines.append("")
    return lines


def write(path, lines, encoding, mark=b""):
    with open(path, "wb") as f:
        f.write(mark + "".join(line + "\r\n" for line in lines).encode(encoding))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "examples")
    write(os.path.join(folder, "JWC_TEMP.TXT"), records(), "cp932")
    write(os.path.join(folder, "widths.set"), settings_lines(), "utf-8", b"\xef\xbb\xbf")


if __name__ == "__main__":
    main()
