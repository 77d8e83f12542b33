// What later paint covers. A picture of a large drawing paints each pixel hundreds of times
// over, and a browser pays for every stroke it paints; a shape that later opaque paint hides
// wholly changes no pixel and can be left out. Shapes are offered from the last painted to the
// first to a grid of a panel's cells: a shape shows while any cell it may touch is not yet
// covered, and opaque paint covers the cells that lie wholly inside it. Both sides keep a margin
// for antialiasing, so a shape found hidden changes no pixel in any renderer.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "JwwGaibu.h"
#include "Shapes.h"

namespace render {

// The side of a cell, and of a fine one; how far a renderer's antialiasing and curve
// approximation reach beyond a shape's edge; the largest device pixel allowed for (the picture
// shown at half its size), all in pixels of the picture. A device pixel counts as covered only
// inside one opaque shape: where two meet, their antialiased edges let what lies below show
// through the seam. The margin kept on both sides grows with the cell: fine cells let thinner
// strokes cover (from 6.7 px instead of 9.5 px) and cost a grid four times the cells.
inline constexpr double kCellPx = 4;
inline constexpr double kFineCellPx = 2;
inline constexpr double kBleedPx = 0.5;
inline constexpr double kDevicePx = 2;

// Where a shape paints, in pixels of the picture.
struct Reach {
    // A Bar is a segment's body without its caps: one dash of a dashed line.
    enum class Form : uint8_t { Box, Segment, Ring, Polygon, Bar };
    Form form = Form::Box;
    bool opaque = false;         // covers what lies wholly inside it (dashed: its dashes)
    double x1 = 0, y1 = 0;       // Box: a corner; Segment, Bar: one end; Ring: the centre
    double x2 = 0, y2 = 0;       // Box: the other corner; Segment, Bar: the other end
    double r = 0;                // Ring: the radius
    double half = 0;             // half the stroke width (0 for what is filled)
    std::array<double, 8> xy{};  // Polygon: the corners x, y, ...
    int corners = 0;
    std::span<const double> dashes;  // Segment, Ring: dash, gap, ... in pixels from its start
    double from = 0, sweep = 360;    // Ring: the arc's start and sweep, in degrees, y up

    // The box it paints within.
    void Bounds(double& left, double& top, double& right, double& bottom) const;
};

// A reach kept small (its figures as floats: off by less than a thousandth of a pixel in a
// picture of some thousand pixels, well within the margins) for a pass that offers it to several
// bands; its dash pattern comes back with it.
struct PackedReach {
    Reach::Form form = Reach::Form::Box;
    bool opaque = false;
    uint8_t corners = 0;
    std::array<float, 8> v{};
};
PackedReach Pack(const Reach& r);
Reach Unpack(const PackedReach& p, std::span<const double> dashes);

// The columns and rows of cells whose centres lie within the margin of a shape's box, first to
// last; they may lie beyond the panel, where -1 and kFar stand for anything before or beyond it.
// Two bytes a figure: the cover pass keeps a box for every piece of a million entities.
struct CellBox {
    static constexpr int16_t kFar = INT16_MAX;
    int16_t left = 0, top = 0, right = -1, bottom = -1;
};

class CoverGrid {
  public:
    // The cells of the panel from (left, top), width by height pixels; nothing beyond it, nor
    // on its edge, is covered. A grid may hold only the rows of cells from `from` to `to`: the
    // bands of a panel can be offered the same shapes on threads of their own, and a shape
    // shows when it shows in any band.
    CoverGrid(double cell, double left, double top, double width, double height, long from = 0,
              long to = LONG_MAX);
    // The rows of cells of a panel that high.
    static long Rows(double height, double cell);

    // Rows of cells are kept in blocks of this many.
    static constexpr long kBlockRows = 8;
    // The cells of the shape's box; the same in every band of a panel.
    CellBox BoxOf(const Reach& r) const;
    // The bands of a panel `rows` rows high, `bandRows` rows each from its top, that the box
    // meets, first to last (none where last < first); the bands at the panel's edges take what
    // lies beyond it.
    static void BandsMet(const CellBox& b, long rows, long bandRows, long& first, long& last) {
        first = std::clamp<long>(b.top, 0, rows - 1) / bandRows;
        last = std::clamp<long>(b.bottom, 0, rows - 1) / bandRows;
    }
    // Whether every cell of the box is covered (never where it leaves the panel): a shape
    // within it is hidden and needs no offer.
    bool Covered(const CellBox& b) const;
    // Going back from `end` over the pieces at[k] while each is at least `least` and its box
    // (boxes[at[k]]) is covered: where that stops, never before `begin`. A loop of its own, so
    // that the grid's figures stay in registers over the many hidden pieces of a band.
    std::size_t SkipCovered(const CellBox* boxes, const uint32_t* at, std::size_t begin,
                            std::size_t end, uint32_t least) const {
        while (end > begin && at[end - 1] >= least && Covered(boxes[at[end - 1]])) --end;
        return end;
    }
    // Whether the shape shows above everything offered before it (within the band); if so and
    // it is opaque, the cells it covers are covered from now on.
    bool Offer(const Reach& r);
    // Keeps covered only the cells the other grid covers too: what shows under the paint of
    // either (the same rows of cells of a panel of the same size).
    void Intersect(const CoverGrid& other);

  private:
    // The cells across a length.
    static long CellsAcross(double length, double cell);
    struct Span {
        double x1, x2;
    };
    struct Shape;
    // The cells of a block of rows are stored column by column, a column's as one
    // word, so that a block's columns tell at once whether they are covered.
    static constexpr uint64_t kFullColumn = 0x0101010101010101ULL;
    const uint8_t* Column(long j, long i) const;
    uint8_t* Column(long j, long i);
    // The columns whose cell centres lie within the span; false where it leaves the panel.
    bool Cells(const Span& s, long& i1, long& i2) const;
    bool RowCovered(long j, const Span& s) const;
    // Whether the bits from i1 to i2 (i1 <= i2) of the words are all set.
    static bool AllSet(const uint64_t* words, std::size_t i1, std::size_t i2) {
        const std::size_t w1 = i1 / 64, w2 = i2 / 64;
        const uint64_t first = ~uint64_t{0} << (i1 % 64), last = ~uint64_t{0} >> (63 - i2 % 64);
        if (w1 == w2) return (words[w1] & first & last) == (first & last);
        if ((words[w1] & first) != first || (words[w2] & last) != last) return false;
        for (std::size_t w = w1 + 1; w < w2; ++w) {
            if (words[w] != ~uint64_t{0}) return false;
        }
        return true;
    }
    // Whether the columns from i1 to i2 (from 0) of the block holding row j are covered in all
    // its rows.
    bool FullColumns(long j, long i1, long i2) const {
        return i1 > i2 || AllSet(&full_[static_cast<std::size_t>(j - from_) / kBlockRows *
                                        static_cast<std::size_t>(words_)],
                                 static_cast<std::size_t>(i1), static_cast<std::size_t>(i2));
    }
    // The rows of the band the shape may meet; false where it leaves the panel.
    bool Rows(const Reach& r, long& top, long& bottom) const;
    // Whether a cell the shape may touch is not covered.
    bool Shows(const Reach& r) const;
    // fn(chord) for the chords of a ring's arc from `from` to `to` degrees past its start that
    // may meet the band, each a segment `half` wide widened (side 1) or narrowed (side -1) by
    // the chords' sagitta, while fn returns true.
    template <class Fn>
    void Chords(const Reach& ring, double half, int side, double from, double to,
                const Fn& fn) const;
    void CoverArc(const Reach& r);
    bool BlockCovered(long j, const Span& s) const;
    void CoverRow(long j, const Span& s);
    void Cover(const Shape& shape, long top, long bottom);
    void CoverDashes(const Shape& line);

    double cell_, margin_;
    double left_, top_, width_, height_;
    long cols_, rows_;
    long from_, to_;
    std::vector<uint64_t> cells_;
    // By block, a bit for each column whose cells are all covered.
    long words_;
    std::vector<uint64_t> full_;
};

// Inline: the cover pass asks it of every piece in every band it meets, and most are hidden.
inline bool CoverGrid::Covered(const CellBox& b) const {
    if (b.top < 0 || b.bottom >= rows_ || b.left < 0 || b.right >= cols_) return false;
    const long top = std::max<long>(b.top, from_), bottom = std::min<long>(b.bottom, to_ - 1);
    for (long j = top; j <= bottom; j += kBlockRows - (j - from_) % kBlockRows) {
        if (!FullColumns(j, b.left, b.right)) return false;
    }
    return true;
}

// The reach of an entity's one path in the strokes or fills layer, drawn `half` px wide on each
// side of its line (0 when filled); its dash pattern comes with Unpack. Dashed lines, circles
// and arcs cover with their dashes; elliptical arcs, points, marks, blocks, circular and ring
// solids and solids that are not convex cover nothing.
Reach ReachOf(const View& v, const TJwwEntLine& e, double half);
Reach ReachOf(const View& v, const TJwwEntCircle& e, double half);
Reach ReachOf(const View& v, const TJwwEntArc& e, double half);
Reach ReachOf(const View& v, const TJwwEntPnt& e, double half);
Reach ReachOf(const View& v, const TJwwEntMark& e, double half);
Reach ReachOf(const View& v, const TJwwEntDim& e, double half);
Reach ReachOf(const View& v, const TJwwEntBlk& e, double half);
Reach ReachOf(const View& v, const TJwwEntSld2& e, double half);
Reach ReachOf(const View& v, const TJwwEntSld3& e, double half);
Reach ReachOf(const View& v, const TJwwEntSld4& e, double half);
Reach ReachOf(const View& v, const TJwwEntSldC& e, double half);
Reach ReachOf(const View& v, const TJwwEntSldD& e, double half);

}  // namespace render
