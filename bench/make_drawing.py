#!/usr/bin/env python3
"""Writes a plausible exchange file (JWC_TEMP.TXT) of N entities for benchmarks and tests.

    make_drawing.py N [--seed S] [--encoding cp932|utf8]
                    [--mix general|numbers|attributes|dense] [-o FILE]

The drawing has the header records the host writes (file name, axis angle, layer-group
scales, drawing size, text styles, area, colour table, indexed points, layer names and
states), then N entities with attribute changes every few entities: lines, polylines,
circles, arcs, texts with Japanese strings, dimensions, points, marks, solids of every kind
(some with coinciding corners), blocks. With --mix numbers the entities are mostly plain lines,
polylines and circles, so nearly every record is a line of numbers. With --mix attributes the
layer group, layer, colour, line type and width all change before every fifth entity, the
entities are lines, circles, arcs and texts and the coordinates have six decimals. Line types run through every type of the width grid
and through numbers the grid has no row for. With --mix dense the attributes change as in
--mix attributes, every coordinate, radius and height has 9 or 10 significant digits (six
decimals, 100 <= |v| < 10000), the angles four decimals, and the entities are 60 % lines, 25 %
circles and arcs and 15 % texts. Every polyline segment counts as one entity, a
dimension (line and text) as one.

The same N, seed and encoding always give the same bytes. Lines end with CR LF; UTF-8 files
start with the byte-order mark, CP932 files have none. Without -o the bytes go to stdout.
"""

import argparse
import random
import sys

# Line types of the 49 grid rows, and numbers the grid has no row for.
MAPPED_LTP = list(range(1, 10)) + list(range(11, 20)) + list(range(31, 46)) + list(range(47, 63))
UNMAPPED_LTP = [10] + list(range(20, 31)) + [46, 63]
WIDTHS = [0, 13, 18, 25, 35, 50, 70, 100, 140, 200, 350, 1000, 30000]
COLOURS = list(range(1, 10)) + list(range(101, 117))
FONTS = ["ＭＳ 明朝", "ＭＳ ゴシック", "<ＭＳ Ｐゴシック>", "Arial Unicode MS", "游明朝 Demibold"]
TEXT_KINDS = ["ch", "ch", "ch", "ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"]
WORDS = [
    "平面図", "立面図", "断面図", "配置図", "矩計図", "縮尺 1/100", "通り芯", "ＧＬ＋１０００",
    "鉄筋コンクリート造", "図面番号 A-101", "外壁 タイル張り", "２階 床伸", "電気設備",
    "窓 W1800×H1200", "天井高 CH=2400", "株式会社 サンプル設計", "承認", "検図", "設計",
    "玄関", "洋室（１）", "和室 ６帖", "ＵＢ", "収納", "ﾊﾝｶｸ ｶﾀｶﾅ", "Room 101", "北",
    "EV", "PS", "DS", "排水 VP50", "給水 HIVP20", "凡例", "注記：寸法は芯々とする",
]
BLOCKS = ["部品 A", "便器", "洗面台", "ドア 800", "窓 W1200", "North Arrow", "柱 C1"]
LAYER_GROUP_NAMES = ["一般図", "構造", "設備 電気", "設備 衛生", "外構", "詳細 図"]
LAYER_NAMES = ["通り芯", "壁", "建具", "寸法", "文字", "家具 什器", "ハッチ", "補助線"]


def fmt(v):
    """A real in the exchange's general form: at most 15 significant digits, no trailing
    zeros, no separator for whole values, scientific form with "E" outside 1e-4 <= |v| < 1e15."""
    if v == 0:
        return "0"
    s = "%.15g" % v
    if "e" in s:
        mantissa, exp = s.split("e")
        s = mantissa + "E" + str(int(exp))
    return s


def hexdigit(n):
    return "0123456789ABCDEF"[n]


class Drawing:
    def __init__(self, n, seed, mix="general"):
        self.rng = random.Random(seed)
        self.n = n
        self.mix = mix
        self.lines = []
        self.ltp_order = MAPPED_LTP + UNMAPPED_LTP
        self.rng.shuffle(self.ltp_order)
        self.ltp_next = 0
        self.ip_count = 0

    def out(self, *fields):
        self.lines.append(" ".join(fields))

    # Coordinates: mostly full-precision reals, some on a grid as drafted by hand.
    def coord(self, lo=-20000.0, hi=20000.0):
        if self.mix == "dense":
            return self.dense()
        if self.mix == "attributes":
            return round(self.rng.uniform(lo, hi), 6)
        r = self.rng.random()
        if r < 0.3:
            return float(self.rng.randint(int(lo) // 5, int(hi) // 5) * 5)
        if r < 0.4:
            return round(self.rng.uniform(lo, hi), 1)
        return self.rng.uniform(lo, hi)

    # A real of 9 or 10 significant digits, six of them decimals.
    def dense(self):
        return round(self.rng.choice([-1, 1]) * self.rng.uniform(100, 9999.999999), 6)

    def pt(self):
        return self.coord(), self.coord()

    def header(self):
        rng = self.rng
        self.out("file=C:\\jww\\sample drawings\\図面 %03d.jww" % rng.randint(1, 999))
        self.out("hk", fmt(rng.choice([0, 0, 90, 30.5])))
        self.out("hs", *(fmt(rng.choice([1, 20, 50, 100, 200, 0.5])) for _ in range(16)))
        self.out("hzs", *rng.choice([("420", "297"), ("594", "420"), ("841", "594")]))
        self.out("hcw", *(fmt(w) for w in [1, 1.5, 2, 2.5, 3, 4, 5, 7, 10, 15]))
        self.out("hch", *(fmt(h) for h in [1, 1.5, 2, 2.5, 3, 4, 5, 7, 10, 15]))
        self.out("hcd", *(fmt(d) for d in [0, 0, 0.1, 0.1, 0.2, 0.3, 0.5, 0.5, 1, 1.5]))
        self.out("hcc", *(str(rng.choice(range(1, 10))) for _ in range(10)))
        x1, y1 = self.coord(-30000, 0), self.coord(-30000, 0)
        self.out("hn", fmt(x1), fmt(y1), fmt(x1 + 30000), fmt(y1 + 20000))
        self.out("hrgb", *(str(rng.randint(0, 16777215)) for _ in range(rng.randint(8, 24))))
        if rng.random() < 0.5:
            self.out("bz")
        for k in range(1, 6):
            suffix = rng.choice(["", "", "-", "ln", "ci", "ch"])
            self.out("hp%d%s" % (k, suffix), fmt(self.coord()), fmt(self.coord()))
            self.ip_count = k
        for g, name in enumerate(LAYER_GROUP_NAMES):
            self.out("lg%s" % hexdigit(g), str(rng.choice([0, 1, 2, 3])))
            self.out("lgn" + name)
            for lay in rng.sample(range(16), 3):
                self.out("ly%s" % hexdigit(lay), str(rng.choice([0, 1, 2, 3])))
                self.out("lyn" + rng.choice(LAYER_NAMES))
        self.out("lg0")
        self.out("ly0")

    def attributes(self):
        rng = self.rng
        if self.mix in ("attributes", "dense"):
            self.out("lg" + hexdigit(rng.randrange(16)))
            self.out("ly" + hexdigit(rng.randrange(16)))
            self.out("lc%d" % rng.choice(COLOURS))
            self.out("lt%d" % rng.choice(self.ltp_order))
            self.out("lw%d" % rng.choice(WIDTHS))
            return
        if rng.random() < 0.4:
            self.out("lg" + hexdigit(rng.randrange(16)))
        if rng.random() < 0.5:
            self.out("ly" + hexdigit(rng.randrange(16)))
        if rng.random() < 0.6:
            self.out("lc%d" % rng.choice(COLOURS))
        if rng.random() < 0.7:
            # Walk the shuffled list first so every line type appears, then pick freely.
            if self.ltp_next < len(self.ltp_order):
                ltp = self.ltp_order[self.ltp_next]
                self.ltp_next += 1
            else:
                ltp = rng.choice(MAPPED_LTP if rng.random() < 0.9 else UNMAPPED_LTP)
            self.out("lt%d" % ltp)
        if rng.random() < 0.5:
            self.out("lw%d" % rng.choice(WIDTHS))

    def text_attributes(self):
        rng = self.rng
        r = rng.random()
        if r < 0.3:
            self.out("cn%d" % rng.randint(1, 10))
        elif r < 0.4:
            w = rng.choice([2, 2.5, 3.5, 5])
            self.out("cn0", fmt(w), fmt(w), fmt(rng.choice([0, 0.25, 1])), fmt(rng.randint(1, 9)))
        if rng.random() < 0.15:
            self.out("cc%d" % rng.randint(0, 8))
        if rng.random() < 0.15:
            self.out('cn"$' + rng.choice(FONTS))

    def one_entity_flags(self):
        rng = self.rng
        if rng.random() < 0.05:
            for z in sorted(rng.sample(range(1, 6), rng.randint(1, 2))):
                self.out("z%d" % z)
        if rng.random() < 0.02:
            self.out("hhp%d%s" % (rng.randint(1, self.ip_count), rng.choice(["", "ln", "ci", "ch"])))

    def line(self):
        x1, y1 = self.pt()
        x2, y2 = x1 + self.rng.uniform(-5000, 5000), y1 + self.rng.uniform(-5000, 5000)
        if self.mix == "attributes":
            x2, y2 = round(x2, 6), round(y2, 6)
        if self.mix == "dense":
            x2, y2 = self.pt()
        self.out(fmt(x1), fmt(y1), fmt(x2), fmt(y2))
        return 1

    def polyline(self, room):
        k = min(room, self.rng.randint(2, 12))
        x, y = self.pt()
        self.out("pl")
        for _ in range(k):
            nx, ny = x + self.rng.uniform(-2000, 2000), y + self.rng.uniform(-2000, 2000)
            self.out(fmt(x), fmt(y), fmt(nx), fmt(ny))
            x, y = nx, ny
        self.out("#")
        return k

    def circle(self):
        x, y = self.pt()
        r = abs(self.dense()) if self.mix == "dense" else self.rng.uniform(1, 3000)
        self.out("ci", fmt(x), fmt(y), fmt(r))
        return 1

    def arc(self):
        rng = self.rng
        x, y = self.pt()
        if self.mix == "dense":
            self.out("ci", fmt(x), fmt(y), fmt(abs(self.dense())), fmt(round(rng.uniform(0, 360), 4)),
                     fmt(round(rng.uniform(1, 360), 4)), fmt(rng.choice([1, 1, 1, 0.5, 0.25])),
                     fmt(rng.choice([0, 0, 30, 45, round(rng.uniform(0, 180), 4)])))
            return 1
        sa = rng.uniform(0, 360)
        self.out("ci", fmt(x), fmt(y), fmt(rng.uniform(1, 3000)), fmt(sa),
                 fmt(rng.uniform(1, 360)), fmt(rng.choice([1, 1, 1, 0.5, 0.25])),
                 fmt(rng.choice([0, 0, 30, 45, rng.uniform(0, 180)])))
        return 1

    def text(self):
        rng = self.rng
        if self.mix not in ("attributes", "dense"):
            self.text_attributes()
        x, y = self.pt()
        s = rng.choice(WORDS)
        if rng.random() < 0.1:
            s = "  " + s
        if rng.random() < 0.2:
            s = s + " " + rng.choice(WORDS)
        self.out(rng.choice(TEXT_KINDS), fmt(x), fmt(y), fmt(x + 3.5 * len(s)), fmt(y), '"' + s)
        return 1

    def dimension(self):
        rng = self.rng
        x, y = self.pt()
        length = rng.choice([910, 1820, 2730, 3640, rng.randint(100, 9000)])
        horizontal = rng.random() < 0.5
        x2, y2 = (x + length, y) if horizontal else (x, y + length)
        self.text_attributes()
        self.out("msg")
        self.out(fmt(x), fmt(y), fmt(x2), fmt(y2))
        tx, ty = (x + length / 2, y + 100) if horizontal else (x - 100, y + length / 2)
        self.out("cs", fmt(tx), fmt(ty), fmt(tx + 12), fmt(ty), '"' + str(length))
        return 1

    def point(self):
        if self.rng.random() < 0.3:
            self.out("pn%d" % self.rng.choice(COLOURS))
        x, y = self.pt()
        self.out("pt", fmt(x), fmt(y))
        return 1

    def mark(self):
        rng = self.rng
        x, y = self.pt()
        self.out("pt", fmt(x), fmt(y), fmt(rng.choice([1, 1.5, 2, 0.5])),
                 fmt(rng.choice([0, 90, rng.uniform(0, 360)])), str(rng.randint(-7, 11)))
        return 1

    def solid_colour(self):
        if self.rng.random() < 0.4:
            self.out("lc10", str(self.rng.randint(0, 16777215)))

    def solid(self):
        rng = self.rng
        self.solid_colour()
        p = [self.pt() for _ in range(4)]
        corners = rng.choice([2, 3, 4, 4, 4])
        if corners > 2 and rng.random() < 0.25:
            # Coinciding corners, which the reader reduces.
            i, j = rng.sample(range(corners), 2)
            p[j] = p[i]
        self.out("sl", *(fmt(c) for xy in p[:corners] for c in xy))
        return 1

    def round_solid(self):
        rng = self.rng
        self.solid_colour()
        kind = rng.choice(["sc", "se", "so", "sg"])
        x, y = self.pt()
        r = rng.uniform(10, 3000)
        common = [fmt(x), fmt(y), fmt(r), fmt(rng.choice([1, 0.5])), fmt(rng.choice([0, 45])),
                  fmt(rng.uniform(0, 360)), fmt(rng.uniform(1, 360))]
        if kind == "sc":
            last = str(rng.choice([-1, 0, 5, 100]))
        elif kind == "se":
            last = str(rng.choice([0, 100]))
        else:
            last = fmt(r * rng.uniform(0.1, 0.9))
        self.out(kind, *common, last)
        return 1

    def block(self):
        x, y = self.pt()
        self.out("BL", fmt(x), fmt(y), '"' + self.rng.choice(BLOCKS))
        return 1

    def entities(self):
        rng = self.rng
        if self.mix == "numbers":
            kinds = [
                (self.line, 70), (self.polyline, 10), (self.circle, 12), (self.arc, 4),
                (self.text, 2), (self.point, 1), (self.solid, 1),
            ]
        elif self.mix == "attributes":
            kinds = [(self.line, 60), (self.circle, 12), (self.arc, 13), (self.text, 15)]
        elif self.mix == "dense":
            kinds = [(self.line, 60), (self.circle, 12), (self.arc, 13), (self.text, 15)]
        else:
            kinds = [
                (self.line, 40), (self.polyline, 8), (self.circle, 8), (self.arc, 8),
                (self.text, 12), (self.dimension, 5), (self.point, 4), (self.mark, 3),
                (self.solid, 5), (self.round_solid, 3), (self.block, 2),
            ]
        makers = [k for k, _ in kinds]
        weights = [w for _, w in kinds]
        made = 0
        until_attr = 0
        while made < self.n:
            if until_attr == 0:
                self.attributes()
                until_attr = 5 if self.mix in ("attributes", "dense") else rng.randint(2, 8)
            until_attr -= 1
            if self.mix not in ("attributes", "dense"):
                self.one_entity_flags()
            maker = rng.choices(makers, weights)[0]
            if maker == self.polyline:
                made += self.polyline(self.n - made)
            else:
                made += maker()


def main():
    ap = argparse.ArgumentParser(description="Write a plausible exchange file of N entities.")
    ap.add_argument("n", type=int, help="number of entities")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--encoding", choices=["cp932", "utf8"], default="cp932")
    ap.add_argument("--mix", choices=["general", "numbers", "attributes", "dense"],
                    default="general",
                    help="numbers: mostly plain lines, polylines and circles; attributes: all"
                    " five attributes before every fifth entity; dense: the same attributes,"
                    " every number of 9 or 10 significant digits")
    ap.add_argument("-o", "--output", help="output file (default: standard output)")
    args = ap.parse_args()
    if args.n < 0:
        ap.error("N must not be negative")

    d = Drawing(args.n, args.seed, args.mix)
    d.header()
    d.entities()
    text = "".join(line + "\r\n" for line in d.lines)
    data = b"\xef\xbb\xbf" + text.encode("utf-8") if args.encoding == "utf8" else text.encode("cp932")
    if args.output:
        with open(args.output, "wb") as f:
            f.write(data)
    else:
        sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
