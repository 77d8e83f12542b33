#!/usr/bin/env python3
"""Tests of q907-cli render: the SVG it writes read back with a real XML parser, every subpath
and text compared with the store as q907-cli dump gives it (geometry computed here, on its own),
and the pictures rasterised with rsvg-convert and a headless Chromium.

    check_render.py CLI SOURCE_DIR WORK_DIR [--big]

With --big only the picture of a 1,000,000-entity drawing is checked (its element count, its
size and that rsvg-convert converts it).
"""

import copy
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

CLI = SOURCE = WORK = None
SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"

# The screen colours of the colour numbers, as red, green, blue; other numbers are black.
SCREEN = {
    1: (0, 192, 192), 2: (0, 0, 0), 3: (0, 192, 0), 4: (192, 192, 0), 5: (192, 0, 192),
    6: (0, 0, 255), 7: (0, 128, 128), 8: (255, 0, 128), 9: (255, 128, 255), 101: (0, 0, 0),
    102: (255, 0, 0), 103: (0, 255, 0), 104: (0, 0, 255), 105: (255, 255, 0),
    106: (255, 0, 255), 107: (0, 255, 255), 108: (0, 0, 0), 109: (192, 0, 128),
    110: (192, 128, 64), 111: (255, 128, 0), 112: (128, 192, 128), 113: (0, 128, 255),
    114: (128, 64, 255), 115: (192, 192, 192), 116: (128, 128, 128),
}
HIGHLIGHT = "#ffcc00"
LEGIBLE_PX = 8
DASHED = set(range(2, 10)) | set(range(11, 20)) | set(range(32, 46)) | set(range(47, 63))
KIND_CLASS = {1: "line", 2: "circle", 3: "arc", 4: "text", 5: "point", 6: "mark", 7: "dimline",
              8: "block", 9: "solid2", 10: "solid3", 11: "solid4", 12: "solidc", 13: "solide",
              14: "solido", 15: "solidg"}
ENTITY_CLASSES = set(KIND_CLASS.values()) | {"dimtext", "blockname", "textbar", "halo"}
TEXT_CLASSES = {"text", "dimtext", "blockname"}
ROUND_SOLIDS = {12, 13, 14, 15}


def pen_px(wid):
    """A pen: 0.6 px + 5 px per mm up to 2 mm, beyond growing with the square root."""
    mm = min(max(wid, 0), 30000) / 100
    return 0.6 + 5 * mm if mm <= 2 else 0.6 + 10 * math.sqrt(mm / 2)


def luminance(rgb):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast_on_white(rgb):
    return 1.05 / (luminance(rgb) + 0.05)


def printed(rgb):
    """A colour as the picture prints it: scaled down by k/256 until (gamma 2) within 0.28."""
    def est(r, g, b):
        return 2126 * r * r + 7152 * g * g + 722 * b * b
    bound = 2800 * 255 * 255
    if est(*rgb) <= bound:
        return rgb
    k = max(k for k in range(257) if est(*(c * k // 256 for c in rgb)) <= bound)
    return tuple(c * k // 256 for c in rgb)


def hexcolour(rgb):
    return "#%02x%02x%02x" % rgb


def unhex(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def screen(col):
    return hexcolour(printed(SCREEN.get(col, (0, 0, 0))))


def solid_colour(ent):
    if ent["att"]["Col"] == 10:
        c = ent["Color"]
        return hexcolour(printed((c & 255, (c >> 8) & 255, (c >> 16) & 255)))
    return screen(ent["att"]["Col"])


def run(*args, check=True):
    r = subprocess.run([CLI, *args], capture_output=True)
    if check and r.returncode != 0:
        raise AssertionError("q907-cli %s: exit %d: %s" % (args, r.returncode, r.stderr))
    return r


def write(name, text, encoding="utf-8"):
    path = os.path.join(WORK, name)
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode(encoding))
    return path


def dump(path):
    return json.loads(run("dump", path).stdout)


def render(path, *args, name="out.svg"):
    """The parsed picture of `render path args` (written through -o), and its bytes."""
    out = os.path.join(WORK, name)
    if os.path.exists(out):
        os.remove(out)
    run("render", path, "-o", out, *args)
    with open(out, "rb") as f:
        data = f.read()
    return ET.fromstring(data), data


def classes(el):
    return el.get("class", "").split()


def kind_of(el):
    cls = classes(el)
    return cls[0] if cls and cls[0] in ENTITY_CLASSES else None


def entity_elements(root):
    return [el for el in root.iter() if kind_of(el)]


TOKEN = re.compile(r"[MLAaZhvl]|-?\d+(?:\.\d+)?")


def subpaths(d):
    """The subpaths of path data: each a list of (command, numbers)."""
    out = []
    cmd = None
    nums = []
    for t in TOKEN.findall(d):
        if t.isalpha():
            if cmd is not None:
                if cmd == "M":
                    out.append([])
                out[-1].append((cmd, nums))
            cmd, nums = t, []
        else:
            nums.append(float(t))
    if cmd is not None:
        if cmd == "M":
            out.append([])
        out[-1].append((cmd, nums))
    return out


def ellipse_point(cx, cy, r, he, ka, t):
    c, s = math.cos(math.radians(t)), math.sin(math.radians(t))
    ck, sk = math.cos(math.radians(ka)), math.sin(math.radians(ka))
    return cx + r * c * ck - r * he * s * sk, cy + r * c * sk + r * he * s * ck


def arc_span(sa, ea):
    span = math.fmod(ea - sa, 360.0)
    return span + 360 if span <= 0 else span


def text_box(t, s):
    """A text's box at s px per unit: height and length in px (at least LEGIBLE_PX high) and
    the unit direction of its baseline. A one-byte character is half a cell."""
    n = len(t["st"])
    cells = sum(0.5 if (ord(c) < 0x80 or 0xFF61 <= ord(c) <= 0xFF9F) else 1 for c in t["st"])
    h = t["mh"] if t["mh"] > 0 else 0
    cell = t["mw"] if t["mw"] > 0 else h
    length = cells * cell + max(n - 1, 0) * max(t["md"], 0)
    if h == 0:
        hp, lp = LEGIBLE_PX, cells * LEGIBLE_PX
    else:
        k = max(1, LEGIBLE_PX / (h * s))
        hp, lp = h * s * k, length * s * k
    norm = math.hypot(t["x2"], t["y2"])
    c, sn = (t["x2"] / norm, t["y2"] / norm) if norm > 0 else (1, 0)
    return hp, lp, c, sn


def moved(g, dx):
    """A copy of group g as a <use> moved dx to the right shows it: the absolute x of its path
    data and of its texts' start points moved."""
    g = copy.deepcopy(g)
    for el in g.iter():
        if el.get("d") is not None:
            parts = []
            for sub in subpaths(el.get("d")):
                for cmd, nums in sub:
                    nums = list(nums)
                    for k in {"M": [0], "L": [0], "A": [5]}.get(cmd, []):
                        nums[k] += dx
                    parts.append(cmd + " ".join("%.6f" % v for v in nums))
            el.set("d", "".join(parts))
        t = el.get("transform")
        if t is not None:
            m = TRANSFORM.match(t)
            el.set("transform", "translate(%.6f " % (float(m.group(1)) + dx) + t[m.end(1) + 1:])
    return g


class Picture:
    """An SVG of render read back: its panels, their groups of subpaths and their texts. A panel
    that shows another's group through <use> holds that group as it is shown there."""

    def __init__(self, root):
        self.root = root
        self.frames = [tuple(float(r.get(a)) for a in ("x", "y", "width", "height"))
                       for r in root.iter(SVG + "rect") if r.get("class") == "frame"]
        shown = [g for g in root if g.tag in (SVG + "g", SVG + "use") and
                 g.get("class") != "legend"]
        ids = {g.get("id"): g for g in shown if g.get("id") is not None}
        self.uses = []  # (panel, the used group, x)
        groups = []
        for g in shown:
            if g.tag == SVG + "use":
                href = g.get(XLINK + "href")
                assert href.startswith("#") and g.get("y") is None and g.get("transform") is None
                used, dx = ids[href[1:]], float(g.get("x"))
                self.uses.append((sum(1 for x in groups if x.get("class") != "changed"), used, dx))
                g = moved(used, dx)
            groups.append(g)
        self.panels = []
        k = 0
        while k < len(groups):
            changed = groups[k + 1] if k + 1 < len(groups) and \
                groups[k + 1].get("class") == "changed" else None
            self.panels.append((groups[k], changed))
            k += 2 if changed is not None else 1

    @staticmethod
    def paths(g):
        """Key (class, colour, width or None, dashed line type or 0) -> subpaths, for the path
        groups of g, and the single elements (round solids, texts) in order."""
        groups, singles = {}, []
        if g is None:
            return groups, singles
        for el in g:
            kind = kind_of(el)
            if kind is None:
                continue
            if el.tag == SVG + "path" and kind not in ("solidc", "solide", "solido", "solidg"):
                cls = classes(el)
                ltp = int(cls[1][1:]) if len(cls) > 1 else 0
                width = el.get("stroke-width")
                colour = el.get("stroke") if width is not None else el.get("fill")
                key = (kind, colour, round(float(width), 2) if width else None, ltp)
                assert key not in groups, key  # one path per style
                groups[key] = subpaths(el.get("d"))
            else:
                singles.append(el)
        return groups, singles


def width_of(ent, wid, cap):
    return round(min(pen_px(wid), cap), 2)


def expected_groups(ents, wids, changed, cap):
    """What one panel should hold: key -> [(entity, part)] in arrival order, for the base and
    the changed layer; the texts (class, text entity) and round solids in order."""
    base, top, texts, rounds = {}, {}, [], []

    def add(to, key, ent, part=None):
        to.setdefault(key, []).append((ent, part))

    for ent, wid, ch in zip(ents, wids, changed):
        yn, att = ent["yn"], ent["att"]
        ltp = att["Ltp"] if att["Ltp"] in DASHED else 0
        if yn in (1, 2, 3):
            w = width_of(ent, wid, cap)
            add(top if ch else base, (KIND_CLASS[yn], screen(att["Col"]), w, ltp), ent)
            if ch:
                add(top, ("halo", HIGHLIGHT, round(w + 6, 2), 0), ent)
        elif yn == 4:
            texts.append(("text", ent))
        elif yn == 5:
            add(base, ("point", screen(att["Col"]), None, 0), ent)
        elif yn == 6:
            add(base, ("mark", screen(att["Col"]), width_of(ent, att["Wid"], cap), 0), ent, 0)
            add(base, ("mark", screen(att["Col"]), width_of(ent, att["Wid"], cap), 0), ent, 1)
        elif yn == 7:
            la = ent["lin"]["att"]
            lt = la["Ltp"] if la["Ltp"] in DASHED else 0
            add(base, ("dimline", screen(la["Col"]), width_of(ent, la["Wid"], cap), lt), ent["lin"])
            texts.append(("dimtext", ent["txt"]))
        elif yn == 8:
            for part in range(3):
                add(base, ("block", screen(att["Col"]), width_of(ent, 0, cap), 0), ent, part)
            texts.append(("blockname", {"st": ent["nam"], "x1": ent["px"], "y1": ent["py"],
                                        "x2": 1, "y2": 0, "mh": 0, "mw": 0, "md": 0,
                                        "att": att}))
        elif yn == 9:
            add(base, ("solid2", solid_colour(ent), width_of(ent, att["Wid"], cap), 0), ent)
        elif yn in (10, 11):
            add(base, (KIND_CLASS[yn], solid_colour(ent), None, 0), ent)
        else:
            rounds.append(ent)
    return base, top, texts, rounds


def anchors(ent, kind):
    """Drawing points an entity's subpath must start (and for lines end) at."""
    if kind in ("line", "dimline", "solid2", "halo") and "x1" in ent and "cx" not in ent:
        return [(ent["x1"], ent["y1"]), (ent["x2"], ent["y2"])]
    if "cr" in ent and "sa" not in ent:
        p = (ent["cx"] + abs(ent["cr"]), ent["cy"])
        return [p, p]
    if "sa" in ent:
        span = arc_span(ent["sa"], ent["ea"])
        return [ellipse_point(ent["cx"], ent["cy"], ent["cr"], ent["he"], ent["ka"], t)
                for t in (ent["sa"], ent["sa"] + span)]
    return []


class Geometry:
    """The picture's affine map (x' = a + s x, y' = b - s y) fitted to the subpaths' anchors,
    then every subpath checked against it."""

    def __init__(self, case):
        self.case = case
        self.pairs = []

    def collect(self, key, sub, ent):
        pts = anchors(ent, key[0])
        if not pts:
            return
        first = sub[0][1]
        last = sub[-1][1][-2:]
        self.pairs.append((pts[0], (first[0], first[1])))
        self.pairs.append((pts[1], (last[0], last[1])))

    def fit(self):
        # One scale for x and y: fit x' = a + s x and y' = b + s (-y) jointly.
        n = len(self.pairs)
        self.case.assertGreater(n, 0)
        mx = sum(p[0] for p, _ in self.pairs) / n
        my = sum(-p[1] for p, _ in self.pairs) / n
        qx = sum(q[0] for _, q in self.pairs) / n
        qy = sum(q[1] for _, q in self.pairs) / n
        num = sum((p[0] - mx) * (q[0] - qx) + (-p[1] - my) * (q[1] - qy) for p, q in self.pairs)
        den = sum((p[0] - mx) ** 2 + (-p[1] - my) ** 2 for p, _ in self.pairs)
        self.s = num / den if den > 0 else 1
        self.a = qx - self.s * mx
        self.b = qy - self.s * my
        return self.s

    def at(self, x, y):
        return self.a + self.s * x, self.b - self.s * y

    def close(self, got, want, what, tol=0.02):
        self.case.assertLess(max(abs(got[0] - want[0]), abs(got[1] - want[1])), tol,
                             (what, got, want))


def check_panel(case, pic, panel, ents, wids, changed):
    """Every group, subpath and text of one panel against the store."""
    cap = min(pic.frames[0][2], pic.frames[0][3]) / 4
    base_g, changed_g = pic.panels[panel]
    got_base, base_singles = Picture.paths(base_g)
    got_top, _ = Picture.paths(changed_g)
    want_base, want_top, texts, rounds = expected_groups(ents, wids, changed, cap)
    bars = any(k[0] == "textbar" for k in got_base)
    got_base = {k: v for k, v in got_base.items() if k[0] != "textbar"}
    case.assertEqual(sorted(got_base), sorted(want_base))
    case.assertEqual(sorted(got_top), sorted(want_top))
    geo = Geometry(case)
    for got, want in ((got_base, want_base), (got_top, want_top)):
        for key, members in want.items():
            subs = got[key]
            case.assertEqual(len(subs), len(members), key)
            for sub, (ent, _) in zip(subs, members):
                geo.collect(key, sub, ent)
    for k, t in texts:
        if not bars and k != "blockname":
            geo.pairs.append(((t["x1"], t["y1"]), None))
    text_els = iter(e for e in base_singles if kind_of(e) in ("text", "dimtext"))
    geo.pairs = [(p, q if q is not None else text_start(next(text_els))) for p, q in geo.pairs]
    s = geo.fit()
    case.assertGreater(s, 0)
    for got, want in ((got_base, want_base), (got_top, want_top)):
        for key, members in want.items():
            for sub, (ent, part) in zip(got[key], members):
                check_subpath(case, geo, key, sub, ent, part)
    # Texts and round solids in arrival order.
    singles_text = [e for e in base_singles if kind_of(e) in TEXT_CLASSES]
    singles_round = [e for e in base_singles if kind_of(e) not in TEXT_CLASSES]
    case.assertEqual([kind_of(e) for e in singles_round], [KIND_CLASS[e["yn"]] for e in rounds])
    for el, ent in zip(singles_round, rounds):
        case.assertEqual(el.get("fill"), solid_colour(ent))
    frame = pic.frames[panel]
    if bars:
        case.assertEqual(singles_text, [])
    else:
        case.assertEqual([(kind_of(e), e.text or "") for e in singles_text],
                         [(k, t["st"]) for k, t in texts])
        for el, (k, t) in zip(singles_text, texts):
            check_text(case, geo, el, t, frame)
    return geo


def check_subpath(case, geo, key, sub, ent, part):
    kind = key[0]
    if kind in ("line", "dimline", "solid2") or (kind == "halo" and "cr" not in ent):
        case.assertEqual([c for c, _ in sub], ["M", "L"])
        geo.close(sub[0][1], geo.at(ent["x1"], ent["y1"]), ent)
        geo.close(sub[1][1], geo.at(ent["x2"], ent["y2"]), ent)
    elif "cr" in ent:
        full = "sa" not in ent
        span = 360 if full else arc_span(ent["sa"], ent["ea"])
        sa = 0 if full else ent["sa"]
        he = 1 if full else ent["he"]
        ka = 0 if full else ent["ka"]
        r = abs(ent["cr"])
        pieces = 2 if span > 180 else 1
        if [c for c, _ in sub] == ["M", "L"]:
            # An arc within a hundredth of a pixel: a dot where it lies.
            case.assertLess(r * geo.s * math.radians(span), 0.02, ent)
            geo.close(sub[1][1], sub[0][1], ent)
            return
        case.assertEqual([c for c, _ in sub], ["M"] + ["A"] * pieces, ent)
        geo.close(sub[0][1], geo.at(*ellipse_point(ent["cx"], ent["cy"], ent["cr"] if not full
                                                   else r, he, ka, sa)), ent)
        prev = sub[0][1]
        for k in range(1, pieces + 1):
            nums = sub[k][1]
            case.assertAlmostEqual(nums[0], abs(ent["cr"]) * geo.s, delta=0.01 + 1e-6 * nums[0])
            case.assertAlmostEqual(nums[1], abs(ent["cr"] * he) * geo.s,
                                   delta=0.01 + 1e-6 * nums[1])
            end = ellipse_point(ent["cx"], ent["cy"], ent["cr"] if not full else r, he, ka,
                                sa + span * k / pieces)
            geo.close(nums[5:7], geo.at(*end), (ent, k))
            # SVG drops an arc whose start and end are one point.
            case.assertNotEqual(tuple(prev[-2:]), tuple(nums[5:7]), ent)
            prev = nums
    elif kind == "point":
        m = sub[0][1]
        geo.close((m[0] + 1.5, m[1]), geo.at(ent["px"], ent["py"]), ent)
    elif kind == "mark":
        (_, m), (_, l) = sub
        geo.close(((m[0] + l[0]) / 2, (m[1] + l[1]) / 2), geo.at(ent["px"], ent["py"]), ent)
    elif kind == "block":
        if part == 0:
            m = sub[0][1]
            geo.close((m[0] + 3, m[1] + 3), geo.at(ent["px"], ent["py"]), ent)
    elif kind in ("solid3", "solid4"):
        n = 3 if kind == "solid3" else 4
        got = sorted(tuple(round(v, 1) for v in nums) for c, nums in sub if c in "ML")
        want = sorted(tuple(round(v, 1) for v in geo.at(ent["x%d" % k], ent["y%d" % k]))
                      for k in range(1, n + 1))
        case.assertEqual(len(got), n)
        for g, w in zip(got, want):
            geo.close(g, w, ent, tol=0.12)


def text_start(el):
    m = TRANSFORM.match(el.get("transform"))
    return float(m.group(1)), float(m.group(2))


TRANSFORM = re.compile(r"translate\(([-\d.]+) ([-\d.]+)\)(?: rotate\(([-\d.]+)\))? "
                       r"scale\(([-\d.]+) 1\)")


def check_text(case, geo, el, t, frame):
    m = TRANSFORM.fullmatch(el.get("transform"))
    case.assertIsNotNone(m, el.get("transform"))
    x, y, rot, kx = m.group(1), m.group(2), m.group(3), m.group(4)
    want = geo.at(t["x1"], t["y1"])
    if kind_of(el) == "blockname":
        want = (want[0] + 5, want[1] - 5)  # beside the marker
    geo.close((float(x), float(y)), want, t)
    hp, lp, c, sn = text_box(t, geo.s)
    deg = math.degrees(math.atan2(sn, c))
    case.assertAlmostEqual(-float(rot or 0), deg, delta=1e-6)
    size = float(el.get("font-size"))
    case.assertGreaterEqual(size, LEGIBLE_PX - 0.005)
    case.assertAlmostEqual(size, hp, delta=0.006)
    if el.get("textLength") is not None:
        case.assertAlmostEqual(float(el.get("textLength")) * float(kx), lp,
                               delta=0.02 + lp * 2e-4)
    case.assertEqual(el.get("fill"), screen(t["att"]["Col"]))
    # The whole box lies within the panel.
    px, py = float(x), float(y)
    fx, fy, fw, fh = frame
    for u, v in ((0, 0), (lp, 0), (lp, hp), (0, hp)):
        cx = px + u * c - v * sn
        cy = py - (u * sn + v * c)
        case.assertTrue(fx - 0.05 <= cx <= fx + fw + 0.05 and fy - 0.05 <= cy <= fy + fh + 0.05,
                        (t["st"], cx, cy, frame))


def check_against_store(case, path, *args):
    store = dump(path)
    # Every entity, also what later paint covers (that is left out of large drawings).
    root, data = render(path, "--keep-covered", *args)
    case.assertTrue(data.startswith(b'<?xml version="1.0" encoding="UTF-8"?>'))
    case.assertNotIn(b"<script", data)
    case.assertNotIn(b"href", data)
    pic = Picture(root)
    ents = store["entities"]
    wids = [e["att"]["Wid"] for e in ents]
    geo = check_panel(case, pic, 0, ents, wids, [False] * len(ents))
    return root, store, pic, geo, data


class SampleAndGenerated(unittest.TestCase):
    def test_sample_every_kind(self):
        root, store, pic, geo, _ = check_against_store(
            self, os.path.join(SOURCE, "examples", "JWC_TEMP.TXT"))
        drawn = {KIND_CLASS[e["yn"]] for e in store["entities"]}
        for kind in ("line", "circle", "arc", "text", "point", "mark", "dimline", "block",
                     "solid4", "solid3", "solidc"):
            self.assertIn(kind, drawn)
        # The sample's texts at the picture's own size: at least 8 px high.
        sizes = [float(e.get("font-size")) for e in entity_elements(root)
                 if kind_of(e) in TEXT_CLASSES]
        self.assertEqual(len(sizes), sum(1 for e in store["entities"] if e["yn"] in (4, 7, 8)))
        self.assertGreaterEqual(min(sizes), 8)

    def test_generated_drawings(self):
        # 40,000 entities: drawn in runs on several threads, joined in arrival order.
        for seed, enc, mix, n in ((3, "utf8", "general", 3000), (17, "cp932", "general", 3000),
                                  (5, "utf8", "attributes", 3000), (7, "utf8", "numbers", 40000)):
            with self.subTest(seed=seed, mix=mix):
                path = os.path.join(WORK, "gen%d.txt" % seed)
                subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "make_drawing.py"),
                                str(n), "--seed", str(seed), "--encoding", enc, "--mix", mix,
                                "-o", path], check=True)
                root, store, pic, _, data = check_against_store(self, path)
                if mix == "general":
                    kinds = {KIND_CLASS[e["yn"]] for e in store["entities"]}
                    self.assertEqual(kinds, set(KIND_CLASS.values()))
                # Grouped: far fewer paths than entities drawn with them.
                paths = [e for e in entity_elements(root) if kind_of(e) not in TEXT_CLASSES]
                pathed = [e for e in store["entities"] if e["yn"] != 4]
                self.assertLess(len(paths), len(pathed) / 2)

    def test_every_colour_reaches_three_to_one(self):
        body = "".join("lc%d\n0 %d 100 %d\n" % (c, k, k) for k, c in enumerate(SCREEN))
        body += "lc10 %d\nsl 0 -20 10 -20 10 -10\n" % (255 + 255 * 256 + 230 * 65536)
        root, _ = render(write("colours.txt", body))
        seen = set()
        for el in entity_elements(root):
            for attr in ("stroke", "fill"):
                v = el.get(attr)
                if v and v.startswith("#"):
                    seen.add(v)
        self.assertGreater(len(seen), 10)
        for v in seen:
            self.assertGreaterEqual(contrast_on_white(unhex(v)), 3, v)
            self.assertNotEqual(v, HIGHLIGHT)
        self.assertLess(contrast_on_white(unhex(HIGHLIGHT)), 2)  # far lighter than any

    def test_view_fits_the_extent_with_y_up(self):
        path = write("fit.txt", "lc6\nlw50\n10 20 110 20\nlc2\n10 20 10 70\n")
        root, _ = render(path)
        vb = [float(v) for v in root.get("viewBox").split()]
        self.assertEqual(vb[2:], [float(root.get("width")), float(root.get("height"))])
        h, v = (subpaths(e.get("d"))[0] for e in entity_elements(root))
        (x1, y1), (x2, y2) = h[0][1], h[1][1]
        self.assertEqual(y1, y2)
        self.assertLess(x1, x2)
        self.assertEqual(v[0][1][0], x1)
        self.assertLess(v[1][1][1], v[0][1][1])  # up in the drawing is up in the picture
        self.assertGreater((x2 - x1) / vb[2], 0.8)
        self.assertAlmostEqual((v[0][1][1] - v[1][1][1]) / (x2 - x1), 0.5, places=3)


class Extents(unittest.TestCase):
    """Any extent is normalised: every number is a pixel figure within the picture."""

    CASES = [
        ("point", "pt 5 5\n"),
        ("point far out", "pt 123456789 -98765432\n"),
        ("micro", "0 0 0.000001 0.0000005\nci 0.0000005 0 0.0000002\n"),
        ("huge", "-250000000 -250000000 250000000 250000000\n0 -250000000 1 250000000\n"),
        ("tiny with a wide pen", "lw50\n0 0 0.002 0.001\n"),
        ("one text", 'cn0 4 4 0 2\nch 0 0 1 0 "only\n'),
    ]

    def test_every_case_within_the_picture(self):
        for name, body in self.CASES:
            with self.subTest(name):
                root, data = render(write("extent.txt", body))
                vb = [float(v) for v in root.get("viewBox").split()]
                for el in entity_elements(root):
                    if el.get("stroke-width"):
                        self.assertLessEqual(float(el.get("stroke-width")), min(vb[2:]) / 4)
                    for sub in subpaths(el.get("d") or ""):
                        x, y = sub[0][1][:2]
                        self.assertTrue(0 <= x <= vb[2] and 0 <= y <= vb[3], (x, y, vb))
                body_only = re.sub(rb"<!--.*?-->", b"", data, flags=re.S)
                for n in re.findall(rb"-?\d+(?:\.\d+)?", body_only):
                    self.assertLess(abs(float(n)), 1e4, n)


class Arcs(unittest.TestCase):
    def test_arcs_of_any_sweep_end_where_the_store_says(self):
        sweeps = [0.0001, 1, 90, 179.9999, 180, 180.0001, 270, 359.9, 359.99, 359.999,
                  359.9999, 360]
        body = "".join("ci 50 50 20 0 %s 1 0\n" % s for s in sweeps)
        body += "ci 0 0 8000 10 9.99 0.5 30\nci 30000 60000 8000 0 359.995 1 0\n"
        body += "ci 100 0 10 350 10 -0.5 15\n"
        check_against_store(self, write("arcs.txt", body))

    def test_ring_and_sector_solids_near_a_full_turn(self):
        body = "sc 0 0 10 1 0 0 359.9999 0\nso 30 0 10 1 0 0 359.9999 5\n"
        root, _ = render(write("rings.txt", body))
        for el in entity_elements(root):
            subs = subpaths(el.get("d"))
            for sub in subs:
                ends = [tuple(n[-2:]) for c, n in sub if c in "MLA"]
                for a, b in zip(ends, ends[1:]):
                    self.assertNotEqual(a, b, el.get("d"))


class TextBoxes(unittest.TestCase):
    def test_width_spacing_and_angle(self):
        body = ('cn0 5 5 0 2\nch 0 0 1 0 "ABCDEFGHIJ\ncn0 10 5 1 2\nch 0 -20 1 0 "ABCDEFGHIJ\n'
                'cn0 5 5 0 2\nch 0 -40 1 0 "部品ABC\n'
                'ch 0 -60 0.9999718 0.0075049 "tilted\n60000 0 60000 1\n')
        root, store, pic, geo, _ = check_against_store(self, write("boxes.txt", "\ufeff" + body))
        lengths = []
        for el in entity_elements(root):
            if kind_of(el) == "text":
                m = TRANSFORM.fullmatch(el.get("transform"))
                # At its own height of 5: the picture may have enlarged it to be legible.
                size = float(el.get("font-size"))
                lengths.append(float(el.get("textLength")) * float(m.group(4)) / size * 5)
        # 10 one-byte characters of half a cell; width 10 and spacing 1: 50 + 9.
        self.assertAlmostEqual(lengths[0], 25, delta=0.05)
        self.assertAlmostEqual(lengths[1], 59, delta=0.05)
        self.assertAlmostEqual(lengths[2], 5 * 2 + 2.5 * 3, delta=0.05)
        tilted = [e for e in entity_elements(root) if (e.text or "") == "tilted"][0]
        self.assertIn("rotate(-0.43", tilted.get("transform"))

    def test_text_at_the_right_and_top_edges_is_inside(self):
        body = ('0 0 100 0\ncn0 3 3 0 2\nch 100 0 1 0 "A long label at the right edge\n'
                'ch 0 50 0 1 "upwards at the top\n')
        check_against_store(self, write("edge.txt", body))

    def test_many_texts_become_bars(self):
        body = "".join('ch %d %d 1 0 "t%d\n' % (k % 300, k // 300, k) for k in range(20001))
        root, data = render(write("bars.txt", body))
        self.assertEqual([e for e in entity_elements(root) if kind_of(e) in TEXT_CLASSES], [])
        bars = [e for e in entity_elements(root) if kind_of(e) == "textbar"]
        self.assertEqual(sum(len(subpaths(b.get("d"))) for b in bars), 20001)
        self.assertIn(b"Noto Sans CJK JP", data)
        self.assertEqual(root.get("{http://www.w3.org/XML/1998/namespace}lang"), "ja")


class Texts(unittest.TestCase):
    def texts(self, path):
        root, _ = render(path)
        return [e.text or "" for e in entity_elements(root) if kind_of(e) in TEXT_CLASSES]

    def test_escaped_and_cleaned(self):
        cases = ['a<b & "c"> d', "]]> -- <!-- x", "寸法 ① 𠮷"]
        body = "".join('ch 0 %d 1 0 "%s\n' % (k * 10, t) for k, t in enumerate(cases))
        self.assertEqual(self.texts(write("texts.txt", "\ufeff" + body)), cases)

    def test_control_characters_the_reader_keeps(self):
        path = write("controls.txt", 'ch 0 0 1 0 "a\x01b\x1fc\x7fd\n')
        stored = dump(path)["entities"][0]["st"]
        want = "".join(c for c in stored if c >= " " or c in "\t\n\r")
        self.assertEqual(self.texts(path), [want])

    def test_block_name_and_dimension(self):
        path = write("blk.txt", '\ufefflc3\nBL 5 5 "A&B <1>\nmsg\n0 0 100 0\ncs 50 2 1 0 "100\n')
        check_against_store(self, path)
        root, _ = render(path)
        kinds = [(kind_of(e), e.text) for e in entity_elements(root)]
        self.assertIn(("blockname", "A&B <1>"), kinds)
        self.assertIn(("dimtext", "100"), kinds)
        self.assertIn("dimline", [k for k, _ in kinds])


class OddDrawings(unittest.TestCase):
    def test_empty_drawing_has_a_note(self):
        root, data = render(write("empty.txt", "hd\n"))
        self.assertEqual(entity_elements(root), [])
        notes = [t.text for t in root.iter(SVG + "text")]
        self.assertTrue(any("Empty drawing" in (t or "") for t in notes), notes)
        self.assertIn(b"Left out (a coordinate or size not finite or beyond 1e9): 0.", data)

    def test_bad_numbers_are_left_out_and_counted(self):
        # The reader reads what is not a number as 0, so the file can bring only huge values.
        path = write("bad.txt", "0 0 100 100\n0 0 5E9 1\nci 0 0 1E308 0 90 1 0\n"
                     "ch -2E9 0 1 0 \"x\nsl 0 0 1 0 1E12 1 0 1\nci 50 50 10\n")
        root, data = render(path)
        self.assertEqual([kind_of(e) for e in entity_elements(root)], ["line", "circle"])
        self.assertIn(b"Entities drawn: 2. Left out (a coordinate or size not finite or beyond "
                      b"1e9): 4.", data)
        for n in re.findall(rb"-?\d+(?:\.\d+)?", re.sub(rb"<!--.*?-->", b"", data, flags=re.S)):
            self.assertLess(abs(float(n)), 1e4, n)

    def test_hostile_files_give_svg_or_the_readers_error(self):
        corpora = os.path.join(SOURCE, "fuzz", "corpus")
        files = sorted(os.path.join(d, f) for d, _, fs in os.walk(corpora) for f in fs)
        self.assertGreater(len(files), 20)
        for path in files:
            with self.subTest(path=os.path.relpath(path, corpora)):
                r = run("render", path, check=False)
                if r.returncode == 2:
                    self.assertEqual(r.stdout, b"")
                    self.assertTrue(r.stderr.startswith(b"q907-cli render: "), r.stderr)
                    continue
                self.assertEqual(r.returncode, 0, r.stderr)
                ET.fromstring(r.stdout)
                count = dump(path)["EntN"]
                m = re.search(rb"Entities drawn: (\d+)\. Left out [^:]*: (\d+)\.", r.stdout)
                self.assertEqual(int(m.group(1)) + int(m.group(2)), count)


def width_change(path, settings):
    """The entities before and after apply with the settings, and which change their width."""
    applied = os.path.join(WORK, "applied.txt")
    run("apply", path, "--settings", settings, "-o", applied)
    before = dump(path)["entities"]
    # apply writes no blocks back: the others keep their order.
    written = iter(dump(applied)["entities"])
    after = [b if b["yn"] == 8 else next(written) for b in before]
    changed = [b["yn"] in (1, 2, 3) and b["att"]["Wid"] != a["att"]["Wid"]
               for b, a in zip(before, after)]
    return before, after, changed


def check_side_by_side(case, root, before, after, changed):
    pic = Picture(root)
    case.assertEqual(len(pic.panels), 2)
    case.assertTrue(any(changed))
    check_panel(case, pic, 0, before, [b["att"]["Wid"] for b in before], changed)
    check_panel(case, pic, 1, before, [a["att"]["Wid"] for a in after], changed)
    # What does not change is written once: the second panel shows the first's, moved by the
    # distance between the frames.
    (panel, used, dx), = pic.uses
    case.assertEqual(panel, 1)
    case.assertIs(used, pic.panels[0][0])
    case.assertAlmostEqual(dx, pic.frames[1][0] - pic.frames[0][0], delta=0.005)


def check_legend(case, root, before, after, changed):
    """A row per line type that changes: the first seven distinct earlier widths met in the
    drawing, sorted, the first six of them shown (then "…"), the new width and the count."""
    legend = root.find(SVG + "g[@class='legend']")
    rows = [t.text for t in legend.iter(SVG + "text")][1:-1]
    want = {}
    for b, a, ch in zip(before, after, changed):
        if ch:
            w = want.setdefault(b["att"]["Ltp"], [[], a["att"]["Wid"], 0])
            if b["att"]["Wid"] not in w[0] and len(w[0]) < 7:
                w[0].append(b["att"]["Wid"])
            w[2] += 1
    case.assertEqual(len(rows), len(want))
    for row, (ltp, (olds, new, n)) in zip(rows, sorted(want.items())):
        olds_text = ", ".join(str(o) for o in sorted(olds)[:6]) + (", …" if len(olds) > 6 else "")
        case.assertTrue(row.endswith(": %s → %d (%d)" % (olds_text, new, n)), (row, ltp))


class WidthChange(unittest.TestCase):
    def setUp(self):
        self.sample = os.path.join(SOURCE, "examples", "JWC_TEMP.TXT")
        self.settings = os.path.join(SOURCE, "examples", "widths.set")
        self.before, self.after, self.changed = width_change(self.sample, self.settings)

    def test_side_by_side_shows_the_widths_apply_writes(self):
        root, _ = render(self.sample, "--settings", self.settings, "--side-by-side")
        check_side_by_side(self, root, self.before, self.after, self.changed)
        titles = [t.text for t in root.iter(SVG + "text")
                  if t.text and t.text.startswith(("Before", "After"))]
        self.assertEqual(len(titles), 2)

    def test_legend_lists_old_and_new_widths_per_line_type(self):
        root, _ = render(self.sample, "--settings", self.settings)
        check_legend(self, root, self.before, self.after, self.changed)
        self.assertEqual(len(Picture(root).panels), 1)

    def test_large_drawing_side_by_side(self):
        # 40,000 entities of every kind: surveyed and drawn on several threads, both panels and
        # the legend as one walk over the drawing gives them.
        path = os.path.join(WORK, "large.txt")
        subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "make_drawing.py"),
                        "40000", "--seed", "11", "--mix", "attributes", "-o", path], check=True)
        before, after, changed = width_change(path, self.settings)
        root, _ = render(path, "--settings", self.settings, "--side-by-side", "--keep-covered")
        check_side_by_side(self, root, before, after, changed)
        check_legend(self, root, before, after, changed)

    def test_changed_only_dims_the_rest(self):
        for extra in ([], ["--side-by-side"]):
            with self.subTest(extra=extra):
                root, _ = render(self.sample, "--settings", self.settings, "--changed-only",
                                 *extra)
                panels = Picture(root).panels
                self.assertEqual(len(panels), 1 + len(extra))
                for base, changed in panels:
                    self.assertEqual(base.get("opacity"), "0.25")
                    self.assertIsNone(changed.get("opacity"))
                    self.assertTrue(Picture.paths(changed)[0])

    def test_picture_options_need_settings(self):
        for flag in ("--side-by-side", "--changed-only"):
            with self.subTest(flag=flag):
                r = run("render", self.sample, flag, check=False)
                self.assertEqual((r.returncode, r.stdout), (2, b""))
                self.assertIn(b"--settings", r.stderr)

    def test_settings_errors_as_apply(self):
        none_ticked = write("none.set", "100\n100\n0\n0\n0\n" + "35\n" * 49 + "\n")
        for settings, status in ((none_ticked, 1), (os.path.join(WORK, "missing.set"), 2)):
            with self.subTest(settings=settings):
                r = run("render", self.sample, "--settings", settings, check=False)
                a = run("apply", self.sample, "--settings", settings, "-o",
                        os.path.join(WORK, "x.txt"), check=False)
                self.assertEqual((r.returncode, r.stdout), (status, b""))
                self.assertEqual(a.returncode, status)
                self.assertEqual(r.stderr.replace(b"q907-cli render:", b"q907-cli apply:"),
                                 a.stderr)


def read_pixels(png):
    ppm = subprocess.run(["convert", png, "-background", "white", "-flatten", "ppm:-"],
                         check=True, capture_output=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    w, h = int(header.group(1)), int(header.group(2))
    body = ppm[header.end():]

    def at(x, y):
        x, y = int(x), int(y)
        if not (0 <= x < w and 0 <= y < h):
            return (255, 255, 255)
        k = 3 * (y * w + x)
        return tuple(body[k:k + 3])
    return at


def rsvg(svg):
    png = svg + ".rsvg.png"
    subprocess.run(["rsvg-convert", svg, "-o", png], check=True)
    return read_pixels(png)


def chromium(svg, width, height):
    exe = shutil.which("chromium")
    if exe is None:
        raise AssertionError("chromium is not on PATH (scripts/deps installs it)")
    png = svg + ".chromium.png"
    with tempfile.TemporaryDirectory() as profile:
        args = [exe, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile, "--hide-scrollbars",
                "--window-size=%d,%d" % (width + 100, height + 200), "--screenshot=" + png]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        subprocess.run(args + ["file://" + os.path.abspath(svg)], check=True,
                       capture_output=True, timeout=120)
    return read_pixels(png)


def dark(rgb):
    return 255 - sum(rgb) / 3


class Raster(unittest.TestCase):
    """The pictures as both renderers draw them."""

    def pictures(self, name, body):
        svg = os.path.join(WORK, name + ".svg")
        run("render", write(name + ".txt", body), "-o", svg)
        root = ET.parse(svg).getroot()
        w, h = float(root.get("width")), float(root.get("height"))
        return root, [("rsvg", rsvg(svg)), ("chromium", chromium(svg, int(w), int(h)))]

    def test_near_full_arc_is_inked_like_a_full_circle(self):
        root, views = self.pictures("nearfull", "lw50\nci 0 0 20 0 359.9999 1 0\nci 60 0 20\n")
        # Both start at their rightmost point; the centres lie a radius to the left.
        near, full = (subpaths(e.get("d"))[0] for e in entity_elements(root))
        r = near[1][1][0]
        x0, y0 = near[0][1][0] - r, near[0][1][1]
        x1 = full[0][1][0] - r
        for name, at in views:
            for t in range(0, 360, 15):
                dx, dy = r * math.cos(math.radians(t)), r * math.sin(math.radians(t))
                a = max(dark(at(x0 + dx + ex, y0 + dy + ey)) for ex in (-1, 0, 1) for ey in (-1, 0, 1))
                b = max(dark(at(x1 + dx + ex, y0 + dy + ey)) for ex in (-1, 0, 1) for ey in (-1, 0, 1))
                self.assertGreater(a, 60, (name, t))
                self.assertGreater(b, 60, (name, t))

    def test_thick_dashed_line_has_gaps(self):
        root, views = self.pictures("dashed", "lw300\nlt2\n0 0 1000 0\nlt1\nlw0\n0 100 1000 100\n")
        line = subpaths(entity_elements(root)[0].get("d"))[0]
        (xa, y), (xb, _) = line[0][1], line[1][1]
        for name, at in views:
            row = [dark(at(x, y)) for x in range(int(xa) + 2, int(xb) - 2)]
            inked = [v > 128 for v in row]
            gaps = sum(1 for a, b in zip(inked, inked[1:]) if a and not b)
            self.assertGreater(gaps, 5, name)
            self.assertGreater(sum(inked) / len(inked), 0.5, name)

    def test_widths_13_and_18_differ(self):
        root, views = self.pictures("widths", "lw13\n0 0 100 0\nlw18\n0 -20 100 -20\n")
        (a, b) = (subpaths(e.get("d"))[0] for e in entity_elements(root))
        for name, at in views:
            ink = []
            for sub in (a, b):
                x, y = (sub[0][1][0] + sub[1][1][0]) / 2, sub[0][1][1]
                ink.append(sum(dark(at(x, y + dy)) for dy in range(-6, 7)))
            self.assertGreater(ink[1], ink[0] * 1.1, (name, ink))

    def test_text_at_the_edge_is_inked_to_its_end(self):
        root, views = self.pictures("edge", '0 0 100 0\ncn0 3 3 0 2\nch 100 0 1 0 "AAAAAAAAAAAAAAAA\n')
        text = [e for e in entity_elements(root) if kind_of(e) == "text"][0]
        m = TRANSFORM.fullmatch(text.get("transform"))
        x, y = float(m.group(1)), float(m.group(2))
        length = float(text.get("textLength")) * float(m.group(4))
        size = float(text.get("font-size"))
        for name, at in views:
            # Ink in the last eighth of the box: the text is not cut off.
            last = [dark(at(u, v)) for u in range(int(x + length * 7 / 8), int(x + length))
                    for v in range(int(y - size), int(y))]
            self.assertGreater(max(last), 100, name)

    def test_single_point_is_visible(self):
        _, views = self.pictures("point", "pt 5 5\n")
        for name, at in views:
            self.assertGreater(max(dark(at(x, y)) for x in range(0, 1001, 1)
                                   for y in range(495, 506)), 100, name)


def all_subpaths(root):
    """(class, stroke, width, subpath text) of every subpath of every entity element."""
    out = []
    for e in entity_elements(root):
        for sub in re.findall(r"M[^M]*", e.get("d") or ""):
            out.append((kind_of(e), e.get("stroke"), e.get("stroke-width"), sub))
    return out


def pixel_differences(a, b, w, h):
    """How many pixels of two pictures differ by more than 16 levels in a channel, and the
    largest difference."""
    count = worst = 0
    for y in range(h):
        for x in range(w):
            d = max(abs(p - q) for p, q in zip(a(x, y), b(x, y)))
            worst = max(worst, d)
            count += d > 16
    return count, worst


class Covered(unittest.TestCase):
    """From 32768 entities, what later opaque paint covers wholly is left out."""

    PADDING = 32768  # thin lines along the bottom, which nothing covers

    def drawing(self, name, body):
        pad = "".join("%d -100 %d -100\n" % (i % 100, i % 100 + 1) for i in range(self.PADDING))
        return write(name + ".txt", "lt1\nlw0\nlc1\n" + pad + body)

    def test_what_later_opaque_paint_covers(self):
        path = self.drawing("covered", (
            "lc3\n10 50 90 50\n"     # under the wide solid line drawn later: hidden
            "lc4\n10 -50 90 -50\n"   # under the wide dashed line, across a gap: shows
            "lc9\n10 -50 30 -50\n"   # within the wide dashed line's first dash: hidden
            "lc5\n-20 51 5 51\n"     # reaches beyond the wide line's end: shows
            "lc7\nci 50 150 20\n"    # on the wide circle's ring: hidden, as is
            "lc1\nci 50 150 20 0 90 1 0\n"  # this arc
            "lc2\nlw3000\n0 50 100 50\nci 50 150 20\n"
            "lt2\n0 -50 100 -50\n"
            "lt1\nlc6\nlw0\n20 50 80 50\n"  # its group is painted after the wide line: shows
        ))

        def elements(*args):
            root, _ = render(path, *args)
            by_kind = {}
            for e in entity_elements(root):
                by_kind.setdefault(kind_of(e), []).append(
                    (e.get("stroke"), e.get("stroke-width"), e.get("d")))
            return by_kind

        kept = elements("--keep-covered")
        # The padding's group, then a group for each line in the order they open.
        self.assertEqual(len(kept["line"]), 8)
        self.assertEqual(len(subpaths(kept["line"][0][2])), self.PADDING)
        left = elements()
        self.assertEqual(left["line"], kept["line"][:1] + [kept["line"][2]] + kept["line"][4:])
        self.assertEqual(left["circle"], kept["circle"][1:])
        self.assertEqual((len(kept["arc"]), left.get("arc")), (1, None))

    def test_no_pixel_changes(self):
        # A generated drawing of wide pens, plain, with what changes drawn over the rest, and
        # side by side (where the rest is covered only where both panels cover it), in both
        # renderers.
        path = os.path.join(WORK, "cover-general.txt")
        subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "make_drawing.py"),
                        "40000", "--seed", "5", "-o", path], check=True)
        settings = os.path.join(SOURCE, "examples", "widths.set")
        for extra in ([], ["--settings", settings], ["--settings", settings, "--side-by-side"]):
            with self.subTest(extra=extra):
                kept, _ = render(path, "--keep-covered", *extra, name="kept.svg")
                left, _ = render(path, *extra, name="left.svg")
                self.assertLess(len(all_subpaths(left)), len(all_subpaths(kept)) * 0.8)
                w, h = int(float(kept.get("width"))), int(float(kept.get("height")))
                for name, draw in (("rsvg", rsvg), ("chromium", lambda f: chromium(f, w, h))):
                    a = draw(os.path.join(WORK, "kept.svg"))
                    b = draw(os.path.join(WORK, "left.svg"))
                    count, worst = pixel_differences(a, b, w, h)
                    # A path of fewer subpaths may be antialiased a little differently on its
                    # own edges (rsvg-convert by a few levels, Chromium in a few pixels); what
                    # shows through where it should not differs far more.
                    if name == "rsvg":
                        self.assertEqual(count, 0, (name, worst))
                    else:
                        self.assertLessEqual(count, w * h // 10000, (name, count, worst))


class Big(unittest.TestCase):
    def test_million_entities_open(self):
        path = os.path.join(WORK, "million.txt")
        subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "make_drawing.py"),
                        "1000000", "--seed", "1", "-o", path], check=True)
        svg = os.path.join(WORK, "million.svg")
        run("render", path, "-o", svg)
        self.assertLessEqual(os.path.getsize(svg), os.path.getsize(path))
        count = sum(1 for _ in ET.iterparse(svg))
        self.assertLessEqual(count, 100000)
        subprocess.run(["rsvg-convert", svg, "-o", svg + ".png"], check=True)
        self.assertGreater(os.path.getsize(svg + ".png"), 10000)
        # Chromium opens it (within the helper's two minutes; bench/RESULTS.md has the time).
        root = ET.parse(svg).getroot()
        at = chromium(svg, int(float(root.get("width"))), int(float(root.get("height"))))
        self.assertGreater(max(dark(at(x, 500)) for x in range(0, 1000)), 100)
        # Side by side, what does not change is written once.
        run("render", path, "--settings", os.path.join(SOURCE, "examples", "widths.set"),
            "--side-by-side", "-o", svg)
        count = sum(1 for _ in ET.iterparse(svg))
        self.assertLessEqual(count, 100000)


if __name__ == "__main__":
    CLI, SOURCE, WORK = sys.argv[1:4]
    os.makedirs(WORK, exist_ok=True)
    rest = sys.argv[4:]
    if "--big" in rest:
        rest.remove("--big")
        rest.append("Big")
    else:
        rest = rest or [n for n, v in list(globals().items())
                        if isinstance(v, type) and issubclass(v, unittest.TestCase) and n != "Big"]
    unittest.main(argv=sys.argv[:1] + rest, verbosity=2)
