// The output buffer, the file writer and the attribute writers with their write cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "BufferLines.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "StorePeer.h"
#include "Support.h"
#include "TextFile.h"

namespace fs = std::filesystem;
using Peer = TJGdataTestPeer;

namespace {

// A store ready for writing, with current attributes that differ from the cache defaults so that
// a writer that takes the wrong one shows.
struct Writing {
    TJGdata g;
    Writing() {
        // S_Init() leaves the caches at layer group 0, layer 0, colour 1, line type 1, width 0 and
        // a 2 x 2 free style, so a record such as lc3 or lw25 can come from these values and not
        // from a cached default.
        g.CurCol = 3;
        g.CurLtp = 4;
        g.CurWid = 25;
        g.CurMjs = 0;
        g.CurMjsW = 4.5;
        g.CurMjsH = 5.5;
        g.CurMjsD = 0.25;
        g.CurMjsC = 6;
        g.CurFont = u"ＭＳ 明朝";
        // Without this flag S_Wid() writes nothing, and the width cases below would see an empty
        // buffer.
        g.WidF = true;
        // Sets the force flags, so the first call of a cached writer puts out its record even when
        // the value equals the cache.
        g.S_Init();
    }
};

// One row of the table: the calls to make on a new Writing and the whole buffer expected
// afterwards, in order. An extra record fails the case just as a missing one does.
struct CacheCase {
    const char* name;
    std::function<void(TJGdata&)> calls;
    Lines want;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it the struct would appear as raw bytes.
void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteCache : public ::testing::TestWithParam<CacheCase> {};

TEST_P(WriteCache, WritesOnlyChangedOrForcedRecords) {
    Writing w;
    GetParam().calls(w.g);
    EXPECT_EQ(BufferLines(w.g), GetParam().want);
}

const CacheCase kCacheCases[] = {
    {"LGrpOnceThenCached",
     [](TJGdata& g) {
         g.S_LGrp(3);
         g.S_LGrp(3);
     },
     {"lg3"}},
    {"ForcedRightAfterInitEvenWhenEqualToCache",
     [](TJGdata& g) {
         // These values equal the cache that S_Init() leaves, so the first round is written
         // because of the force flags alone. Writing clears a flag, which is why the same seven
         // calls in the second round add nothing.
         g.S_LGrp(0);
         g.S_Lay(0);
         g.S_Col(1, 0);
         g.S_Ltp(1, 0);
         g.S_Wid(0);
         g.S_Mbs(0);
         g.S_PCol(1, 0);
         g.S_LGrp(0);
         g.S_Lay(0);
         g.S_Col(1, 0);
         g.S_Ltp(1, 0);
         g.S_Wid(0);
         g.S_Mbs(0);
         g.S_PCol(1, 0);
     },
     {"lg0", "ly0", "lc1", "lt1", "lw0", "cc0", "pn1"}},
    {"LGrpForcesTheNextLayer",
     [](TJGdata& g) {
         // A group record that is really written sets the layer's force flag. Layer 2 is therefore
         // stated again after lg4, although its number has not changed. The second S_LGrp(4) is
         // cached, writes nothing and sets no flag, so the last S_Lay(2) stays silent.
         g.S_LGrp(3);
         g.S_Lay(2);
         g.S_Lay(2);
         g.S_LGrp(4);
         g.S_Lay(2);
         g.S_LGrp(4);
         g.S_Lay(2);
     },
     {"lg3", "ly2", "lg4", "ly2"}},
    {"LayerNumbersInUpperCaseHex",
     [](TJGdata& g) {
         // Numbers are not limited to one hex digit: 255 gives FF, and -1 is written as its 32-bit
         // two's complement, FFFFFFFF.
         g.S_Lay(10);
         g.S_LGrp(15);
         g.S_LGrp(-1);
         g.S_Lay(255);
     },
     {"lyA", "lgF", "lgFFFFFFFF", "lyFF"}},
    {"ColourAndLineTypeModes",
     [](TJGdata& g) {
         // The cache holds the converted number. Colour 10 in mode 1 is stored as 101, so the
         // plain 101 that follows is a repeat and writes nothing.
         g.S_Col(10, 1);  // user colour 10 is exchange colour 101
         g.S_Col(101, 0);
         g.S_Col(0, 1);  // CurCol
         g.S_Col(5, 7);  // only mode 1 converts
         // Line type 19 becomes 31 in mode 1, so the unconverted 31 after it matches the cache. In
         // mode 0 the 12 passes through as it is.
         g.S_Ltp(19, 1);
         g.S_Ltp(31, 0);
         g.S_Ltp(-4, 1);  // CurLtp
         g.S_Ltp(12, 0);
     },
     {"lc101", "lc3", "lc5", "lt31", "lt4", "lt12"}},
    {"WidthClampsAndTakesCurWidForMinusOne",
     [](TJGdata& g) {
         // A width outside the range becomes 0, not the nearest limit: 30000 is kept, 30001 gives
         // lw0, and -2 also gives 0, which is then already cached. The value -1 is tested before
         // the range and stands for CurWid, here 25.
         g.S_Wid(-1);
         g.S_Wid(25);
         g.S_Wid(30000);
         g.S_Wid(30001);
         g.S_Wid(-2);
         g.S_Wid(7);
     },
     {"lw25", "lw30000", "lw0", "lw7"}},
    {"CcClampsToZero",
     [](TJGdata& g) {
         // 9 lies above the highest value, 8, and turns into 0. That first record is forced; -1
         // becomes 0 as well and finds it in the cache.
         g.S_Mbs(9);
         g.S_Mbs(-1);
         g.S_Mbs(8);
     },
     {"cc0", "cc8"}},
    {"FontEmptyAndAnglesMeanCurFont",
     [](TJGdata& g) {
         // The first three calls end at the same font, CurFont, and so write one record between
         // them. The last two names differ in case alone and both are written, so the comparison
         // is case-sensitive.
         g.S_Font(u"");
         g.S_Font(u"<>");
         g.S_Font(u"ＭＳ 明朝");
         g.S_Font(u"a b");
         g.S_Font(u"A B");
     },
     {"cn\"$ＭＳ 明朝", "cn\"$a b", "cn\"$A B"}},
    {"PointColour",
     [](TJGdata& g) {
         g.S_PCol(12, 1);
         g.S_PCol(103, 0);
         g.S_PCol(2, 0);
     },
     {"pn103", "pn2"}},
    {"SolidColourOutOfRangeIsZero", [](TJGdata& g) { g.S_SCol(-5); }, {"lc10 0"}},
    {"SolidColourAboveFFFFFFIsZero", [](TJGdata& g) { g.S_SCol(16777216); }, {"lc10 0"}},
    {"SolidColourIsAColourRecordToo",
     [](TJGdata& g) {
         // S_SCol() also sets the colour cache to 10. That is how lc5 makes the same solid colour
         // due again, and why the final S_Col(10, 0) is silent.
         g.S_SCol(65280);
         g.S_SCol(65280);
         g.S_Col(5, 0);
         g.S_SCol(65280);  // after another colour the solid colour must be restated
         g.S_Col(10, 0);   // the cache already says colour 10
     },
     {"lc10 65280", "lc5", "lc10 65280"}},
    {"PlainColourTenSilencesTheCachedSolidColour",
     [](TJGdata& g) {
         // S_SCol() stays silent when the colour cache is 10 and the solid value is unchanged. The
         // plain lc10 restores the first condition while 255 is still cached, so the second
         // S_SCol(255) adds nothing and 256 does.
         g.S_SCol(255);
         g.S_Col(5, 0);
         g.S_Col(10, 0);
         g.S_SCol(255);
         g.S_SCol(256);
     },
     {"lc10 255", "lc5", "lc10", "lc10 256"}},
    {"SolidColourFromComponents",
     [](TJGdata& g) {
         // Red is the low byte: 1 + 2 * 256 + 3 * 65536 = 197121. A component out of range becomes
         // 0 by itself, so the first two calls both give 255 and share one record.
         g.S_SColRGB(255, 0, 300);  // blue out of range becomes 0
         g.S_SColRGB(255, -1, 0);
         g.S_SColRGB(1, 2, 3);
         g.S_Col(5, 0);
         g.S_SColRGB(1, 2, 3);  // neither tests nor changes the colour cache
         g.S_Col(5, 0);
     },
     {"lc10 255", "lc10 197121", "lc5"}},
    {"FreeStyleForcedThenCached",
     [](TJGdata& g) {
         // In style 0 a change in one of the sizes or in the colour is enough for a new record:
         // first the third size goes from 0 to 0.5, then the colour from 1 to 4.
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         g.S_Mjs(0, 2, 2, 0, 1, 0);
         g.S_Mjs(0, 2, 2, 0.5, 1, 0);
         g.S_Mjs(0, 2, 2, 0.5, 1, 0);
         g.S_Mjs(0, 2, 2, 0.5, 4, 0);
     },
     {"cn0 2 2 0 1", "cn0 2 2 0.5 1", "cn0 2 2 0.5 4"}},
    {"NumberedStylesIgnoreSizes",
     [](TJGdata& g) {
         // For styles 1 to 10 the number alone is compared and written, so the 9s in the second
         // call make no difference.
         g.S_Mjs(3, 1, 1, 1, 1, 0);
         g.S_Mjs(3, 9, 9, 9, 9, 0);
         g.S_Mjs(0, 2, 2, 0, 1, 0);  // sizes equal the cache, but the style changed
         g.S_Mjs(10, 0, 0, 0, 0, 0);
     },
     {"cn3", "cn0 2 2 0 1", "cn10"}},
    {"StyleOutOfRangeTakesTheCurrentFreeStyle",
     [](TJGdata& g) {
         // Styles run from 0 to 10. Outside that range the arguments are dropped in favour of
         // CurMjs and its sizes and colour, so both calls mean the same style and the second is
         // cached.
         g.S_Mjs(11, 7, 7, 7, 7, 0);
         g.S_Mjs(-1, 8, 8, 8, 8, 0);
     },
     {"cn0 4.5 5.5 0.25 6"}},
    {"StyleColourConvertedInModeOne",
     [](TJGdata& g) { g.S_Mjs(0, 3, 3, 0, 10, 1); },
     {"cn0 3 3 0 101"}},
    {"CommentAndArea",
     [](TJGdata& g) {
         // S_Area() takes its numbers from these four members and has no cache, so calling it
         // twice gives two records. The smallest one shows the exponent form, 1E-5.
         g.AreaX1 = 1;
         g.AreaY1 = 2.5;
         g.AreaX2 = -3;
         g.AreaY2 = 0.00001;
         g.S_Comment(u"note 1");
         g.S_Area();
         g.S_Area();
     },
     {"h#note 1", "hn 1 2.5 -3 1E-5", "hn 1 2.5 -3 1E-5"}},
};

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Writers, WriteCache, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteCacheState, WidthIsNeverWrittenWithoutWidthRecordsInTheInput) {
    // A bare store is used because Writing would set WidF.
    TJGdata g;
    g.S_Init();
    g.S_Wid(10);
    g.S_Wid(-1);
    EXPECT_EQ(g.t_MemN, 0);
    // The force flag is still set: a suppressed call does not use it up.
    EXPECT_TRUE(Peer::FlgWid(g));
}

TEST(WriteCacheState, StyleNumberLeavesTheFreeSizeCacheAlone) {
    Writing w;
    // Gives the free style sizes that differ from both the defaults and the 1s of the next call,
    // so an overwrite by style 4 would show.
    w.g.S_Mjs(0, 7, 8, 9, 2, 0);
    w.g.S_Mjs(4, 1, 1, 1, 1, 0);
    EXPECT_EQ(Peer::Mjs(w.g), 4);
    EXPECT_EQ(Peer::MjsW(w.g), 7);
    EXPECT_EQ(Peer::MjsH(w.g), 8);
    EXPECT_EQ(Peer::MjsD(w.g), 9);
    EXPECT_EQ(Peer::MjsC(w.g), 2);
}

TEST(WriteCacheState, InitResetsTheCacheButNotTheReaderState) {
    TJGdata g;
    // The attribute values in this input differ from the ones S_Init() sets, so a field that it
    // failed to reset would show up below.
    g.OpenTempBytes(
        "lg5\r\nly6\r\nlc7\r\nlt8\r\nlw9\r\ncc3\r\npn4\r\nlc10 99\r\ncn$X\r\n"
        "cn0 1 2 3 4\r\npl\r\nhhp5\r\nz1\r\n");
    g.S_Init();
    EXPECT_EQ(Peer::LGrp(g), 0);
    EXPECT_EQ(Peer::Lay(g), 0);
    EXPECT_EQ(Peer::Col(g), 1);
    EXPECT_EQ(Peer::Ltp(g), 1);
    EXPECT_EQ(Peer::Wid(g), 0);
    EXPECT_EQ(Peer::Mbs(g), 0);
    EXPECT_EQ(Peer::PtCol(g), 1);
    EXPECT_EQ(Peer::SlCol(g), 0);
    EXPECT_EQ(Peer::Mjs(g), 1);
    EXPECT_EQ(Peer::MjsW(g), 2.0);
    EXPECT_EQ(Peer::MjsH(g), 2.0);
    EXPECT_EQ(Peer::MjsD(g), 0.0);
    EXPECT_EQ(Peer::MjsC(g), 1);
    EXPECT_EQ(Peer::Font(g), u"<ＭＳ ゴシック>");
    for (bool* f : {&Peer::FlgLGrp(g), &Peer::FlgLay(g), &Peer::FlgCol(g), &Peer::FlgLtp(g),
                    &Peer::FlgWid(g), &Peer::FlgMjs(g), &Peer::FlgMbs(g), &Peer::FlgFont(g),
                    &Peer::FlgPCol(g), &Peer::FlgSCol(g)}) {
        EXPECT_TRUE(*f);
    }
    // These three were read from the input and must survive S_Init().
    EXPECT_EQ(Peer::IPNo(g), 5);
    EXPECT_EQ(Peer::Attr(g), 1);
    EXPECT_EQ(Peer::CrvNo(g), 1);
}

TEST(AttributeFlags, EachOverloadWritesTheFlagsInOrder) {
    struct Case {
        std::function<void(TJGdata&)> call;
        Lines want;
    };
    // The bits 1, 2, 4, 8 and 16 stand for z1 to z5, and higher bits are ignored. The fifth flag
    // suppresses the fourth: 24 is 8 + 16 and gives z5 alone. In the overload with five integers
    // anything but zero counts as set, including -1.
    const Case cases[] = {
        {[](TJGdata& g) { g.S_Attr(24); }, {"z5"}},
        {[](TJGdata& g) { g.S_Attr(15); }, {"z1", "z2", "z3", "z4"}},
        {[](TJGdata& g) { g.S_Attr(31); }, {"z1", "z2", "z3", "z5"}},
        {[](TJGdata& g) { g.S_Attr(0); }, {}},
        {[](TJGdata& g) { g.S_Attr(32 | 64 | 2); }, {"z2"}},
        {[](TJGdata& g) { g.S_Attr(true, false, true, true, false); }, {"z1", "z3", "z4"}},
        {[](TJGdata& g) { g.S_Attr(false, false, false, true, true); }, {"z5"}},
        {[](TJGdata& g) { g.S_Attr(int32_t{0}, 7, 0, -1, 0); }, {"z2", "z4"}},
        {[](TJGdata& g) { g.S_Attr(int32_t{2}, 0, 0, 1, 9); }, {"z1", "z5"}},
    };
    for (const Case& c : cases) {
        TJGdata g;
        c.call(g);
        c.call(g);  // no cache: every call writes
        Lines twice = c.want;
        twice.insert(twice.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(BufferLines(g), twice);
    }
}

TEST(OutputBuffer, StopLeavesAFreshBufferBehind) {
    TJGdata g;
    for (int i = 0; i < 1001; ++i) g.SendMem(IntToTxt(i));
    ASSERT_EQ(g.t_Mem.size(), 2000u);
    g.StopJwwGaibu();
    g.SendMem(u"y");
    EXPECT_EQ(g.t_Mem.size(), 1000u);
    EXPECT_EQ(BufferLines(g), Lines{"y"});
}

TEST(OutputBuffer, ALineOfTheBufferItselfCanBeSentAcrossAGrowth) {
    TJGdata g;
    // Fills the first 1000 entries exactly, so that the next SendMem() has to grow the buffer.
    for (int i = 0; i < 1000; ++i) g.SendMem(u"short");
    g.SendMem(g.t_Mem[3]);  // the growth moves the entry that is being copied
    EXPECT_EQ(g.t_Mem[1000], u"short");
}

TEST(OutputBuffer, ControlCharactersNeverSplitARecord) {
    TJGdata g;
    g.S_Init();
    // Control characters are removed without a space in their place.
    g.SendMem(u"ab\r\ncd\tef\x01");
    // If the line break survived, the rest would be read back as a circle record of its own. The
    // text and the font name below carry a colour and an attribute record in the same way.
    g.S_Comment(u"x\r\nci 0 0 5 1 2 3 4");
    g.S_Text(0, 0, 0, 1, 0, u"line1\nlc5");
    g.S_Font(u"F\r\nz1");
    EXPECT_EQ(BufferLines(g),
              (Lines{"abcdef", "h#xci 0 0 5 1 2 3 4", "ch 0 0 1 0 \"line1lc5", "cn\"$Fz1"}));

    TJGdata back;
    // Reading the bytes back shows that one text is the sole entity and that no circle came out of
    // the comment.
    back.OpenTempBytes(g.TempFileBytes());
    EXPECT_EQ(back.EntN, 1);
    EXPECT_EQ(back.EntCircN, 0);
    ASSERT_EQ(back.EntTextN, 1);
    EXPECT_EQ(back.EntText[0].st, u"line1lc5");
}

using q907test::ReadAll;
using q907test::TempDir;
using q907test::U16;

TEST(SaveTempFile, EmptyBufferWritesHq) {
    TempDir dir;
    TJGdata g;
    // The hq goes to the file alone; the buffer stays empty, as the last check shows.
    EXPECT_TRUE(g.SaveTempFile(U16(dir / "cp.txt")));
    EXPECT_EQ(ReadAll(dir / "cp.txt"), "hq\r\n");
    // Switches the file from code page 932 to UTF-8 with a byte order mark.
    g.MojiCode = true;
    EXPECT_TRUE(g.SaveTempFile(U16(dir / "u8.txt")));
    EXPECT_EQ(ReadAll(dir / "u8.txt"), "\xEF\xBB\xBFhq\r\n");
    EXPECT_EQ(g.t_MemN, 0);
}

TEST(SaveTempFile, WritesEveryRecordWithCrLfInTheFilesEncoding) {
    // The expected bytes below need this code page, so the test stops here without it.
    ASSERT_TRUE(q907test::HasCodePage932());
    TempDir dir;
    TJGdata g;
    g.SendMem(u"hd");
    g.S_Comment(u"日本");
    g.SendMem(u"0 0 1 1");
    ASSERT_TRUE(g.SaveTempFile(U16(dir / "cp.txt")));
    EXPECT_EQ(ReadAll(dir / "cp.txt"), "hd\r\nh#\x93\xFA\x96\x7B\r\n0 0 1 1\r\n");
    EXPECT_EQ(g.TempFileBytes(), ReadAll(dir / "cp.txt"));

    g.MojiCode = true;
    ASSERT_TRUE(g.SaveTempFile(U16(dir / "u8.txt")));
    EXPECT_EQ(ReadAll(dir / "u8.txt"),
              "\xEF\xBB\xBFhd\r\nh#\xE6\x97\xA5\xE6\x9C\xAC\r\n0 0 1 1\r\n");
    // Saving leaves the buffer as it was: a second save writes the same.
    EXPECT_EQ(g.t_MemN, 3);
    ASSERT_TRUE(g.SaveTempFile(U16(dir / "u8.txt")));
    EXPECT_EQ(ReadAll(dir / "u8.txt"), g.TempFileBytes());
}

TEST(SaveTempFile, ReplacesAnExistingFile) {
    TempDir dir;
    // Longer than the new content, so an overwrite in place without truncation would leave a tail
    // behind.
    q907test::WriteAll(dir / "JWC_TEMP.TXT", "old content that is longer than the new one\r\n");
    TJGdata g;
    g.SendMem(u"hd");
    ASSERT_TRUE(g.SaveTempFile(U16(dir / "JWC_TEMP.TXT")));
    EXPECT_EQ(ReadAll(dir / "JWC_TEMP.TXT"), "hd\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// The old file was never touched by the failed write: deleting it would only lose the drawing.
TEST(SaveTempFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    q907test::WriteAll(dir / "JWC_TEMP.TXT", "old\r\n");
    TJGdata g;
    for (int i = 0; i < 50; ++i) g.SendMem(u"0 0 1 1");
    // The switch belongs to textfile and not to g, so it is turned off straight after the save,
    // before the result is checked. Left on, it would also reach the second save below.
    textfile::testing::FailWritesAfter(10);
    const bool ok = g.SaveTempFile(U16(dir / "JWC_TEMP.TXT"));
    textfile::testing::FailWritesAfter(-1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_EQ(ReadAll(dir / "JWC_TEMP.TXT"), "old\r\n");
    // The records are still there after the failure, which is what makes a retry possible.
    EXPECT_EQ(g.t_MemN, 50);

    // The caller carries on: the next save works.
    EXPECT_TRUE(g.SaveTempFile(U16(dir / "JWC_TEMP.TXT")));
    EXPECT_EQ(ReadAll(dir / "JWC_TEMP.TXT"), g.TempFileBytes());
}

TEST(SaveTempFile, FolderThatIsAFileFailsWithoutLeavingAnything) {
    TempDir dir;
    q907test::WriteAll(dir / "plain", "not a folder");
    TJGdata g;
    g.SendMem(u"hd");
    EXPECT_FALSE(g.SaveTempFile(U16(dir / "plain/JWC_TEMP.TXT")));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"plain"});
    EXPECT_EQ(ReadAll(dir / "plain"), "not a folder");
}

TEST(SaveTempFile, TargetThatIsAFolderIsLeftAlone) {
    TempDir dir;
    fs::create_directory(dir / "JWC_TEMP.TXT");
    // Gives the folder content, so that removing or replacing it would be noticed.
    q907test::WriteAll(dir / "JWC_TEMP.TXT" / "inside", "x");
    TJGdata g;
    g.SendMem(u"hd");
    EXPECT_FALSE(g.SaveTempFile(U16(dir / "JWC_TEMP.TXT")));
    EXPECT_TRUE(fs::is_directory(dir / "JWC_TEMP.TXT"));
    EXPECT_EQ(ReadAll(dir / "JWC_TEMP.TXT" / "inside"), "x");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST(SaveTempFile, ThroughALinkReplacesTheFileItPointsTo) {
    Q907_SKIP_ON_WINDOWS(
        "Wine 8 makes no symbolic links: CreateSymbolicLinkW succeeds and makes nothing");
    TempDir dir;
    fs::create_directory(dir / "real");
    q907test::WriteAll(dir / "real" / "JWC_TEMP.TXT", "old\r\n");
    fs::create_symlink(dir / "real" / "JWC_TEMP.TXT", dir / "JWC_TEMP.TXT");
    TJGdata g;
    g.SendMem(u"hd");
    // A rename onto the link's own path would replace the link with a plain file, so the save has
    // to work on the file behind it.
    ASSERT_TRUE(g.SaveTempFile(U16(dir / "JWC_TEMP.TXT")));
    EXPECT_TRUE(fs::is_symlink(dir / "JWC_TEMP.TXT"));
    EXPECT_EQ(ReadAll(dir / "real" / "JWC_TEMP.TXT"), "hd\r\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT", "real"}));
}

TEST(SaveTempFile, NeverReplacesAPipeOrDevice) {
    Q907_SKIP_ON_WINDOWS("Windows has no named pipes in folders");
    TempDir dir;
    const fs::path fifo = dir / "JWC_TEMP.TXT";
    // Opening a pipe for writing normally blocks until a reader appears, so the save has to refuse
    // it before opening it, and a rename would put a plain file in its place.
    ASSERT_TRUE(q907test::MakeFifo(fifo));
    TJGdata g;
    g.SendMem(u"hd");
    EXPECT_FALSE(g.SaveTempFile(U16(dir / "JWC_TEMP.TXT")));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

}  // namespace
