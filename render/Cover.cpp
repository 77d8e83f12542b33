#include "Cover.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace render {

namespace {

constexpr double kDeg = std::numbers::pi / 180;
// How far an arc's chords may stray from it.
constexpr double kSagittaPx = 0.25;
// How far a renderer's measure of a curve's length, which places its dashes, may be off: a
// pixel, and a thousandth of the length measured.
constexpr double kMeasurePx = 1;
constexpr double kMeasureShare = 1e-3;

// How far an arc's chords turn from one to the next: as many as keep them within kSagittaPx of
// it, up to a bound.
double ChordTurn(double r, double span, int& n) {
    const double step = r > kSagittaPx ? 2 * std::acos(1 - kSagittaPx / r) : 1;
    n = std::clamp(static_cast<int>(std::ceil(std::fabs(span) / step)), 1, 4096);
    return span / n;
}

// Narrows [lo, hi] to the x where a * x + b lies within [from, to].
void Clip(double a, double b, double from, double to, double& lo, double& hi) {
    if (a == 0) {
        if (b < from || b > to) hi = lo - 1;
        return;
    }
    double x1 = (from - b) / a, x2 = (to - b) / a;
    if (x1 > x2) std::swap(x1, x2);
    lo = std::max(lo, x1);
    hi = std::min(hi, x2);
}

// The x of the row at height yc within radius rho of (cx, cy), if any.
bool Disc(double cx, double cy, double rho, double yc, double& lo, double& hi) {
    const double dy = yc - cy;
    if (rho < 0 || std::fabs(dy) > rho) return false;
    const double dx = std::sqrt(rho * rho - dy * dy);
    lo = cx - dx;
    hi = cx + dx;
    return true;
}

Reach Box(double x1, double y1, double x2, double y2, double out) {
    Reach r;
    r.form = Reach::Form::Box;
    r.x1 = std::min(x1, x2) - out;
    r.y1 = std::min(y1, y2) - out;
    r.x2 = std::max(x1, x2) + out;
    r.y2 = std::max(y1, y2) + out;
    return r;
}

// The box around an ellipse of radii r and r * he about (cx, cy), in pixels.
Reach EllipseBox(const View& v, double cx, double cy, double r, double he, double out) {
    const double rr = std::max(std::fabs(r), std::fabs(r * he)) * v.s + out;
    return Box(v.X(cx) - rr, v.Y(cy) - rr, v.X(cx) + rr, v.Y(cy) + rr, 0);
}

Reach Segment(const View& v, double x1, double y1, double x2, double y2, double half) {
    Reach r;
    r.form = Reach::Form::Segment;
    r.x1 = v.X(x1);
    r.y1 = v.Y(y1);
    r.x2 = v.X(x2);
    r.y2 = v.Y(y2);
    r.half = half;
    r.opaque = true;
    return r;
}

Reach Ring(const View& v, double cx, double cy, double radius, double half, double from,
           double sweep) {
    Reach r;
    r.form = Reach::Form::Ring;
    r.x1 = v.X(cx);
    r.y1 = v.Y(cy);
    r.r = std::fabs(radius) * v.s;
    r.half = half;
    r.opaque = true;
    r.from = from;
    r.sweep = sweep;
    return r;
}

// A filled polygon covers when it is convex (every turn the same way).
Reach Polygon(const View& v, const double* xy, int corners) {
    Reach r;
    r.form = Reach::Form::Polygon;
    r.corners = corners;
    for (int k = 0; k < corners; ++k) {
        r.xy[2 * k] = v.X(xy[2 * k]);
        r.xy[2 * k + 1] = v.Y(xy[2 * k + 1]);
    }
    int left = 0, right = 0;
    for (int k = 0; k < corners; ++k) {
        const double* a = &r.xy[2 * k];
        const double* b = &r.xy[2 * ((k + 1) % corners)];
        const double* c = &r.xy[2 * ((k + 2) % corners)];
        const double turn = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        if (turn > 0) ++left;
        if (turn < 0) ++right;
    }
    r.opaque = (left == corners) || (right == corners);
    return r;
}

}  // namespace

// A reach with what each row needs worked out once.
struct CoverGrid::Shape {
    const Reach& r;
    double ux = 0, uy = 0, len = 0;  // Segment: its direction and length
    double x1 = 0, x2 = 0;           // Polygon: its box
    std::array<double, 12> edges{};  // Polygon: each edge's inward normal and offset
    int edgeCount = 0;

    explicit Shape(const Reach& reach) : r(reach) {
        if (r.form == Reach::Form::Segment || r.form == Reach::Form::Bar) {
            len = std::sqrt((r.x2 - r.x1) * (r.x2 - r.x1) + (r.y2 - r.y1) * (r.y2 - r.y1));
            if (len > 0) ux = (r.x2 - r.x1) / len, uy = (r.y2 - r.y1) / len;
        }
        if (r.form != Reach::Form::Polygon) return;
        double area = 0;
        x1 = HUGE_VAL, x2 = -HUGE_VAL;
        for (int k = 0; k < r.corners; ++k) {
            const int n = (k + 1) % r.corners;
            area += r.xy[2 * k] * r.xy[2 * n + 1] - r.xy[2 * n] * r.xy[2 * k + 1];
            x1 = std::min(x1, r.xy[2 * k]);
            x2 = std::max(x2, r.xy[2 * k]);
        }
        const double side = area > 0 ? 1 : -1;
        for (int k = 0; k < r.corners; ++k) {
            const int n = (k + 1) % r.corners;
            const double ax = r.xy[2 * k], ay = r.xy[2 * k + 1];
            const double ex = r.xy[2 * n] - ax, ey = r.xy[2 * n + 1] - ay;
            const double l = std::hypot(ex, ey);
            if (l == 0) continue;
            const double nx = -ey / l * side, ny = ex / l * side;
            edges[3 * edgeCount] = nx;
            edges[3 * edgeCount + 1] = ny;
            edges[3 * edgeCount + 2] = nx * ax + ny * ay;
            ++edgeCount;
        }
    }

    // The spans of the row at height yc within `grow` of the shape (grow < 0: that far inside
    // it); at most two.
    int Spans(double yc, double grow, Span* out) const {
        switch (r.form) {
            case Reach::Form::Box:
                if (yc < r.y1 - grow || yc > r.y2 + grow) return 0;
                out[0] = {r.x1 - grow, r.x2 + grow};
                return 1;
            case Reach::Form::Segment: {
                // The stroke with round caps: a capsule; its body, then the discs at its ends.
                const double rho = r.half + grow;
                if (rho < 0) return 0;
                double a = HUGE_VAL, b = -HUGE_VAL;
                if (len > 0) {
                    double lo = -HUGE_VAL, hi = HUGE_VAL;
                    Clip(ux, (yc - r.y1) * uy - r.x1 * ux, 0, len, lo, hi);
                    Clip(-uy, (yc - r.y1) * ux + r.x1 * uy, -rho, rho, lo, hi);
                    if (lo <= hi) a = lo, b = hi;
                }
                double lo = 0, hi = 0;
                if (Disc(r.x1, r.y1, rho, yc, lo, hi)) a = std::min(a, lo), b = std::max(b, hi);
                if (Disc(r.x2, r.y2, rho, yc, lo, hi)) a = std::min(a, lo), b = std::max(b, hi);
                if (a > b) return 0;
                out[0] = {a, b};
                return 1;
            }
            case Reach::Form::Bar: {
                // A dash: its body only, butt ends.
                const double rho = r.half + grow;
                if (rho < 0 || len + 2 * grow < 0) return 0;
                double lo = -HUGE_VAL, hi = HUGE_VAL;
                Clip(ux, (yc - r.y1) * uy - r.x1 * ux, -grow, len + grow, lo, hi);
                Clip(-uy, (yc - r.y1) * ux + r.x1 * uy, -rho, rho, lo, hi);
                if (lo > hi) return 0;
                out[0] = {lo, hi};
                return 1;
            }
            case Reach::Form::Ring: {
                // Within `grow` of the stroke, or that far inside it. A radius below half the
                // width strokes a disc whose middle may be left open.
                const double outer = r.r + r.half + grow;
                const double inner = (grow >= 0 ? r.r - r.half : std::fabs(r.r - r.half)) - grow;
                double olo = 0, ohi = 0, ilo = 0, ihi = 0;
                if (!Disc(r.x1, r.y1, outer, yc, olo, ohi)) return 0;
                if (inner <= 0 || !Disc(r.x1, r.y1, inner, yc, ilo, ihi)) {
                    out[0] = {olo, ohi};
                    return 1;
                }
                out[0] = {olo, ilo};
                out[1] = {ihi, ohi};
                return 2;
            }
            case Reach::Form::Polygon: {
                if (grow >= 0) {
                    // Within its box: a polygon covers only where it is convex.
                    out[0] = {x1 - grow, x2 + grow};
                    return 1;
                }
                double lo = -HUGE_VAL, hi = HUGE_VAL;
                for (int k = 0; k < edgeCount && lo <= hi; ++k) {
                    const double* e = &edges[3 * static_cast<std::size_t>(k)];
                    Clip(e[0], e[1] * yc - e[2], -grow, HUGE_VAL, lo, hi);
                }
                if (lo > hi) return 0;
                out[0] = {lo, hi};
                return 1;
            }
        }
        return 0;
    }

    // Where the rows from yTop to yBottom may meet the shape within `grow`: for a convex shape
    // its slab's extremes lie on the slab's edges or at its own leftmost and rightmost points.
    bool Extent(double yTop, double yBottom, double grow, Span& out) const {
        double a = HUGE_VAL, b = -HUGE_VAL;
        const auto add = [&](double lo, double hi) { a = std::min(a, lo), b = std::max(b, hi); };
        for (const double y : {yTop, yBottom}) {
            Span s[2];
            const int n = Spans(y, grow, s);
            if (n > 0) add(s[0].x1, s[n - 1].x2);
        }
        const auto within = [&](double y) { return y >= yTop && y <= yBottom; };
        switch (r.form) {
            case Reach::Form::Box:
                if (r.y1 - grow <= yBottom && r.y2 + grow >= yTop) add(r.x1 - grow, r.x2 + grow);
                break;
            case Reach::Form::Segment:
            case Reach::Form::Bar:
                for (const auto& [x, y] : {std::pair{r.x1, r.y1}, std::pair{r.x2, r.y2}}) {
                    if (within(y)) add(x - r.half - grow, x + r.half + grow);
                }
                break;
            case Reach::Form::Ring:
                if (within(r.y1)) add(r.x1 - r.r - r.half - grow, r.x1 + r.r + r.half + grow);
                break;
            case Reach::Form::Polygon:
                for (int k = 0; k < r.corners; ++k) {
                    if (within(r.xy[2 * k + 1])) add(x1 - grow, x2 + grow);
                }
                break;
        }
        if (a > b) return false;
        out = {a, b};
        return true;
    }
};

long CoverGrid::Rows(double height, double cell) {
    return CellsAcross(height, cell);
}

long CoverGrid::CellsAcross(double length, double cell) {
    // Fewer than a CellBox tells apart; a panel is at most a few thousand pixels, and the cells
    // of a larger one beyond these would only count as beyond it, never covered.
    return static_cast<long>(std::clamp(std::ceil(length / cell), 1.0, CellBox::kFar - 1.0));
}

CoverGrid::CoverGrid(double cell, double left, double top, double width, double height, long from,
                     long to)
    : cell_(cell),
      // How far beyond a shape a cell's centre may be and still share a device pixel with what
      // the shape paints (the antialiasing's reach, half the cell's diagonal and half a device
      // pixel's), and how far inside opaque paint it must lie for every device pixel sharing the
      // cell to lie wholly within that paint.
      margin_(kBleedPx + (cell + kDevicePx) * std::numbers::sqrt2 / 2),
      left_(left),
      top_(top),
      width_(width),
      height_(height),
      cols_(CellsAcross(width, cell)),
      rows_(Rows(height, cell)),
      from_(std::clamp(from, 0L, rows_) / kBlockRows * kBlockRows),
      to_(std::clamp(to, from_, rows_)),
      cells_(static_cast<std::size_t>(cols_ * ((to_ - from_ + kBlockRows - 1) / kBlockRows)), 0),
      words_((cols_ + 63) / 64),
      full_(static_cast<std::size_t>(words_ * ((to_ - from_ + kBlockRows - 1) / kBlockRows)), 0) {}

const uint8_t* CoverGrid::Column(long j, long i) const {
    return reinterpret_cast<const uint8_t*>(
               &cells_[static_cast<std::size_t>((j - from_) / kBlockRows * cols_ + i)]) +
           (j - from_) % kBlockRows;
}

uint8_t* CoverGrid::Column(long j, long i) {
    return const_cast<uint8_t*>(std::as_const(*this).Column(j, i));
}

bool CoverGrid::Cells(const Span& s, long& i1, long& i2) const {
    const double a = std::ceil((s.x1 - left_) / cell_ - 0.5);
    const double b = std::floor((s.x2 - left_) / cell_ - 0.5);
    i1 = 0, i2 = -1;
    if (a > b) return true;  // no cell's centre within
    if (a < 0 || b >= static_cast<double>(cols_)) return false;
    i1 = static_cast<long>(a), i2 = static_cast<long>(b);
    return true;
}

bool CoverGrid::RowCovered(long j, const Span& s) const {
    long i1 = 0, i2 = 0;
    if (!Cells(s, i1, i2)) return false;
    for (long i = i1; i <= i2; ++i) {
        if (*Column(j, i) == 0) return false;
    }
    return true;
}

bool CoverGrid::BlockCovered(long j, const Span& s) const {
    long i1 = 0, i2 = 0;
    return Cells(s, i1, i2) && FullColumns(j, i1, i2);
}

CellBox CoverGrid::BoxOf(const Reach& r) const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    r.Bounds(x1, y1, x2, y2);
    // Far beyond the panel is as good as just beyond it (a grid has fewer cells than kFar).
    const auto cell = [](double at) {
        return static_cast<int16_t>(std::clamp(at, -1.0, double{CellBox::kFar}));
    };
    CellBox b;
    b.left = cell(std::ceil((x1 - margin_ - left_) / cell_ - 0.5));
    b.top = cell(std::ceil((y1 - margin_ - top_) / cell_ - 0.5));
    b.right = cell(std::floor((x2 + margin_ - left_) / cell_ - 0.5));
    b.bottom = cell(std::floor((y2 + margin_ - top_) / cell_ - 0.5));
    // Not finite: everywhere.
    if (!(x1 <= x2 && y1 <= y2)) b = {-1, -1, CellBox::kFar, CellBox::kFar};
    return b;
}

void CoverGrid::CoverRow(long j, const Span& s) {
    // A device pixel on the panel's edge is clipped there, so nothing covers it wholly.
    const double centre = (static_cast<double>(j) + 0.5) * cell_;
    if (centre < margin_ || centre > height_ - margin_) return;
    const double i1 = std::max(std::ceil(std::max(s.x1 - left_, margin_) / cell_ - 0.5), 0.0);
    const double i2 = std::min(std::floor(std::min(s.x2 - left_, width_ - margin_) / cell_ - 0.5),
                               static_cast<double>(cols_ - 1));
    const uint64_t* block = &cells_[static_cast<std::size_t>((j - from_) / kBlockRows * cols_)];
    uint64_t* full = &full_[static_cast<std::size_t>((j - from_) / kBlockRows * words_)];
    for (auto i = static_cast<long>(i1); i <= static_cast<long>(i2); ++i) {
        *Column(j, i) = 1;
        if (block[i] == kFullColumn) full[i / 64] |= 1ULL << (i % 64);
    }
}

void Reach::Bounds(double& left, double& top, double& right, double& bottom) const {
    switch (form) {
        case Form::Box:
            left = x1, top = y1, right = x2, bottom = y2;
            return;
        case Form::Segment:
        case Form::Bar:
            left = std::min(x1, x2) - half, right = std::max(x1, x2) + half;
            top = std::min(y1, y2) - half, bottom = std::max(y1, y2) + half;
            return;
        case Form::Ring: {
            // An arc is offered as its chords, widened by their sagitta.
            double out = r + half;
            if (sweep < 360) {
                int n = 0;
                out += r * (1 - std::cos(ChordTurn(r, sweep * kDeg, n) / 2));
            }
            left = x1 - out, top = y1 - out, right = x1 + out, bottom = y1 + out;
            return;
        }
        case Form::Polygon:
            left = top = HUGE_VAL, right = bottom = -HUGE_VAL;
            for (int k = 0; k < corners; ++k) {
                left = std::min(left, xy[2 * k]), right = std::max(right, xy[2 * k]);
                top = std::min(top, xy[2 * k + 1]), bottom = std::max(bottom, xy[2 * k + 1]);
            }
            return;
    }
}

bool CoverGrid::Rows(const Reach& r, long& top, long& bottom) const {
    // The rows whose cell centres may lie within the margin of the shape.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    r.Bounds(x1, y1, x2, y2);
    const double j1 = std::ceil((y1 - margin_ - top_) / cell_ - 0.5);
    const double j2 = std::floor((y2 + margin_ - top_) / cell_ - 0.5);
    if (!std::isfinite(j1) || !std::isfinite(j2)) return false;
    const auto first = static_cast<long>(j1), last = static_cast<long>(j2);
    top = std::max(first, from_), bottom = std::min(last, to_ - 1);
    // Beyond the panel nothing is covered.
    return first >= 0 && last < rows_;
}

bool CoverGrid::Shows(const Reach& r) const {
    const Shape shape(r);
    long top = 0, bottom = 0;
    if (!Rows(r, top, bottom)) return true;
    const auto centre = [&](long j) { return top_ + (static_cast<double>(j) + 0.5) * cell_; };
    // A block of rows at a time: where every column it meets is covered, its rows are.
    for (long b = top; b <= bottom;
         b = (b - from_) / kBlockRows * kBlockRows + from_ + kBlockRows) {
        const long e =
            std::min(bottom, (b - from_) / kBlockRows * kBlockRows + from_ + kBlockRows - 1);
        Span whole{};
        if (!shape.Extent(centre(b), centre(e), margin_, whole) || BlockCovered(b, whole)) continue;
        for (long j = b; j <= e; ++j) {
            Span s[2];
            const int n = shape.Spans(centre(j), margin_, s);
            for (int k = 0; k < n; ++k) {
                if (!RowCovered(j, s[k])) return true;
            }
        }
    }
    return false;
}

void CoverGrid::Intersect(const CoverGrid& other) {
    for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] &= other.cells_[i];
    for (std::size_t i = 0; i < full_.size(); ++i) full_[i] &= other.full_[i];
}

bool CoverGrid::Offer(const Reach& r) {
    const bool arc = r.form == Reach::Form::Ring && r.sweep < 360;
    bool shows = false;
    if (arc) {
        // An arc lies within its chords' strokes widened by their sagitta.
        Chords(r, r.half, 1, 0, r.sweep, [&](const Reach& c) { return !(shows = Shows(c)); });
    } else {
        shows = Shows(r);
    }
    if (!shows || !r.opaque) return shows;
    if (r.form == Reach::Form::Segment && !r.dashes.empty()) {
        CoverDashes(Shape(r));
    } else if (r.form == Reach::Form::Ring && (arc || !r.dashes.empty())) {
        CoverArc(r);
    } else {
        const Shape shape(r);
        // A line written with no length is a dot by SVG's rules, which not every renderer
        // keeps: it covers nothing.
        if (r.form == Reach::Form::Segment && shape.len < 0.01) return shows;
        long top = 0, bottom = 0;
        Rows(r, top, bottom);
        Cover(shape, top, bottom);
    }
    return shows;
}

void CoverGrid::Cover(const Shape& shape, long top, long bottom) {
    const auto centre = [&](long j) { return top_ + (static_cast<double>(j) + 0.5) * cell_; };
    for (long j = top; j <= bottom; ++j) {
        Span s[2];
        const int n = shape.Spans(centre(j), -margin_, s);
        for (int k = 0; k < n; ++k) CoverRow(j, s[k]);
    }
}

void CoverGrid::CoverDashes(const Shape& line) {
    const Reach& r = line.r;
    // A dash narrower than twice the margin covers nothing.
    if (r.half <= margin_ || line.len <= 0) return;
    double period = 0;
    for (const double d : r.dashes) period += d;
    if (!(period > 0)) return;
    // An odd count of lengths repeats with dashes and gaps swapped, as SVG doubles it.
    const std::size_t n = r.dashes.size() % 2 == 0 ? r.dashes.size() : 2 * r.dashes.size();
    std::size_t k = 0;
    for (double t = 0; t < line.len; t += r.dashes[k % r.dashes.size()], k = (k + 1) % n) {
        const double dash = r.dashes[k % r.dashes.size()];
        if (k % 2 == 1 || dash <= 2 * margin_) continue;  // a gap, or too short to cover
        Reach bar = r;
        bar.form = Reach::Form::Bar;
        bar.x1 = r.x1 + line.ux * t, bar.y1 = r.y1 + line.uy * t;
        const double end = std::min(t + dash, line.len);
        bar.x2 = r.x1 + line.ux * end, bar.y2 = r.y1 + line.uy * end;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bar.Bounds(x1, y1, x2, y2);
        const long top = std::max(static_cast<long>(std::ceil((y1 - top_) / cell_ - 0.5)), from_);
        const long bottom =
            std::min(static_cast<long>(std::floor((y2 - top_) / cell_ - 0.5)), to_ - 1);
        Cover(Shape(bar), top, bottom);
    }
}

template <class Fn>
void CoverGrid::Chords(const Reach& ring, double half, int side, double from, double to,
                       const Fn& fn) const {
    // Chords within kSagittaPx of the arc (as many as it takes, up to a bound; the stroke is
    // widened or narrowed by the sagitta they have).
    int n = 0;
    const double turn = ChordTurn(ring.r, (to - from) * kDeg, n);
    Reach c;
    c.form = Reach::Form::Segment;
    c.half = half + side * ring.r * (1 - std::cos(turn / 2));
    // Chords that stay out of this band's rows are passed over; the bands at the panel's edges
    // take what lies beyond it.
    const double reach = c.half + margin_ + cell_;
    const double above = from_ == 0 ? -HUGE_VAL : top_ + static_cast<double>(from_) * cell_ - reach;
    const double below = to_ == rows_ ? HUGE_VAL : top_ + static_cast<double>(to_) * cell_ + reach;
    // Each point the one before turned by `turn`, y down in the picture.
    const double cs = std::cos(turn), sn = std::sin(turn);
    const double a = (ring.from + from) * kDeg;
    double dx = ring.r * std::cos(a), dy = ring.r * std::sin(a);
    c.x2 = ring.x1 + dx, c.y2 = ring.y1 - dy;
    for (int i = 1; i <= n; ++i) {
        const double nx = dx * cs - dy * sn;
        dy = dx * sn + dy * cs;
        dx = nx;
        c.x1 = c.x2, c.y1 = c.y2;
        c.x2 = ring.x1 + dx, c.y2 = ring.y1 - dy;
        if (std::max(c.y1, c.y2) < above || std::min(c.y1, c.y2) > below) continue;
        if (!fn(c)) return;
    }
}

void CoverGrid::CoverArc(const Reach& r) {
    if (r.half <= kSagittaPx + margin_) return;
    const auto cover = [&](const Reach& c) {
        long top = 0, bottom = 0;
        Rows(c, top, bottom);
        Cover(Shape(c), top, bottom);
        return true;
    };
    if (r.dashes.empty()) {
        Chords(r, r.half, -1, 0, r.sweep, cover);
        return;
    }
    // Each dash as bars along its chords, kept inside its ends: a chord's square end leans from
    // the radial one, and a renderer measures the arc's length only so closely.
    double period = 0;
    for (const double d : r.dashes) period += d;
    if (!(period > 0) || r.r <= 0) return;
    const double length = r.r * r.sweep * kDeg;
    const double halfTurn = std::max(std::sqrt(2 * kSagittaPx / r.r), std::numbers::pi / 4096);
    const double lean = r.half * std::tan(std::min(halfTurn, 1.0)) + kMeasurePx;
    const std::size_t n = r.dashes.size() % 2 == 0 ? r.dashes.size() : 2 * r.dashes.size();
    std::size_t k = 0;
    for (double t = 0; t < length; t += r.dashes[k % r.dashes.size()], k = (k + 1) % n) {
        const double dash = r.dashes[k % r.dashes.size()];
        if (k % 2 == 1) continue;
        const double slack = lean + t * kMeasureShare;
        const double a = t + slack, b = std::min(t + dash, length) - slack;
        if (b - a <= 2 * margin_) continue;
        Chords(r, r.half, -1, a / r.r / kDeg, b / r.r / kDeg, [&](Reach c) {
            c.form = Reach::Form::Bar;
            return cover(c);
        });
    }
}

PackedReach Pack(const Reach& r) {
    PackedReach p;
    p.form = r.form;
    p.opaque = r.opaque;
    const auto f = [](double x) { return static_cast<float>(x); };
    switch (r.form) {
        case Reach::Form::Box:
        case Reach::Form::Segment:
        case Reach::Form::Bar:
            p.v = {f(r.x1), f(r.y1), f(r.x2), f(r.y2), f(r.half), 0, 0, 0};
            break;
        case Reach::Form::Ring:
            p.v = {f(r.x1), f(r.y1), f(r.r), f(r.half), f(r.from), f(r.sweep), 0, 0};
            break;
        case Reach::Form::Polygon:
            p.corners = static_cast<uint8_t>(r.corners);
            for (std::size_t k = 0; k < p.v.size(); ++k) p.v[k] = f(r.xy[k]);
            break;
    }
    return p;
}

Reach Unpack(const PackedReach& p, std::span<const double> dashes) {
    Reach r;
    r.form = p.form;
    r.opaque = p.opaque;
    r.dashes = dashes;
    switch (p.form) {
        case Reach::Form::Box:
        case Reach::Form::Segment:
        case Reach::Form::Bar:
            r.x1 = p.v[0], r.y1 = p.v[1], r.x2 = p.v[2], r.y2 = p.v[3], r.half = p.v[4];
            break;
        case Reach::Form::Ring:
            r.x1 = p.v[0], r.y1 = p.v[1], r.r = p.v[2], r.half = p.v[3];
            r.from = p.v[4], r.sweep = p.v[5];
            break;
        case Reach::Form::Polygon:
            r.corners = p.corners;
            for (std::size_t k = 0; k < p.v.size(); ++k) r.xy[k] = p.v[k];
            break;
    }
    return r;
}

Reach ReachOf(const View& v, const TJwwEntLine& e, double half) {
    return Segment(v, e.x1, e.y1, e.x2, e.y2, half);
}
Reach ReachOf(const View& v, const TJwwEntCircle& e, double half) {
    return Ring(v, e.cx, e.cy, e.cr, half, 0, 360);
}
Reach ReachOf(const View& v, const TJwwEntArc& e, double half) {
    // A circular arc from its start, as the picture draws it (a negative radius turns it half
    // round); an elliptical one within its box.
    if (e.he != 1) return EllipseBox(v, e.cx, e.cy, e.cr, e.he, half);
    double from = std::fmod(e.sa + e.ka + (e.cr < 0 ? 180 : 0), 360.0);
    if (from < 0) from += 360;
    return Ring(v, e.cx, e.cy, e.cr, half, from, std::min(ArcSpan(e.sa, e.ea), 360.0));
}
Reach ReachOf(const View& v, const TJwwEntPnt& e, double) {
    return Box(v.X(e.px), v.Y(e.py), v.X(e.px), v.Y(e.py), kDotPx);
}
Reach ReachOf(const View& v, const TJwwEntMark& e, double half) {
    return Box(v.X(e.px), v.Y(e.py), v.X(e.px), v.Y(e.py), MarkArmPx(e) + half);
}
Reach ReachOf(const View& v, const TJwwEntDim& e, double half) {
    return ReachOf(v, e.lin, half);
}
Reach ReachOf(const View& v, const TJwwEntBlk& e, double half) {
    // The square's corners are its farthest points.
    return Box(v.X(e.px), v.Y(e.py), v.X(e.px), v.Y(e.py), kBlockHalfPx + half);
}
Reach ReachOf(const View& v, const TJwwEntSld2& e, double half) {
    return Segment(v, e.x1, e.y1, e.x2, e.y2, half);
}
Reach ReachOf(const View& v, const TJwwEntSld3& e, double) {
    const double xy[6] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
    return Polygon(v, xy, 3);
}
Reach ReachOf(const View& v, const TJwwEntSld4& e, double) {
    const double xy[8] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
    return Polygon(v, xy, 4);
}
Reach ReachOf(const View& v, const TJwwEntSldC& e, double) {
    return EllipseBox(v, e.cx, e.cy, e.cr, e.he, 0);
}
Reach ReachOf(const View& v, const TJwwEntSldD& e, double) {
    // The ring lies within the larger of its two ellipses.
    const double r = std::max(std::fabs(e.cr), std::fabs(e.ri));
    return EllipseBox(v, e.cx, e.cy, r, e.he, 0);
}

}  // namespace render
