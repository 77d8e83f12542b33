// The picture library on stores built in memory: numbers the reader never makes (not finite),
// the picture handed out in pieces of any size, and the widths it shows before and after.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Cover.h"
#include "JwwGaibu.h"
#include "Pens.h"
#include "SvgPicture.h"
#include "SvgText.h"

namespace {

std::string Whole(const TJGdata& jg, std::size_t piece, render::Options o = {}) {
    render::SvgPicture pic(jg, std::move(o));
    std::string out;
    std::size_t calls = 0;
    while (pic.Next(out, piece)) ++calls;
    EXPECT_FALSE(pic.Next(out, piece));  // complete: nothing more
    EXPECT_GT(calls, 0u);
    return out;
}

// A drawing of every kind the adders make, each once.
void Fill(TJGdata& jg) {
    jg.A_Line(0, 0, 100, 0);
    jg.A_Circle(50, 50, 20);
    jg.A_Arc(50, 50, 30, 0, 90, 0.5, 15);
    jg.A_Text(0, 10, 10, 1, 0, u"a<b");
    jg.A_Ten(5, 5);
    jg.A_Mark(6, 6, 1, 0, 3);
    jg.A_Dim(0, -10, 100, -10, 50, -8, 1, 0, u"100");
    jg.A_Solid3(0, 0, 10, 0, 5, 8);
    jg.A_Solid4(20, 0, 30, 0, 30, 10, 20, 10);
    jg.A_SolidC(70, 10, 5, 1, 0, 0, 270, 0);
    jg.A_SolidO(90, 10, 5, 1, 0, 0, 360, 2);
}

std::size_t Count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(RenderPicture, PiecesOfAnySizeMakeTheSameBytes) {
    TJGdata jg;
    Fill(jg);
    const std::string whole = Whole(jg, std::size_t{1} << 30);
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{300}}) {
        EXPECT_EQ(Whole(jg, piece), whole) << piece;
    }
    EXPECT_EQ(whole.rfind("</svg>\n"), whole.size() - 7);
    EXPECT_EQ(Count(whole, "a&lt;b"), 1u);
}

TEST(RenderPicture, NumbersNotFiniteLeaveTheEntityOut) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    TJGdata jg;
    Fill(jg);
    const std::string clean = Whole(jg, 1 << 16);
    jg.EntLine[0].x2 = kNaN;
    jg.EntCirc[0].cr = kInf;
    jg.EntArc[0].he = -kInf;
    jg.EntText[0].mh = kNaN;
    jg.EntSldC[0].da = kNaN;
    render::SvgPicture pic(jg, {});
    EXPECT_EQ(pic.LeftOut(), 5);
    std::string out;
    while (pic.Next(out, 1 << 16)) {
    }
    for (const char* bad : {"nan", "inf", "NaN", "Inf"})
        EXPECT_EQ(out.find(bad), std::string::npos);
    for (const char* gone :
         {"class=\"line", "class=\"circle", "class=\"arc", "class=\"text\"", "class=\"solidc"}) {
        EXPECT_EQ(Count(out, gone), 0u) << gone;
        EXPECT_EQ(Count(clean, gone), 1u) << gone;
    }
    EXPECT_EQ(Count(out, "class=\"solido"), 1u);
    EXPECT_NE(out.find("Left out (a coordinate or size not finite or beyond 1e9): 5."),
              std::string::npos);
}

TEST(RenderPicture, EarlierWidthsShowOnTheLeftAndTheStoresOnTheRight) {
    TJGdata jg;
    jg.A_Wid(10);
    jg.A_Line(0, 0, 100, 0);
    jg.A_Line(0, 10, 100, 10);
    render::EarlierWidths before = render::TakeWidths(jg);
    jg.EntLine[1].att.Wid = 50;
    render::Options o;
    o.before = &before;
    o.sideBySide = true;
    const std::string out = Whole(jg, 1 << 16, std::move(o));
    // Pens of 0.1 and 0.5 mm: 1.1 and 3.1 px. The unchanged line is drawn once at 1.1 px, and
    // the right panel shows the left one's group of it; the changed one 1.1 px on the left and
    // 3.1 px on the right, each in its panel's group of what changes, after everything else
    // and over its halo.
    EXPECT_EQ(Count(out, "stroke-width=\"1.1\""), 2u);
    EXPECT_EQ(Count(out, "stroke-width=\"3.1\""), 1u);
    EXPECT_EQ(Count(out, "class=\"halo\""), 2u);
    EXPECT_EQ(Count(out, "<g id=\"unchanged\""), 1u);
    EXPECT_EQ(Count(out, "<use xlink:href=\"#unchanged\""), 1u);
    const std::size_t left = out.find("class=\"changed\"");
    const std::size_t right = out.find("class=\"changed\"", left + 1);
    ASSERT_NE(right, std::string::npos);
    EXPECT_LT(out.find("<g id=\"unchanged\""), left);
    const std::size_t use = out.find("<use xlink:href=\"#unchanged\"");
    EXPECT_GT(use, left);
    EXPECT_LT(use, right);
    const std::size_t leftChanged = out.find("stroke-width=\"1.1\"", left);
    EXPECT_LT(out.find("class=\"halo\"", left), leftChanged);
    EXPECT_LT(leftChanged, right);
    EXPECT_GT(out.find("stroke-width=\"3.1\""), out.find("class=\"halo\"", right));
}

// 250 columns of 4 px (four words), the band of rows 16 to 47 (four blocks of eight), covered
// but for gaps about columns 100 (inside the second word) and 200 (the last) and, left of the
// first gap, about row 36.
render::CoverGrid GridWithGaps() {
    render::CoverGrid grid(4, 0, 0, 1000, 600, 16, 48);
    const double boxes[][4] = {{-100, -100, 395, 140},
                               {-100, 158, 395, 700},
                               {407, -100, 795, 700},
                               {806, -100, 1100, 700}};
    for (const auto& b : boxes) {
        render::Reach r;
        r.opaque = true;
        r.x1 = b[0], r.y1 = b[1], r.x2 = b[2], r.y2 = b[3];
        grid.Offer(r);
    }
    return grid;
}

// The cover pass asks of a piece's box whether all of its cells are covered, a word of a
// block's columns at a time: the answer is the one its cells give one by one, across words and
// blocks of rows, for boxes that end on either side of a word's or a block's edge.
TEST(RenderCover, ABoxIsCoveredWhereAllItsCellsAre) {
    const render::CoverGrid grid = GridWithGaps();
    const auto covered = [&](long i1, long j1, long i2, long j2) {
        return grid.Covered({static_cast<int16_t>(i1), static_cast<int16_t>(j1),
                             static_cast<int16_t>(i2), static_cast<int16_t>(j2)});
    };
    // open[j][i]: cells not covered before row j and column i, from the cells one by one.
    constexpr long kCols = 250, kTop = 16, kRows = 32;
    std::vector<std::vector<int>> open(kRows + 1, std::vector<int>(kCols + 1, 0));
    for (long j = 0; j < kRows; ++j) {
        for (long i = 0; i < kCols; ++i) {
            open[j + 1][i + 1] = open[j][i + 1] + open[j + 1][i] - open[j][i] +
                                 (covered(i, kTop + j, i, kTop + j) ? 0 : 1);
        }
    }
    const auto openIn = [&](long i1, long j1, long i2, long j2) {
        j1 -= kTop, j2 -= kTop;
        return open[j2 + 1][i2 + 1] - open[j1][i2 + 1] - open[j2 + 1][i1] + open[j1][i1];
    };
    // Nothing on the panel's edge is covered; the gaps are a few cells across.
    ASSERT_GT(openIn(0, 16, 0, 47), 0);
    ASSERT_GT(openIn(249, 16, 249, 47), 0);
    ASSERT_GT(openIn(100, 16, 100, 47), 0);
    ASSERT_GT(openIn(200, 16, 200, 47), 0);
    ASSERT_GT(openIn(10, 36, 50, 36), 0);
    ASSERT_EQ(openIn(10, 16, 50, 30), 0);
    ASSERT_EQ(openIn(64, 16, 96, 30), 0);
    ASSERT_EQ(openIn(104, 16, 190, 47), 0);
    const long at[] = {1,   2,   50,  60,  63,  64,  65,  96,  97,  98,  99,  100, 101, 102, 103,
                       104, 127, 128, 129, 191, 192, 193, 197, 198, 199, 200, 203, 204, 240, 248};
    const long rows[] = {16, 17, 23, 24, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 47};
    for (const long i1 : at) {
        for (const long i2 : at) {
            for (const long j1 : rows) {
                for (const long j2 : rows) {
                    if (i2 < i1 || j2 < j1) continue;
                    EXPECT_EQ(covered(i1, j1, i2, j2), openIn(i1, j1, i2, j2) == 0)
                        << "columns " << i1 << " to " << i2 << ", rows " << j1 << " to " << j2;
                }
            }
        }
    }
    // Nothing beyond the panel is covered.
    EXPECT_FALSE(covered(-1, 20, 10, 21));
    EXPECT_FALSE(covered(10, 20, 250, 21));
}

// A band passes over the hidden pieces of a group going back from the last: it stops at the
// first piece not covered, at the group's first piece or at the band's first, whichever comes
// first.
TEST(RenderCover, SkippingStopsAtAPieceThatShowsOrAtTheGroupsStart) {
    const render::CoverGrid grid = GridWithGaps();
    const render::CellBox hidden{10, 16, 50, 30}, beyondTheEdge{-1, 20, 10, 21};
    const render::CellBox acrossTheGap{98, 16, 102, 30}, hiddenToo{104, 16, 190, 47};
    // Pieces 0 to 5 in the order they are painted; a band meets those listed in `at`.
    const render::CellBox boxes[] = {hidden,    acrossTheGap,  hidden,
                                     hiddenToo, beyondTheEdge, hiddenToo};
    const uint32_t at[] = {0, 1, 2, 3, 5};
    struct Case {
        std::size_t begin, end;
        uint32_t least;
        std::size_t stop;
    };
    const Case cases[] = {
        {0, 5, 0, 2},  // 5, 3 and 2 hidden, 1 shows
        {0, 2, 0, 2},  // 1 shows at once
        {0, 1, 0, 0},  // 0 hidden: the band's first
        {3, 5, 0, 3},  // the band's first is at 3
        {0, 5, 3, 3},  // the group starts at piece 3
        {0, 5, 6, 5},  // no piece of the group in the band
        {2, 2, 0, 2},  // nothing to pass over
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.SkipCovered(boxes, at, c.begin, c.end, c.least), c.stop)
            << "from " << c.end << " back to " << c.begin << ", pieces from " << c.least;
    }
    const uint32_t edge[] = {0, 4, 5};
    EXPECT_EQ(grid.SkipCovered(boxes, edge, 0, 3, 0), 2u) << "a box beyond the edge shows";
}

TEST(RenderPens, StandardSeriesDiffersAndNothingSaturates) {
    double last = -1;
    for (int32_t wid : {0, 13, 18, 25, 35, 50, 70, 100, 140, 200, 300, 1000, 30000}) {
        const double px = render::PenPx(wid);
        EXPECT_GT(px, last + 0.2) << wid;  // each pen visibly wider than the one before
        last = px;
    }
    EXPECT_GE(render::PenPx(0), 0.5);
    EXPECT_EQ(render::PenPx(40000), render::PenPx(30000));
    EXPECT_EQ(render::PenPx(-5), render::PenPx(0));
    // Dash lengths grow with the stroke: the gaps of a thick dashed line stay as wide as it.
    EXPECT_EQ(render::DashArray(2, 1), "15,5");
    EXPECT_EQ(render::DashArray(2, 20), "120,40");
    EXPECT_EQ(render::DashArray(1, 20), "");
}

TEST(RenderPens, PrintColoursAreDarkEnoughAndKeepTheirHue) {
    struct Case {
        int32_t rgb, want;
    };
    for (const Case& c : {Case{0x000000, 0x000000}, Case{0x00FFFF, 0x008C8C},
                          Case{0x0000FF, 0x0000FF}, Case{0xC0C0C0, 0x868686}}) {
        EXPECT_EQ(render::PrintColour(c.rgb), c.want) << std::hex << c.rgb;
    }
    EXPECT_EQ(render::PrintColour(0x7F000000 | 0x123456), 0x123456);
}

// A text holding bytes of the file that are not characters draws as a reader sees it: the
// second code of a character as that character, a pair without one as U+FFFD.
TEST(RenderText, KeptBytesDrawAsAReaderSeesThem) {
    TJGdata jg;
    jg.OpenTempBytes(
        "ch 0 0 1 0 \"a\x87\x90\x85\x40"
        "b\r\n");
    const std::string svg = Whole(jg, 1 << 16);
    EXPECT_NE(svg.find(">a\xE2\x89\x92\xEF\xBF\xBD"
                       "b<"),
              std::string::npos);
}

TEST(RenderText, NumbersColoursAndEscapes) {
    struct NumCase {
        double v;
        int decimals;
        const char* want;
    };
    for (const NumCase& c :
         {NumCase{1.5, 3, "1.5"}, NumCase{-0.0001, 3, "0"}, NumCase{100, 2, "100"},
          NumCase{-12.3456, 2, "-12.35"}, NumCase{0.1 + 0.2, 9, "0.3"}}) {
        std::string out;
        render::AppendNum(out, c.v, c.decimals);
        EXPECT_EQ(out, c.want) << c.v;
    }
    std::string colour;
    render::AppendColour(colour, 0x804020);  // red 0x20, green 0x40, blue 0x80
    EXPECT_EQ(colour, "#204080");

    struct EscCase {
        std::u16string in;
        std::string want;
    };
    for (const EscCase& c :
         {EscCase{u"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d'"}, EscCase{u"x\x01y\tz\uFFFE", "xy\tz"},
          EscCase{u"\xD842\xDFB7", "\xF0\xA0\xAE\xB7"},
          EscCase{u"a\xD800"
                  u"b",
                  "a\xEF\xBF\xBD"
                  "b"},
          EscCase{u"図", "\xE5\x9B\xB3"}}) {
        std::string out;
        render::AppendEscaped(out, c.in);
        EXPECT_EQ(out, c.want);
    }
}

}  // namespace
