// The line width changer without its window: line-type rows, census, width cells, the OK
// checks, the width rule, settings files, window placement, the window's scale, the wheel and
// the headless job.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Census.h"
#include "JwwGaibu.h"
#include "LineTypes.h"
#include "Messages.h"
#include "MyFunc.h"
#include "Scale.h"
#include "Settings.h"
#include "Support.h"
#include "TextFile.h"
#include "ToolFlow.h"
#include "WheelSteps.h"
#include "WidthCells.h"
#include "WidthJob.h"
#include "WindowPlace.h"

namespace fs = std::filesystem;
using namespace linewidth;

namespace {

using q907test::ReadAll;
using q907test::TempDir;
using q907test::U16;
using q907test::WriteAll;

// Stands for the long runs of identical width lines in a settings file. A count of zero or less
// gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A cell that a test leaves alone is an empty string, which is read as -1, no width, and not as an
// unreadable entry.
RowTexts EmptyCells() {
    return RowTexts{};
}

// The flags are indexed by kind, as in c.chk[kKindLines]. The leading false fills index 0, so that
// lines, circles and arcs land on indices 1 to 3.
KindFlags Kinds(bool lines, bool circles, bool arcs) {
    return {false, lines, circles, arcs};
}

// A small drawing: one line, circle and arc of line type 1, lines of line types 2, 10 (no row)
// and 47, an arc of 62, a circle of 46 (no row), a text and a point of line type 1.
const std::string kDrawing =
    "lg0\r\nly0\r\nlc1\r\nlw10\r\n"
    "lt1\r\n0 0 100 0\r\nci 0 0 50\r\nci 0 0 30 0 1.5 1 0\r\n"
    "ch 0 0 10 0 \"text\r\npt 5 5\r\n"
    "lt2\r\n0 10 100 10\r\n"
    "lt10\r\n0 20 100 20\r\n"
    "lt47\r\n0 30 100 30\r\n"
    "lt62\r\nci 0 0 20 0 1 1 0\r\n"
    "lt46\r\nci 5 5 5\r\n";

// ---- line types

TEST(LineTypes, MapsExchangeLineTypesToRowsAtEveryEdge) {
    // Both ends of each run of line types and their neighbours. Types 1 to 9 keep their number, 11
    // to 19 lose 1, 31 to 45 lose 12 and 47 to 62 lose 13: 47 gives row 34 and 62 gives row 49.
    // Row 0 means that a type has no row, which is what the gaps 10, 20 to 30 and 46 and the
    // values outside 1 to 62 give.
    const std::pair<int32_t, int32_t> cases[] = {
        {INT_MIN, 0}, {-1, 0},  {0, 0},   {1, 1},  {9, 9},      {10, 0},
        {11, 10},     {19, 18}, {20, 0},  {30, 0}, {31, 19},    {45, 33},
        {46, 0},      {47, 34}, {62, 49}, {63, 0}, {INT_MAX, 0}};
    for (const auto& [ltp, row] : cases) EXPECT_EQ(LtpToRow(ltp), row) << "ltp " << ltp;
    // Going from row to line type and back must return the same row. The other direction cannot be
    // checked this way, because many line types share row 0.
    for (int32_t row = 1; row <= kRows; ++row) EXPECT_EQ(LtpToRow(RowToLtp(row)), row);
    // The number in a user-defined title is the row less 17, or the line type less 30: row 34 is
    // line type 47 and shows 17.
    EXPECT_EQ(RowTitle(34), u"SXF USER定義線種 17");
    EXPECT_EQ(RowTitle(49), u"SXF USER定義線種 32");
    EXPECT_EQ(RowTitle(19), u"SXF 1:実線");
}

// ---- census

TEST(Census, CountsLinesCirclesAndArcsPerRowAndAllOfThemInTheTotals) {
    TJGdata jg;
    jg.OpenTempBytes(kDrawing);
    const Census c = TakeCensus(jg);
    // The totals are taken whether or not a line type has a row. The four lines include the one of
    // type 10, and the two circles include the one of type 46.
    EXPECT_EQ(c.lines, 4);
    EXPECT_EQ(c.circles, 2);
    EXPECT_EQ(c.arcs, 2);
    EXPECT_EQ(c.rows[1], 3);  // line, circle and arc; the text and the point do not count
    EXPECT_EQ(c.rows[2], 1);
    EXPECT_EQ(c.rows[34], 1);
    EXPECT_EQ(c.rows[49], 1);
    // The totals add up to 4 + 2 + 2 = 8 entities, but the rows add up to two fewer.
    int32_t sum = 0;
    for (int32_t row = 1; row <= kRows; ++row) sum += c.rows[static_cast<std::size_t>(row)];
    EXPECT_EQ(sum, 6);  // line types 10 and 46 have no row
}

TEST(Census, CaptionsEndWithTheCount) {
    // The kind's name is padded with full-width blanks to four characters, so that the parenthesis
    // and the count start at the same place in the three captions.
    EXPECT_EQ(KindCaption(kKindLines, 0), u"線　　　(0");
    EXPECT_EQ(KindCaption(kKindCircles, 12), u"全円　　(12");
    EXPECT_EQ(KindCaption(kKindArcs, 3), u"円弧楕円(3");
}

// ---- width cells

TEST(WidthCells, ReadsNumbersAroundBlanksAndInFullWidth) {
    // A cell has three outcomes. Blank or negative text gives -1, no width; a number is held to at
    // most 30000; anything else gives nullopt, which later makes OK refuse. Decimal digits of any
    // length are clamped, so twenty nines give 30000, while the nine hexadecimal digits after $
    // are refused. Hexadecimal may start with $ or 0x, and the minus may be ASCII, full-width or
    // U+2212.
    const std::pair<std::u16string, std::optional<int32_t>> cases[] = {
        {u"", -1},
        {u"   ", -1},
        {u"　", -1},
        {u"\t\r\n", -1},
        {u"0", 0},
        {u"35", 35},
        {u"３５", 35},
        {u"35 ", 35},
        {u" 35", 35},
        {u"　３５　", 35},
        {u"\t35\t", 35},
        {u"007", 7},
        {u"+7", 7},
        {u"-3", -1},
        {u"－３", -1},
        {u"\u22123", -1},
        {u"-0", 0},
        {u"30000", 30000},
        {u"30001", 30000},
        {u"40000", 30000},
        {u"99999999999999999999", 30000},
        {u"-99999999999999999999", -1},
        {u"$1F", 31},
        {u"0x10", 16},
        {u"abc", std::nullopt},
        {u"12a", std::nullopt},
        {u"１２ａ", std::nullopt},
        {u"3 5", std::nullopt},
        {u"3.5", std::nullopt},
        {u"-", std::nullopt},
        {u"+-3", std::nullopt},
        {u"$", std::nullopt},
        {u"$123456789", std::nullopt},
        {u"0xG", std::nullopt},
    };
    for (const auto& [cell, want] : cases) {
        EXPECT_EQ(ReadWidthCell(cell), want) << ToUtf8(cell);
    }
}

TEST(WidthCells, FillBoxKeepsThePlainIntegerRule) {
    // Unlike a grid cell, the fill box never refuses: text it cannot read gives 0, and so does an
    // empty box, where a cell would give -1. A leading blank is skipped, but a trailing one spoils
    // the number, and full-width digits do not count.
    const std::pair<std::u16string, int32_t> cases[] = {
        {u"25", 25}, {u"40000", 30000}, {u"-3", -1}, {u"", 0},
        {u"abc", 0}, {u"３５", 0},      {u" 7", 7},  {u"7 ", 0}};
    for (const auto& [box, want] : cases) EXPECT_EQ(FillValue(box), want) << ToUtf8(box);
}

// ---- OK

// The kinds are taken first; the cells then either all go into JWWwid or, when one is not a
// whole number, none of them do.
TEST(TakeOk, RefusesOrAcceptsAndKeepsWhatItTook) {
    using Cells = std::vector<std::pair<int32_t, std::u16string>>;
    using Widths = std::vector<std::pair<int32_t, int32_t>>;
    // One press of OK: the settings before it, what the window shows, and the verdict and settings
    // expected after it.
    struct Case {
        const char* name;
        Widths before;  // JWWwid rows set before OK
        KindFlags chkBefore;
        KindFlags ticked;
        Cells cells;  // other cells empty
        bool accepted;
        std::u16string message;
        // The row of the cell that caused the refusal, or 0 when the refusal is not about one cell
        // or OK was accepted.
        int32_t badRow;
        Widths after;  // JWWwid rows checked after OK
    };
    // The two late refusals differ in what they leave behind. With no usable width the cells have
    // already been stored, so row 7 goes from 12 to -1. With an unreadable cell nothing is stored:
    // row 1 keeps 5 although its own cell holds a readable 20, and row 34 is named rather than row
    // 40 because it comes first.
    const Case cases[] = {
        {"no kind: the boxes are taken, the grid is not read",
         {{1, 5}},
         Kinds(true, false, false),
         Kinds(false, false, false),
         {{3, u"abc"}},
         false,
         std::u16string(kMsgNoKind),
         0,
         {{1, 5}}},
        {"no row with a width: what was read is kept",
         {{7, 12}},
         Kinds(false, false, false),
         Kinds(false, true, false),
         {{1, u"-5"}, {2, u"　"}},
         false,
         std::u16string(kMsgNoWidth),
         0,
         {{7, -1}}},
        {"the first unreadable cell refuses by its title, the widths stay",
         {{1, 5}},
         Kinds(false, false, false),
         Kinds(true, true, true),
         {{1, u"20"}, {34, u"12mm"}, {40, u"x"}},
         false,
         u"線幅の指定が正しくありません：SXF USER定義線種 17",
         34,
         {{1, 5}}},
        {"accepted: every row is stored",
         {},
         Kinds(false, false, false),
         Kinds(true, false, true),
         {{1, u"0"}, {2, u"３５ "}, {3, u"40000"}, {49, u"-1"}},
         true,
         u"",
         0,
         {{1, 0}, {2, 35}, {3, 30000}, {4, -1}, {49, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        for (const auto& [row, wid] : c.before) s.JWWwid[std::size_t(row)] = wid;
        s.JWWchk = c.chkBefore;
        // Rows that the case does not list stay empty and so are read as -1. That is how row 7
        // loses its width in the second case.
        RowTexts cells = EmptyCells();
        for (const auto& [row, text] : c.cells) cells[std::size_t(row)] = text;
        const Verdict v = TakeOk(s, c.ticked, cells);
        EXPECT_EQ(v.accepted, c.accepted);
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.badRow, c.badRow);
        EXPECT_EQ(s.JWWchk, c.ticked);  // the boxes are always taken
        for (const auto& [row, wid] : c.after) EXPECT_EQ(s.JWWwid[std::size_t(row)], wid) << row;
    }
}

// ---- width rule

TEST(WidthRule, ChangesOnlyTickedKindsOfLineTypesWithAWidth) {
    // The widths expected for the line, circle and arc of line type 1, which start at the 10 set
    // by lw10 in the drawing.
    struct Case {
        KindFlags chk;
        int32_t line1, circle1, arc1;
    };
    const Case cases[] = {
        {Kinds(true, false, false), 35, 10, 10},
        {Kinds(false, true, false), 10, 35, 10},
        {Kinds(false, false, true), 10, 10, 35},
        {Kinds(true, true, true), 35, 35, 35},
    };
    for (const Case& c : cases) {
        // The rule changes the drawing in place, so each case reads a fresh one.
        TJGdata jg;
        jg.OpenTempBytes(kDrawing);
        RowValues wid;
        // -1 marks a row without a width. With the whole array set to it, the three rows assigned
        // below are the ones that can change anything.
        wid.fill(-1);
        wid[1] = 35;
        wid[34] = 0;  // 0 is a real width
        wid[49] = 7;
        ApplyWidthRule(jg, c.chk, wid);
        EXPECT_EQ(jg.EntLine[0].att.Wid, c.line1);
        EXPECT_EQ(jg.EntCirc[0].att.Wid, c.circle1);
        EXPECT_EQ(jg.EntArc[0].att.Wid, c.arc1);
        EXPECT_EQ(jg.EntLine[1].att.Wid, 10);  // row 2 has no width
        EXPECT_EQ(jg.EntLine[2].att.Wid, 10);  // line type 10 has no row
        // Line type 47 is row 34, whose width is 0. The line must go from 10 to 0 when lines are
        // ticked, so the rule has to test for -1 and not for zero.
        EXPECT_EQ(jg.EntLine[3].att.Wid, c.chk[kKindLines] ? 0 : 10);
        // Line type 62 is row 49, the last one, so this also covers the upper end of the width
        // array.
        EXPECT_EQ(jg.EntArc[1].att.Wid, c.chk[kKindArcs] ? 7 : 10);
        EXPECT_EQ(jg.EntCirc[1].att.Wid, 10);  // line type 46 has no row
        EXPECT_EQ(jg.EntText[0].att.Wid, 10);  // other kinds are never touched
        // The rule looks widths up by line type but must leave the line type itself alone.
        EXPECT_EQ(jg.EntLine[0].att.Ltp, 1);
    }
}

// ---- settings files

TEST(SettingsFile, WritesFiftyFiveLinesInUtf8WithMarkAndCrLf) {
    TempDir dir;
    Settings s;
    s.Fmx = 120;
    s.Fmy = 80;
    s.JWWchk = Kinds(true, false, true);
    s.JWWwid[1] = 35;
    s.JWWwid[19] = 50;
    ASSERT_TRUE(SaveDatFile(s, U16(dir / "q907.dat")));
    // Two position lines, three flags, 49 widths and the name make 55. The widths are 35 for row
    // 1, 17 unset rows (2 to 18), 50 for row 19 and 30 unset rows (20 to 49). The last bare line
    // end is the empty settings name.
    const std::string want =
        "\xEF\xBB\xBF"
        "120\r\n80\r\n1\r\n0\r\n1\r\n35\r\n" +
        Repeat("-1\r\n", 17) + "50\r\n" + Repeat("-1\r\n", 30) + "\r\n";
    EXPECT_EQ(ReadAll(dir / "q907.dat"), want);
}

TEST(SettingsFile, SavingBringsWidthsIntoRangeInMemoryAndRoundTrips) {
    TempDir dir;
    // The position is stored as given, even when negative or far to the right; bringing it back
    // onto a screen is left to PlaceWindow. The widths are the values that saving limits to -1 to
    // 30000.
    Settings s;
    s.Fmx = -300;
    s.Fmy = 2000;
    s.JWWchk = Kinds(false, true, false);
    s.JWWwid[1] = -7;
    s.JWWwid[2] = 45000;
    s.JWWwid[3] = 0;
    s.SetFName = u"/home/user/設定 1.set";
    ASSERT_TRUE(SaveDatFile(s, U16(dir / "a.set")));
    // Saving changes the caller's settings as well as the file. Without that, the comparison of
    // the widths read back below would fail for rows 1 and 2.
    EXPECT_EQ(s.JWWwid[1], -1);
    EXPECT_EQ(s.JWWwid[2], 30000);

    Settings back;
    OpenDatFile(back, U16(dir / "a.set"));
    EXPECT_EQ(back.Fmx, -300);
    EXPECT_EQ(back.Fmy, 2000);
    EXPECT_EQ(back.JWWchk, s.JWWchk);
    EXPECT_EQ(back.JWWwid, s.JWWwid);
    EXPECT_EQ(back.SetFName, s.SetFName);
}

TEST(SettingsFile, ShortFileSuppliesOnlyItsLines) {
    TempDir dir;
    // The file ends after the position. Flags and widths whose lines are absent go back to false
    // and -1, so old values do not linger, but the settings name is kept.
    WriteAll(dir / "s.dat", "300\r\n200\r\n");
    Settings s;
    s.JWWchk = Kinds(true, true, true);
    s.JWWwid[5] = 9;
    s.SetFName = u"/kept.set";
    OpenDatFile(s, U16(dir / "s.dat"));
    EXPECT_EQ(s.Fmx, 300);
    EXPECT_EQ(s.Fmy, 200);
    EXPECT_EQ(s.JWWchk, Kinds(false, false, false));
    for (int32_t row = 1; row <= kRows; ++row)
        EXPECT_EQ(s.JWWwid[static_cast<std::size_t>(row)], -1);
    EXPECT_EQ(s.SetFName, u"/kept.set");
}

TEST(SettingsFile, MissingUnreadableOrDirectoryGivesDefaults) {
    TempDir dir;
    // A directory under the file's name exists but cannot be read as a file, and must give the
    // same result as no file.
    fs::create_directories(dir / "d.dat");
    for (const fs::path& p : {dir / "none.dat", dir / "d.dat"}) {
        Settings s;
        // The starting values differ from the defaults, so the checks below show that opening
        // resets them and does not merely leave them alone.
        s.Fmx = 1;
        s.JWWchk = Kinds(true, false, false);
        s.JWWwid[1] = 3;
        s.SetFName = u"/kept.set";
        OpenDatFile(s, U16(p));
        EXPECT_EQ(s.Fmx, 50);
        EXPECT_EQ(s.Fmy, 50);
        EXPECT_EQ(s.JWWchk, Kinds(false, false, false));
        EXPECT_EQ(s.JWWwid[1], -1);
        EXPECT_EQ(s.SetFName, u"/kept.set");
    }
}

TEST(SettingsFile, ReadsFlagsWidthsAndIgnoresLinesAfterTheFiftyFifth) {
    struct FlagCase {
        const char* text;
        bool want;
    };
    // Flags are compared without trimming, so " 1" is false although a width cell would accept the
    // blank. Any other number, such as 2, is false too.
    const FlagCase flags[] = {{"true", true}, {"On", true},  {"○", true},
                              {"１", true},   {"t", true},   {"yes", false},
                              {"2", false},   {" 1", false}, {"", false}};
    TempDir dir;
    for (const FlagCase& f : flags) {
        std::string body = "1\r\n2\r\n";
        body += std::string(f.text) + "\r\n0\r\n" + f.text + "\r\n";
        body += "-7\r\n45000\r\nabc\r\n" + Repeat("5\r\n", 46) + "/saved/at.set\r\n";
        body += "/line56.set\r\n99\r\n";
        // The sample is UTF-8 with its mark so that "○" and "１" arrive as written.
        WriteAll(dir / "f.dat", "\xEF\xBB\xBF" + body);
        Settings s;
        OpenDatFile(s, U16(dir / "f.dat"));
        EXPECT_EQ(s.JWWchk, Kinds(f.want, false, f.want)) << f.text;
        EXPECT_EQ(s.JWWwid[1], -1);
        EXPECT_EQ(s.JWWwid[2], 30000);
        EXPECT_EQ(s.JWWwid[3], 0);  // a damaged width line means width 0
        EXPECT_EQ(s.JWWwid[49], 5);
        EXPECT_EQ(s.SetFName, u"/saved/at.set");
    }
}

TEST(SettingsFile, EmptyLineFiftyFiveEmptiesTheName) {
    TempDir dir;
    WriteAll(dir / "e.dat", "1\n2\n0\n0\n0\n" + Repeat("-1\n", 49) + "\n");
    Settings s;
    s.SetFName = u"/before.set";
    OpenDatFile(s, U16(dir / "e.dat"));
    EXPECT_EQ(s.SetFName, u"");
}

TEST(SettingsFile, DetectsTheEncodingByItsMarkElseCp932) {
    // The last but one sample has no mark and is decoded as CP932, so a system without that code
    // page stops here with a clear reason.
    ASSERT_TRUE(q907test::HasCodePage932());
    // Lines 1..5, a width for row 1, then line 55 with a Japanese path; mixed line ends.
    const std::u16string name = u"/設定/幅.set";
    // The helper takes a flag for big-endian order, hence the negation. The text ends its first
    // line with a lone CR and its second with a lone LF, so both must count as line ends beside CR
    // LF. One width of 25 and 48 of -1 fill the 49 rows.
    auto utf16 = [&](bool le) {
        std::u16string text = u"7\r8\n1\r\n0\r\n0\r\n25\r\n";
        for (int i = 0; i < 48; ++i) text += u"-1\r\n";
        text += name + u"\r\n";
        return q907test::Utf16(text, !le);
    };
    const std::string cp932 =
        "7\r8\n1\r\n0\r\n0\r\n25\r\n" + Repeat("-1\r\n", 48) + "/\x90\xDD\x92\xE8/\x95\x9D.set\r\n";
    const std::pair<const char*, std::string> files[] = {
        {"utf-16le", utf16(true)},
        {"utf-16be", utf16(false)},
        {"cp932", cp932},
        {"utf-8", "\xEF\xBB\xBF" + ToUtf8(u"7\r8\n1\r\n0\r\n0\r\n25\r\n") + Repeat("-1\r\n", 48) +
                      ToUtf8(name) + "\r\n"},
    };
    TempDir dir;
    for (const auto& [what, bytes] : files) {
        WriteAll(dir / "enc.set", bytes);
        Settings s;
        OpenDatFile(s, U16(dir / "enc.set"));
        EXPECT_EQ(s.Fmx, 7) << what;
        EXPECT_EQ(s.Fmy, 8) << what;
        EXPECT_EQ(s.JWWchk, Kinds(true, false, false)) << what;
        EXPECT_EQ(s.JWWwid[1], 25) << what;
        EXPECT_EQ(s.SetFName, name) << what;
    }
}

TEST(SettingsFile, FailedWriteLeavesThePreviousFileIntact) {
    TempDir dir;
    const fs::path p = dir / "q907.dat";
    Settings s;
    s.Fmx = 111;
    ASSERT_TRUE(SaveDatFile(s, U16(p)));
    const std::string before = ReadAll(p);

    s.Fmx = 222;
    // Makes the save below fail. The setting outlasts the call, so it is undone with -1 straight
    // after the save and before any check, or later saves in the same process would be hit as
    // well.
    textfile::testing::FailWritesAfter(10);
    const bool written = SaveDatFile(s, U16(p));
    textfile::testing::FailWritesAfter(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(p), before);
    EXPECT_EQ(dir.Entries().size(), 1u) << "no temporary file is left behind";
    Settings back;
    OpenDatFile(back, U16(p));
    EXPECT_EQ(back.Fmx, 111);
}

TEST(SettingsFile, PathsNamesAndExtensions) {
    // A program name without an extension gains .dat, and one with an extension has it replaced. A
    // dot in a folder name, as in /opt/q.d/q907, must not be taken for the start of an extension.
    EXPECT_EQ(DatFilePath(u"/opt/q/q907"), u"/opt/q/q907.dat");
    EXPECT_EQ(DatFilePath(u"/opt/q/q907.exe"), u"/opt/q/q907.dat");
    EXPECT_EQ(DatFilePath(u"/opt/q.d/q907"), u"/opt/q.d/q907.dat");
    // The folder keeps its trailing slash, so folder and name joined give the path again.
    EXPECT_EQ(FolderPart(u"/a/b/c.set"), u"/a/b/");
    EXPECT_EQ(NamePart(u"/a/b/c.set"), u"c.set");
    EXPECT_EQ(FolderPart(u""), u"");
    EXPECT_EQ(NamePart(u""), u"");

    // ASCII case does not matter, but full-width letters do not match. A file called just .set
    // counts as having the extension, whereas std::filesystem::path::extension would return an
    // empty one for it, so that function alone cannot decide this.
    const std::pair<std::u16string, bool> ext[] = {
        {u"/x/A.set", true},      {u"/x/A.Set", true},     {u"/x/A.SET", true},
        {u"/x/A.txt", false},     {u"/x/A", false},        {u"/x.set/A", false},
        {u"/x/A.set.bak", false}, {u"/x/A.ｓｅｔ", false}, {u"/x/.set", true}};
    for (const auto& [path, want] : ext) EXPECT_EQ(HasSetExtension(path), want) << ToUtf8(path);
}

// ---- named settings files

TEST(NamedSettings, SaveReadsCellsByTheOkRule) {
    TempDir dir;
    Settings s;
    s.Fmx = 10;
    s.Fmy = 20;
    RowTexts cells = EmptyCells();
    cells[2] = u"40000";
    cells[3] = u"３５";
    cells[4] = u" 12 ";
    cells[5] = u"0";
    const std::u16string path = U16(dir / "A.Set");
    const Verdict v = SaveNamed(s, Kinds(true, true, false), cells, path);
    ASSERT_TRUE(v.accepted);
    EXPECT_EQ(s.SetFName, path);

    const auto file = textfile::Load(dir / "A.Set");
    ASSERT_TRUE(file);
    // The line end after the name does not add a 56th line. Counting from zero, the width of row r
    // is at index r + 4, so cells[2] is found at lines[6].
    ASSERT_EQ(file->lines.size(), 55u);
    EXPECT_EQ(file->lines[0], u"10");
    EXPECT_EQ(file->lines[2], u"1");
    EXPECT_EQ(file->lines[4], u"0");
    EXPECT_EQ(file->lines[5], u"-1");  // an empty cell keeps its line type
    EXPECT_EQ(file->lines[6], u"30000");
    EXPECT_EQ(file->lines[7], u"35");
    EXPECT_EQ(file->lines[8], u"12");
    EXPECT_EQ(file->lines[9], u"0");
    // The file stores the path it was saved under, so the new name has to be in the settings
    // before they are written.
    EXPECT_EQ(file->lines[54], path);
}

TEST(NamedSettings, SaveRefusesAnUnreadableCellAndChangesNothing) {
    TempDir dir;
    Settings s;
    s.SetFName = u"/before.set";
    RowTexts cells = EmptyCells();
    cells[1] = u"25";
    cells[9] = u"2,5";
    // A refused save is stricter than a refused OK. TakeOk keeps the ticked kinds even when a cell
    // is unreadable, while here flags, widths, name and disk all stay as they were, although the
    // cell of row 1 could be read.
    const Verdict v = SaveNamed(s, Kinds(true, false, false), cells, U16(dir / "b.set"));
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.message, u"線幅の指定が正しくありません：補助線種");
    EXPECT_EQ(v.badRow, 9);
    EXPECT_FALSE(fs::exists(dir / "b.set"));
    EXPECT_EQ(s.SetFName, u"/before.set");
    EXPECT_EQ(s.JWWchk, Kinds(false, false, false));
    EXPECT_EQ(s.JWWwid[1], -1);
}

TEST(NamedSettings, LoadTakesTheNameStoredInTheFile) {
    TempDir dir;
    WriteAll(dir / "moved.set",
             "1\r\n2\r\n1\r\n1\r\n1\r\n33\r\n" + Repeat("-1\r\n", 48) + "/old/place.set\r\n");
    // Four lines only: the third flag, the widths and the name are absent.
    WriteAll(dir / "short.set", "1\r\n2\r\n0\r\n1\r\n");
    Settings s;
    LoadNamed(s, U16(dir / "moved.set"));
    EXPECT_EQ(s.SetFName, u"/old/place.set");
    EXPECT_EQ(s.JWWwid[1], 33);
    LoadNamed(s, U16(dir / "short.set"));
    // With no name in the file, the path it was loaded from becomes the name. OpenDatFile alone
    // would have kept /old/place.set from the load before.
    EXPECT_EQ(s.SetFName, U16(dir / "short.set"));
    EXPECT_EQ(s.JWWwid[1], -1);
    EXPECT_EQ(s.JWWchk, Kinds(false, true, false));
}

// ---- window placement

// The title bar's band is the top 20 pixels over at least 50 of the width, at 96 DPI; at
// 192 DPI 40 and 100.
TEST(WindowPlace, KeepsAPositionWhoseTitleBarLiesOnSomeWorkAreaElseGoesToFiftyFifty) {
    // Work areas: a task bar 40 high at the bottom of the first monitor (1920 x 1080), one 60
    // wide at the left of the second (1280 x 1024, right of the first).
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1040}, {1980, 0, 1220, 1024}};
    // A single work area that does not start at 0, 0. The fallback counts 50 from its corner,
    // which gives 150, 250.
    const std::vector<ScreenRect> offset = {{100, 200, 800, 600}};
    // With no areas there is nothing to judge a position by, so it comes back unchanged, even far
    // off the screen.
    const std::vector<ScreenRect> none;
    struct Case {
        const char* name;
        int32_t x, y, dpi;
        const std::vector<ScreenRect>* areas;
        Point want;
    };
    // The window is 470 pixels wide. At x = -420 its right edge is at 50, just enough; at -421
    // only 49 columns remain. Vertically, 1020 + 20 reaches exactly the end of the work area at
    // 1040. At 192 DPI the limits become 1000 + 40 and -370 + 470 = 100. In the far away case,
    // adding the width to INT_MAX does not fit in 32 bits, so such a sum needs a wider type.
    const Case cases[] = {
        {"inside", 300, 200, 96, &two, {300, 200}},
        {"on the second monitor", 2500, 500, 96, &two, {2500, 500}},
        {"50 columns left of the first", -420, 10, 96, &two, {-420, 10}},
        {"49 columns left of the first", -421, 10, 96, &two, {50, 50}},
        {"50 columns right of the first", 1870, 10, 96, &two, {1870, 10}},
        {"top edge on the screen's edge", 300, 0, 96, &two, {300, 0}},
        {"one pixel above the screen", 300, -1, 96, &two, {50, 50}},
        {"band just above the task bar", 300, 1020, 96, &two, {300, 1020}},
        {"band reaching into the task bar", 300, 1021, 96, &two, {50, 50}},
        {"at 192 DPI the band is 40 high", 300, 1000, 192, &two, {300, 1000}},
        {"at 192 DPI 40 do not fit", 300, 1001, 192, &two, {50, 50}},
        {"at 192 DPI 100 columns are needed", -370, 10, 192, &two, {-370, 10}},
        {"at 192 DPI 99 are too few", -371, 10, 192, &two, {50, 50}},
        {"right of the second monitor", 3200, 0, 96, &two, {50, 50}},
        {"50, 50 within the primary work area", -5000, -5000, 96, &offset, {150, 250}},
        {"far away", INT_MAX, INT_MAX, 96, &two, {50, 50}},
        {"no work areas known", -5000, -5000, 96, &none, {-5000, -5000}},
    };
    for (const Case& c : cases) {
        // The width is given in actual pixels and stays 470 in the 192 DPI cases; the DPI scales
        // the band alone.
        EXPECT_EQ(PlaceWindow(c.x, c.y, 470, c.dpi, *c.areas), c.want) << c.name;
    }
    // A window narrower than the band's width needs its whole width on the work area.
    EXPECT_EQ(PlaceWindow(-10, 10, 40, 96, two), (Point{50, 50}));
    // At x = 0 all 40 columns are visible and the position stays, while at -10 only 30 were.
    EXPECT_EQ(PlaceWindow(0, 10, 40, 96, two), (Point{0, 10}));
}

TEST(WindowPlace, WorkspaceCoordinatesBecomeScreenCoordinates) {
    struct Case {
        const char* name;
        ScreenRect monitor, work;
        Point workspace, screen;
    };
    // The shift is the distance from the monitor's corner to its work area's corner. For the
    // second monitor that is 1980 - 1920 = 60, so 2100 becomes 2160. A bar at the bottom leaves
    // the corner where it is and shifts nothing.
    const Case cases[] = {
        {"task bar at the bottom", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {300, 200}, {300, 200}},
        {"task bar at the left", {0, 0, 1920, 1080}, {60, 0, 1860, 1080}, {300, 200}, {360, 200}},
        {"task bar at the top", {0, 0, 1920, 1080}, {0, 40, 1920, 1040}, {300, 200}, {300, 240}},
        {"second monitor, task bar at its left",
         {1920, -100, 1280, 1024},
         {1980, -100, 1220, 1024},
         {2100, 0},
         {2160, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenFromWorkspace(c.workspace, c.monitor, c.work), c.screen) << c.name;
    }
}

// ---- the window's scale and the wheel

TEST(Scale, DesignSizesScaleAsMulDivRounds) {
    struct Case {
        int32_t value, dpi, want;
    };
    // The result is value * dpi / 96 with halves rounded away from zero: 355 at 144 is 532.5 and
    // gives 533, and -1 at 144 is -1.5 and gives -2. INT32_MAX at 96 must come back unchanged,
    // which needs a 64-bit product.
    const Case cases[] = {
        {470, 96, 470},  {355, 96, 355}, {470, 144, 705}, {355, 144, 533},
        {13, 120, 16},   {13, 144, 20},  {13, 192, 26},   {61, 144, 92},
        {59, 144, 89},   {59, 120, 74},  {1, 120, 1},     {1, 144, 2},
        {0, 144, 0},     {-1, 144, -2},  {-13, 144, -20}, {-5, 120, -6},
        {313, 168, 548}, {1, 72, 1},     {3, 72, 2},      {INT32_MAX, 96, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scaled(c.value, c.dpi), c.want) << c.value << " at " << c.dpi;
    }
}

TEST(Scale, TheFontNeverGrowsFasterThanItsBoxes) {
    // The font size is rounded down where Scaled rounds to nearest: 13 at 144 is 19.5, so the font
    // gets 19 while a box of 13 gets 20. Text therefore does not outgrow a box scaled from the
    // same design size.
    const std::pair<int32_t, int32_t> cases[] = {{96, 13},  {120, 16}, {144, 19}, {168, 22},
                                                 {192, 26}, {288, 39}, {72, 9}};
    for (const auto& [dpi, want] : cases) {
        EXPECT_EQ(ScaledFont(13, dpi), want) << dpi;
        // Compares the font with the exact scaled size by cross-multiplying, so that no rounding
        // hides an excess.
        EXPECT_LE(int64_t{ScaledFont(13, dpi)} * kDesignDpi, int64_t{13} * dpi) << dpi;
    }
}

TEST(WheelSteps, KeepsPartsOfANotchUntilTheyMakeALine) {
    struct Case {
        const char* name;
        int32_t linesPerNotch;
        std::vector<int32_t> deltas;
        std::vector<int32_t> lines;  // after each delta
    };
    // A notch is 120 units. Each delta is multiplied by the lines per notch and added to the
    // remainder, and whole 120s become lines. Parts of 30 at three lines add 90 a time: 90 gives
    // 0, 180 gives 1 and keeps 60, 150 gives 1 and keeps 30, 120 gives 1. A change of direction
    // clears the remainder first: after 100, the -20 starts from zero, so the following -100
    // completes a notch.
    const Case cases[] = {
        {"one notch down", 3, {-120}, {-3}},
        {"three parts of 40 make a notch", 3, {-40, -40, -40}, {-1, -1, -1}},
        {"parts of 30 at three lines", 3, {30, 30, 30, 30}, {0, 1, 1, 1}},
        {"one line per notch", 1, {-40, -40, -40, -40}, {0, 0, -1, 0}},
        {"small parts add up", 3, {8, 8, 8, 8, 8}, {0, 0, 0, 0, 1}},
        {"a turn back drops the kept part", 1, {100, -20, -100}, {0, 0, -1}},
        {"two notches at once", 3, {240}, {6}},
        {"a page per notch", 7, {-60, -60}, {-3, -4}},
        {"wheel scrolling switched off", 0, {-120, -120}, {0, 0}},
        {"odd sizes leave no drift", 3, {-50, -50, -50, -50, -50, -50}, {-1, -1, -1, -2, -1, -1}},
    };
    for (const Case& c : cases) {
        // The remainder lives in the object between calls, so each case needs its own.
        WheelSteps w;
        std::vector<int32_t> got;
        for (int32_t d : c.deltas) got.push_back(w.Turn(d, c.linesPerNotch));
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

// ---- the headless job

Settings LinesRow1(int32_t width) {
    // Settings that pass both OK checks when the width is 0 or more. Passing -1 leaves no row with
    // a width and brings about the second refusal.
    Settings s;
    s.JWWchk = Kinds(true, false, false);
    s.JWWwid[1] = width;
    return s;
}

TEST(Apply, RewritesTheDrawingWithNewWidthsAfterHd) {
    TempDir dir;
    WriteAll(dir / "JWC_TEMP.TXT", kDrawing);
    const std::u16string file = U16(dir / "JWC_TEMP.TXT");
    // Input and output are the same path, so the drawing must have been read whole before the file
    // is replaced.
    const ApplyResult r = Apply(LinesRow1(35), file, file);
    ASSERT_EQ(r.status, ApplyResult::Status::Written);

    const std::string out = ReadAll(dir / "JWC_TEMP.TXT");
    EXPECT_EQ(out.substr(0, 4), "hd\r\n");
    // The width record must come directly before the line it applies to, because a record's width
    // is the one in force when it is read.
    EXPECT_NE(out.find("lw35\r\n0 0 100 0\r\n"), std::string::npos) << out;

    TJGdata back;
    back.OpenTempBytes(out);
    ASSERT_EQ(back.EntLineN, 4);
    EXPECT_EQ(back.EntLine[0].att.Wid, 35);
    EXPECT_EQ(back.EntLine[1].att.Wid, 10);
    EXPECT_EQ(back.EntLine[2].att.Wid, 10);
    EXPECT_EQ(back.EntCirc[0].att.Wid, 10);  // circles were not ticked
    EXPECT_EQ(back.EntTextN, 1);
    EXPECT_EQ(back.EntPntN, 1);
}

TEST(Apply, WritesNoWidthRecordWhenTheHostGaveNone) {
    TempDir dir;
    // The drawing has no lw record. The rule still applies to this line, since its kind is ticked
    // and row 1 has width 35, yet no width may appear in the output.
    WriteAll(dir / "in.txt", "lt1\r\n0 0 100 0\r\n");
    const Settings s = LinesRow1(35);
    ASSERT_EQ(Apply(s, U16(dir / "in.txt"), U16(dir / "out.txt")).status,
              ApplyResult::Status::Written);
    const std::string out = ReadAll(dir / "out.txt");
    EXPECT_EQ(out.substr(0, 4), "hd\r\n");
    EXPECT_EQ(out.find("lw"), std::string::npos) << out;
    EXPECT_NE(out.find("0 0 100 0\r\n"), std::string::npos) << out;
}

TEST(Apply, RefusesAsOkWouldAndWritesNothing) {
    TempDir dir;
    WriteAll(dir / "in.txt", kDrawing);
    Settings noKind = LinesRow1(35);
    noKind.JWWchk = Kinds(false, false, false);
    // The first case has a valid width but no kind, the second a kind but no width, so each
    // message can come from one cause alone.
    const std::pair<Settings, std::u16string_view> cases[] = {
        {noKind, kMsgNoKind},
        {LinesRow1(-1), kMsgNoWidth},
    };
    for (const auto& [s, msg] : cases) {
        const ApplyResult r = Apply(s, U16(dir / "in.txt"), U16(dir / "out.txt"));
        EXPECT_EQ(r.status, ApplyResult::Status::Refused);
        EXPECT_EQ(r.message, msg);
        EXPECT_FALSE(fs::exists(dir / "out.txt"));
    }
}

TEST(Apply, MissingDrawingStillWritesHdAndAFailedWriteIsReported) {
    TempDir dir;
    // A drawing that does not exist is treated as an empty one and not as an error, so the output
    // still starts with hd.
    ASSERT_EQ(Apply(LinesRow1(35), U16(dir / "none.txt"), U16(dir / "out.txt")).status,
              ApplyResult::Status::Written);
    EXPECT_EQ(ReadAll(dir / "out.txt").substr(0, 4), "hd\r\n");
    // The input is missing here as well, which the check above showed to be accepted, so the
    // failure must come from the output folder that does not exist.
    EXPECT_EQ(Apply(LinesRow1(35), U16(dir / "none.txt"), U16(dir / "no/such/dir/out.txt")).status,
              ApplyResult::Status::WriteFailed);
}

}  // namespace
