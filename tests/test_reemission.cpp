// Re-emission of a whole store: the attribute steps of each kind, the overrides, the solid colour
// rule, polyline blocks and the Escape abort.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "BufferLines.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "NumberRecords.h"
#include "StorePeer.h"
#include "Support.h"

namespace {

using q907test::EscapeFrom;

// Runs S_EntAll with no override. The arguments are, in order, layer group, layer, colour, line
// type, width, text colour, cc and the RGB that goes with colour 10; -1 leaves a stored attribute
// as it is. The result is true when Escape aborted the run.
bool S_EntAllOff(TJGdata& g) {
    return g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
}
// Same arguments for the variant that gathers polyline members into "pl" ... "#" blocks.
bool S_EntAllpOff(TJGdata& g) {
    return g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
}

// The first list is taken by value, so shared constants such as kHead stay unchanged when lines
// are appended.
Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The lines that begin with the prefix.
Lines Only(const Lines& all, const std::string& prefix) {
    Lines out;
    for (const std::string& l : all) {
        // rfind with start position 0 can match only at the beginning of the line, so a prefix
        // occurring later in a record does not count.
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

TEST(ReEmission, TwoLinesOfDifferentWidths) {
    TJGdata g;
    // Without WidF no "lw" record is written, whatever width the entities hold.
    g.WidF = true;
    g.A_Wid(10);
    g.A_Line(0, 0, 1, 0);
    g.A_Wid(20);
    g.A_Line(0, 0, 2, 0);
    // Resets the attribute cache, so the first entity states its attributes in full; without it,
    // records the cache already holds would be left out.
    g.S_Init();
    EXPECT_FALSE(S_EntAllOff(g));
    // The second line differs from the first only in width, so "lw20" is its sole attribute
    // record. The closing layer group and layer are both 0, already in force, and add nothing.
    EXPECT_EQ(BufferLines(g),
              (Lines{"lg0", "ly0", "lc1", "lt1", "lw10", "0 0 1 0", "lw20", "0 0 2 0"}));
}

TEST(ReEmission, NothingToWriteLeavesBzAndTheClosingRecords) {
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> fill;
    };
    const Case cases[] = {
        {"empty", [](TJGdata&) {}},
        {"blocks only",
         [](TJGdata& g) {
             TJGdataTestPeer::AppendEnt(g, kEntBlk, g.EntBlk, g.EntBlkN).nam = u"B";
             TJGdataTestPeer::AppendEnt(g, kEntBlk, g.EntBlk, g.EntBlkN).nam = u"C";
         }},
        {"unknown kinds",
         [](TJGdata& g) {
             // None of the numbers 0, 16 and -1 is a kind the writer handles, so these entries
             // must yield neither an attribute record nor an entity record.
             g.SetEntNo(0, 0);
             g.SetEntNo(16, 0);
             g.SetEntNo(-1, 0);
         }},
    };
    for (const Case& c : cases) {
        for (const bool zusun : {false, true}) {
            // A new store for each combination, since the second run below depends on the cache
            // left by the first.
            TJGdata g;
            c.fill(g);
            g.Zusun = zusun;
            g.CurLGrp = 2;
            g.CurLay = 11;
            g.S_Init();
            EXPECT_FALSE(S_EntAllOff(g));
            // Layers are written as one hexadecimal digit, so layer 11 becomes "lyB".
            const Lines closing{"lg2", "lyB"};
            EXPECT_EQ(BufferLines(g), zusun ? Concat({"bz"}, closing) : closing) << c.name;
            // The cache now holds them: another run closes with nothing.
            g.StopJwwGaibu();
            // No S_Init comes before this run, so the cache survives. "bz" is not a cached
            // attribute and is written again when Zusun is set.
            EXPECT_FALSE(S_EntAllpOff(g));
            EXPECT_EQ(BufferLines(g), zusun ? Lines{"bz"} : Lines{}) << c.name;
        }
    }
}

// One entity of each kind with the attribute record below: which attribute steps each kind
// writes, in which order, with which entity record.
struct KindCase {
    const char* name;
    std::function<void(TJGdata&, const TJwwEntAttr&)> add;
    Lines want;
};

// gtest finds this overload through the namespace of KindCase and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class KindSteps : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindSteps, WritesItsAttributeStepsThenItsRecord) {
    TJGdata g;
    g.WidF = true;
    // The current layer group and layer equal those of the entity, so no closing records are added
    // and each expected list holds just the entity's own lines.
    g.CurLGrp = 1;
    g.CurLay = 2;
    // The values differ from step to step, so a step that read the wrong field would show: group
    // 1, layer 2, colour 3, line type 4, width 5, flags 1, which give lg1, ly2, lc3, lt4, lw5 and
    // z1.
    const TJwwEntAttr at{9, 1, 2, 3, 4, 5, 1};  // IPNo 9 is never written
    GetParam().add(g, at);
    ASSERT_EQ(g.EntN, 1);
    g.S_Init();
    EXPECT_FALSE(S_EntAllOff(g));
    EXPECT_EQ(BufferLines(g), GetParam().want);
}

// The font record expected from texts and dimensions for which no font was set.
const char* const kFont = "cn\"$<ＭＳ ゴシック>";

// Lines, circles and arcs write colour, line type and width. Points and marks give the colour as
// "pn" and skip the line type; texts use the cn and cc records instead. Solids have no line type,
// and only Solid2 and SolidE write a width. The flag record comes after the other attributes,
// directly before the entity record, or before "msg" for a dimension.
const KindCase kKindCases[] = {
    {"Line",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Line(at, 0, 0, 1, 1); },
     {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "0 0 1 1"}},
    {"Circle",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Circle(at, 1, 1, 2); },
     {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "ci 1 1 2"}},
    {"Arc",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Arc(at, 1, 1, 2, 0, 90, 0.5, 10); },
     {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "ci 1 1 2 0 90 0.5 10"}},
    {"Text",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Text(at, 1, 0, 0, 1, 0, u"t"); },
     {"lg1", "ly2", "cn1", "cc0", kFont, "z1", "cv 0 0 1 0 \"t"}},
    {"Point",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Ten(at, 5, 6); },
     {"lg1", "ly2", "pn3", "lw5", "z1", "pt 5 6"}},
    {"Mark",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Mark(at, 5, 6, 2, 45, 3); },
     {"lg1", "ly2", "pn3", "lw5", "z1", "pt 5 6 2 45 3"}},
    {"Dimension",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Dim(at, 0, 0, 3, 4, 1, 1, 1, 0, u"d"); },
     {"lg1", "ly2", "lc3", "lt4", "lw5", "cn1", "cc0", kFont, "z1", "msg", "0 0 3 4",
      "cs 1 1 1 0 \"d"}},
    {"Solid2",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Solid2(at, 0, 0, 1, 1); },
     {"lg1", "ly2", "lc3", "lw5", "z1", "sl 0 0 1 1"}},
    {"Solid3",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Solid3(at, 0, 0, 1, 0, 1, 1); },
     {"lg1", "ly2", "lc3", "z1", "sl 0 0 1 0 1 1"}},
    {"Solid4",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1); },
     {"lg1", "ly2", "lc3", "z1", "sl 0 0 1 0 1 1 0 1"}},
    {"SolidC",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_SolidC(at, 1, 2, 3, 1, 0, 0, 360, 5); },
     {"lg1", "ly2", "lc3", "z1", "sc 1 2 3 1 0 0 360 5"}},
    {"SolidE",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_SolidD(at, 1, 2, 3, 1, 0, 0, 360, 100); },
     {"lg1", "ly2", "lc3", "lw5", "z1", "se 1 2 3 1 0 0 360 100"}},
    {"SolidO",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_SolidO(at, 1, 2, 3, 1, 0, 0, 360, 2); },
     {"lg1", "ly2", "lc3", "z1", "so 1 2 3 1 0 0 360 2"}},
    {"SolidG",
     [](TJGdata& g, const TJwwEntAttr& at) { g.A_SolidG(at, 1, 2, 3, 1, 0, 0, 360, 2); },
     {"lg1", "ly2", "lc3", "z1", "sg 1 2 3 1 0 0 360 2"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(ReEmission, KindSteps, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReEmission, DimensionTakesEachAttributeFromItsOwnPart) {
    TJGdata g;
    g.WidF = true;
    g.A_Dim(0, 0, 10, 0, 2, 2, 1, 0, u"10");
    TJwwEntDim& d = g.EntDim[0];
    // The three parts hold conflicting values, so a value taken from the wrong part would appear
    // in the output. Layer group and layer must come from the dimension, colour, line type and
    // width from its line, and the text colour from its text.
    d.att = TJwwEntAttr{0, 1, 2, 9, 9, 9, 2};
    d.lin.att = TJwwEntAttr{0, 7, 7, 3, 4, 5, 4};
    d.txt.att = TJwwEntAttr{0, 8, 8, 6, 8, 8, 8};
    // Style 0 makes the cn record carry its own sizes and colour: 2.5, 3.5 and 0.5 from the fields
    // below, then colour 6 from the text's attributes.
    d.txt.cn = 0;
    d.txt.mw = 2.5;
    d.txt.mh = 3.5;
    d.txt.md = 0.5;
    d.txt.cc = 4;
    d.txt.fo = u"G";
    g.S_Init();
    S_EntAllOff(g);
    // Flags are bits: 2 gives "z2" and 4 gives "z3". Those of the dimension and its line are
    // joined, while the text's 8 is not written. The run ends with lg0 and ly0 because the
    // dimension left group 1, layer 2 in force.
    EXPECT_EQ(BufferLines(g),
              (Lines{"lg1", "ly2", "lc3", "lt4", "lw5", "cn0 2.5 3.5 0.5 6", "cc4", "cn\"$G", "z2",
                     "z3", "msg", "0 0 10 0", "cs 2 2 1 0 \"10", "lg0", "ly0"}));
}

// The reader ties flags written before "msg" to the dimension's line, those after the line to
// the dimension itself; either way they must come out again, round after round.
TEST(ReEmission, DimensionFlagsSurviveRepeatedRoundTrips) {
    // Both inputs hold the same dimension and flags and differ only in where the flag lines stand,
    // so both must give the same two flag records.
    for (const char* host : {"z1\r\nz4\r\nmsg\r\n0 0 10 0\r\ncs 0 0 1 0 \"10\r\n",
                             "msg\r\n0 0 10 0\r\nz1\r\nz4\r\ncs 0 0 1 0 \"10\r\n"}) {
        std::string bytes = host;
        for (int round = 0; round < 3; ++round) {
            TJGdata g;
            g.OpenTempBytes(bytes);
            ASSERT_EQ(g.EntDimN, 1);
            g.S_Init();
            S_EntAllOff(g);
            EXPECT_EQ(Only(BufferLines(g), "z"), (Lines{"z1", "z4"})) << host << round;
            // The output is the next round's input, so a flag that got lost or doubled on the way
            // would show up in a later round.
            bytes = g.TempFileBytes();
        }
    }
}

// A dropped entity keeps the attribute records before it (they stay in force for the next), but
// not its flags: the host would give them to the entity after it.
TEST(ReEmission, FlagsOfADroppedEntityDoNotPassToTheNextOne) {
    TJGdata g;
    g.A_Attr(1);
    g.A_Line(0, 0, 1, 0);
    g.A_Attr(2);
    g.A_Line(0, 0, 2, 0);
    // The end point is changed after the line is stored, so that the store still holds the entity
    // and it is the writer that meets the zero length.
    g.EntLine[1].x2 = 0;  // degenerate: the writer drops it
    g.A_Attr(4);
    g.A_Solid3(0, 0, 1, 0, 1, 1);
    // Moves the third corner onto the first, (0,0), which leaves a triangle without area for the
    // writer to drop.
    g.EntSld3[0].x3 = 0;
    g.EntSld3[0].y3 = 0;
    g.A_Attr(16);
    g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"d");
    // Gives the dimension's line zero length, which drops the whole dimension, text included.
    g.EntDim[0].lin.x2 = 0;
    g.A_Attr(0);
    g.A_Col(5, 0);
    g.A_Circle(0, 0, 1);
    g.S_Init();
    S_EntAllOff(g);
    // No flag record follows "z1", though the three dropped entities had flags 2, 4 and 16. The
    // cn, cc and font records of the dropped dimension remain, and the circle adds only its
    // colour.
    EXPECT_EQ(BufferLines(g), (Lines{"lg0", "ly0", "lc1", "lt1", "z1", "0 0 1 0", "cn1", "cc0",
                                     "cn\"$<ＭＳ ゴシック>", "lc5", "ci 0 0 1"}));
}

TEST(ReEmission, OnlyChangedAttributesAreWrittenBetweenEntities) {
    TJGdata g;
    g.WidF = true;
    g.A_Line(0, 0, 1, 0);
    g.A_Circle(0, 0, 1);  // same attributes: no record
    g.A_Col(5, 0);
    g.A_Line(0, 0, 2, 0);
    g.A_LGrp(3);
    g.A_Line(0, 0, 3, 0);  // a new group restates the layer
    g.A_PCol(5, 0);
    g.A_Ten(1, 1);
    g.S_Init();
    S_EntAllOff(g);
    // The fourth entity changes only the group, yet "ly0" follows "lg3" although the layer is
    // still 0. The point states its colour as "pn5" but no width, as width 0 is already in force.
    // The last two records bring back the current group and layer.
    EXPECT_EQ(BufferLines(g),
              (Lines{"lg0", "ly0", "lc1", "lt1", "lw0", "0 0 1 0", "ci 0 0 1", "lc5", "0 0 2 0",
                     "lg3", "ly0", "0 0 3 0", "pn5", "pt 1 1", "lg0", "ly0"}));
}

// A store of a line, a point, a text of style 3, a solid of colour 4 and one of colour 10.
struct MixedStore {
    TJGdata g;
    // Fills the store and calls S_Init, so a test can call S_EntAll directly. With widF false the
    // widths are stored but no width record may come out.
    explicit MixedStore(bool widF = true) {
        g.WidF = widF;
        g.A_LGrp(2);
        g.A_Lay(3);
        g.A_Col(4, 0);
        g.A_Ltp(2, 0);
        g.A_Wid(15);
        g.A_Line(0, 0, 1, 0);
        g.A_PCol(6, 0);
        g.A_Ten(1, 1);
        g.A_Mjs(3, 0, 0, 0, 0, 0);
        g.A_Mbs(1);
        g.A_Font(u"F");
        g.A_Text(0, 0, 0, 1, 0, u"t");
        g.A_Solid2(0, 0, 1, 1);
        g.A_Col(10, 0);
        // Sets the RGB value that the solid of colour 10 writes behind its colour, as in "lc10
        // 255".
        g.A_SCol(255);
        g.A_Solid3(0, 0, 1, 0, 1, 1);
        g.A_LGrp(5);
        g.A_Lay(6);
        g.A_Line(0, 0, 2, 0);
        // The last line lies in group 5, layer 6, so returning to 2 and 3 makes the closing
        // records visible in the output.
        g.CurLGrp = 2;
        g.CurLay = 3;
        g.S_Init();
    }
};

TEST(Overrides, SwitchedOffTheStoredAttributesAreWritten) {
    MixedStore s;
    EXPECT_FALSE(S_EntAllOff(s.g));
    // The solid of colour 4 adds no colour record because the line already set "lc4". The last
    // line has colour 10, in force since the solid before it, so it writes only its new group and
    // layer.
    EXPECT_EQ(BufferLines(s.g), (Lines{"lg2",        "ly3",      "lc4",
                                       "lt2",        "lw15",     "0 0 1 0",
                                       "pn6",        "pt 1 1",   "cn3",
                                       "cc1",        "cn\"$F",   "ch 0 0 1 0 \"t",
                                       "sl 0 0 1 1", "lc10 255", "sl 0 0 1 0 1 1",
                                       "lg5",        "ly6",      "0 0 2 0",
                                       "lg2",        "ly3"}));
}

TEST(Overrides, LayerGroupAndLayerOnlyWithinZeroToFifteen) {
    const struct {
        int32_t a1, a2;
        Lines lg, ly;
    } cases[] = {
        {-1, -1, {"lg2", "lg5", "lg2"}, {"ly3", "ly6", "ly3"}},
        {16, 16, {"lg2", "lg5", "lg2"}, {"ly3", "ly6", "ly3"}},
        {0, 15, {"lg0", "lg2"}, {"lyF", "ly3"}},
        {2, -7, {"lg2"}, {"ly3", "ly6", "ly3"}},
    };
    for (const auto& c : cases) {
        MixedStore s;
        s.g.S_EntAll(c.a1, c.a2, -1, -1, -1, -1, -1, 0);
        const Lines out = BufferLines(s.g);
        EXPECT_EQ(Only(out, "lg"), c.lg) << c.a1;
        EXPECT_EQ(Only(out, "ly"), c.ly) << c.a2;
    }
}

TEST(Overrides, ColourTenGivesSolidsTheOverrideRgb) {
    MixedStore s;
    s.g.S_EntAll(-1, -1, 10, -1, -1, -1, -1, 65280);
    // The line gets a plain "lc10"; the RGB value joins the record only at the first solid. The
    // second solid has the same override and repeats nothing. The text keeps "cn3", since the
    // colour override does not reach it.
    EXPECT_EQ(BufferLines(s.g), (Lines{"lg2",        "ly3",        "lc10",
                                       "lt2",        "lw15",       "0 0 1 0",
                                       "pn10",       "pt 1 1",     "cn3",
                                       "cc1",        "cn\"$F",     "ch 0 0 1 0 \"t",
                                       "lc10 65280", "sl 0 0 1 1", "sl 0 0 1 0 1 1",
                                       "lg5",        "ly6",        "0 0 2 0",
                                       "lg2",        "ly3"}));
}

TEST(Overrides, OtherColourReplacesTheSolidColourRule) {
    MixedStore s;
    s.g.S_EntAll(-1, -1, 7, -1, -1, -1, -1, 65280);
    const Lines out = BufferLines(s.g);
    // Even the solid stored with colour 10 and its own RGB falls under "lc7", so one colour record
    // serves the whole run and 65280 is not written.
    EXPECT_EQ(Only(out, "lc"), Lines{"lc7"});
    EXPECT_EQ(Only(out, "pn"), Lines{"pn7"});
}

TEST(Overrides, LineTypeWidthTextColourAndCc) {
    MixedStore s;
    s.g.S_EntAll(-1, -1, -1, 9, 30, 8, 5, 0);
    // The text of style 3 comes out as "cn0 3 3 0 8": style 0 with sizes written out, the form of
    // the record that can carry the overriding text colour 8. The point keeps "pn6", as the text
    // colour does not apply to it.
    EXPECT_EQ(BufferLines(s.g), (Lines{"lg2",        "ly3",      "lc4",
                                       "lt9",        "lw30",     "0 0 1 0",
                                       "pn6",        "pt 1 1",   "cn0 3 3 0 8",
                                       "cc5",        "cn\"$F",   "ch 0 0 1 0 \"t",
                                       "sl 0 0 1 1", "lc10 255", "sl 0 0 1 0 1 1",
                                       "lg5",        "ly6",      "0 0 2 0",
                                       "lg2",        "ly3"}));
}

TEST(Overrides, WriterClampsApplyToOverrides) {
    MixedStore s;
    // Width 30001 and cc 9 are out of range and come out as 0, not as the nearest permitted value.
    // The -5 has no effect because the colour is not overridden.
    s.g.S_EntAll(-1, -1, -1, -1, 30001, -1, 9, -5);
    const Lines out = BufferLines(s.g);
    EXPECT_EQ(Only(out, "lw"), Lines{"lw0"});
    EXPECT_EQ(Only(out, "cc"), Lines{"cc0"});
}

TEST(Overrides, WidthsNeedWidthRecordsInTheInput) {
    MixedStore s(false);
    s.g.S_EntAll(-1, -1, -1, -1, 30, -1, -1, 0);
    EXPECT_TRUE(Only(BufferLines(s.g), "lw").empty());
}

TEST(ReEmission, ToolCallKeepsTheOrderOfArrival) {
    MixedStore s;
    s.g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    TJGdata back;
    back.OpenTempBytes(s.g.TempFileBytes());
    // The closing group and layer records are not entities, so the counts must agree. This has to
    // hold before the loop indexes both stores with one counter.
    ASSERT_EQ(back.EntN, s.g.EntN);
    for (int32_t i = 0; i < back.EntN; ++i) EXPECT_EQ(back.EntNo[i].yn, s.g.EntNo[i].yn) << i;
}

// Lines with their polyline numbers, in order of arrival, around one circle.
struct PolylineStore {
    TJGdata g;
    void Line(double x, int32_t crv) {
        g.A_Line(0, 0, x, 0);
        // A_Line takes no polyline number, so it is set on the line just appended. Number 0 means
        // the line belongs to no polyline.
        g.EntLine[static_cast<size_t>(g.EntLineN - 1)].CrvNo = crv;
    }
    void Circle() { g.A_Circle(0, 0, 9); }
    Lines EntAll() {
        // S_Init before each run makes each output start with the full attribute records, so one
        // store can be written both ways and compared.
        g.S_Init();
        S_EntAllOff(g);
        return TakeLines(g);
    }
    Lines EntAllp() {
        g.S_Init();
        S_EntAllpOff(g);
        return TakeLines(g);
    }
};

// What the first entity writes with default attributes. There is no "lw" because WidF is not set,
// and no closing records because group and layer stay 0.
const Lines kHead{"lg0", "ly0", "lc1", "lt1"};

TEST(Polylines, MembersFollowAllOtherEntitiesAsOneBlock) {
    PolylineStore s;
    s.Circle();    // D
    s.Line(2, 1);  // B
    s.Line(3, 1);  // C
    s.Line(1, 0);  // A
    // The loose line arrived last but still comes before the block, which is written only after
    // the pass over all other entities.
    EXPECT_EQ(s.EntAllp(), Concat(kHead, {"ci 0 0 9", "0 0 1 0", "pl", "0 0 2 0", "0 0 3 0", "#"}));
    // Without polylines the members are plain lines in their order of arrival.
    EXPECT_EQ(s.EntAll(), Concat(kHead, {"ci 0 0 9", "0 0 2 0", "0 0 3 0", "0 0 1 0"}));
}

TEST(Polylines, BlocksInAscendingNumberMembersInArrivalOrder) {
    PolylineStore s;
    // The end point encodes polyline and place: 31 is the first member of polyline 3, 12 the
    // second of polyline 1. Number 3 arrives first but must be written last.
    s.Line(31, 3);
    s.Circle();
    s.Line(11, 1);
    s.Line(32, 3);
    s.Line(12, 1);
    s.Line(33, 3);
    EXPECT_EQ(s.EntAllp(), Concat(kHead, {"ci 0 0 9", "pl", "0 0 11 0", "0 0 12 0", "#", "pl",
                                          "0 0 31 0", "0 0 32 0", "0 0 33 0", "#"}));
}

TEST(Polylines, SingleMemberStillFormsABlock) {
    PolylineStore s;
    s.Line(1, 2);
    EXPECT_EQ(s.EntAllp(), Concat(kHead, {"pl", "0 0 1 0", "#"}));
}

TEST(Polylines, AdjacentMembersOfDifferentPolylinesGetTheirOwnBlocks) {
    PolylineStore s;
    // The members alternate between the two polylines, so a writer that merely opened a new block
    // at each change of number would give four blocks instead of two.
    s.Line(11, 1);
    s.Line(21, 2);
    s.Line(12, 1);
    s.Line(22, 2);
    EXPECT_EQ(s.EntAllp(), Concat(kHead, {"pl", "0 0 11 0", "0 0 12 0", "#", "pl", "0 0 21 0",
                                          "0 0 22 0", "#"}));
}

TEST(Polylines, BlockOpensAfterTheLayerStepsAndHoldsLaterAttributeRecords) {
    PolylineStore s;
    s.g.A_Attr(1);
    s.Line(1, 1);
    s.g.A_Attr(0);
    s.g.A_Col(5, 0);
    s.Line(2, 1);
    // Layer, colour and line type of the first member come before "pl", but its flag record comes
    // after it. The second member's colour change is written inside the block without closing it.
    EXPECT_EQ(s.EntAllp(), Concat(kHead, {"pl", "z1", "0 0 1 0", "lc5", "0 0 2 0", "#"}));
}

TEST(Polylines, ZeroLengthFirstMemberStillOpensTheBlock) {
    PolylineStore s;
    s.g.A_Attr(2);
    s.Line(2, 1);
    s.g.EntLine[0].x2 = 0;
    s.g.A_Attr(0);
    s.Line(3, 1);
    // The first member is dropped together with its flag, so no "z2" appears, but "pl" must still
    // be written or the closing "#" would have no opening.
    EXPECT_EQ(s.EntAllp(), Concat(kHead, {"pl", "0 0 3 0", "#"}));
}

TEST(Escape, HeldAtTheStartEmptiesTheBufferBeforeAnyEntity) {
    // The argument is the number of the poll from which Escape counts as pressed; 0 means it is
    // never pressed and polls are only counted.
    const EscapeFrom esc(1);
    TJGdata g;
    g.Zusun = true;
    g.A_Line(0, 0, 1, 0);
    g.S_Init();
    g.SendMem(u"hd");
    EXPECT_TRUE(S_EntAllOff(g));
    EXPECT_EQ(EscapeFrom::Polls(), 1);
    // The closing records still follow the reset cache.
    EXPECT_EQ(BufferLines(g), (Lines{"lg0", "ly0"}));

    // With a cache that already holds them, nothing follows: the file says "hq" alone.
    g.StopJwwGaibu();
    EXPECT_TRUE(S_EntAllOff(g));
    EXPECT_EQ(g.t_MemN, 0);
    EXPECT_EQ(g.TempFileBytes(), "hq\r\n");

    // With the cache reset, the variant with polylines again has closing records to write after
    // the abort.
    g.S_Init();
    g.SendMem(u"hd");
    EXPECT_TRUE(S_EntAllpOff(g));
    EXPECT_EQ(BufferLines(g), (Lines{"lg0", "ly0"}));
}

TEST(Escape, PolledOnlyAtEveryHundredthPosition) {
    for (const int n : {1, 99, 100, 101, 200, 201, 250}) {
        const EscapeFrom esc(0);
        TJGdata g;
        for (int i = 0; i < n; ++i) g.A_Line(0, 0, 1 + i, 0);
        g.S_Init();
        EXPECT_FALSE(S_EntAllOff(g));
        // The poll falls on positions 0, 100, 200 and so on, so the count is n / 100 rounded up:
        // 100 lines give 1 poll, 101 give 2, and 250 give 3.
        EXPECT_EQ(EscapeFrom::Polls(), (n + 99) / 100) << n;
        // Four attribute records from the first line, then one record per line. The lines share
        // all attributes, so nothing else is written.
        EXPECT_EQ(g.t_MemN, 4 + n) << n;
    }
}

TEST(Escape, AbortAtTheSecondPollDropsWhatWasWritten) {
    const EscapeFrom esc(2);
    TJGdata g;
    for (int i = 0; i < 150; ++i) g.A_Line(0, 0, 1 + i, 0);
    g.S_Init();
    g.SendMem(u"hd");
    // The polls fall before entities 0 and 100, so the abort comes with 100 of the 150 lines
    // already written, and all of them are discarded.
    EXPECT_TRUE(S_EntAllOff(g));
    EXPECT_EQ(EscapeFrom::Polls(), 2);
    EXPECT_EQ(g.t_MemN, 0);  // layer group and layer 0 were written before: nothing to close
}

TEST(Escape, PolledOncePerPolylineInTheSecondPass) {
    {
        const EscapeFrom esc(0);
        PolylineStore s;
        s.Line(1, 1);
        s.Line(2, 4);
        s.Line(3, 4);
        s.Line(4, 9);
        s.EntAllp();
        // One poll at position 0 of the first pass, then one for each of the polylines 1, 4 and 9.
        // The two members of polyline 4 share a poll.
        EXPECT_EQ(EscapeFrom::Polls(), 1 + 3);
    }
    {
        const EscapeFrom esc(3);  // pressed before the second block
        PolylineStore s;
        s.Circle();
        s.Line(1, 1);
        s.Line(2, 4);
        s.g.S_Init();
        s.g.SendMem(u"hd");
        EXPECT_TRUE(S_EntAllpOff(s.g));
        EXPECT_EQ(EscapeFrom::Polls(), 3);
        // The first pass uses poll 1 and polyline 1 poll 2, so the abort at poll 3 also removes a
        // finished block. The cache still holds group and layer 0, so no closing record follows.
        EXPECT_EQ(s.g.t_MemN, 0);
    }
}

// The records of lines, circles and arcs, held in the buffer as their numbers, carry the texts
// DblToTxt gives for their entities' values, with entities the writers drop (a line of one
// point, a circle without a radius, an arc without a flattening) and points in between.
TEST(ReEmission, NumberRecordsCarryTheTextsOfTheirValues) {
    // Cycles through the table of difficult values, so an index of whatever size stays within it.
    const auto v = [](int i) {
        return kAwkwardReals[static_cast<std::size_t>(i) % std::size(kAwkwardReals)];
    };
    // Builds the expected line from the same values; an empty head gives the bare number record of
    // a line.
    const auto text = [](std::initializer_list<double> reals, const char16_t* head) {
        return ToUtf8(NumbersRecord(head, reals));
    };
    TJGdata g;
    Lines want;
    for (int i = 0; i < 60000; ++i) {
        const double a = v(i) + i, b = v(i + 3), c = v(i + 7) - i - 1;
        switch (i % 7) {
            case 0:
                g.A_Circle(a, b, 1.0 + i);
                // Among multiples of 7 this picks every 350th index. The radius is zeroed only
                // after the circle is stored, and nothing is added to the expected lines because
                // the writer drops it.
                if (i % 50 == 0) {
                    g.EntCirc[static_cast<std::size_t>(g.EntCircN) - 1].cr = 0;
                } else {
                    want.push_back(text({a, b, 1.0 + i}, u"ci"));
                }
                break;
            case 1:
                g.A_Arc(a, b, 2.0, c, v(i), 0.5, v(i + 1));
                if (i % 40 == 1) {
                    g.EntArc[static_cast<std::size_t>(g.EntArcN) - 1].he = 0;
                } else {
                    want.push_back(text({a, b, 2.0, c, v(i), 0.5, v(i + 1)}, u"ci"));
                }
                break;
            // Points interrupt the run of number records. They are not in the expected list, and
            // the filter below leaves out their "pt" lines.
            case 2:
                g.A_Ten(a, b);
                break;
            default:
                g.A_Line(a, b, c, a);
                if (i % 30 == 3) {
                    TJwwEntLine& e = g.EntLine[static_cast<std::size_t>(g.EntLineN) - 1];
                    e.x2 = e.x1;
                    e.y2 = e.y1;
                } else {
                    want.push_back(text({a, b, c, a}, u""));
                }
        }
    }
    g.S_Init();
    EXPECT_FALSE(S_EntAllOff(g));
    Lines got;
    for (const std::string& l : BufferLines(g)) {
        // A line's record starts with a digit or a minus sign, unlike the attribute records. The
        // cast is needed because isdigit is undefined for negative char values, which UTF-8 bytes
        // of the font name can be.
        const bool line =
            !l.empty() && (std::isdigit(static_cast<unsigned char>(l[0])) || l[0] == '-');
        if (line || l.rfind("ci ", 0) == 0) got.push_back(l);
    }
    // Must stop the test on a mismatch, since the loop below reads both lists with one index.
    ASSERT_EQ(got.size(), want.size());
    int wrong = 0;
    for (std::size_t k = 0; k < want.size(); ++k) {
        // The counter rises only on a mismatch, and at most five are reported, so one systematic
        // error does not flood the log with tens of thousands of lines.
        if (got[k] != want[k] && ++wrong <= 5) ADD_FAILURE() << got[k] << " != " << want[k];
    }
}

}  // namespace
