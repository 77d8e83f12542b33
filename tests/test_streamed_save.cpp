// The re-emission written as it is made (SaveEntAll) against the re-emission followed by the
// save: the same file, on drawings of several slices, with overrides, with Escape at any point,
// and with the disk failing part way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Support.h"
#include "TextFile.h"

namespace {

using q907test::EscapeFrom;
using q907test::ReadAll;
using q907test::TempDir;
using q907test::U16;
using q907test::WriteAll;

// Enough entities for many slices of the streamed save: every entity changes its colour, and
// most carry more attribute records, about 300,000 lines in all. Every kind the re-emission
// writes, flags on some, solids of their own colour, and solids the writer leaves out (their
// flags are taken back). Points come early and late only, so that a slice far from the last
// point starts from its colour.
// With `current`, entities stand for the current width, font and style, which the drawing's
// settings give; with `noWidths`, the drawing had no width record.
void Build(TJGdata& g, bool utf8, bool current = false, bool noWidths = false) {
    g.MojiCode = utf8;
    g.Zusun = true;
    g.WidF = !noWidths;
    for (int i = 0; i < 120000; ++i) {
        const double x = i * 0.25;
        g.A_Col(1 + i % 9, 0);
        g.A_Lay(i / 1000 % 16);
        if (i % 3 == 0) g.A_Wid(i % 50);
        g.A_Attr(i % 7 == 0 ? 1 : 0);
        switch (i % 10) {
            case 0:
            case 1:
            case 2:
                g.A_Line(x, 0, x + 1.5, 2.125);
                break;
            case 3:
                g.A_Circle(x, 1, 0.5 + i % 4);
                break;
            case 4:
                g.A_Arc(x, 2, 3, 0.5, 1.75, 0.8, 0.25);
                break;
            case 5:
                g.A_Text(i % 10, x, 3, x + 4, 3, u"図面 " + IntToTxt(i));
                break;
            case 6:
                if (i < 1000 || i > 100000) {
                    g.A_Ten(x, 4);
                } else {
                    g.A_Line(x, 4, x + 1, 4);
                }
                break;
            case 7:
                g.A_Dim(x, 5, x + 2, 5, x, 6, x + 2, 6, u"2000");
                break;
            case 8:
                // Every other one in a colour of its own, two of them at a time the same.
                if (i % 20 == 8) {
                    g.A_Col(10, 0);
                    g.A_SCol(0x102030 + i / 40 % 3);
                }
                g.A_Solid3(x, 0, x + 1, 0, x, 1);
                break;
            default:
                g.A_Solid4(x, 7, x, 7, x, 7, x, 7);  // one point: left out
                break;
        }
    }
    if (current) {
        g.CurWid = 7;
        g.CurFont = u"<明朝>";
        g.CurMjs = 0;
        g.CurMjsW = 4.5;
        g.CurMjsH = 5.5;
        g.CurMjsD = 0.25;
        g.CurMjsC = 3;
        for (std::size_t k = 0; k < static_cast<std::size_t>(g.EntLineN); k += 11) {
            g.EntLine[k].att.Wid = -1;
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(g.EntTextN); k += 3) {
            g.EntText[k].fo = k % 2 == 0 ? u"" : u"<>";
            g.EntText[k].cn = 11;
        }
    }
    g.S_Init();
    g.SendMem(u"hd");
}

struct Case {
    const char* name;
    bool utf8;
    int escapeFrom;  // poll from which Escape is held, 0: never
    int32_t colour;  // override a3, -1: off
    int32_t width;   // override a5, -1: off
    bool current = false;
    bool noWidths = false;
};

// The reference: the re-emission into the buffer, then the buffer saved.
std::string Reference(const Case& c, const TempDir& dir) {
    TJGdata g;
    Build(g, c.utf8, c.current, c.noWidths);
    const EscapeFrom esc(c.escapeFrom);
    g.S_EntAll(-1, -1, c.colour, -1, c.width, -1, -1, 0);
    EXPECT_TRUE(g.SaveTempFile(U16(dir / "reference.txt")));
    return ReadAll(dir / "reference.txt");
}

// The streamed file against the reference, with Escape as the case says.
void Compare(const Case& c) {
    const TempDir dir;
    const std::string want = Reference(c, dir);
    const int polls = EscapeFrom::Polls();

    WriteAll(dir / "JWC_TEMP.TXT", "the host's drawing\r\n");
    TJGdata g;
    Build(g, c.utf8, c.current, c.noWidths);
    const EscapeFrom esc(c.escapeFrom);
    EXPECT_TRUE(g.SaveEntAll(U16(dir / "JWC_TEMP.TXT"), -1, -1, c.colour, -1, c.width, -1, -1, 0));
    EXPECT_EQ(EscapeFrom::Polls(), polls);
    const std::string got = ReadAll(dir / "JWC_TEMP.TXT");
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    EXPECT_EQ(g.t_MemN, 0);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT", "reference.txt"}));
}

TEST(StreamedSave, WritesTheFileTheReEmissionAndTheSaveWrite) {
    // 108,000 entities (the solids of one point are not stored), 3.8 MB: 53 slices of 2,048
    // entities. Escape is polled at every 100th entity, 1,080 times: in the first slice, in a
    // slice while others are written, in the last slice and at the last poll.
    const Case cases[] = {
        {"CP932", false, 0, -1, -1},
        {"UTF-8", true, 0, -1, -1},
        {"overrides", false, 0, 5, 30},
        {"Escape at the start", false, 1, -1, -1},
        {"Escape among the first slices", true, 200, -1, -1},
        {"Escape after most slices were written", false, 900, -1, -1},
        {"Escape in the last slice", true, 1060, -1, -1},
        {"Escape at the last poll", false, 1080, -1, -1},
        {"current width, font and style", false, 0, -1, -1, true},
        {"no width records", true, 0, -1, -1, true, true},
    };
    // The slices are re-emitted on several threads where there are several, here on one.
    for (int pinned = 0; pinned < 2; ++pinned) {
        const auto one = pinned == 1 ? q907test::OnOneProcessor() : nullptr;
        if (pinned == 1) {
            ASSERT_NE(one, nullptr);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (pinned == 1 ? ", one processor" : ""));
            Compare(c);
        }
    }
}

TEST(StreamedSave, FailedWriteLeavesTheDrawingAsItWas) {
    // In the first piece, in the first slice's second piece, in the second slice and in the
    // last, 3.8 MB in all.
    for (const std::ptrdiff_t failAfter : {0, 300000, 2500000, 3800000}) {
        SCOPED_TRACE(failAfter);
        const TempDir dir;
        WriteAll(dir / "JWC_TEMP.TXT", "the host's drawing\r\n");
        TJGdata g;
        Build(g, false);
        textfile::testing::FailWritesAfter(failAfter);
        const bool written = g.SaveEntAll(U16(dir / "JWC_TEMP.TXT"), -1, -1, -1, -1, -1, -1, -1, 0);
        textfile::testing::FailWritesAfter(-1);
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(dir / "JWC_TEMP.TXT"), "the host's drawing\r\n");
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));
    }
}

// The host's drawing held without sharing by another program (a scanner, a sync client) for
// longer than the replace is retried: the streamed rewrite, on two threads, leaves it as it was
// and no temporary file.
TEST(StreamedSave, HeldDrawingIsKept) {
    const TempDir dir;
    const auto exchange = dir / "JWC_TEMP.TXT";
    WriteAll(exchange, "the host's drawing\r\n");
    std::shared_ptr<void> held = q907test::HoldFile(exchange, 0);
    if (held == nullptr) GTEST_SKIP() << "no share modes here";
    TJGdata g;
    Build(g, false);
    const bool written = g.SaveEntAll(U16(exchange), -1, -1, -1, -1, -1, -1, -1, 0);
    held.reset();
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(exchange), "the host's drawing\r\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));
}

// Escape pressed after a slice was written, and from then on the disk fails: the slices already
// written never reach the host's file, which stays as it was.
int g_polls = 0;
bool EscapeAndFullDisk() {
    if (++g_polls < 900) return false;
    textfile::testing::FailWritesAfter(0);
    return true;
}

TEST(StreamedSave, EscapeNeverLetsTheSlicesWrittenReachTheFile) {
    const TempDir dir;
    WriteAll(dir / "JWC_TEMP.TXT", "the host's drawing\r\n");
    TJGdata g;
    Build(g, false);
    g_polls = 0;
    SetEscProbe(&EscapeAndFullDisk);
    const bool written = g.SaveEntAll(U16(dir / "JWC_TEMP.TXT"), -1, -1, -1, -1, -1, -1, -1, 0);
    SetEscProbe(nullptr);
    textfile::testing::FailWritesAfter(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(dir / "JWC_TEMP.TXT"), "the host's drawing\r\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"JWC_TEMP.TXT"}));
}

TEST(StreamedSave, EmptyStoreAndEmptyBuffer) {
    const TempDir dir;
    TJGdata g;
    // A cache that holds the closing layer group and layer already: nothing is written at all.
    g.S_Init();
    g.S_LGrp(0);
    g.S_Lay(0);
    g.StopJwwGaibu();
    ASSERT_TRUE(g.SaveEntAll(U16(dir / "a.txt"), -1, -1, -1, -1, -1, -1, -1, 0));
    EXPECT_EQ(ReadAll(dir / "a.txt"), "hq\r\n");

    g.MojiCode = true;
    ASSERT_TRUE(g.SaveEntAll(U16(dir / "b.txt"), -1, -1, -1, -1, -1, -1, -1, 0));
    EXPECT_EQ(ReadAll(dir / "b.txt"), "\xEF\xBB\xBFhq\r\n");
}

}  // namespace
