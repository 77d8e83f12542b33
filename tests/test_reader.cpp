// The exchange file reader: small exchange texts against the store they must produce.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "ReaderRules.h"
#include "StorePeer.h"
#include "Support.h"
#include "Tokenizer.h"

namespace {

using Peer = TJGdataTestPeer;

// The byte order mark of UTF-8. A text that starts with it is read as UTF-8 and sets MojiCode;
// without a mark the bytes are read as CP932, so the Japanese literals in the rows depend on it.
const std::string kBom = "\xEF\xBB\xBF";

// UTF-8 text with its mark, CR LF after every line.
std::string Utf8File(const std::vector<std::string>& lines) {
    std::string s = kBom;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Builds a new store for one text. Reading into a used store appends to it and carries on its
// current attributes, so a shared one would let a case change the next.
std::unique_ptr<TJGdata> Read(const std::string& bytes) {
    auto d = std::make_unique<TJGdata>();
    d->OpenTempBytes(bytes);
    return d;
}

// The order list as "yn:no" pairs.
std::string Order(const TJGdata& d) {
    // Walks EntNo, the arrival list: yn is the kind of the entity and no its index in the array of
    // that kind. A line, a circle and a second line give "1:0 2:0 1:1".
    std::string s;
    for (int k = 0; k < d.EntN; ++k) {
        if (!s.empty()) s += ' ';
        s += std::to_string(d.EntNo[k].yn) + ":" + std::to_string(d.EntNo[k].no);
    }
    return s;
}

// One case of a table. The lines carry neither mark nor line ends, since Utf8File adds both, and
// the check sees the store as it stands after the last line.
struct Row {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(TJGdata&)> check;
};

void RunRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        // The checks are lambdas far from this loop, so the row name is put into every failure
        // message. An ASSERT inside a check leaves that lambda alone and the following rows still
        // run.
        SCOPED_TRACE(r.name);
        auto d = Read(Utf8File(r.lines));
        r.check(*d);
    }
}

TEST(Reader, HeaderRecords) {
    std::string hs = "hs";
    // Gives "hs 1.5 2.5 ... 16.5", so the value at index k must be k + 1.5 and a shift by one
    // place would show.
    for (int k = 0; k < 16; ++k) hs += " " + std::to_string(k + 1) + ".5";
    std::string rgb400 = "hrgb";
    // Writes 10, 20, ... 4000, which is 44 numbers more than the reader keeps. The number at index
    // k is (k + 1) * 10, so the last one kept, at index 355, is 3560.
    for (int k = 1; k <= 400; ++k) rgb400 += " " + std::to_string(k * 10);

    RunRows({
        {"file= keeps blanks and equals signs",
         {"file=C:\\my dir\\a=b.jww"},
         [](TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"C:\\my dir\\a=b.jww"); }},
        {"file= anywhere in the first token drops its first five characters",
         {"xfile=abc"},
         [](TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"=abc"); }},
        {"hk", {"hk 2.5"}, [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, 2.5); }},
        {"hk without a value is skipped", {"hk"}, [](TJGdata& d) { EXPECT_EQ(d.Jikukaku, 0); }},
        {"hs fills the sixteen scales",
         {hs},
         [](TJGdata& d) {
             EXPECT_EQ(d.LGrpScale[0], 1.5);
             EXPECT_EQ(d.LGrpScale[15], 16.5);
         }},
        {"hs with fifteen values is skipped",
         {"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2"},
         [](TJGdata& d) { EXPECT_EQ(d.LGrpScale[0], 1.0); }},
        {"hzs",
         {"hzs 420 297"},
         [](TJGdata& d) {
             EXPECT_EQ(d.ZumenXsize, 420);
             EXPECT_EQ(d.ZumenYsize, 297);
         }},
        {"text style sizes and colours",
         {"hcw 1 2 3 4 5 6 7 8 9 10", "hch 11 12 13 14 15 16 17 18 19 20",
          "hcd 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1", "hcc 1 2 3 4 5 6 7 8 9 -5"},
         [](TJGdata& d) {
             // Styles are numbered from 1, so the first number of a record belongs to Mojisyu[1]
             // and the tenth to Mojisyu[10]. The four records each fill one field: hcw mw, hch mh,
             // hcd md and hcc mc.
             EXPECT_EQ(d.Mojisyu[1].mw, 1);
             EXPECT_EQ(d.Mojisyu[10].mw, 10);
             EXPECT_EQ(d.Mojisyu[3].mh, 13);
             EXPECT_DOUBLE_EQ(d.Mojisyu[9].md, 0.9);
             EXPECT_EQ(d.Mojisyu[10].mc, -5);
         }},
        {"hcw with nine values is skipped",
         {"hcw 1 2 3 4 5 6 7 8 9"},
         [](TJGdata& d) { EXPECT_EQ(d.Mojisyu[1].mw, 3.0); }},
        {"bz", {"bz"}, [](TJGdata& d) { EXPECT_TRUE(d.Zusun); }},
        {"hn",
         {"hn -1 -2 3.25 4"},
         [](TJGdata& d) {
             EXPECT_EQ(d.AreaX1, -1);
             EXPECT_EQ(d.AreaY1, -2);
             EXPECT_EQ(d.AreaX2, 3.25);
             EXPECT_EQ(d.AreaY2, 4);
         }},
        {"hrgb keeps its numbers in order",
         {"hrgb 1 2 3 4 5 6 7 16777215"},
         [](TJGdata& d) {
             EXPECT_EQ(d.RGB[0], 1);
             EXPECT_EQ(d.RGB[7], 16777215);
             // Eight numbers are the least the record accepts; entries past those given keep their
             // initial 0.
             EXPECT_EQ(d.RGB[8], 0);
         }},
        {"hrgb with seven numbers is skipped",
         {"hrgb 1 2 3 4 5 6 7"},
         [](TJGdata& d) { EXPECT_EQ(d.RGB[0], 0); }},
        {"hrgb keeps at most 356 numbers",
         {rgb400},
         [](TJGdata& d) {
             EXPECT_EQ(d.RGB[0], 10);
             EXPECT_EQ(d.RGB[355], 3560);
         }},
        {"hq, hd and comments leave no trace",
         {"hq", "hd", "h#comment text"},
         [](TJGdata& d) {
             // The comment line splits into two tokens. With four it would become a plain line, as
             // the "h# a b c" row further down shows.
             EXPECT_EQ(d.EntN, 0);
             EXPECT_EQ(d.ZumenFile, u"");
         }},
    });
}

TEST(Reader, LayerRecords) {
    RunRows({
        {"hexadecimal digits in either case",
         {"lgA", "lyb", "z1", "1 2 3 4", "lga", "lgG", "1 2 3 4", "lg", "ly", "1 2 3 4"},
         [](TJGdata& d) {
             // CurLGrp and CurLay keep the first lg and ly of the text, A = 10 and b = 11,
             // although later records move the group and layer that new entities get.
             EXPECT_EQ(d.CurLGrp, 10);
             EXPECT_EQ(d.CurLay, 11);
             ASSERT_EQ(d.EntLineN, 3);
             EXPECT_EQ(d.EntLine[0].att.LGrp, 10);
             EXPECT_EQ(d.EntLine[0].att.Lay, 11);
             // The G of "lgG" is no hexadecimal digit and counts as 0, so this line lands in group
             // 0 and not in the group 10 set just before. A keyword with no digit gives 0 too.
             EXPECT_EQ(d.EntLine[1].att.LGrp, 0);
             EXPECT_EQ(d.EntLine[2].att.Lay, 0);
         }},
        {"only the character after the keyword counts",
         {"lg12", "1 2 3 4"},
         [](TJGdata& d) { EXPECT_EQ(d.EntLine[0].att.LGrp, 1); }},
        {"states of groups and of layers within the current group",
         {"lg2 7", "ly3 5", "lg4", "ly3 9", "ly1"},
         [](TJGdata& d) {
             EXPECT_EQ(d.LGrpStat[2], 7);
             EXPECT_EQ(d.LGrpStat[4], 0);
             // Layer states lie in one array, sixteen to a group, at group * 16 + layer. "ly3 5"
             // comes while group 2 is current and goes to 35; after "lg4" the same layer number
             // goes to 67. An ly record therefore depends on the lg before it.
             EXPECT_EQ(d.LayStat[2 * 16 + 3], 5);
             EXPECT_EQ(d.LayStat[4 * 16 + 3], 9);
             EXPECT_EQ(d.LayStat[4 * 16 + 1], 0);
         }},
        {"names take every token after one blank each",
         {"lg3", "lgnGroup three", "ly5", "lyn道路 中心 線", "lg4", "lgnTrail "},
         [](TJGdata& d) {
             // A name record carries no number: it names the group or layer that is current, here
             // group 3 and its layer 5. Blanks inside the name and at its end stay.
             EXPECT_EQ(d.LGrpName[3], u"Group three");
             EXPECT_EQ(d.LayName[3 * 16 + 5], u"道路 中心 線");
             EXPECT_EQ(d.LGrpName[4], u"Trail ");
         }},
        {"a name line does not end a polyline",
         {"pl", "0 0 1 1", "lgnX", "1 1 2 2"},
         [](TJGdata& d) { EXPECT_EQ(d.EntLine[1].CrvNo, 1); }},
    });
}

TEST(Reader, AttributeRecordsAndCurrentAttributes) {
    RunRows({
        {"only lg1 and lt5",
         {"lg1", "lt5"},
         [](TJGdata& d) {
             EXPECT_EQ(d.CurLGrp, 1);
             EXPECT_EQ(d.CurLtp, 5);
             EXPECT_EQ(d.EntN, 0);
         }},
        {"the first record of a kind is captured, later ones only carried",
         {"lt2", "lt7", "lc3", "lc6", "lw25", "lw70", "lg2", "lg5", "ly1", "ly9"},
         [](TJGdata& d) {
             // Two values exist for such an attribute. The Cur field takes the first record and
             // then stays; the carried one, reached through Peer, follows each later record and is
             // what new entities receive.
             EXPECT_EQ(d.CurLtp, 2);
             EXPECT_EQ(Peer::Ltp(d), 7);
             EXPECT_EQ(d.CurCol, 3);
             EXPECT_EQ(Peer::Col(d), 6);
             EXPECT_EQ(d.CurWid, 25);
             EXPECT_EQ(Peer::Wid(d), 70);
             EXPECT_EQ(d.CurLGrp, 2);
             EXPECT_EQ(d.CurLay, 1);
             EXPECT_EQ(Peer::Lay(d), 9);
         }},
        {"no capture keeps the initial current attributes and WidF",
         {"1 2 3 4"},
         [](TJGdata& d) {
             EXPECT_EQ(d.CurCol, 1);
             EXPECT_EQ(d.CurLtp, 1);
             EXPECT_EQ(d.CurWid, 0);
             // WidF stays false in a text with no lw record; the next row has one and expects
             // true.
             EXPECT_FALSE(d.WidF);
             EXPECT_EQ(d.EntLine[0].att.Ltp, 1);
             EXPECT_EQ(d.EntLine[0].att.Wid, 0);
         }},
        {"raw line type and width numbers reach lines and circles",
         {"lt31", "lw50", "lc10 255", "1 2 3 4", "ci 0 0 5"},
         [](TJGdata& d) {
             EXPECT_TRUE(d.WidF);
             // One loop checks both kinds, because a line and a circle must receive the same
             // carried attributes unchanged.
             for (const TJwwEntAttr& at : {d.EntLine[0].att, d.EntCirc[0].att}) {
                 EXPECT_EQ(at.Ltp, 31);
                 EXPECT_EQ(at.Wid, 50);
                 EXPECT_EQ(at.Col, 10);
             }
             // The second number of "lc10 255" is the colour for solids; the line colour itself
             // stays 10.
             EXPECT_EQ(Peer::SlCol(d), 255);
         }},
        {"colour 10 without a value and other colours leave the solid colour",
         {"lc10 77", "lc3 99", "lc10", "sl 0 0 1 1"},
         [](TJGdata& d) { EXPECT_EQ(d.EntSld2[0].Color, 77); }},
        {"font: first captured, the name may hold blanks",
         {"cn\"$ＭＳ 明朝", "cn$Second", "ch 0 0 1 0 \"x"},
         [](TJGdata& d) {
             // The font name is what follows the $, with or without a quote before it. CurFont
             // keeps the first name while the text gets the carried, second one.
             EXPECT_EQ(d.CurFont, u"ＭＳ 明朝");
             EXPECT_EQ(d.EntText[0].fo, u"Second");
             // A font record does not touch the style number, which is still the initial 1.
             EXPECT_EQ(d.EntText[0].cn, 1);
         }},
        {"free text size captured from the first cn0 with four numbers",
         {"cn0 1.5 2.5 0.5 7", "cn0 9 9 9 9", "ch 0 0 1 0 \"a"},
         [](TJGdata& d) {
             EXPECT_EQ(d.CurMjs, 0);
             // The four numbers of cn0 are width, height, spacing and colour of the free size. The
             // first record sets the CurMjs fields, while the text below takes the 9s of the
             // second.
             EXPECT_EQ(d.CurMjsW, 1.5);
             EXPECT_EQ(d.CurMjsH, 2.5);
             EXPECT_EQ(d.CurMjsD, 0.5);
             EXPECT_EQ(d.CurMjsC, 7);
             EXPECT_EQ(d.EntText[0].mw, 9);
             EXPECT_EQ(d.EntText[0].att.Col, 9);
         }},
        {"cn0 alone selects style 0 and keeps the free size",
         {"cn0", "ch 0 0 1 0 \"a"},
         [](TJGdata& d) {
             EXPECT_EQ(d.CurMjs, 0);
             EXPECT_EQ(d.CurMjsW, 2.0);
             const TJwwEntText& t = d.EntText[0];
             EXPECT_EQ(t.cn, 0);
             EXPECT_EQ(t.mw, 2.0);
             EXPECT_EQ(t.mh, 2.0);
             EXPECT_EQ(t.md, 0.0);
             EXPECT_EQ(t.att.Col, 1);
         }},
        {"a later cn0 is not captured",
         {"cn4", "cn0 5 6 0 3"},
         [](TJGdata& d) {
             // cn4 was the first cn record, so it alone is captured. The numbers of the later cn0
             // reach the carried size, 5, and leave CurMjsW at its initial 2.0.
             EXPECT_EQ(d.CurMjs, 4);
             EXPECT_EQ(d.CurMjsW, 2.0);
             EXPECT_EQ(Peer::MjsW(d), 5);
         }},
        {"a text takes size and colour from its style, not from lc",
         {"hcw 1 2 3 4 5 6 7 8 9 10", "hcc 11 12 13 14 15 16 17 18 19 20", "cn3", "lc5",
          "ch 0 0 1 0 \"a", "cn11", "ch 0 0 1 0 \"b"},
         [](TJGdata& d) {
             EXPECT_EQ(d.EntText[0].mw, 3);
             // No hch record is given, so the height of style 3 is still its initial 3.0 while
             // width and colour come from the hcw and hcc lines.
             EXPECT_EQ(d.EntText[0].mh, 3.0);
             EXPECT_EQ(d.EntText[0].att.Col, 13);
             // Styles run from 1 to 10. A text with number 11 keeps that number, but its width 2.0
             // and colour 1 equal the initial free size, not an entry of hcw or hcc.
             EXPECT_EQ(d.EntText[1].cn, 11);
             EXPECT_EQ(d.EntText[1].mw, 2.0);
             EXPECT_EQ(d.EntText[1].att.Col, 1);
         }},
        {"cc reads one character, 0 to 8",
         {"cc5", "ch 0 0 1 0 \"a", "cc9", "ch 0 0 1 0 \"b", "cc-1", "ch 0 0 1 0 \"c", "cc12",
          "ch 0 0 1 0 \"d", "cc", "ch 0 0 1 0 \"e"},
         [](TJGdata& d) {
             // Worked through: cc5 gives 5; the 9 is above the range and gives 0; cc-1 is read at
             // its minus sign and gives 0; cc12 is read at its 1; cc with nothing after it gives
             // 0.
             const int want[] = {5, 0, 0, 1, 0};
             for (int k = 0; k < 5; ++k) EXPECT_EQ(d.EntText[k].cc, want[k]) << k;
         }},
        {"z flags apply once, each bit once",
         {"z1", "z1", "z3", "z5", "1 2 3 4", "1 2 3 4", "z4", "ci 0 0 1", "z2", "foo"},
         [](TJGdata& d) {
             // Flag zn stands for bit n - 1: z1 is 1, z3 is 4 and z5 is 16, together 21. Bits are
             // joined by OR, so the repeated z1 adds nothing; a sum would give 22.
             EXPECT_EQ(d.EntLine[0].att.Attr, 1 + 4 + 16);
             // The first entity consumes the flags, so the second line starts again from 0.
             EXPECT_EQ(d.EntLine[1].att.Attr, 0);
             EXPECT_EQ(d.EntCirc[0].att.Attr, 8);
             // No entity follows z2, and the unknown line "foo" does not consume it, so bit 2 is
             // still pending at the end of the text.
             EXPECT_EQ(Peer::Attr(d), 2);
         }},
        {"z6 and Z1 are no flags",
         {"z6", "Z1", "1 2 3 4"},
         [](TJGdata& d) { EXPECT_EQ(d.EntLine[0].att.Attr, 0); }},
        {"point colour for points and marks",
         {"lc3", "pn4", "pt 1 2", "pt 1 2 1.5 30 7", "1 2 3 4"},
         [](TJGdata& d) {
             // Points and marks take the colour of the pn record. Other entities ignore it, as the
             // line below with its lc colour shows.
             EXPECT_EQ(d.EntPnt[0].att.Col, 4);
             EXPECT_EQ(d.EntMark[0].att.Col, 4);
             EXPECT_EQ(d.EntLine[0].att.Col, 3);
         }},
    });
}

TEST(Reader, IndexedPoints) {
    RunRows({
        {"numbers and suffixes",
         {"hp7- 1 2", "hp5ln 3 4", "hp9ci 5 6", "hp11ch 7 8", "hp12 9 10", "hp99 1 1"},
         [](TJGdata& d) {
             // Six different numbers are given, and IPointN counts the accepted records.
             EXPECT_EQ(d.IPointN, 6);
             const int nos[] = {7, 5, 9, 11, 12};
             for (int k = 0; k < 5; ++k) {
                 const TJwwIndPoint& p = d.IPoints[nos[k]];
                 EXPECT_TRUE(p.flg) << nos[k];
                 // The suffix decides sta: "-" is 1, ln 2, ci 3, ch 4 and no suffix 0. The first
                 // four records stand in that order, so k + 1 holds for them and the fifth is the
                 // exception.
                 EXPECT_EQ(p.sta, k == 4 ? 0 : k + 1) << nos[k];
                 // The coordinates in the text count up from 1 in pairs: record k holds 2k + 1 and
                 // 2k + 2, so k = 2 (hp9) expects 5 and 6.
                 EXPECT_EQ(p.x, 2 * k + 1);
                 EXPECT_EQ(p.y, 2 * k + 2);
             }
             EXPECT_TRUE(d.IPoints[99].flg);
         }},
        {"numbers outside 1 to 99 and short records are skipped",
         {"hp100 1 2", "hp0 1 2", "hp 1 2", "hpx 1 2", "hp5 1"},
         [](TJGdata& d) {
             EXPECT_EQ(d.IPointN, 0);
             EXPECT_FALSE(d.IPoints[5].flg);
             EXPECT_FALSE(d.IPoints[0].flg);
         }},
        {"hhp ties the next entity only",
         {"hhp12ci", "1 2 3 4", "1 2 3 4", "hhp7", "ci 0 0 1", "hhp3ln", "hhp4ch", "pt 0 0"},
         [](TJGdata& d) {
             // The number alone is used; the suffix after it leaves no trace here. The tie is
             // consumed like a z flag, so the second line has 0.
             EXPECT_EQ(d.EntLine[0].att.IPNo, 12);
             EXPECT_EQ(d.EntLine[1].att.IPNo, 0);
             EXPECT_EQ(d.EntCirc[0].att.IPNo, 7);
             // Two hhp records stand before the point and the later one replaces the earlier, so 4
             // wins over 3.
             EXPECT_EQ(d.EntPnt[0].att.IPNo, 4);
             EXPECT_EQ(Peer::IPNo(d), 0);
         }},
    });
}

TEST(Reader, EntityRecords) {
    RunRows({
        {"circle and arcs",
         {"ci 1 2 3", "ci 1 2 3 4 5 6 7", "ci 1 2 3 4 5 6 7 8 9", "ci 1 2 3 4", "ci 1 2 3 4 5 6"},
         [](TJGdata& d) {
             // The count of numbers chooses the kind: three make a circle, seven or more an arc
             // with the surplus ignored. Four and six numbers fit neither, and with five and seven
             // tokens they are no plain line either.
             EXPECT_EQ(Order(d), "2:0 3:0 3:1");
             EXPECT_EQ(d.EntCirc[0].cr, 3);
             // This is the record with nine numbers. Its first seven fill the arc and the 8 and 9
             // are dropped.
             const TJwwEntArc& a = d.EntArc[1];
             EXPECT_EQ(a.cx, 1);
             EXPECT_EQ(a.sa, 4);
             EXPECT_EQ(a.ea, 5);
             EXPECT_EQ(a.he, 6);
             EXPECT_EQ(a.ka, 7);
         }},
        {"every text kind, string after the quote kept whole",
         {"ch 0 0 1 0 \"a", "cv 0 0 1 0 \"b", "cs 0 0 1 0 \"c", "cr 0 0 1 0 \"d", "co 0 0 1 0 \"e",
          "cp 0 0 1 0 \"f", "ct 0 0 1 0 \"g", "ck 0 0 1 0 \"h", "cz 0 0 1 0 \"i",
          "c2 1.5 -2 3 4 \"  図面 タイトル ", "cx 0 0 1 0 \"no"},
         [](TJGdata& d) {
             // Eleven records are given and ten are texts: "cx" is no text keyword, and its six
             // tokens rule out a plain line.
             ASSERT_EQ(d.EntTextN, 10);
             // The kind number of a text follows the order of the keywords in this row, from ch =
             // 0 to c2 = 9. The dimension tests rely on cs being 2.
             for (int k = 0; k < 10; ++k) EXPECT_EQ(d.EntText[k].no, k);
             const TJwwEntText& t = d.EntText[9];
             EXPECT_EQ(t.st, u"  図面 タイトル ");
             EXPECT_EQ(t.x1, 1.5);
             EXPECT_EQ(t.y1, -2);
             EXPECT_EQ(t.x2, 3);
             EXPECT_EQ(t.y2, 4);
             // With no font, style or colour record, a text gets the initial font and the initial
             // style 1, whose width is 3.0 and colour 2.
             EXPECT_EQ(t.fo, u"<ＭＳ ゴシック>");
             EXPECT_EQ(t.mw, 3.0);
             EXPECT_EQ(t.att.Col, 2);
         }},
        {"a text without a quote keeps only its fifth word",
         {"ch 0 0 1 0 one two"},
         [](TJGdata& d) { EXPECT_EQ(d.EntText[0].st, u"one"); }},
        {"points and marks",
         {"pt 1 2", "pt 1 2 3", "pt 3 4 0.5 45 -7", "pt 3 4 0.5 45 -7 99"},
         [](TJGdata& d) {
             // The token count separates the pt forms: two numbers make a point, five or more a
             // mark. "pt 1 2 3" has exactly four tokens and so ends up as a plain line.
             EXPECT_EQ(Order(d), "5:0 1:0 6:0 6:1");
             EXPECT_EQ(d.EntLine[0].x1, 0);  // "pt" with three numbers is a plain line
             EXPECT_EQ(d.EntLine[0].y1, 1);
             const TJwwEntMark& m = d.EntMark[0];
             EXPECT_EQ(m.bai, 0.5);
             EXPECT_EQ(m.ang, 45);
             EXPECT_EQ(m.cod, -7);
         }},
        {"block with a quoted name",
         {"BL 10 20 \"部品 A-1", "bl 1 2 x", "BL 1 2"},
         [](TJGdata& d) {
             // The lower-case "bl" is not the keyword, and as its line has four tokens it becomes
             // a plain line. "BL 1 2" has no name and only three tokens, so it produces nothing.
             EXPECT_EQ(Order(d), "8:0 1:0");  // keywords are case-sensitive
             EXPECT_EQ(d.EntBlk[0].nam, u"部品 A-1");
             EXPECT_EQ(d.EntBlk[0].px, 10);
         }},
        {"circular and ring solids take the solid colour",
         {"lc10 4210752", "sc 1 2 3 4 5 6 7 5", "se 1 2 3 4 5 6 7 100", "so 1 2 3 4 5 6 7 0.5",
          "sg 1 2 3 4 5 6 7 1.25 9", "sc 1 2 3 4 5 6 7"},
         [](TJGdata& d) {
             // These records need eight numbers. The last sc has seven and is skipped, while the
             // ninth number of sg is ignored.
             EXPECT_EQ(Order(d), "12:0 13:0 14:0 15:0");
             EXPECT_EQ(d.EntSldC[0].Color, 4210752);
             EXPECT_EQ(d.EntSldC[0].he, 4);
             EXPECT_EQ(d.EntSldC[0].da, 7);
             // The eighth number goes to a different field by kind: fl for sc and se, ri for so
             // and sg.
             EXPECT_EQ(d.EntSldC[0].fl, 5);
             EXPECT_EQ(d.EntSldE[0].fl, 100);
             EXPECT_EQ(d.EntSldO[0].ri, 0.5);
             EXPECT_EQ(d.EntSldG[0].ri, 1.25);
             EXPECT_EQ(d.EntSldG[0].att.Col, 10);
         }},
        {"values that are not numbers, or lie outside a double, read as 0",
         {"ci x 2e400 1e-400", "1e308 -1e309 abc 4"},
         [](TJGdata& d) {
             // "x" is no number, 2e400 is too large for a double and 1e-400 too small, yet the
             // circle is still made. A bad number becomes 0 and does not discard its record.
             EXPECT_EQ(d.EntCirc[0].cx, 0);
             EXPECT_EQ(d.EntCirc[0].cy, 0);
             EXPECT_EQ(d.EntCirc[0].cr, 0);
             // 1e308 is still within a double. The -1e309 after it overflows and must give 0, not
             // minus infinity.
             EXPECT_EQ(d.EntLine[0].x1, 1e308);
             EXPECT_EQ(d.EntLine[0].y1, 0);
             EXPECT_EQ(d.EntLine[0].x2, 0);
             EXPECT_EQ(d.EntLine[0].y2, 4);
         }},
        {"arrival order across kinds",
         {"1 2 3 4", "ci 0 0 1", "1 2 3 4", "ch 0 0 1 0 \"a", "ci 0 0 1"},
         [](TJGdata& d) { EXPECT_EQ(Order(d), "1:0 2:0 1:1 4:0 2:1"); }},
    });
}

// A line of exactly four tokens that no earlier record accepts becomes a plain line, whatever its
// tokens say. Tabs separate like blanks and leading blanks are dropped, but a trailing blank opens
// a fifth, empty token and so loses the line.
TEST(Reader, FourTokenLinesFallThroughToPlainLines) {
    RunRows({
        {"comment of four tokens",
         {"h# a b c"},
         [](TJGdata& d) {
             ASSERT_EQ(d.EntLineN, 1);
             EXPECT_EQ(d.EntLine[0].x1, 0);
             EXPECT_EQ(d.EntLine[0].y2, 0);
         }},
        {"keywords whose token count fails",
         {"hn 1 2 3", "ci 1 2", "ch 1 2 3", "sl 1 2 3", "sc 5 6 7"},
         [](TJGdata& d) {
             // Five lines give four entities because "ci 1 2" has three tokens. The keyword itself
             // is read as the first coordinate and gives x1 = 0.
             EXPECT_EQ(Order(d), "1:0 1:1 1:2 1:3");
             // The rejected hn record has not stored part of its numbers before falling through.
             EXPECT_EQ(d.AreaX1, 0);
             EXPECT_EQ(d.EntLine[0].y1, 1);
             EXPECT_EQ(d.EntLine[3].y2, 7);
         }},
        {"records matched earlier in the table do not fall through",
         {"hk 1 2 3", "lc1 2 3 4", "pl 1 2 3", "BL 1 2 3"},
         [](TJGdata& d) {
             EXPECT_EQ(d.EntLineN, 0);
             // hk reads its first number and ignores the rest, so its four tokens never reach the
             // plain line rule. The BL line becomes a block, which accounts for the 8:0.
             EXPECT_EQ(d.Jikukaku, 1);
             EXPECT_EQ(Order(d), "8:0");
         }},
        {"a trailing blank makes five tokens",
         {"1 2 3 4 ", "1\t2\t3\t4", "  1  2  3  4"},
         [](TJGdata& d) { EXPECT_EQ(d.EntLineN, 2); }},
        {"blank lines and blanks only",
         {"", "   ", "\t"},
         [](TJGdata& d) { EXPECT_EQ(d.EntN, 0); }},
        {"four tokens of any text after a character that starts no keyword",
         {"1 x 3 4", "-5 6 7 8", "+1 2 3 4e1", ".5 6 7 8", "! 1 2 3"},
         [](TJGdata& d) {
             EXPECT_EQ(Order(d), "1:0 1:1 1:2 1:3 1:4");
             // A token such as x or ! gives 0 in its own place and the other three numbers keep
             // theirs. Signs, a leading point and exponents are read as usual: "4e1" is 40.
             EXPECT_EQ(d.EntLine[0].y1, 0);
             EXPECT_EQ(d.EntLine[1].x1, -5);
             EXPECT_EQ(d.EntLine[2].y2, 40);
             EXPECT_EQ(d.EntLine[3].x1, 0.5);
             EXPECT_EQ(d.EntLine[4].x1, 0);
         }},
    });
}

// The quick read of coordinate lines takes a line only when the tokeniser gives the same four
// tokens: random lines over an alphabet of the characters that steer the tokeniser, and every
// line the quick read takes compared token by token, value by value.
TEST(Reader, QuickCoordinateLinesAreWhatTheTokeniserGives) {
    // Numbers in many spellings are mixed with quotes, equals signs, control characters, a keyword
    // and near-numbers. The empty token puts blanks side by side or at the ends of the line.
    static const std::u16string_view kTokens[] = {
        u"1",  u"25",    u"-3.5", u"+.5", u"1E+3", u"7e-2", u"abc",   u"\"1", u"1=2",
        u"あ", u"1\x01", u"\x7F", u"#",   u"ci",   u"0x1F", u"1.2.3", u"-",   u""};
    // The single blank is listed four times to be drawn in four of six cases. With equal odds too
    // few lines would have the plain form that the quick read accepts.
    static const std::u16string_view kBlanks[] = {u" ", u" ", u" ", u" ", u"  ", u"\t"};
    // The fixed seed makes the same lines in every run, so a failure can be repeated.
    std::mt19937 rng(21);
    int taken = 0;
    for (int n = 0; n < 100000; ++n) {
        std::u16string line;
        if (rng() % 10 == 0) line += kBlanks[rng() % std::size(kBlanks)];
        // Three, four or five tokens, so that lines just short of and just past the required four
        // occur as well.
        const int count = 3 + static_cast<int>(rng() % 3);
        for (int k = 0; k < count; ++k) {
            if (k > 0) line += kBlanks[rng() % std::size(kBlanks)];
            line += kTokens[rng() % std::size(kTokens)];
        }
        if (rng() % 10 == 0) line += kBlanks[rng() % std::size(kBlanks)];
        std::array<double, 4> v{};
        // A refused line is not checked further. The test proves agreement for the lines that are
        // taken, not that every suitable line is taken.
        if (!JwwReader::FourNumbers(line, v)) continue;
        ++taken;
        JwwTokenizer tk;
        ASSERT_EQ(tk.Split(line), 4) << ToUtf8(line);
        for (int k = 0; k < 4; ++k) {
            // Compares the bits and not the values, because == would let 0.0 and -0.0 pass as the
            // same.
            ASSERT_EQ(std::bit_cast<uint64_t>(TxtToDbl(tk[k])),
                      std::bit_cast<uint64_t>(v[static_cast<std::size_t>(k)]))
                << ToUtf8(line);
        }
    }
    // Without this bound a quick read that refused nearly everything would pass, as the loop would
    // then compare almost nothing.
    EXPECT_GT(taken, 1000);
}

TEST(Reader, PolylinesAndDimensions) {
    // The polyline number of each plain line in order of arrival, 0 for a line outside a polyline.
    // Lines that went into a dimension are not in EntLine and do not appear.
    auto crv = [](const TJGdata& d) {
        std::vector<int> v;
        for (int k = 0; k < d.EntLineN; ++k) v.push_back(d.EntLine[k].CrvNo);
        return v;
    };
    RunRows({
        {"pl numbers its segments until #",
         {"pl", "0 0 1 0", "1 0 1 1", "1 1 0 1", "#", "0 0 2 2", "pl", "5 5 6 6"},
         [&](TJGdata& d) {
             // The # sets the number for new lines back to 0 but does not reset the count, so the
             // next pl opens polyline 2.
             EXPECT_EQ(crv(d), (std::vector<int>{1, 1, 1, 0, 2}));
         }},
        {"attribute records end a polyline",
         {"pl",  "0 0 1 1", "lc3", "1 1 2 2", "pl",  "0 0 1 1", "lt2", "1 1 2 2", "pl",   "0 0 1 1",
          "lw5", "1 1 2 2", "pl",  "0 0 1 1", "cn2", "1 1 2 2", "pl",  "0 0 1 1", "cn$f", "1 1 2 2",
          "pl",  "0 0 1 1", "cc1", "1 1 2 2", "pl",  "0 0 1 1", "pn2", "1 1 2 2", "pl",   "0 0 1 1",
          "lg1", "1 1 2 2", "pl",  "0 0 1 1", "ly1", "1 1 2 2"},
         [&](TJGdata& d) {
             // Each of the nine records is tried in a polyline of its own. The line before it has
             // the polyline's number and the line after it has 0, which gives the pairs 1 0, 2 0
             // up to 9 0.
             EXPECT_EQ(crv(d),
                       (std::vector<int>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}));
         }},
        {"z flags, indexed points and unknown lines keep a polyline open",
         {"pl", "0 0 1 1", "z1", "hhp3", "foo bar", "1 1 2 2", "hp4 1 1", "2 2 3 3"},
         [&](TJGdata& d) {
             EXPECT_EQ(crv(d), (std::vector<int>{1, 1, 1}));
             // The flag and the indexed point given inside the polyline still reach its next
             // segment.
             EXPECT_EQ(d.EntLine[1].att.Attr, 1);
             EXPECT_EQ(d.EntLine[1].att.IPNo, 3);
         }},
        {"any other entity ends a polyline",
         {"pl", "0 0 1 1", "ci 0 0 1", "1 1 2 2"},
         [&](TJGdata& d) {
             EXPECT_EQ(crv(d), (std::vector<int>{1, 0}));
         }},
        {"dimension: line and cs text become one entity",
         {"lc3", "lt2", "msg", "0 0 10 0", "lc5", "cs 2 1 8 1 \"10", "0 0 1 1"},
         [](TJGdata& d) {
             // After msg a line is held back instead of being added, and cs joins it with its text
             // into one entity of kind 7. That ends the dimension, so the last line is an ordinary
             // one again.
             EXPECT_EQ(Order(d), "7:0 1:0");
             const TJwwEntDim& m = d.EntDim[0];
             // Attributes are taken at two moments: the line has those in force when it was read,
             // colour 3, and the dimension those in force at cs, colour 5. The text has colour 2
             // from its style.
             EXPECT_EQ(m.att.Col, 5);
             EXPECT_EQ(m.lin.att.Col, 3);
             EXPECT_EQ(m.lin.att.Ltp, 2);
             EXPECT_EQ(m.lin.x2, 10);
             EXPECT_EQ(m.lin.CrvNo, 0);
             EXPECT_EQ(m.txt.no, 2);
             EXPECT_EQ(m.txt.att.Col, 2);
             EXPECT_EQ(m.txt.st, u"10");
             EXPECT_EQ(m.txt.x1, 2);
             EXPECT_EQ(d.EntSunLine.x2, 10);
         }},
        {"the last line after msg is the dimension line",
         {"msg", "0 0 10 0", "0 0 20 0", "cs 0 0 1 0 \"x"},
         [](TJGdata& d) {
             EXPECT_EQ(Order(d), "7:0");
             EXPECT_EQ(d.EntDim[0].lin.x2, 20);
         }},
        {"msg then another text kind: a text, the line only waits",
         {"msg", "0 0 10 0", "ch 0 0 1 0 \"x", "cs 0 0 1 0 \"y"},
         [](TJGdata& d) {
             // The ch text ends the wait, so the later cs is an ordinary text of kind 2. The held
             // line is not in the order list and remains only in EntSunLine.
             EXPECT_EQ(Order(d), "4:0 4:1");
             EXPECT_EQ(d.EntText[1].no, 2);
             EXPECT_EQ(d.EntSunLine.x2, 10);
         }},
        {"# cancels a pending dimension",
         {"msg", "0 0 10 0", "#", "cs 0 0 1 0 \"x"},
         [](TJGdata& d) { EXPECT_EQ(Order(d), "4:0"); }},
        {"pl cancels a pending dimension and msg ends a polyline",
         {"msg", "pl", "0 0 1 1", "msg", "1 1 2 2", "cs 0 0 1 0 \"x"},
         [&](TJGdata& d) {
             // pl ends the first msg, so the next line is a polyline segment. The second msg ends
             // that polyline in turn, and "1 1 2 2" becomes the dimension line.
             EXPECT_EQ(Order(d), "1:0 7:0");
             EXPECT_EQ(crv(d), (std::vector<int>{1}));
             EXPECT_EQ(d.EntDim[0].lin.x1, 1);
         }},
        {"cs after msg without a line uses the initial dimension line",
         {"msg", "cs 0 0 1 0 \"x"},
         [](TJGdata& d) {
             // A cs right after msg takes EntSunLine as it stands. In a new store that runs from x
             // = 0 to x = 1 with colour 1.
             const TJwwEntLine& l = d.EntDim[0].lin;
             EXPECT_EQ(l.x1, 0);
             EXPECT_EQ(l.x2, 1.0);
             EXPECT_EQ(l.att.Col, 1);
         }},
        {"the dimension line carries its own z flags and indexed point",
         {"msg", "z2", "hhp5", "0 0 1 0", "z1", "cs 0 0 1 0 \"x"},
         [](TJGdata& d) {
             // The held line consumes pending flags and ties just as an entity would. What comes
             // after it, here z1, belongs to the dimension.
             EXPECT_EQ(d.EntDim[0].lin.att.Attr, 2);
             EXPECT_EQ(d.EntDim[0].lin.att.IPNo, 5);
             EXPECT_EQ(d.EntDim[0].att.Attr, 1);
             EXPECT_EQ(d.EntDim[0].att.IPNo, 0);
         }},
        {"an entity between msg and cs ends the dimension",
         {"msg", "0 0 10 0", "pt 1 1", "cs 0 0 1 0 \"x", "1 2 3 4"},
         [](TJGdata& d) { EXPECT_EQ(Order(d), "5:0 4:0 1:0"); }},
    });
}

// The sl line to read, the kind expected for it (9, 10 or 11 for two, three or four corners) and
// the corners left, written as x, y pairs.
struct SolidCase {
    const char* name;
    std::string line;
    int yn;
    std::vector<double> pts;
};

std::vector<double> SolidPoints(const TJGdata& d) {
    // Looks at the first entity alone, so the solid has to come before any other entity in the
    // text. Kinds other than 9 and 10 are read as four corners.
    const TJwwEntNo e = d.EntNo[0];
    if (e.yn == kEntSld2) {
        const auto& s = d.EntSld2[e.no];
        return {s.x1, s.y1, s.x2, s.y2};
    }
    if (e.yn == kEntSld3) {
        const auto& s = d.EntSld3[e.no];
        return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
    }
    const auto& s = d.EntSld4[e.no];
    return {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
}

// With three corners only neighbours are compared, so P1 = P3 keeps all three. With four, three
// equal corners in a row or two equal pairs leave two points; otherwise a corner equal to an
// earlier one is dropped. In "0 0 1 0 0 0 0 1" P3 equals P1, which leaves (0,0), (1,0), (0,1).
TEST(Reader, SolidsReduceCoincidingCorners) {
    // Corners coincide within a small tolerance. The rows place its limit: a gap of 1e-12 still
    // merges P1 and P2, and a gap of 1e-11 keeps them apart.
    const SolidCase cases[] = {
        {"two points, never tested", "sl 1 1 1 1", 9, {1, 1, 1, 1}},
        {"three distinct", "sl 0 0 1 0 1 1", 10, {0, 0, 1, 0, 1, 1}},
        {"three, P1 = P2", "sl 0 0 0 0 1 1", 9, {0, 0, 1, 1}},
        {"three, P2 = P3", "sl 0 0 1 1 1 1", 9, {0, 0, 1, 1}},
        {"three, all equal", "sl 2 2 2 2 2 2", 9, {2, 2, 2, 2}},
        {"three, P1 = P3 only", "sl 0 0 1 1 0 0", 10, {0, 0, 1, 1, 0, 0}},
        {"four distinct", "sl 0 0 1 0 1 1 0 1", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
        {"four, P1 = P2 = P3", "sl 0 0 0 0 0 0 5 5", 9, {0, 0, 5, 5}},
        {"four, P2 = P3 = P4", "sl 0 0 5 5 5 5 5 5", 9, {0, 0, 5, 5}},
        {"four, P1 = P2 and P3 = P4", "sl 0 0 0 0 5 5 5 5", 9, {0, 0, 5, 5}},
        {"four, P4 = P2", "sl 0 0 1 0 1 1 1 0", 10, {0, 0, 1, 0, 1, 1}},
        {"four, P4 = P1", "sl 0 0 1 0 1 1 0 0", 10, {0, 0, 1, 0, 1, 1}},
        {"four, P3 = P1", "sl 0 0 1 0 0 0 0 1", 10, {0, 0, 1, 0, 0, 1}},
        {"four, P3 = P2", "sl 0 0 1 0 1 0 0 1", 10, {0, 0, 1, 0, 0, 1}},
        {"four, P2 = P1", "sl 0 0 0 0 1 1 0 1", 10, {0, 0, 1, 1, 0, 1}},
        {"four, P1 and P2 1e-13 apart in x",
         "sl 1 0 1.0000000000001 0 2 2 0 3",
         10,
         {1, 0, 2, 2, 0, 3}},
        {"four, P1 and P2 5e-13 apart in x",
         "sl 1 0 1.0000000000005 0 2 2 0 3",
         10,
         {1, 0, 2, 2, 0, 3}},
        {"four, P1 and P2 1e-12 apart in y", "sl 0 0 0 1e-12 2 2 0 3", 10, {0, 0, 2, 2, 0, 3}},
        {"four, P1 and P2 1e-11 apart stay distinct",
         "sl 0 0 0 1e-11 2 2 0 3",
         11,
         {0, 0, 0, 1e-11, 2, 2, 0, 3}},
        {"four, extra numbers ignored", "sl 0 0 1 0 1 1 0 1 9 9", 11, {0, 0, 1, 0, 1, 1, 0, 1}},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The records around the solid serve the last check: z3 is pending when the solid comes,
        // and the plain line after it shows whether the flag was used up.
        auto d = Read(Utf8File({"lc10 123", "z3", c.line, "1 2 3 4"}));
        ASSERT_EQ(d->EntN, 2);
        EXPECT_EQ(d->EntNo[0].yn, c.yn);
        const std::vector<double> got = SolidPoints(*d);
        // Stops here on a wrong number of corners, since the loop below indexes both lists with
        // the same k.
        ASSERT_EQ(got.size(), c.pts.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_DOUBLE_EQ(got[k], c.pts[k]) << k;
        EXPECT_EQ(d->EntLine[0].att.Attr, 0) << "the solid consumes the z flag";
    }
    // Five or seven numbers do not make whole corners. The lines have six and eight tokens, so
    // they are no plain lines either and nothing is stored.
    for (const char* odd : {"sl 1 2 3 4 5", "sl 1 2 3 4 5 6 7"}) {
        auto d = Read(Utf8File({odd}));
        EXPECT_EQ(d->EntN, 0) << odd;
    }
    auto d = Read(Utf8File({"lc10 123", "z3", "sl 0 0 1 0 1 1 0 1"}));
    EXPECT_EQ(d->EntSld4[0].Color, 123);
    EXPECT_EQ(d->EntSld4[0].att.Attr, 4);
    EXPECT_EQ(d->EntSld4[0].att.Col, 10);
}

// Bytes of one small drawing in each encoding: a text with Japanese characters, a plain line.
struct EncodingCase {
    const char* name;
    std::string bytes;
    // The value expected in MojiCode. It is true for UTF-8 with its mark and false for the others,
    // UTF-16 included.
    bool mojiCode;
};

// Writes the mark and then each 16-bit unit as two bytes in the order asked for. The digit 1,
// U+0031, becomes 31 00 in little-endian order and 00 31 in big-endian order.
std::string Utf16(std::u16string_view s, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : s) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        // The braces build a string of exactly two characters, so the zero byte of an ASCII
        // character is kept.
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

TEST(Reader, EveryEncoding) {
    // The CP932 case needs this code page at run time. The check makes its absence plain instead
    // of leaving a puzzling text mismatch.
    ASSERT_TRUE(q907test::HasCodePage932());
    const std::u16string text = u"ch 0 0 1 0 \"表示テスト\r\n1 2 3 4\r\n";
    // "表示テスト" in CP932; the second byte of 表 is a backslash.
    const std::string cp932 =
        "ch 0 0 1 0 \"\x95\x5C\x8E\xA6\x83\x65\x83\x58\x83\x67\r\n1 2 3 4\r\n";
    const EncodingCase cases[] = {
        {"UTF-8 with its mark", kBom + ToUtf8(text), true},
        {"UTF-16 LE", Utf16(text, false), false},
        {"UTF-16 BE", Utf16(text, true), false},
        {"CP932 without a mark", cp932, false},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Read(c.bytes);
        EXPECT_EQ(d->MojiCode, c.mojiCode);
        EXPECT_EQ(Order(*d), "4:0 1:0");
        EXPECT_EQ(d->EntText[0].st, u"表示テスト");
        EXPECT_EQ(d->EntLine[0].y2, 4);
    }
}

TEST(Reader, EveryLineEndForm) {
    // The bytes are written out here because Utf8File would add CR LF. LF CR leaves an empty line
    // between two full ones, which adds no entity. The NUL case gives its length, 9 + 1 + 9 = 19,
    // since a plain literal would stop at the NUL, and it is split after \0 so that the 5 does not
    // join the escape.
    const struct {
        const char* name;
        std::string bytes;
        int lines;
    } cases[] = {
        {"CR LF", "1 2 3 4\r\n5 6 7 8\r\n", 2},
        {"LF", "1 2 3 4\n5 6 7 8\n", 2},
        {"CR", "1 2 3 4\r5 6 7 8\r", 2},
        {"mixed, last line unterminated", "1 2 3 4\r\n5 6 7 8\r9 9 9 9\n1 1 1 1", 4},
        {"LF CR is two breaks", "1 2 3 4\n\r5 6 7 8", 2},
        {"NUL ends the text",
         std::string("1 2 3 4\r\n\0"
                     "5 6 7 8\r\n",
                     19),
         1},
    };
    for (const auto& c : cases) {
        auto d = Read(c.bytes);
        EXPECT_EQ(d->EntLineN, c.lines) << c.name;
        EXPECT_EQ(d->EntLine[0].y2, 4) << c.name;
    }
}

// Puts texts on disk for OpenTempFile, which takes a file name. Each test gets a fixture of its
// own and with it its own folder.
class ReaderFile : public ::testing::Test {
  protected:
    // Returns the full name in UTF-16, the form OpenTempFile takes.
    std::u16string Write(const std::string& name, const std::string& bytes) {
        const auto p = dir_ / name;
        q907test::WriteAll(p, bytes);
        return q907test::U16(p);
    }

    q907test::TempDir dir_;
};

TEST_F(ReaderFile, ReadingTwiceAddsTheSecondFileAndContinuesTheState) {
    // The first file stops with everything still open: line type 3, a polyline and an indexed
    // point that no entity has used. The second starts with a line that must pick all of them up.
    const std::u16string a = Write("a.txt", Utf8File({"lt3", "pl", "0 0 1 1", "hhp9"}));
    const std::u16string b = Write("b.txt", "1 1 2 2\r\nlt5\r\nci 0 0 1\r\n");
    TJGdata d;
    EXPECT_TRUE(d.OpenTempFile(a));  // read whole
    EXPECT_TRUE(d.MojiCode);
    d.OpenTempFile(b);
    // MojiCode describes the file read last; the second one has no mark.
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(Order(d), "1:0 1:1 2:0");
    EXPECT_EQ(d.EntLine[1].CrvNo, 1);
    EXPECT_EQ(d.EntLine[1].att.IPNo, 9);
    EXPECT_EQ(d.EntLine[1].att.Ltp, 3);
    // Capture works once per store, not once per file. The lt5 of the second file changes the
    // carried type, seen on the circle, and not CurLtp.
    EXPECT_EQ(d.CurLtp, 3);
    EXPECT_EQ(d.EntCirc[0].att.Ltp, 5);
}

TEST_F(ReaderFile, MissingFileOrFolderLeavesTheStoreButClearsMojiCode) {
    TJGdata d;
    d.OpenTempFile(Write("a.txt", Utf8File({"lg2", "ci 0 0 1"})));
    ASSERT_TRUE(d.MojiCode);
    // Three names that cannot be read as a file: one that does not exist, one of a folder and an
    // empty one.
    for (const std::u16string& fn :
         {q907test::U16(dir_ / "missing.txt"), q907test::U16(dir_.path()), std::u16string()}) {
        EXPECT_FALSE(d.OpenTempFile(fn));
        // The first failed read turns the flag from true to false and the later ones must leave it
        // so. Entities and current group stay as the good file left them.
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(Order(d), "2:0");
        EXPECT_EQ(d.CurLGrp, 2);
    }
}

TEST_F(ReaderFile, NameWithJapaneseCharacters) {
    ASSERT_TRUE(q907test::HasCodePage932());
    TJGdata d;
    // The content is plain ASCII, so what this case exercises is the name, with its Japanese
    // characters and a blank.
    d.OpenTempFile(Write("図面 一.txt", "1 2 3 4\r\n"));
    EXPECT_EQ(d.EntLineN, 1);
}

// The benchmark drawings: exactly N entities, the same bytes for the same seed, every line type.
// The build made each of these twice (tests/CMakeLists.txt).
TEST(GeneratedDrawings, HoldExactlyNEntities) {
    for (const char* enc : {"cp932", "utf8"}) {
        SCOPED_TRACE(enc);
        std::string bytes[2];
        // Run 0 takes the file "seed5-cp932.txt" and run 1 "seed5-cp932-again.txt", and likewise
        // for utf8.
        for (int run = 0; run < 2; ++run) {
            const std::filesystem::path p =
                std::filesystem::path(Q907_DRAWINGS) /
                ("seed5-" + std::string(enc) + (run ? "-again" : "") + ".txt");
            bytes[run] = q907test::ReadAll(p);
            ASSERT_FALSE(bytes[run].empty()) << p;
        }
        // The last CR LF must be the last two bytes, so the final line is terminated. The next
        // check asks that no bare LF comes before the first CR LF.
        EXPECT_EQ(bytes[0].rfind("\r\n"), bytes[0].size() - 2);
        EXPECT_EQ(bytes[0].find("\n"), bytes[0].find("\r\n") + 1);
        auto d = Read(bytes[0]);
        EXPECT_EQ(d->MojiCode, std::string(enc) == "utf8");
        EXPECT_EQ(d->EntN, 3000);
        // Dimensions, ring solids and blocks are asked for by name, as the total of 3000 could be
        // reached without them.
        EXPECT_GT(d->EntDimN, 0);
        EXPECT_GT(d->EntSldGN, 0);
        EXPECT_GT(d->EntBlkN, 0);
        std::set<int> ltps;
        // Generic because each kind has its own element type; all that is needed is the att field.
        // The bound n is the count of stored entities for that kind.
        auto collect = [&](const auto& arr, int32_t n) {
            for (int k = 0; k < n; ++k) ltps.insert(arr[k].att.Ltp);
        };
        collect(d->EntLine, d->EntLineN);
        collect(d->EntCirc, d->EntCircN);
        collect(d->EntArc, d->EntArcN);
        collect(d->EntText, d->EntTextN);
        collect(d->EntPnt, d->EntPntN);
        collect(d->EntMark, d->EntMarkN);
        collect(d->EntDim, d->EntDimN);
        collect(d->EntBlk, d->EntBlkN);
        collect(d->EntSld2, d->EntSld2N);
        collect(d->EntSld3, d->EntSld3N);
        collect(d->EntSld4, d->EntSld4N);
        collect(d->EntSldC, d->EntSldCN);
        collect(d->EntSldE, d->EntSldEN);
        collect(d->EntSldO, d->EntSldON);
        collect(d->EntSldG, d->EntSldGN);
        // The set holds each line type once, whichever kind it came from, and 49 + 14 = 63. A kind
        // left out of the calls above could hide a type that occurs nowhere else.
        EXPECT_EQ(ltps.size(), 63u) << "49 line types of the grid and 14 without a row";
    }
}

}  // namespace
