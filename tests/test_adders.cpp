// Attribute setters and entity adders: refusals, normalisations, the carried attributes, the
// explicit-attribute overloads, and a drawing built only with adders that reads back whole.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EntityText.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Solid4Cases.h"
#include "StorePeer.h"
#include "Support.h"

namespace {

using Peer = TJGdataTestPeer;

// Every count of the store, for "nothing was added".
std::array<int32_t, 16> Counts(const TJGdata& g) {
    // The total comes first, then the count of each kind. Comparing the whole array also catches
    // an adder that raises a kind's count without the total.
    return {g.EntN,     g.EntLineN, g.EntCircN, g.EntArcN,  g.EntTextN, g.EntPntN,
            g.EntMarkN, g.EntDimN,  g.EntSld2N, g.EntSld3N, g.EntSld4N, g.EntSldCN,
            g.EntSldEN, g.EntSldON, g.EntSldGN, g.EntBlkN};
}

// One call to try on both overloads of an adder. The expected kind may differ from the one the
// adder is named for: A_Solid4 with its fourth corner on the first is expected as a triangle,
// kEntSld3.
struct AddCase {
    const char* name;
    std::function<void(TJGdata&, const TJwwEntAttr*)> add;  // plain adder when null
    int32_t yn;  // kind code of the entity appended; 0: refused
};

// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

// The plain overload, or the explicit-attribute one when given a record.
#define BOTH(fn, ...)                       \
    [](TJGdata& g, const TJwwEntAttr* at) { \
        if (at != nullptr) {                \
            g.fn(*at, __VA_ARGS__);         \
        } else {                            \
            g.fn(__VA_ARGS__);              \
        }                                   \
    }

class Adder : public ::testing::TestWithParam<AddCase> {};

// The explicit-attribute overload refuses and appends exactly as the plain one.
TEST_P(Adder, AppendsOrRefuses) {
    // In field order: IPNo, LGrp 13, Lay 14, Col, Ltp, Wid, Attr. 13 and 14 differ from the 0 a
    // new store carries, so the layers show which attributes were used.
    const TJwwEntAttr at{0, 13, 14, 2, 3, 4, 0};
    // The cast gives both list elements the same type, which the braced list needs. The null
    // pointer selects the plain overload.
    for (const TJwwEntAttr* given : {static_cast<const TJwwEntAttr*>(nullptr), &at}) {
        TJGdata g;
        g.A_Line(0, 0, 1, 0);  // one entity before, so indices and order entries show
        const auto before = Counts(g);
        GetParam().add(g, given);
        if (GetParam().yn == 0) {
            EXPECT_EQ(Counts(g), before);
            continue;
        }
        ASSERT_EQ(g.EntN, 2);
        EXPECT_EQ(g.EntNo[1].yn, GetParam().yn);
        // no is the index within the entity's own kind. A new line is the second line after the
        // one added above, so 1; any other kind is the first of its array, so 0.
        EXPECT_EQ(g.EntNo[1].no, GetParam().yn == kEntLine ? 1 : 0);
        const std::string layers = given != nullptr ? " g13 l14 " : " g0 l0 ";
        EXPECT_NE(entitytext::Of(g, g.EntNo[1]).find(layers), std::string::npos);
    }
}

const AddCase kAddCases[] = {
    {"Line", BOTH(A_Line, 0, 0, 2e-10, 0), kEntLine},
    {"LineSamePoint", BOTH(A_Line, 3, 4, 3, 4), 0},
    {"LineWithinTolerance", BOTH(A_Line, 0, 0, 5e-11, -5e-11), 0},
    {"LineDoubleNearestTolerance", BOTH(A_Line, 0, 0, 0, 1e-10), kEntLine},
    {"Circle", BOTH(A_Circle, 0, 0, 2e-10), kEntCirc},
    {"CircleZero", BOTH(A_Circle, 0, 0, 0), 0},
    {"CircleNegative", BOTH(A_Circle, 0, 0, -1), 0},
    {"CircleTiny", BOTH(A_Circle, 0, 0, 5e-11), 0},
    {"Arc", BOTH(A_Arc, 0, 0, 1, 0, 90, 0, 0), kEntArc},
    {"ArcZeroRadius", BOTH(A_Arc, 0, 0, 0, 0, 90, 1, 0), 0},
    {"Text", BOTH(A_Text, 0, 0, 0, 0, 1e-9, u"a"), kEntText},
    {"TextZeroVector", BOTH(A_Text, 0, 0, 0, 0, 0, u"a"), 0},
    {"TextBlank", BOTH(A_Text, 0, 0, 0, 1, 0, u"  \u3000 \t"), 0},
    {"Point", BOTH(A_Ten, 0, 0), kEntPnt},
    {"Mark", BOTH(A_Mark, 0, 0, 0, 0, 99), kEntMark},
    {"Dim", BOTH(A_Dim, 0, 0, 1, 0, 0, 0, 1, 0, u""), kEntDim},
    {"DimZeroLine", BOTH(A_Dim, 1, 1, 1, 1, 0, 0, 1, 0, u"x"), 0},
    {"DimZeroTextVector", BOTH(A_Dim, 0, 0, 1, 0, 0, 0, 0, 1e-11, u"x"), 0},
    {"Solid2", BOTH(A_Solid2, 0, 0, 1, 1), kEntSld2},
    {"Solid2Collapsed", BOTH(A_Solid2, 1, 1, 1, 1), 0},
    {"Solid3", BOTH(A_Solid3, 0, 0, 1, 0, 1, 1), kEntSld3},
    {"Solid3FirstSecond", BOTH(A_Solid3, 0, 0, 0, 0, 1, 1), 0},
    {"Solid3SecondThird", BOTH(A_Solid3, 0, 0, 1, 1, 1, 1), 0},
    {"Solid3ThirdFirst", BOTH(A_Solid3, 0, 0, 1, 1, 0, 0), 0},
    {"Solid4", BOTH(A_Solid4, 0, 0, 1, 0, 1, 1, 0, 1), kEntSld4},
    {"Solid4P4IsP1", BOTH(A_Solid4, 0, 0, 1, 0, 1, 1, 0, 0), kEntSld3},
    {"Solid4P3IsP1", BOTH(A_Solid4, 0, 0, 1, 0, 0, 0, 0, 1), 0},
    {"SolidC", BOTH(A_SolidC, 0, 0, 1, 1, 0, 0, 360, -1), kEntSldC},
    {"SolidCCode1", BOTH(A_SolidC, 0, 0, 1, 1, 0, 0, 360, 1), 0},
    {"SolidCZeroFlatness", BOTH(A_SolidC, 0, 0, 1, 0, 0, 0, 360, 0), 0},
    {"SolidCZeroRadius", BOTH(A_SolidC, 0, 0, 0, 1, 0, 0, 360, 0), 0},
    {"SolidD", BOTH(A_SolidD, 0, 0, 1, 1, 0, 0, 360, 100), kEntSldE},
    {"SolidDCode5", BOTH(A_SolidD, 0, 0, 1, 1, 0, 0, 360, 5), 0},
    {"SolidDCodeMinus1", BOTH(A_SolidD, 0, 0, 1, 1, 0, 0, 360, -1), 0},
    {"SolidO", BOTH(A_SolidO, 0, 0, 1, 1, 0, 0, 360, 1 - 2e-10), kEntSldO},
    {"SolidOInnerIsOuter", BOTH(A_SolidO, 0, 0, 1, 1, 0, 0, 360, 1), 0},
    {"SolidOInnerZero", BOTH(A_SolidO, 0, 0, 1, 1, 0, 0, 360, 0), 0},
    {"SolidOZeroFlatness", BOTH(A_SolidO, 0, 0, 2, 0, 0, 0, 360, 1), 0},
    {"SolidG", BOTH(A_SolidG, 0, 0, 2, -1, 0, 0, 360, 1), kEntSldG},
    {"SolidGInnerNearOuter", BOTH(A_SolidG, 0, 0, 1, 1, 0, 0, 360, 1 - 5e-11), 0},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Adders, Adder, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdderFields, NormalisedAndStoredInTheirOwnOrder) {
    TJGdata g;
    // The flatness 0 is stored as 1.0. A_Arc takes the angles before flatness and tilt, while
    // A_SolidC below takes flatness and tilt first.
    g.A_Arc(1, 2, 3, 10, 20, 0, 30);
    const TJwwEntArc& a = g.EntArc[0];
    EXPECT_EQ((std::array<double, 7>{a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}),
              (std::array<double, 7>{1, 2, 3, 10, 20, 1.0, 30}));

    // A scale of 0 becomes 1 and code 12 becomes -3, while the negative pair -2 and -7 in the next
    // call is kept as given.
    g.A_Mark(1, 2, 0, 45, 12);
    g.A_Mark(1, 2, -2, 45, -7);
    EXPECT_EQ(g.EntMark[0].bai, 1.0);
    EXPECT_EQ(g.EntMark[0].cod, -3);
    EXPECT_EQ(g.EntMark[1].bai, -2);
    EXPECT_EQ(g.EntMark[1].cod, -7);

    // The style numbers 10 and -1 fall back to 0 while 9 is kept. Leading blanks of the text are
    // stored unchanged.
    g.A_Text(10, 0, 0, 1, 0, u"  lead");
    g.A_Text(-1, 0, 0, 1, 0, u"x");
    g.A_Text(9, 0, 0, 1, 0, u"x");
    EXPECT_EQ(g.EntText[0].no, 0);
    EXPECT_EQ(g.EntText[0].st, u"  lead");
    EXPECT_EQ(g.EntText[1].no, 0);
    EXPECT_EQ(g.EntText[2].no, 9);

    // Every argument has a different value, so two swapped fields cannot go unnoticed.
    g.A_SolidC(1, 2, 3, 4, 5, 6, 7, 5);
    const TJwwEntSldC& c = g.EntSldC[0];
    EXPECT_EQ((std::array<double, 7>{c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
              (std::array<double, 7>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(c.fl, 5);
    g.A_SolidG(1, 2, 3, 4, 5, 6, 7, 2);
    EXPECT_EQ(g.EntSldG[0].ri, 2);
}

TEST(AdderFields, DimensionWithBlankTextStoresItsLength) {
    TJGdata g;
    // The line runs from (0, 0) to (3, 4), so its length is 5. A normal and a full-width blank
    // count as no text, just like the empty string in the next call.
    g.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u" \u3000");
    g.A_Dim(0, 0, 1, 1, 1, 1, 1, 0, u"");
    g.A_Dim(0, 0, 1, 0, 1, 1, 1, 0, u" 1 m ");
    ASSERT_EQ(g.EntDimN, 3);
    EXPECT_EQ(g.EntDim[0].txt.st, u"5");
    // The square root of 2, rounded to ten decimals.
    EXPECT_EQ(g.EntDim[1].txt.st, u"1.4142135624");
    EXPECT_EQ(g.EntDim[2].txt.st, u" 1 m ");
    const TJwwEntDim& d = g.EntDim[0];
    EXPECT_EQ(d.txt.no, 2);
    EXPECT_EQ(d.lin.CrvNo, 0);
    EXPECT_EQ((std::array<double, 8>{d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2, d.txt.x1, d.txt.y1,
                                     d.txt.x2, d.txt.y2}),
              (std::array<double, 8>{0, 0, 3, 4, 1, 1, 1, 0}));
}

// The same corners as the "sl" writer keeps, stored as a quadrilateral or a triangle in the
// solid colour.
TEST(AdderFields, Solid4KeepsWhatTheWriterKeeps) {
    // KeptCorners gives the expected coordinates: none when the shape is refused, 6 for a
    // triangle, 8 for a quadrilateral. A change to the corner rules in A_Solid4 therefore has to
    // match the writer's.
    for (const Solid4Case& c : kSolid4Cases) {
        SCOPED_TRACE(c.name);
        TJGdata g;
        g.A_SCol(77);
        g.A_Solid4(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        const std::vector<double> kept = KeptCorners(c);
        if (kept.empty()) {
            EXPECT_EQ(g.EntN, 0);
        } else if (kept.size() == 6) {
            ASSERT_EQ(g.EntN, 1);
            EXPECT_EQ(g.EntNo[0].yn, kEntSld3);
            const TJwwEntSld3& s = g.EntSld3[0];
            EXPECT_EQ((std::vector<double>{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}), kept);
            EXPECT_EQ(s.Color, 77);
        } else {
            ASSERT_EQ(g.EntN, 1);
            EXPECT_EQ(g.EntNo[0].yn, kEntSld4);
            const TJwwEntSld4& s = g.EntSld4[0];
            EXPECT_EQ((std::vector<double>{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4}), kept);
            EXPECT_EQ(s.Color, 77);
        }
    }
}

TEST(Setters, NormaliseAndStoreTheCarriedAttributes) {
    TJGdata g;
    // These current values are what the setters fall back on: 0 for colour and line type, -1 for
    // width, "<>" or empty for the font.
    g.CurCol = 3;
    g.CurLtp = 4;
    g.CurWid = 25;
    g.CurFont = u"ＭＳ 明朝";

    g.A_LGrp(99);  // no range test
    g.A_Lay(-4);
    EXPECT_EQ(Peer::LGrp(g), 99);
    EXPECT_EQ(Peer::Lay(g), -4);

    g.A_Col(6, 0);
    EXPECT_EQ(Peer::Col(g), 6);
    EXPECT_EQ(g.aCol, 16711680);
    // With 1 as second argument the number is converted: colour 10 is stored as 101 and line type
    // 19 as 31. 0 still means the current value, 3 and 4 here.
    g.A_Col(10, 1);
    EXPECT_EQ(Peer::Col(g), 101);
    g.A_Col(0, 1);
    EXPECT_EQ(Peer::Col(g), 3);
    g.A_Ltp(19, 1);
    EXPECT_EQ(Peer::Ltp(g), 31);
    g.A_Ltp(0, 1);
    EXPECT_EQ(Peer::Ltp(g), 4);

    // -1 takes CurWid, 0 to 30000 are kept, and anything else becomes 0 instead of being capped:
    // 30001 gives 0, not 30000.
    const struct {
        int32_t in, want;
    } widths[] = {{-1, 25}, {30000, 30000}, {30001, 0}, {-2, 0}, {0, 0}};
    for (const auto& w : widths) {
        g.A_Wid(w.in);
        EXPECT_EQ(Peer::Wid(g), w.want) << w.in;
    }

    g.A_Mbs(9);
    EXPECT_EQ(Peer::Mbs(g), 0);
    g.A_Mbs(8);
    EXPECT_EQ(Peer::Mbs(g), 8);

    g.A_Font(u"<>");
    EXPECT_EQ(Peer::Font(g), u"ＭＳ 明朝");
    g.A_Font(u"X Y");
    EXPECT_EQ(Peer::Font(g), u"X Y");
    g.A_Font(u"");
    EXPECT_EQ(Peer::Font(g), u"ＭＳ 明朝");

    g.A_PCol(104, 0);
    EXPECT_EQ(Peer::PtCol(g), 104);
    EXPECT_EQ(g.aCol, 16711680);
    // The point colour is kept apart from the line colour, but both setters write aCol: this call
    // changes it from 16711680 to 0.
    g.A_PCol(2, 1);
    EXPECT_EQ(Peer::PtCol(g), 2);
    EXPECT_EQ(g.aCol, 0);

    // The valid range ends at 16777215, which is 2^24 - 1; values outside it become 0.
    const struct {
        int32_t in, want;
    } solids[] = {{123, 123}, {-1, 0}, {16777215, 16777215}, {16777216, 0}};
    for (const auto& s : solids) {
        g.A_SCol(s.in);
        EXPECT_EQ(Peer::SlCol(g), s.want) << s.in;
        EXPECT_EQ(g.aSCol, s.want) << s.in;
    }
    // A component above 255 counts as 0 and is not capped, so (255, 0, 300) gives 255. The first
    // component is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121 for the call below.
    g.A_SColRGB(255, 0, 300);
    EXPECT_EQ(Peer::SlCol(g), 255);
    EXPECT_EQ(g.aSCol, 255);
    g.A_SColRGB(1, 2, 3);
    EXPECT_EQ(Peer::SlCol(g), 197121);

    // Bits 1, 2, 4, 8 and 16 are kept, but 16 drives out 8: 24 gives 16, and 31 gives 23. Higher
    // bits are dropped, so 0x102 gives 2, and -1, with every bit set, gives 23.
    const struct {
        int32_t in, want;
    } flags[] = {{24, 16}, {8, 8}, {31, 23}, {15, 15}, {0x100 | 2, 2}, {-1, 23}};
    for (const auto& f : flags) {
        g.A_Attr(f.in);
        EXPECT_EQ(Peer::Attr(g), f.want) << f.in;
    }
}

TEST(Setters, TextStyle) {
    TJGdata g;
    g.CurMjs = 0;
    g.CurMjsW = 4.5;
    g.CurMjsH = 5.5;
    g.CurMjsD = 0.25;
    g.CurMjsC = 6;
    g.A_Mjs(11, 1, 1, 1, 1, 0);  // out of range: the current free style
    EXPECT_EQ(Peer::Mjs(g), 0);
    EXPECT_EQ(Peer::MjsW(g), 4.5);
    EXPECT_EQ(Peer::MjsH(g), 5.5);
    EXPECT_EQ(Peer::MjsD(g), 0.25);
    EXPECT_EQ(Peer::MjsC(g), 6);

    g.A_Mjs(5, 1, 2, 3, 4, 0);  // a numbered style keeps the sizes given too
    EXPECT_EQ(Peer::Mjs(g), 5);
    EXPECT_EQ(Peer::MjsW(g), 1);
    EXPECT_EQ(Peer::MjsD(g), 3);
    EXPECT_EQ(Peer::MjsC(g), 4);
    EXPECT_EQ(g.aCol, TJGdata::GetColorDisp(4));

    g.CurMjs = 7;
    // -1 picks CurMjs but keeps the sizes given, unlike the out-of-range 11 above, which discards
    // them all. The colour is converted as in A_Col, 10 to 101.
    g.A_Mjs(-1, 8, 8, 8, 10, 1);
    EXPECT_EQ(Peer::Mjs(g), 7);
    EXPECT_EQ(Peer::MjsW(g), 8);
    EXPECT_EQ(Peer::MjsC(g), 101);
}

TEST(CarriedAttributes, EveryAddedEntityTakesThemAndNothingClearsThem) {
    TJGdata g;
    // Set through the peer, and to a value none of the setters below uses. With a different number
    // in each attribute, a mix-up shows.
    Peer::IPNo(g) = 7;
    g.A_LGrp(1);
    g.A_Lay(2);
    g.A_Col(3, 0);
    g.A_Ltp(4, 0);
    g.A_Wid(5);
    g.A_Attr(6);
    g.A_PCol(8, 0);
    g.A_SCol(999);
    g.A_Line(0, 0, 1, 0);
    g.A_Circle(0, 0, 1);
    g.A_Ten(0, 0);
    g.A_Mark(0, 0, 1, 0, 0);
    g.A_Solid2(0, 0, 1, 1);
    const TJwwEntAttr want{7, 1, 2, 3, 4, 5, 6};
    // Points and marks take the colour set by A_PCol, 8, in place of the 3 from A_Col; the other
    // attributes are the same.
    const TJwwEntAttr wantPoint{7, 1, 2, 8, 4, 5, 6};
    const auto same = [](const TJwwEntAttr& a, const TJwwEntAttr& b) {
        return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col &&
               a.Ltp == b.Ltp && a.Wid == b.Wid && a.Attr == b.Attr;
    };
    EXPECT_TRUE(same(g.EntLine[0].att, want));
    EXPECT_TRUE(same(g.EntCirc[0].att, want));
    EXPECT_TRUE(same(g.EntPnt[0].att, wantPoint));
    EXPECT_TRUE(same(g.EntMark[0].att, wantPoint));
    EXPECT_TRUE(same(g.EntSld2[0].att, want));
    EXPECT_EQ(g.EntSld2[0].Color, 999);
    EXPECT_EQ(Peer::Attr(g), 6);
    EXPECT_EQ(Peer::IPNo(g), 7);
}

TEST(CarriedAttributes, TextSizeAndColourComeFromItsStyle) {
    TJGdata g;
    g.Mojisyu[3] = TJwwMojisyu{4, 5, 0.5, 7};
    g.A_Col(9, 0);
    g.A_Mbs(3);
    g.A_Font(u"F");
    // The sizes given here are ignored for style 3: the text gets 4, 5, 0.5 and colour 7 from
    // Mojisyu[3]. Only style 0, further down, uses the sizes passed to A_Mjs.
    g.A_Mjs(3, 1, 1, 1, 1, 0);
    g.A_Text(0, 0, 0, 1, 0, u"styled");
    g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"d");
    g.A_Mjs(0, 2.5, 3.5, 0.25, 6, 0);
    g.A_Text(0, 0, 0, 1, 0, u"free");

    const TJwwEntText& styled = g.EntText[0];
    EXPECT_EQ((std::array<double, 3>{styled.mw, styled.mh, styled.md}),
              (std::array<double, 3>{4, 5, 0.5}));
    EXPECT_EQ(styled.att.Col, 7);
    EXPECT_EQ(styled.cn, 3);
    EXPECT_EQ(styled.cc, 3);
    EXPECT_EQ(styled.fo, u"F");
    const TJwwEntDim& d = g.EntDim[0];
    // Only the text part of a dimension takes the style's colour 7; the dimension and its line
    // keep the 9 from A_Col.
    EXPECT_EQ(d.txt.att.Col, 7);
    EXPECT_EQ(d.att.Col, 9);
    EXPECT_EQ(d.lin.att.Col, 9);
    EXPECT_EQ(d.txt.mw, 4);
    const TJwwEntText& free = g.EntText[1];
    EXPECT_EQ((std::array<double, 3>{free.mw, free.mh, free.md}),
              (std::array<double, 3>{2.5, 3.5, 0.25}));
    EXPECT_EQ(free.att.Col, 6);
    EXPECT_EQ(free.cn, 0);
}

TEST(ExplicitAttributes, ReplaceTheCarriedOnesOnWhatWasAppended) {
    TJGdata g;
    g.Mojisyu[3].mc = 5;
    g.A_Mjs(3, 0, 0, 0, 0, 0);
    g.A_SCol(321);
    g.A_Col(2, 0);
    // In field order: IPNo 4, LGrp 9, Lay 8, Col 7, Ltp 6, Wid 5, Attr 16. All differ from the
    // carried values checked below.
    const TJwwEntAttr at{4, 9, 8, 7, 6, 5, 16};
    g.A_Text(at, 0, 0, 0, 1, 0, u"t");
    g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"d");
    g.A_Ten(at, 1, 1);
    g.A_Solid2(at, 0, 0, 1, 1);
    g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 0);  // falls back to a triangle
    g.A_Line(at, 1, 1, 1, 1);                // refused: nothing changes
    // Text, dimension, point and two solids; the line from (1, 1) to (1, 1) is refused and must
    // not pass its attributes to the entity before it.
    ASSERT_EQ(g.EntN, 5);

    EXPECT_EQ(g.EntText[0].att.Col, 7);  // also for a numbered style
    EXPECT_EQ(g.EntText[0].att.IPNo, 4);
    const TJwwEntDim& d = g.EntDim[0];
    EXPECT_EQ(d.att.Col, 7);
    EXPECT_EQ(d.lin.att.Col, 7);
    EXPECT_EQ(d.txt.att.Col, 5);  // the style's colour is restored
    EXPECT_EQ(d.txt.att.LGrp, 9);
    EXPECT_EQ(d.lin.att.Attr, 16);
    EXPECT_EQ(g.EntPnt[0].att.Col, 7);
    EXPECT_EQ(g.EntSld2[0].att.Wid, 5);
    // The solid colour is not part of the attribute record, so the carried 321 stays.
    EXPECT_EQ(g.EntSld2[0].Color, 321);
    // The record must reach the array in which the entity really landed, here the triangles and
    // not the quadrilaterals.
    EXPECT_EQ(g.EntSld3[0].att.LGrp, 9);
    EXPECT_EQ(g.EntSld3[0].att.Attr, 16);

    // A free-style dimension keeps the given colour on its text as well.
    g.A_Mjs(0, 2, 2, 0, 1, 0);
    g.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"d");
    EXPECT_EQ(g.EntDim[1].txt.att.Col, 7);
}

// An adder may be handed an attribute record or a text of the very array it grows.
TEST(Growth, ArgumentsFromTheGrowingArrayAreCopiedFirst) {
    TJGdata g;
    for (int i = 0; i < 1000; ++i) {
        g.A_Attr(i % 2);
        g.A_Text(0, 0, 0, 1, 0, u"short");
    }
    g.EntText[999].att.LGrp = 12;
    // Both arguments refer to elements of EntText itself. Appending may move its storage, and a
    // reference read afterwards would point into freed memory.
    g.A_Text(g.EntText[999].att, 0, 0, 0, 1, 0, g.EntText[999].st);
    ASSERT_EQ(g.EntTextN, 1001);
    EXPECT_EQ(g.EntText[1000].att.LGrp, 12);
    EXPECT_EQ(g.EntText[1000].st, u"short");
}

TEST(RoundTrip, AStoreBuiltWithAddersReadsBackWhole) {
    // The text and the font name hold Japanese characters, which need this code page in the round
    // that does not write UTF-8.
    ASSERT_TRUE(q907test::HasCodePage932());
    TJGdata g;
    g.WidF = true;
    g.A_LGrp(1);
    g.A_Lay(2);
    g.A_Col(3, 0);
    g.A_Ltp(4, 0);
    g.A_Wid(25);
    // Thirds have no finite decimal form, so this line and the very small and large values of the
    // circle test how exactly numbers are written and read.
    g.A_Line(0.1, 0.2, 1.0 / 3, -2.0 / 3);
    g.A_Attr(3);
    g.A_Circle(1e-5, 123456789012345, 7);
    g.A_Attr(0);
    g.A_Arc(1, 2, 3, 10, 20, 0.5, 30);
    g.A_Mjs(0, 2.5, 3.5, 0.25, 6, 0);
    g.A_Mbs(4);
    g.A_Font(u"ＭＳ 明朝");
    // Leading blanks, quotes and an equals sign must come back as part of the text and not be
    // taken for syntax.
    g.A_Text(5, 0, 0, 10, 0, u"  日本語 \"x\" = y");
    g.A_Mjs(4, 0, 0, 0, 0, 0);
    g.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"");
    g.A_PCol(5, 0);
    g.A_Ten(-1, -2);
    g.A_Mark(1, 2, 0, 45, 12);
    g.A_LGrp(15);
    g.A_Col(10, 0);
    g.A_SColRGB(10, 20, 30);
    g.A_Solid2(0, 0, 1, 1);
    g.A_Solid3(0, 0, 1, 0, 1, 1);
    g.A_Col(7, 0);
    g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
    g.A_SolidC(0, 0, 1, 1, 0, 0, 360, 5);
    g.A_SolidD(0, 0, 1, 1, 0, 0, 360, 0);
    g.A_SolidO(0, 0, 2, 1, 0, 0, 360, 1);
    g.A_SolidG(0, 0, 2, 1, 0, 0, 360, 1);
    g.A_Attr(16);
    g.A_Line(5, 5, 6, 6);
    // Taken before anything is written, as the reference for both rounds. 15 is the number of
    // adder calls above, so none of them was refused.
    const std::vector<std::string> added = entitytext::All(g, false);
    ASSERT_EQ(added.size(), 15u);

    for (const bool utf8 : {false, true}) {
        g.MojiCode = utf8;
        // S_Init and then S_EntAll choose what is written, so both must run before TempFileBytes;
        // the consumer program does the same before SaveTempFile.
        g.S_Init();
        g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        TJGdata back;
        back.OpenTempBytes(g.TempFileBytes());
        // The reader is not told the encoding; it has to recognise it from the bytes.
        EXPECT_EQ(back.MojiCode, utf8);
        EXPECT_EQ(entitytext::All(back, false), added);
        // Ends the round but leaves the entities in g, since the second round writes the same
        // store and compares it with the same list.
        g.StopJwwGaibu();
    }
}

}  // namespace
