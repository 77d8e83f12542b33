#!/usr/bin/env python3
"""Tests of q907-cli render: the SVG it writes read back with a real XML parser, compared with
the store as q907-cli dump gives it, and rasterised with rsvg-convert.

    check_render.py CLI SOURCE_DIR WORK_DIR
"""

import json
import math
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

CLI = SOURCE = WORK = None
SVG = "{http://www.w3.org/2000/svg}"

# The screen colours of the colour numbers, as red, green, blue; other numbers are black.
SCREEN = {
    1: (0, 192, 192), 2: (0, 0, 0), 3: (0, 192, 0), 4: (192, 192, 0), 5: (192, 0, 192),
    6: (0, 0, 255), 7: (0, 128, 128), 8: (255, 0, 128), 9: (255, 128, 255), 101: (0, 0, 0),
    102: (255, 0, 0), 103: (0, 255, 0), 104: (0, 0, 255), 105: (255, 255, 0),
    106: (255, 0, 255), 107: (0, 255, 255), 108: (0, 0, 0), 109: (192, 0, 128),
    110: (192, 128, 64), 111: (255, 128, 0), 112: (128, 192, 128), 113: (0, 128, 255),
    114: (128, 64, 255), 115: (192, 192, 192), 116: (128, 128, 128),
}

# Entity kind code -> the class of its element.
KIND_CLASS = {1: "line", 2: "circle", 3: "arc", 4: "text", 5: "point", 6: "mark", 7: "dim",
              8: "block", 9: "solid2", 10: "solid3", 11: "solid4", 12: "solidc", 13: "solide",
              14: "solido", 15: "solidg"}
ENTITY_CLASSES = set(KIND_CLASS.values())


def hexcolour(rgb):
    return "#%02x%02x%02x" % rgb


def screen(col):
    return hexcolour(SCREEN.get(col, (0, 0, 0)))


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


def render(path, *args):
    """The parsed picture of `render path args` (written through -o)."""
    out = os.path.join(WORK, "out.svg")
    if os.path.exists(out):
        os.remove(out)
    run("render", path, "-o", out, *args)
    with open(out, "rb") as f:
        data = f.read()
    return ET.fromstring(data), data


def kind_of(el):
    cls = el.get("class", "").split()
    return cls[0] if cls and cls[0] in ENTITY_CLASSES else None


def entity_elements(root):
    """Entity elements in document order (a dimension or block is one group)."""
    return [el for el in root.iter() if kind_of(el)]


def panels(root):
    """Per panel: its entity elements, and those of them drawn as changed."""
    groups = [g for g in root.findall(SVG + "g") if g.get("class") != "legend"]
    out = []
    k = 0
    while k < len(groups):
        base = groups[k]
        changed = groups[k + 1] if k + 1 < len(groups) and groups[k + 1].get("class") == "changed" else None
        els = [e for e in base.iter() if kind_of(e)]
        ch = [e for e in changed.iter() if kind_of(e)] if changed is not None else []
        out.append((base, els + ch, ch))
        k += 2 if changed is not None else 1
    return out


def scale(root):
    """Picture units per pixel, from the picture's own size."""
    vb = [float(v) for v in root.get("viewBox").split()]
    return vb[2] / float(root.get("width"))


def expected_stroke(root, wid):
    """w/100 units, or 4 px per 100 up to 12 px where that is more, at least 0.75 px."""
    px = scale(root)
    w = min(max(wid, 0), 30000)
    return max(w / 100, min(w / 100 * 4, 12) * px, 0.75 * px)


class SampleAndGenerated(unittest.TestCase):
    def check_against_store(self, path):
        store = dump(path)
        root, data = render(path)
        self.assertTrue(data.startswith(b'<?xml version="1.0" encoding="UTF-8"?>'))
        self.assertNotIn(b"<script", data)
        self.assertNotIn(b"href", data)
        els = entity_elements(root)
        ents = store["entities"]
        # One element per entity, in arrival order.
        self.assertEqual([kind_of(e) for e in els], [KIND_CLASS[e["yn"]] for e in ents])
        px = scale(root)
        for el, ent in zip(els, ents):
            yn = ent["yn"]
            if yn in (1, 2, 3):
                self.assertEqual(el.get("stroke"), screen(ent["att"]["Col"]), ent)
                want = expected_stroke(root, ent["att"]["Wid"])
                self.assertAlmostEqual(float(el.get("stroke-width")), want,
                                       delta=px / 50 + want * 1e-5, msg=ent)
                ltp = ent["att"]["Ltp"]
                dashed = ltp in range(2, 10) or ltp in range(11, 20) or ltp in range(32, 46) \
                    or ltp in range(47, 63)
                self.assertEqual("t%d" % ltp in el.get("class").split(), dashed, ent)
            elif yn == 4:
                self.assertEqual(el.get("fill"), screen(ent["att"]["Col"]))
                self.assertEqual(el.text or "", ent["st"])
            elif yn in (9, 10, 11, 12, 13, 14, 15):
                colour = ent["att"]["Col"]
                want = ent["Color"] if colour == 10 else None
                want = hexcolour((want & 255, (want >> 8) & 255, (want >> 16) & 255)) \
                    if want is not None else screen(colour)
                self.assertEqual(el.get("stroke" if yn == 9 else "fill"), want, ent)
        return root, store

    def test_sample_every_kind(self):
        root, store = self.check_against_store(os.path.join(SOURCE, "examples", "JWC_TEMP.TXT"))
        drawn = {KIND_CLASS[e["yn"]] for e in store["entities"]}
        for kind in ("line", "circle", "arc", "text", "point", "mark", "dim", "block", "solid4",
                     "solid3", "solidc"):
            self.assertIn(kind, drawn)
        # The RGB solid of the sample (colour 10, 12632256) is light grey.
        fills = [e.get("fill") for e in entity_elements(root) if kind_of(e) == "solid4"]
        self.assertEqual(fills, ["#c0c0c0"])

    def test_generated_drawings(self):
        for seed, enc in ((3, "utf8"), (17, "cp932")):
            with self.subTest(seed=seed):
                path = os.path.join(WORK, "gen%d.txt" % seed)
                subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "make_drawing.py"),
                                "3000", "--seed", str(seed), "--encoding", enc, "-o", path],
                               check=True)
                root, store = self.check_against_store(path)
                kinds = {KIND_CLASS[e["yn"]] for e in store["entities"]}
                self.assertEqual(kinds, ENTITY_CLASSES)

    def test_view_fits_the_extent_with_y_up(self):
        path = write("fit.txt", "lc6\nlw50\n10 20 110 20\nlc2\n10 20 10 70\n")
        root, _ = render(path)
        vb = [float(v) for v in root.get("viewBox").split()]
        h, v = entity_elements(root)
        x1, y1, x2, y2 = (float(h.get(a)) for a in ("x1", "y1", "x2", "y2"))
        self.assertAlmostEqual(x2 - x1, 100, places=3)
        self.assertEqual(y1, y2)
        # The vertical line runs up from the horizontal one's left end: smaller picture y.
        self.assertAlmostEqual(float(v.get("x1")), x1, places=3)
        self.assertAlmostEqual(float(v.get("y2")) - float(v.get("y1")), -50, places=3)
        for x in (x1, x2):
            self.assertTrue(0 < x < vb[2], (x, vb))
        for y in (float(v.get("y1")), float(v.get("y2"))):
            self.assertTrue(0 < y < vb[3], (y, vb))
        # A margin, but not a large one: the drawing fills most of the view.
        self.assertGreater(100 / vb[2], 0.8)


class Texts(unittest.TestCase):
    def test_escaped_and_cleaned(self):
        cases = [
            ('a<b & "c"> d', 'a<b & "c"> d'),
            ("]]> -- <!-- x", "]]> -- <!-- x"),
            ("寸法 ① 𠮷", "寸法 ① 𠮷"),
        ]
        body = "".join('ch 0 %d 1 0 "%s\n' % (k * 10, t) for k, (t, _) in enumerate(cases))
        path = write("texts.txt", "\ufeff" + body)
        root, _ = render(path)
        texts = [e.text or "" for e in entity_elements(root) if kind_of(e) == "text"]
        self.assertEqual(texts, [want for _, want in cases])

    def test_control_characters_the_reader_keeps(self):
        path = write("controls.txt", 'ch 0 0 1 0 "a\x01b\x1fc\x7fd\n')
        root, _ = render(path)
        stored = dump(path)["entities"][0]["st"]
        want = "".join(c for c in stored if c >= " " or c in "\t\n\r")
        self.assertEqual([e.text for e in entity_elements(root)], [want])

    def test_block_name_and_dimension(self):
        path = write("blk.txt", '\ufefflc3\nBL 5 5 "A&B <1>\nmsg\n0 0 100 0\ncs 50 2 1 0 "100\n')
        root, _ = render(path)
        blk, dim = entity_elements(root)
        self.assertEqual(kind_of(blk), "block")
        self.assertEqual(blk.find(SVG + "text").text, "A&B <1>")
        self.assertEqual(kind_of(dim), "dim")
        self.assertEqual(dim.find(SVG + "text").text, "100")
        self.assertIsNotNone(dim.find(SVG + "line"))


class OddDrawings(unittest.TestCase):
    def test_empty_drawing_has_a_note(self):
        path = write("empty.txt", "hd\n")
        root, data = render(path)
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
        self.assertIn(b"Left out (a coordinate or size not finite or beyond 1e9): 4.", data)
        # No number of the picture reflects the huge coordinates.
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
                root = ET.fromstring(r.stdout)
                count = dump(path)["EntN"]
                self.assertLessEqual(len(entity_elements(root)), count)
                left = int(re.search(rb"Left out [^:]*: (\d+)\.", r.stdout).group(1))
                self.assertEqual(len(entity_elements(root)) + left, count)


class WidthChange(unittest.TestCase):
    def setUp(self):
        self.sample = os.path.join(SOURCE, "examples", "JWC_TEMP.TXT")
        self.settings = os.path.join(SOURCE, "examples", "widths.set")
        applied = os.path.join(WORK, "applied.txt")
        run("apply", self.sample, "--settings", self.settings, "-o", applied)
        self.before = dump(self.sample)["entities"]
        self.after = dump(applied)["entities"]

    @staticmethod
    def strokes(els):
        return sorted((kind_of(e), e.get("stroke"), float(e.get("stroke-width")))
                      for e in els if kind_of(e) in ("line", "circle", "arc"))

    def expected(self, root, ents):
        return sorted((KIND_CLASS[e["yn"]], screen(e["att"]["Col"]),
                       expected_stroke(root, e["att"]["Wid"]))
                      for e in ents if e["yn"] in (1, 2, 3))

    def assertSameStrokes(self, got, want):
        self.assertEqual([g[:2] for g in got], [w[:2] for w in want])
        for g, w in zip(got, want):
            self.assertAlmostEqual(g[2], w[2], delta=0.002, msg=(g, w))

    def test_side_by_side_shows_the_widths_apply_writes(self):
        root, _ = render(self.sample, "--settings", self.settings, "--side-by-side")
        (b_base, b_els, b_changed), (a_base, a_els, a_changed) = panels(root)
        self.assertSameStrokes(self.strokes(b_els), self.expected(root, self.before))
        self.assertSameStrokes(self.strokes(a_els), self.expected(root, self.after))
        # Exactly the entities whose width apply changes are drawn as changed, on top.
        changes = sorted((KIND_CLASS[b["yn"]], screen(b["att"]["Col"]),
                          expected_stroke(root, a["att"]["Wid"]))
                         for b, a in zip(self.before, self.after)
                         if b["yn"] in (1, 2, 3) and b["att"]["Wid"] != a["att"]["Wid"])
        self.assertTrue(changes)
        self.assertSameStrokes(self.strokes(a_changed), changes)
        self.assertEqual(len(b_changed), len(changes))
        halos = [e for e in root.iter() if e.get("class") == "halo"]
        self.assertEqual(len(halos), 2 * len(changes))
        titles = [t.text for t in root.iter(SVG + "text") if t.text and t.text.startswith(("Before", "After"))]
        self.assertEqual(len(titles), 2)

    def test_legend_lists_old_and_new_widths_per_line_type(self):
        root, _ = render(self.sample, "--settings", self.settings)
        legend = root.find(SVG + "g[@class='legend']")
        rows = [t.text for t in legend.iter(SVG + "text")][1:]
        want = {}
        for b, a in zip(self.before, self.after):
            if b["yn"] in (1, 2, 3) and b["att"]["Wid"] != a["att"]["Wid"]:
                w = want.setdefault(b["att"]["Ltp"], [set(), a["att"]["Wid"], 0])
                w[0].add(b["att"]["Wid"])
                w[2] += 1
        self.assertEqual(len(rows), len(want))
        for row, (ltp, (olds, new, n)) in zip(rows, sorted(want.items())):
            olds_text = ", ".join(str(o) for o in sorted(olds))
            self.assertTrue(row.endswith(": %s → %d (%d)" % (olds_text, new, n)), (row, ltp))
        self.assertEqual(len(panels(root)), 1)

    def test_changed_only_dims_the_rest(self):
        root, _ = render(self.sample, "--settings", self.settings, "--changed-only")
        (base, _, changed), = panels(root)
        self.assertEqual(base.get("opacity"), "0.25")
        changed_group = root.find(SVG + "g[@class='changed']")
        self.assertIsNone(changed_group.get("opacity"))
        self.assertTrue(changed)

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
                self.assertEqual(r.stderr.replace(b"q907-cli render:", b"q907-cli apply:"), a.stderr)


class Raster(unittest.TestCase):
    def pixels(self, svg_path):
        png = svg_path + ".png"
        subprocess.run(["rsvg-convert", svg_path, "-o", png], check=True)
        ppm = subprocess.run(["convert", png, "-background", "white", "-flatten", "ppm:-"],
                             check=True, capture_output=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        w, h = int(header.group(1)), int(header.group(2))
        body = ppm[header.end():]
        return lambda x, y: tuple(body[3 * (int(y) * w + int(x)):3 * (int(y) * w + int(x)) + 3])

    def test_line_circle_and_solid_where_they_belong(self):
        path = write("raster.txt", "lc6\nlw300\n0 0 100 0\nlc102\nci 70 60 20\n"
                     "lc103\nsl 10 40 40 40 40 70 10 70\n")
        svg = os.path.join(WORK, "raster.svg")
        run("render", path, "-o", svg)
        root = ET.parse(svg).getroot()
        px = scale(root)
        line = entity_elements(root)[0]
        # Where the drawing's origin lies in the picture, from the line that starts there.
        dx, dy = float(line.get("x1")), float(line.get("y1"))
        at = self.pixels(svg)

        def colour(x, y):
            return at((dx + x) / px, (dy - y) / px)

        close = lambda got, want: all(abs(g - w) < 40 for g, w in zip(got, want))
        self.assertTrue(close(colour(50, 0), (0, 0, 255)), colour(50, 0))        # the line
        self.assertTrue(close(colour(90, 60), (255, 0, 0)), colour(90, 60))      # the circle
        self.assertTrue(close(colour(70, 40), (255, 0, 0)), colour(70, 40))
        self.assertTrue(close(colour(25, 55), (0, 255, 0)), colour(25, 55))      # the solid
        self.assertTrue(close(colour(70, 60), (255, 255, 255)), colour(70, 60))  # inside the circle
        self.assertTrue(close(colour(70, 20), (255, 255, 255)), colour(70, 20))


if __name__ == "__main__":
    CLI, SOURCE, WORK = sys.argv[1:4]
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
