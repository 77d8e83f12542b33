// The drawing store: initial values, block growth whichever way entries arrive, the order
// list, colours and converters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BlockLength.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "StorePeer.h"

namespace {

using Peer = TJGdataTestPeer;

// Goes through the store's own append, so the line array, its count and the order list advance
// together. Use the returned reference at once: a later append can grow the array and move its
// entries.
TJwwEntLine& AddLine(TJGdata& g) {
    return Peer::AppendEnt(g, kEntLine, g.EntLine, g.EntLineN);
}
TJwwEntCircle& AddCircle(TJGdata& g) {
    return Peer::AppendEnt(g, kEntCirc, g.EntCirc, g.EntCircN);
}

// Every value DataInit sets, checked on a store in any state.
void ExpectInitialValues(TJGdata& g) {
    EXPECT_FALSE(g.MojiCode);
    EXPECT_EQ(g.Jikukaku, 0.0);
    EXPECT_TRUE(g.ZumenFile.empty());
    for (double s : g.LGrpScale) EXPECT_EQ(s, 1.0);
    EXPECT_EQ(g.ZumenXsize, 1189.0);
    EXPECT_EQ(g.ZumenYsize, 841.0);
    // Entries count from 1 here; entry 0 is not checked.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(g.Mojisyu[k].mw, 3.0) << k;
        EXPECT_EQ(g.Mojisyu[k].mh, 3.0) << k;
        EXPECT_EQ(g.Mojisyu[k].md, 0.0) << k;
        EXPECT_EQ(g.Mojisyu[k].mc, 2) << k;
    }
    EXPECT_FALSE(g.Zusun);
    EXPECT_EQ(g.AreaX1, 0.0);
    EXPECT_EQ(g.AreaY1, 0.0);
    EXPECT_EQ(g.AreaX2, 0.0);
    EXPECT_EQ(g.AreaY2, 0.0);

    EXPECT_EQ(g.CurLGrp, 0);
    EXPECT_EQ(g.CurLay, 0);
    EXPECT_EQ(g.CurCol, 1);
    EXPECT_EQ(g.CurLtp, 1);
    EXPECT_EQ(g.CurWid, 0);
    EXPECT_EQ(g.CurMjs, 1);
    // The current text values start at 2.0 and colour 1, not at the 3.0 and colour 2 of the
    // Mojisyu entries above, so neither set can be derived from the other.
    EXPECT_EQ(g.CurMjsW, 2.0);
    EXPECT_EQ(g.CurMjsH, 2.0);
    EXPECT_EQ(g.CurMjsD, 0.0);
    EXPECT_EQ(g.CurMjsC, 1);
    EXPECT_TRUE(g.CurFont.empty());

    // These sizes are asserted because the loops below index the lists. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(g.LGrpStat.size(), 16u);
    ASSERT_EQ(g.LGrpName.size(), 16u);
    ASSERT_EQ(g.LayStat.size(), 256u);
    ASSERT_EQ(g.LayName.size(), 256u);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(g.LGrpStat[k], 0);
        EXPECT_TRUE(g.LGrpName[k].empty());
    }
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(g.LayStat[k], 0);
        EXPECT_TRUE(g.LayName[k].empty());
    }
    ASSERT_EQ(g.IPoints.size(), 100u);
    for (const auto& p : g.IPoints) {
        EXPECT_FALSE(p.flg);
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 0.0);
        EXPECT_EQ(p.sta, 0);
    }
    EXPECT_EQ(g.IPointN, 0);
    EXPECT_FALSE(g.WidF);

    // The peer hands out references to the private flags, so their addresses can be gathered and
    // checked in one loop. All of them start true.
    for (bool* f : {&Peer::FlgLGrp(g), &Peer::FlgLay(g), &Peer::FlgCol(g), &Peer::FlgLtp(g),
                    &Peer::FlgWid(g), &Peer::FlgMjs(g), &Peer::FlgMbs(g), &Peer::FlgFont(g),
                    &Peer::FlgPCol(g), &Peer::FlgSCol(g)}) {
        EXPECT_TRUE(*f);
    }
    EXPECT_EQ(Peer::IPNo(g), 0);
    EXPECT_EQ(Peer::LGrp(g), 0);
    EXPECT_EQ(Peer::Lay(g), 0);
    EXPECT_EQ(Peer::Col(g), 1);
    EXPECT_EQ(Peer::Ltp(g), 1);
    EXPECT_EQ(Peer::Wid(g), 0);
    EXPECT_EQ(Peer::Mjs(g), 1);
    EXPECT_EQ(Peer::MjsW(g), 2.0);
    EXPECT_EQ(Peer::MjsH(g), 2.0);
    EXPECT_EQ(Peer::MjsD(g), 0.0);
    EXPECT_EQ(Peer::MjsC(g), 1);
    EXPECT_EQ(Peer::Mbs(g), 0);
    // The carried font starts with a name in angle brackets although CurFont starts empty, so a
    // check of one says nothing about the other.
    EXPECT_EQ(Peer::Font(g), u"<ＭＳ ゴシック>");
    EXPECT_EQ(Peer::Attr(g), 0);
    EXPECT_EQ(Peer::CrvNo(g), 0);
    EXPECT_FALSE(Peer::CrvFl(g));
    EXPECT_FALSE(Peer::DimFl(g));
    EXPECT_EQ(Peer::PtCol(g), 1);
    EXPECT_EQ(Peer::SlCol(g), 0);

    // The one entity that does not start as all zeros: it runs from (0, 0) to (1, 0), with colour
    // and line type 1.
    const TJwwEntLine& s = g.EntSunLine;
    EXPECT_EQ(s.att.IPNo, 0);
    EXPECT_EQ(s.att.LGrp, 0);
    EXPECT_EQ(s.att.Lay, 0);
    EXPECT_EQ(s.att.Col, 1);
    EXPECT_EQ(s.att.Ltp, 1);
    EXPECT_EQ(s.att.Wid, 0);
    EXPECT_EQ(s.att.Attr, 0);
    EXPECT_EQ(s.CrvNo, 0);
    EXPECT_EQ(s.x1, 0.0);
    EXPECT_EQ(s.y1, 0.0);
    EXPECT_EQ(s.x2, 1.0);
    EXPECT_EQ(s.y2, 0.0);

    // Counts and array lengths are checked separately, because either can be zero without the
    // other: arrays hold spare room beyond the count, and DataFree empties arrays while leaving
    // counts.
    const int32_t counts[] = {g.EntN,     g.EntLineN, g.EntCircN, g.EntArcN,  g.EntTextN,
                              g.EntPntN,  g.EntMarkN, g.EntDimN,  g.EntBlkN,  g.EntSld2N,
                              g.EntSld3N, g.EntSld4N, g.EntSldCN, g.EntSldEN, g.EntSldON,
                              g.EntSldGN, g.t_MemN,   g.t_PLineN};
    for (int32_t c : counts) EXPECT_EQ(c, 0);
    const std::size_t sizes[] = {
        g.EntNo.size(),   g.EntLine.size(), g.EntCirc.size(), g.EntArc.size(),  g.EntText.size(),
        g.EntPnt.size(),  g.EntMark.size(), g.EntDim.size(),  g.EntBlk.size(),  g.EntSld2.size(),
        g.EntSld3.size(), g.EntSld4.size(), g.EntSldC.size(), g.EntSldE.size(), g.EntSldO.size(),
        g.EntSldG.size(), g.t_Mem.size(),   g.t_PLine.size()};
    for (std::size_t s2 : sizes) EXPECT_EQ(s2, 0u);
    EXPECT_EQ(g.aCol, 0);
    EXPECT_EQ(g.aSCol, 0);
}

TEST(Store, NewStoreHoldsInitialValues) {
    TJGdata g;
    ExpectInitialValues(g);
    // Checked here and not in the helper, because the helper also runs after DataInit, which keeps
    // these numbers.
    for (int32_t v : g.RGB) EXPECT_EQ(v, 0);
}

// Every way an entry arrives grows its array in blocks of 1000: the store's own append, an
// adder, the reader (with circles in between, so that the order list grows twice as fast) and
// the output buffer. Entry k holds the value k + 1, so that zero-filled room shows as 0.
struct GrowthCase {
    const char* name;
    // Must leave the value k + 1 in entry k, in the same field that `value` reads back.
    std::function<void(TJGdata&, int32_t n)> fill;  // n entries into a fresh store
    std::function<std::size_t(const TJGdata&)> length;
    std::function<int32_t(const TJGdata&)> count;
    // Also called for k at or past the count, up to the array's length, so it must turn unused
    // room into 0.
    std::function<double(const TJGdata&, int32_t k)> value;
    int32_t yn;  // kind code in the order list; 0: not an entity
};

// n entries into a fresh store: the count, the array's length, the entries and the room after
// them, and, for an entity, its entries in the order list.
void ExpectGrowth(const GrowthCase& c, int32_t n) {
    TJGdata g;
    c.fill(g, n);
    ASSERT_EQ(c.count(g), n);
    ASSERT_EQ(c.length(g), BlockLength(n));
    // Runs over the whole array and not just the count. With n = 1001, entry 1000 must hold 1001
    // and every entry from 1001 on must read 0.
    for (int32_t k = 0; k < static_cast<int32_t>(c.length(g)); ++k) {
        const double want = k < n ? k + 1 : 0;
        ASSERT_EQ(c.value(g, k), want) << "entry " << k;
    }
    if (c.yn == 0) return;
    // The order list is sized by the total of all kinds, not by n: in the reader case 1000 lines
    // come with 1000 circles, so EntN is 2000.
    EXPECT_EQ(g.EntNo.size(), BlockLength(g.EntN));
    int32_t next = 0;
    for (int32_t k = 0; k < g.EntN; ++k) {
        // Other kinds are skipped. Those of the tested kind must carry 0, 1, 2 and so on in order,
        // so a repeated, missing or swapped index stops the test here.
        if (g.EntNo[std::size_t(k)].yn == c.yn) {
            ASSERT_EQ(g.EntNo[std::size_t(k)].no, next++) << "order entry " << k;
        }
    }
    // Catches entries absent from the end of the order list, which the loop alone would not
    // notice.
    EXPECT_EQ(next, n);
}

TEST(Store, ArraysGrowInBlocksOfAThousand) {
    const GrowthCase cases[] = {
        {"append",
         [](TJGdata& g, int32_t n) {
             for (int32_t k = 0; k < n; ++k) AddLine(g).x1 = k + 1;
         },
         [](const TJGdata& g) { return g.EntLine.size(); },
         [](const TJGdata& g) { return g.EntLineN; },
         [](const TJGdata& g, int32_t k) { return g.EntLine[std::size_t(k)].x1; }, kEntLine},
        {"adder",
         [](TJGdata& g, int32_t n) {
             // The value sits in x2, so each line also has a different length, from 1 up to n.
             for (int32_t k = 0; k < n; ++k) g.A_Line(0, 0, k + 1, 0);
         },
         [](const TJGdata& g) { return g.EntLine.size(); },
         [](const TJGdata& g) { return g.EntLineN; },
         [](const TJGdata& g, int32_t k) { return g.EntLine[std::size_t(k)].x2; }, kEntLine},
        {"reader",
         [](TJGdata& g, int32_t n) {
             std::string bytes;
             for (int32_t k = 0; k < n; ++k) {
                 // Each pass writes a circle and then a line, so the two kinds alternate in the
                 // order list. The line's last number, its y2, carries the value.
                 bytes += "ci 0 0 1\r\n0 0 1 " + std::to_string(k + 1) + "\r\n";
             }
             g.OpenTempBytes(bytes);
         },
         [](const TJGdata& g) { return g.EntLine.size(); },
         [](const TJGdata& g) { return g.EntLineN; },
         [](const TJGdata& g, int32_t k) { return g.EntLine[std::size_t(k)].y2; }, kEntLine},
        {"output buffer",
         [](TJGdata& g, int32_t n) {
             for (int32_t k = 0; k < n; ++k) g.SendMem(IntToTxt(k + 1));
         },
         [](const TJGdata& g) { return g.t_Mem.size(); }, [](const TJGdata& g) { return g.t_MemN; },
         [](const TJGdata& g, int32_t k) {
             const std::u16string& s = g.t_Mem[std::size_t(k)];
             // std::stod throws on an empty string, so unused room has to be turned into 0 before
             // the conversion.
             return s.empty() ? 0.0 : std::stod(ToUtf8(s));
         },
         0},
    };
    for (const GrowthCase& c : cases) {
        // 999, 1000 and 1001 lie on both sides of the first block's end, and 2500 needs a third
        // block.
        for (int32_t n : {1, 999, 1000, 1001, 2500}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " entries");
            // A fatal failure returns from ExpectGrowth only, so the remaining combinations still
            // run; the trace tells which one failed.
            ExpectGrowth(c, n);
        }
    }
}

TEST(Store, OrderListFollowsArrival) {
    TJGdata g;
    AddLine(g);
    AddCircle(g);
    AddLine(g);
    AddCircle(g);
    AddLine(g);
    EXPECT_EQ(g.EntN, 5);
    // Each pair is a kind code and an index within that kind, both from 0 upwards for the index.
    // The third arrival is the second line, hence {1, 1}, and the fifth is the third line, {1, 2}.
    const TJwwEntNo expected[] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(g.EntNo[k].yn, expected[k].yn) << k;
        EXPECT_EQ(g.EntNo[k].no, expected[k].no) << k;
    }
    EXPECT_EQ(g.EntLineN, 3);
    EXPECT_EQ(g.EntCircN, 2);

    // SetEntNo alone appends to the order list only.
    g.SetEntNo(kEntSldG, 41);
    EXPECT_EQ(g.EntN, 6);
    EXPECT_EQ(g.EntNo[5].yn, kEntSldG);
    EXPECT_EQ(g.EntNo[5].no, 41);
    // Index 41 is recorded although the array has no entries, so keeping the order list in step
    // with the arrays and counts is up to the caller.
    EXPECT_EQ(g.EntSldGN, 0);
}

TEST(Store, EntitiesTakeTheCarriedAttributes) {
    TJGdata g;
    // Seven different values, none of them an initial one, so a field that is skipped or swapped
    // with another shows.
    Peer::IPNo(g) = 3;
    Peer::LGrp(g) = 4;
    Peer::Lay(g) = 15;
    Peer::Col(g) = 104;
    Peer::Ltp(g) = 31;
    Peer::Wid(g) = 25;
    Peer::Attr(g) = 16;
    TJwwEntAttr at;
    g.SetEntAttr(at);
    EXPECT_EQ(at.IPNo, 3);
    EXPECT_EQ(at.LGrp, 4);
    EXPECT_EQ(at.Lay, 15);
    EXPECT_EQ(at.Col, 104);
    EXPECT_EQ(at.Ltp, 31);
    EXPECT_EQ(at.Wid, 25);
    EXPECT_EQ(at.Attr, 16);
}

TEST(Store, CopyEntAttrCopiesEveryField) {
    const TJwwEntAttr from{1, 2, 3, 4, 5, 6, 7};
    // Negative starting values match nothing in the source, so a field left uncopied cannot pass.
    // The destination is the first argument.
    TJwwEntAttr to{-11, -12, -13, -14, -15, -16, -17};
    TJGdata::CopyEntAttr(to, from);
    EXPECT_EQ(to.IPNo, 1);
    EXPECT_EQ(to.LGrp, 2);
    EXPECT_EQ(to.Lay, 3);
    EXPECT_EQ(to.Col, 4);
    EXPECT_EQ(to.Ltp, 5);
    EXPECT_EQ(to.Wid, 6);
    EXPECT_EQ(to.Attr, 7);
}

TEST(Store, ColourTable) {
    const struct {
        int32_t col, r, g, b;
    } listed[] = {
        {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
        {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
        {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
        {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
        {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
        {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
        {116, 128, 128, 128},
    };
    for (const auto& c : listed) {
        // Red is the low byte, green the next and blue the third. Colour 6 is 0, 0, 255, which
        // gives 255 * 65536 = 16711680, the literal checked below.
        EXPECT_EQ(TJGdata::GetColorDisp(c.col), c.r + c.g * 256 + c.b * 65536) << c.col;
    }
    EXPECT_EQ(TJGdata::GetColorDisp(6), 16711680);
    EXPECT_EQ(TJGdata::GetColorDisp(104), 16711680);
    // Numbers just outside 1 to 9 and 101 to 116, and the extremes, give 0. Colours 2, 101 and 108
    // are also 0, so the result does not tell an unlisted number from black.
    for (int32_t col : {0, -1, 10, 100, 117, 255, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(TJGdata::GetColorDisp(col), 0) << col;
    }
}

TEST(Store, ConvertsUserNumbers) {
    TJGdata g;
    // The two current values differ, so the fallback for numbers of 0 or less shows which one was
    // taken.
    g.CurCol = 5;
    g.CurLtp = 7;
    const struct {
        int32_t n, col, ltp;
    } cases[] = {
        {INT32_MIN, 5, 7}, {-1, 5, 7},    {0, 5, 7},     {1, 1, 1},     {9, 9, 9},
        {10, 101, 11},     {18, 109, 19}, {19, 110, 31}, {25, 116, 37},
    };
    // From 1 to 9 a number stands for itself. Beyond that the listed colours are n + 91 (10 gives
    // 101, 25 gives 116), while line types are n + 1 up to 18 and n + 12 from 19 (18 gives 19, 19
    // gives 31).
    for (const auto& c : cases) {
        EXPECT_EQ(Peer::ConvCol(g, c.n), c.col) << c.n;
        EXPECT_EQ(Peer::ConvLtp(g, c.n), c.ltp) << c.n;
    }
    // No user number gives line types 10 or 20 to 30.
    for (int32_t n = 1; n <= 200; ++n) {
        const int32_t t = Peer::ConvLtp(g, n);
        EXPECT_TRUE(t != 10 && (t < 20 || t > 30)) << n;
    }
}

TEST(Store, StopEmptiesTheOutput) {
    TJGdata g;
    // Filled by hand, so the count must be set to match on the next line.
    g.t_Mem = {u"hd", u"lc 2", u"sl 0 0 1 1"};
    g.t_MemN = 3;
    g.StopJwwGaibu();
    EXPECT_EQ(g.t_MemN, 0);
    EXPECT_TRUE(g.t_Mem.empty());
}

TEST(Store, DataInitEmptiesAFilledStore) {
    TJGdata g;
    // More than one block of 1000, so emptying is tested on an array that has already grown.
    for (int k = 0; k < 1500; ++k) AddLine(g);
    AddCircle(g);
    Peer::AppendEnt(g, kEntText, g.EntText, g.EntTextN).st = u"文字";
    Peer::AppendEnt(g, kEntSldO, g.EntSldO, g.EntSldON);
    // From here on values are set away from their initial ones, so that anything DataInit failed
    // to reset would fail the helper.
    g.MojiCode = true;
    g.Jikukaku = 90;
    g.ZumenFile = u"a.jww";
    g.LGrpScale[3] = 50;
    g.ZumenXsize = 420;
    g.Mojisyu[4] = TJwwMojisyu{5, 5, 1, 9};
    g.RGB[0] = 77;
    g.Zusun = true;
    g.AreaX2 = 10;
    g.CurCol = 6;
    g.CurFont = u"x";
    // The last of the 256 names, so a reset that stops short is noticed.
    g.LayName[255] = u"layer";
    g.LGrpStat[2] = 3;
    g.IPoints[5] = TJwwIndPoint{true, 1, 2, 3};
    g.IPointN = 1;
    g.WidF = true;
    Peer::FlgCol(g) = false;
    Peer::Col(g) = 9;
    Peer::Font(g) = u"<x>";
    Peer::CrvFl(g) = true;
    Peer::SlCol(g) = 255;
    g.EntSunLine.x2 = 7;
    g.t_Mem = {u"hd"};
    g.t_MemN = 1;
    g.t_PLine.resize(3);
    g.t_PLineN = 3;
    g.aCol = 4;

    g.DataInit();
    ExpectInitialValues(g);
    EXPECT_EQ(g.RGB[0], 77);  // only construction clears the colour numbers
}

TEST(Store, DataFreeReleasesArraysOnly) {
    TJGdata g;
    for (int k = 0; k < 10; ++k) AddLine(g);
    g.DataFree();
    // Capacity and not size is checked: clearing a vector would leave its memory held.
    EXPECT_EQ(g.EntLine.capacity(), 0u);
    EXPECT_EQ(g.EntNo.capacity(), 0u);
    EXPECT_EQ(g.IPoints.capacity(), 0u);
    EXPECT_EQ(g.LayName.capacity(), 0u);
    // The counts keep their old values while the arrays are empty, so nothing may index by them
    // until DataInit has run.
    EXPECT_EQ(g.EntLineN, 10);
    EXPECT_EQ(g.EntN, 10);
    // DataInit also rebuilds the fixed-size lists that were released, such as the 100 IPoints and
    // 256 layer names, which makes the store usable again.
    g.DataInit();
    ExpectInitialValues(g);
}

}  // namespace
