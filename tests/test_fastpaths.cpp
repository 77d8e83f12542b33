// The fast routes against the general ones they stand in for, on generated inputs: the
// line-by-line decoder against decoding a whole text, writing in pieces against encoding the
// whole buffer, reading a file in pieces against reading its bytes at once, and the arrays'
// reserved room against their block lengths.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BlockLength.h"
#include "DblFormat.h"
#include "EntityText.h"
#include "JwwGaibu.h"
#include "LinesAhead.h"
#include "MyFunc.h"
#include "NumberRecords.h"
#include "ReaderRules.h"
#include "Support.h"
#include "TextFile.h"
#include "Tokenizer.h"

namespace fs = std::filesystem;
using q907test::ReadAll;
using q907test::TempDir;
using textfile::Encoding;

namespace {

using Lines = std::vector<std::u16string>;

// Byte soup close to what the host writes, with the awkward parts mixed in: every kind of line
// break, NUL, tabs, double-byte characters whole and cut off by a break, bytes that are not
// characters, and (for UTF-8) cut, overlong and surrogate sequences.
std::string RandomText(std::mt19937& rng, bool utf8, std::size_t pieces) {
    static const char* const kAscii[] = {"ci", " ",    "1.5", "-2500", "lt3", "\t",  "\"",     "=",
                                         "hd", "lw25", "pl",  "#",     "0",   "E-5", "abc xyz"};
    static const char* const kBreaks[] = {"\r\n", "\r", "\n", "\n\r", "\r\r\n"};
    static const char* const kCp932[] = {"\x93\xfa\x96\x7b",  // 日本
                                         "\xb1\xb2",          // half-width katakana
                                         "\x81\x60\x81\x7c",  // ～ －
                                         "\x87\x40",          // ①
                                         "\x82",              // a lead byte alone
                                         "\x80",
                                         "\xa0",
                                         "\xfd",
                                         "\xff",
                                         "\x81\x7f",
                                         "\xef\x40",
                                         "\x85\x40"};
    static const char* const kUtf8[] = {"\xe6\x97\xa5\xe6\x9c\xac",  // 日本
                                        "\xef\xbd\xb1",              // ｱ
                                        "\xf0\x9f\x98\x80",          // a character above U+FFFF
                                        "\xe6\x97",                  // cut
                                        "\xc0\xaf",                  // overlong
                                        "\xed\xa0\x80",              // a surrogate
                                        "\x80",
                                        "\xbf",
                                        "\xfe",
                                        "\xf4\x90\x80\x80",
                                        "\xef\xbb\xbf"};
    std::uniform_int_distribution<int> pick(0, 99);
    std::string s;
    for (std::size_t k = 0; k < pieces; ++k) {
        const int r = pick(rng);
        if (r < 55) {
            s += kAscii[rng() % std::size(kAscii)];
        } else if (r < 75) {
            s += kBreaks[rng() % std::size(kBreaks)];
        } else if (r < 97) {
            s += utf8 ? kUtf8[rng() % std::size(kUtf8)] : kCp932[rng() % std::size(kCp932)];
        } else if (r < 98) {
            s += '\0';
        } else {
            s += static_cast<char>(1 + rng() % 31);
        }
    }
    return s;
}

Lines WholeDecode(std::string_view bytes, Encoding& enc) {
    const std::u16string text = textfile::Decode(bytes, enc);
    Lines lines;
    textfile::ForEachLine(text, [&](std::u16string_view l) { lines.emplace_back(l); });
    return lines;
}

// Feeds the bytes in pieces of random sizes (single bytes among them) and collects the lines.
Lines PieceDecode(std::string_view bytes, std::mt19937& rng, Encoding& enc) {
    textfile::LineDecoder dec;
    Lines lines;
    const auto take = [&](std::u16string_view l) { lines.emplace_back(l); };
    std::size_t at = 0;
    bool more = true;
    while (more && at < bytes.size()) {
        const std::size_t n = rng() % 4 == 0 ? 1 : rng() % 64;
        const std::string_view piece = bytes.substr(at, n);
        at += piece.size();
        more = dec.Feed(piece, take);
    }
    if (more) dec.Finish(take);
    enc = dec.encoding();
    return lines;
}

std::string Show(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) {
        s += "[";
        for (const char16_t c : l) {
            char buf[8];
            std::snprintf(buf, sizeof buf, c < 0x80 && c >= 0x20 ? "%c" : "<%X>", c);
            s += buf;
        }
        s += "]";
    }
    return s;
}

TEST(LineDecoder, GivesTheLinesOfTheWholeTextDecode) {
    std::mt19937 rng(907);
    const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB", "\xFF"};
    for (int round = 0; round < 3000; ++round) {
        const std::string& mark = marks[round % std::size(marks)];
        const bool utf8 = mark == marks[1];
        const std::string bytes = mark + RandomText(rng, utf8, rng() % 120);
        Encoding wholeEnc{}, pieceEnc{};
        const Lines whole = WholeDecode(bytes, wholeEnc);
        const Lines pieces = PieceDecode(bytes, rng, pieceEnc);
        ASSERT_EQ(Show(pieces), Show(whole)) << "round " << round;
        ASSERT_EQ(pieceEnc, wholeEnc) << "round " << round;
    }
}

// Pieces cut where the mark, a CR LF pair or the text's end falls.
TEST(LineDecoder, PiecesCutAtTheAwkwardPlaces) {
    const std::vector<std::string> cases[] = {
        {},
        {"a"},
        {"\xEF", "\xBB", "\xBF", "x\r", "\ny"},
        {"\xEF\xBB"},  // not a whole mark: CP932 bytes
        {"\xFF", "\xFE", std::string("a\0\r\0", 4)},
        {"a\r", std::string("\0b", 2)},  // NUL right after a CR
        {"a\r", "", "\nb"},
        {"\x93", "\xfa\r\n"},  // a double-byte character cut by the piece
    };
    for (const auto& pieces : cases) {
        textfile::LineDecoder dec;
        Lines lines;
        const auto take = [&](std::u16string_view l) { lines.emplace_back(l); };
        bool more = true;
        std::string all;
        for (const auto& p : pieces) {
            all += p;
            more = more && dec.Feed(p, take);
        }
        if (more) dec.Finish(take);
        Encoding enc{};
        const Lines whole = WholeDecode(all, enc);
        EXPECT_EQ(dec.encoding(), enc) << Show(whole);
        EXPECT_EQ(Show(lines), Show(whole));
    }
}

// ---------------------------------------------------------------------------------------------
// Numbers

std::string Formatted(std::size_t (*fmt)(double, char*), double v) {
    char buf[dblformat::kMaxLen];
    return std::string(buf, fmt(v, buf));
}

double FromText(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Values whose 16th to 18th digits sit at the rounding threshold of the 15-digit form (…4995
// and its neighbours), at every scale the short route reaches and beyond, against the general
// route digit for digit.
TEST(Numbers, FifteenDigitFormAtTheRoundingThreshold) {
    std::mt19937_64 rng(4995);
    static const char* const kTails[] = {"4995", "49949999", "49950001", "4994",    "4996",
                                         "5",    "49999999", "0000001",  "9999999", ""};
    int mismatches = 0;
    for (int k = 0; k < 400000; ++k) {
        std::string text = (rng() & 1) ? "-" : "";
        text += static_cast<char>('1' + rng() % 9);
        for (int d = 1; d < 15; ++d) text += static_cast<char>('0' + rng() % 10);
        text += kTails[rng() % std::size(kTails)];
        text += "e" + std::to_string(static_cast<int>(rng() % 70) - 35);
        const double v = FromText(text);
        const std::string fast = Formatted(dblformat::Format, v);
        const std::string general = Formatted(dblformat::FormatGeneral, v);
        if (fast != general && ++mismatches <= 10) {
            ADD_FAILURE() << text << ": " << fast << " vs " << general;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The reader's short route (digits gathered while checking the form) against from_chars on the
// same text, on decimal texts of every shape the exchange file and stray input give.
TEST(Numbers, TextToRealMatchesFromChars) {
    std::mt19937_64 rng(12);
    int mismatches = 0;
    for (int k = 0; k < 1000000; ++k) {
        std::string text;
        if (rng() % 8 == 0) text += std::string(rng() % 3, ' ');
        if (rng() % 3 == 0) text += (rng() & 1) ? "-" : "+";
        const int lead = rng() % 10 == 0 ? static_cast<int>(rng() % 25) : 0;
        text += std::string(static_cast<std::size_t>(lead), '0');
        const int whole = static_cast<int>(rng() % 22);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + rng() % 10);
        if (rng() % 3 != 0) {
            text += '.';
            const int frac = static_cast<int>(rng() % 24);
            for (int d = 0; d < frac; ++d) text += static_cast<char>('0' + rng() % 10);
        }
        if (whole == 0 && text.find_first_of("0123456789") == std::string::npos) text += "7";
        if (rng() % 4 == 0) {
            text += (rng() & 1) ? 'E' : 'e';
            if (rng() & 1) text += (rng() & 1) ? "-" : "+";
            text += std::to_string(rng() % (rng() % 5 == 0 ? 400 : 30));
        }
        // The general route: blanks and sign off, the rest to from_chars, out of range is 0.
        std::size_t at = text.find_first_not_of(' ');
        const bool neg = text[at] == '-';
        if (text[at] == '-' || text[at] == '+') ++at;
        double want = 0;
        const auto r = std::from_chars(text.data() + at, text.data() + text.size(), want);
        if (r.ec != std::errc()) {
            want = 0;
        } else if (neg) {
            want = -want;
        }
        std::u16string units = FromUtf8(text);
        if (rng() % 16 == 0) {
            // One unit that is no digit, some of them digit-like: the text is no number.
            static constexpr char16_t kStray[] = {
                u'/', u':', u'\u0663', u'\u0130', u'\uFF10', u'\u3030', u'\0', u'\u0039' + 0x100};
            units[rng() % units.size()] = kStray[rng() % std::size(kStray)];
            want = 0;
        }
        const double got = TxtToDbl(units);
        if (std::memcmp(&got, &want, sizeof got) != 0 && ++mismatches <= 10) {
            ADD_FAILURE() << ToUtf8(units) << ": " << got << " vs " << want;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// ---------------------------------------------------------------------------------------------
// The output buffer

// The buffer holds ASCII lines a byte a unit and others as UTF-16 units: every line reads back
// exactly, and the file's bytes are what encoding the lines one by one gives, in both
// encodings. A buffer whose count was lowered (a withdrawn flag record) is written over from
// there.
TEST(OutputBuffer, CompactLinesReadBackAndEncodeAsTheTextsDo) {
    std::mt19937 rng(77);
    static const std::u16string kPieces[] = {
        u"12.5",   u" ", u"lw25", u"日本語", u"ｱｲｳ", u"😀", std::u16string(1, u'\xD800'),
        u"\u00E9", u"~"};
    std::vector<std::u16string> sent;
    TJGdata g;
    for (int k = 0; k < 5000; ++k) {
        std::u16string line;
        const int parts = static_cast<int>(rng() % 6);
        for (int p = 0; p < parts; ++p) line += kPieces[rng() % std::size(kPieces)];
        if (rng() % 50 == 0 && g.t_MemN > 2) {
            // Withdraw the last two lines, as the re-emission does with a dropped entity's flags.
            g.t_MemN -= 2;
            sent.resize(sent.size() - 2);
        }
        g.SendMem(line);
        sent.push_back(line);
    }
    ASSERT_EQ(static_cast<std::size_t>(g.t_MemN), sent.size());
    EXPECT_EQ(g.t_Mem.size(), BlockLength(g.t_MemN));
    int wrong = 0;
    for (std::size_t k = 0; k < sent.size(); ++k) {
        if (g.t_Mem[k] != sent[k] && ++wrong <= 5) ADD_FAILURE() << "line " << k;
    }
    EXPECT_EQ(g.t_Mem[sent.size()], u"");  // past the last line written
    for (const bool utf8 : {false, true}) {
        g.MojiCode = utf8;
        EXPECT_TRUE(g.TempFileBytes() ==
                    textfile::EncodeLines(sent.data(), sent.size(), Utf8Or932(utf8)));
    }
}

// The buffer's texts lie in blocks that fill one after another: lines longer than a whole
// block, lines that do not fit in the rest of one, withdrawals back into an earlier block (the
// later blocks are filled again), room reserved ahead and empty lines read back exactly.
TEST(OutputBuffer, LinesAcrossBlocksReadBackAfterWithdrawalsAndReserves) {
    std::mt19937 rng(5);
    std::vector<std::u16string> sent;
    TJGdata g;
    for (int k = 0; k < 400; ++k) {
        const std::size_t len = rng() % 8 == 0 ? 20000 + rng() % 300000 : rng() % 3000;
        std::u16string line(len, static_cast<char16_t>(u'a' + k % 26));
        if (rng() % 5 == 0 && !line.empty()) line[rng() % line.size()] = u'線';
        if (rng() % 20 == 0 && g.t_MemN > 30) {
            const int32_t back = 1 + static_cast<int32_t>(rng() % 30);
            g.t_MemN -= back;
            sent.resize(sent.size() - static_cast<std::size_t>(back));
        }
        if (rng() % 40 == 0) g.t_Mem.reserve(g.t_Mem.capacity(), g.t_Mem.TextBytes() + 200000);
        g.SendMem(line);
        sent.push_back(line);
    }
    ASSERT_EQ(static_cast<std::size_t>(g.t_MemN), sent.size());
    std::size_t bytes = 0;
    int wrong = 0;
    for (std::size_t k = 0; k < sent.size(); ++k) {
        bytes += sent[k].size() * (sent[k].find(u'線') == std::u16string::npos ? 1 : 2);
        if (g.t_Mem[k] != sent[k] && ++wrong <= 5) ADD_FAILURE() << "line " << k;
    }
    EXPECT_EQ(g.t_Mem.TextBytes(), bytes);
    EXPECT_TRUE(g.TempFileBytes() ==
                textfile::EncodeLines(sent.data(), sent.size(), Utf8Or932(false)));
}

// Records of numbers are held as their numbers and read back, and are written, as the texts
// the writers' DblToTxt and IntToTxt give, among texts held in the other forms; the buffer is
// large enough that its file bytes are encoded on two threads, and a withdrawal written over
// keeps every form in order. Beyond 255 reals the record is held as its text.
TEST(OutputBuffer, NumberRecordsReadAndWriteAsTheirTexts) {
    std::mt19937 rng(31);
    const auto real = [&] {
        return kAwkwardReals[rng() % std::size(kAwkwardReals)] * (1 + rng() % 1000);
    };
    TJGdata g;
    std::vector<std::u16string> sent;
    while (sent.size() < 150000) {
        const double a = real(), b = real(), c = real(), d = real();
        switch (rng() % 5) {
            case 0:
                if (std::fabs(a - c) < 1e-9 && std::fabs(b - d) < 1e-9) break;  // dropped
                g.S_Line(a, b, c, d);
                sent.push_back(NumbersRecord(u"", {a, b, c, d}));
                break;
            case 1:
                g.S_Mark(a, b, 2, c, 3);
                sent.push_back(NumbersRecord(u"pt", {a, b, 2, c}) + u" 3");
                break;
            case 2:
                sent.push_back(u"lw" + IntToTxt(static_cast<int32_t>(rng() % 100)));
                g.SendMem(sent.back());
                break;
            case 3:
                g.SendMem(u"ch 1 2 3 4 \"平面図");
                sent.push_back(u"ch 1 2 3 4 \"平面図");
                break;
            default:
                if (g.t_MemN > 3 && rng() % 4 == 0) {
                    g.t_MemN -= 3;
                    sent.resize(sent.size() - 3);
                }
        }
    }
    std::vector<double> many(300);
    for (double& x : many) x = real();
    g.t_Mem.resize(BlockLength(g.t_MemN + 1));
    g.t_Mem.PutNumbers(sent.size(), "x", many, 7);
    std::u16string manyText = u"x";
    for (const double x : many) manyText += u' ' + DblToTxt(x);
    sent.push_back(manyText + u" 7");
    ++g.t_MemN;

    int wrong = 0;
    for (std::size_t k = 0; k < sent.size(); ++k) {
        if (g.t_Mem[k] != sent[k] && ++wrong <= 5)
            ADD_FAILURE() << "line " << k << ": " << ToUtf8(g.t_Mem[k]);
    }
    TempDir dir;
    for (const bool utf8 : {false, true}) {
        g.MojiCode = utf8;
        const std::string want = textfile::EncodeLines(sent.data(), sent.size(), Utf8Or932(utf8));
        EXPECT_TRUE(g.TempFileBytes() == want);
        const fs::path p = dir / "out.txt";
        ASSERT_TRUE(g.SaveTempFile(q907test::U16(p)));
        EXPECT_TRUE(ReadAll(p) == want);
    }
}

// ---------------------------------------------------------------------------------------------
// Files

// Save writes in pieces what EncodeLines builds at once, in both encodings, over many pieces.
TEST(PieceWriting, SaveWritesTheBytesOfEncodeLines) {
    TempDir dir;
    std::mt19937 rng(25);
    Lines lines;
    std::size_t units = 0;
    while (units < 1200000) {
        std::u16string l = IntToTxt(static_cast<int32_t>(rng())) + u" " + DblToTxt(rng() / 7.0);
        if (rng() % 5 == 0) l += u" \"日本語①ｱ😀\xD800";  // unencodable in CP932, lone surrogate
        units += l.size();
        lines.push_back(std::move(l));
    }
    for (const bool utf8 : {false, true}) {
        const fs::path p = dir / (utf8 ? "u.txt" : "s.txt");
        ASSERT_TRUE(textfile::Save(p, lines.data(), lines.size(), Utf8Or932(utf8)));
        EXPECT_TRUE(ReadAll(p) ==
                    textfile::EncodeLines(lines.data(), lines.size(), Utf8Or932(utf8)))
            << (utf8 ? "utf-8" : "cp932");
    }
    // A write that breaks off in a later piece leaves the old file and no temporary file.
    const fs::path p = dir / "s.txt";
    const std::string before = ReadAll(p);
    textfile::testing::FailWritesAfter(700000);
    EXPECT_FALSE(textfile::Save(p, lines.data(), 10, Utf8Or932(false)));  // ends before the limit
    EXPECT_FALSE(textfile::Save(p, lines.data(), lines.size(), Utf8Or932(false)));
    textfile::testing::FailWritesAfter(-1);
    EXPECT_TRUE(ReadAll(p) == before);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"s.txt", "u.txt"}));
}

// A drawing of a few hundred kilobytes per kind of record, so that reading it in pieces cuts
// lines of every kind, Japanese texts included, at piece boundaries.
std::string DrawingBytes(int entities, bool utf8) {
    std::mt19937 rng(static_cast<unsigned>(entities));
    std::u16string text;
    const auto real = [&] { return DblToTxt(static_cast<double>(rng() % 2000000) / 37.0 - 9000); };
    for (int k = 0; k < entities; ++k) {
        if (k % 7 == 0) text += u"lt" + IntToTxt(static_cast<int32_t>(rng() % 70)) + u"\r\n";
        if (k % 11 == 0) text += u"lw" + IntToTxt(static_cast<int32_t>(rng() % 200)) + u"\r\n";
        switch (rng() % 6) {
            case 0:
                text += u"ci " + real() + u" " + real() + u" 12.5\r\n";
                break;
            case 1:
                text += u"ci " + real() + u" " + real() + u" 3 10 200 1 0\r\n";
                break;
            case 2:
                text += u"ch " + real() + u" " + real() + u" 10 0 \"平面図 ｱｲｳ " + IntToTxt(k) +
                        u"\r\n";
                break;
            case 3:
                text += u"pl\r\n" + real() + u" 0 " + real() + u" 5\r\n" + real() + u" 5 1 " +
                        real() + u"\r\n#\r\n";
                break;
            default:
                text += real() + u" " + real() + u" " + real() + u" " + real() + u"\r\n";
                break;
        }
    }
    std::string bytes;
    if (utf8) bytes = "\xEF\xBB\xBF";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find(u"\r\n", at);
        textfile::AppendEncodedLine(bytes, std::u16string_view(text).substr(at, end - at),
                                    Utf8Or932(utf8));
        at = end + 2;
    }
    return bytes;
}

// Reading a file in pieces, on several threads for a file this large (over 4 MB), fills the store
// exactly as reading its bytes at once; the arrays, sized ahead from the reader's progress,
// keep their block lengths; so does the output buffer.
TEST(PieceReading, FileInPiecesFillsTheStoreAsTheBytesDo) {
    TempDir dir;
    for (const bool utf8 : {false, true}) {
        const std::string bytes = DrawingBytes(80000, utf8);
        ASSERT_GT(bytes.size(), std::size_t{9} << 19);
        const fs::path p = dir / "JWC_TEMP.TXT";
        q907test::WriteAll(p, bytes);

        TJGdata fromFile, fromBytes;
        fromFile.OpenTempFile(q907test::U16(p));
        fromBytes.OpenTempBytes(bytes);
        EXPECT_EQ(fromFile.MojiCode, utf8);
        EXPECT_EQ(fromBytes.MojiCode, utf8);
        ASSERT_EQ(fromFile.EntN, fromBytes.EntN);
        EXPECT_GT(fromFile.EntLineN, 10000);
        EXPECT_GT(fromFile.EntTextN, 5000);
        EXPECT_TRUE(entitytext::All(fromFile, false) == entitytext::All(fromBytes, false));
        for (int32_t i = 0; i < fromFile.EntN; ++i) {
            const auto& a = fromFile.EntNo[static_cast<std::size_t>(i)];
            const auto& b = fromBytes.EntNo[static_cast<std::size_t>(i)];
            ASSERT_TRUE(a.yn == b.yn && a.no == b.no) << i;
        }
        for (int32_t i = 0; i < fromFile.EntLineN; ++i) {
            ASSERT_EQ(fromFile.EntLine[static_cast<std::size_t>(i)].CrvNo,
                      fromBytes.EntLine[static_cast<std::size_t>(i)].CrvNo)
                << i;
        }

        for (TJGdata* g : {&fromFile, &fromBytes}) {
            EXPECT_EQ(g->EntNo.size(), BlockLength(g->EntN));
            EXPECT_EQ(g->EntLine.size(), BlockLength(g->EntLineN));
            EXPECT_EQ(g->EntCirc.size(), BlockLength(g->EntCircN));
            EXPECT_EQ(g->EntArc.size(), BlockLength(g->EntArcN));
            EXPECT_EQ(g->EntText.size(), BlockLength(g->EntTextN));
        }

        fromFile.S_Init();
        fromFile.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        EXPECT_GT(fromFile.t_MemN, 60000);
        EXPECT_EQ(fromFile.t_Mem.size(), BlockLength(fromFile.t_MemN));
        fromBytes.S_Init();
        fromBytes.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
        EXPECT_EQ(fromBytes.t_Mem.size(), BlockLength(fromBytes.t_MemN));
    }
}

// A line as the reader takes it: where the file stands after it, and its numbers or tokens.
struct ReadLineOf {
    std::size_t done = 0;
    bool plain = false;
    std::array<double, 4> v{};
    std::vector<std::u16string> tokens;
    bool operator==(const ReadLineOf& o) const {
        return done == o.done && plain == o.plain &&
               (!plain || std::memcmp(v.data(), o.v.data(), sizeof v) == 0) && tokens == o.tokens;
    }
};
struct LinesRead {
    std::vector<ReadLineOf> lines;
    Encoding enc{};
    textfile::ReadResult result;
};

// The file read on one thread, as the reader does below 4 MB.
LinesRead OnOneThread(const fs::path& p) {
    LinesRead r;
    textfile::FileReader f(p);
    textfile::LineDecoder dec;
    JwwTokenizer tk;
    const auto take = [&](std::u16string_view line) {
        ReadLineOf& l = r.lines.emplace_back();
        l.done = dec.position();
        l.plain = JwwReader::FourNumbers(line, l.v);
        if (l.plain) return;
        const int n = tk.Split(line);
        for (int k = 0; k < n; ++k) l.tokens.emplace_back(tk[k]);
    };
    FeedFile(f, dec, take, [] { return false; });
    r.enc = dec.encoding();
    r.result = f.result();
    return r;
}

// The file read ahead on up to `threads` threads; false when none could be had.
bool Ahead(const fs::path& p, int threads, LinesRead& r) {
    textfile::FileReader f(p);
    {
        LinesAhead ahead(f, threads);
        if (!ahead.Started()) return false;
        std::size_t done = 0;
        while (const LinesAhead::Batch* b = ahead.Next()) {
            for (const LinesAhead::Line& l : b->lines) {
                if (l.done != LinesAhead::kNoEnd) done = l.done;
                ReadLineOf& got = r.lines.emplace_back();
                got.done = done;
                got.plain = l.plain;
                if (l.plain) {
                    got.v = l.v;
                } else {
                    for (int k = 0; k < l.count; ++k)
                        got.tokens.emplace_back(b->tokens[l.first + static_cast<std::size_t>(k)]);
                }
            }
        }
        r.enc = ahead.encoding();
    }
    r.result = f.result();
    return true;
}

// Lines up to `size` bytes, each of kinds the reader tells apart, each followed by `end`; where
// a piece of the file ends (every 256 KB), the line before is padded so that the piece ends just
// after the first byte of its line end (a CR LF cut in two), or just before it.
std::string PiecedLines(std::size_t size, std::string_view end, bool cutInEnd) {
    static const char* const kLines[] = {"1 2 3 4",
                                         "-12.5 7 0.25 1e3",
                                         "ci 1 2 3",
                                         "lt5",
                                         "ch 0 0 1 0 \"\x93\xfa\x96\x7b",
                                         "1 2 3",
                                         "pl",
                                         "#"};
    std::string s;
    std::size_t piece = kFilePiece;
    for (std::size_t k = 0; s.size() < size; ++k) {
        std::string line = kLines[k % std::size(kLines)];
        const std::size_t at = piece - (cutInEnd ? 1 : 0);
        if (s.size() + line.size() + end.size() > at) {
            line = "x" + std::string(at - s.size() > 1 ? at - s.size() - 1 : 0, 'y');
            if (s.size() + line.size() != at) line.clear();
            piece += kFilePiece;
        }
        s += line;
        s += end;
    }
    return s;
}

// The pieces of a large file, cut at line ends and read on several threads, give the lines, the
// positions and the read result of reading it on one, wherever a piece ends: in the middle of a
// CR LF, just before a line end, with lone CRs or LFs, in a line longer than two pieces, before
// the first line end, with a NUL part way (nothing after its piece is read), a last line without
// a break (alone in its piece too: it leaves the position where the CR LF before it did), a file
// of whole pieces; and the files that are not cut (UTF-16) as well.
TEST(PieceReading, PiecesCutAtLineEndsGiveTheLinesOfOneThread) {
    const std::size_t size = kFilePiece * 3 + 333;
    std::string longLine = PiecedLines(size, "\r\n", false);
    longLine.insert(
        kFilePiece + kFilePiece / 7,
        "\r\nch 0 0 1 0 \"" + std::string(2 * kFilePiece + kFilePiece / 4, 'a') + "\r\n");
    std::string nul = PiecedLines(size, "\n", false);
    nul[kFilePiece + kFilePiece / 2 + 123] = '\0';
    std::string whole = PiecedLines(size, "\r\n", true);
    whole.resize(kFilePiece * 3);
    whole.replace(whole.size() - 2, 2, "\r\n");
    std::u16string text;
    for (int k = 0; k < 40'000; ++k) text += k % 2 == 0 ? u"1 2 3 4\r\n" : u"ch 0 0 1 0 \"日本\r\n";
    std::string utf16 = "\xFF\xFE";
    textfile::AppendEncoded(utf16, text, Encoding::Utf16LE);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF cut in two", PiecedLines(size, "\r\n", true)},
        {"cut before CR LF", PiecedLines(size, "\r\n", false)},
        {"lone CR cut after", PiecedLines(size, "\r", false)},
        {"lone CR at a piece's end", PiecedLines(size, "\r", true)},
        {"lone LF", PiecedLines(size, "\n", true)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + PiecedLines(size, "\r\n", true)},
        {"a line over two pieces", longLine},
        {"no line end in the first pieces",
         std::string(2 * kFilePiece + 2 * kFilePiece / 3, 'z') + PiecedLines(size, "\n", false)},
        {"a NUL part way", nul},
        {"last line without a break", PiecedLines(size, "\r\n", false) + "ci 1 2 3"},
        {"whole pieces", whole},
        {"a last line alone in its piece", whole + "ci 1 2 3"},
        {"a NUL in a piece's first line", whole + "ci 1 2 3" + std::string(1, '\0') + "ci 4 5 6"},
        {"UTF-16", utf16},
    };
    TempDir dir;
    for (const auto& c : cases) {
        ASSERT_GE(c.bytes.size(), kFilePiece * 3) << c.name;
        const fs::path p = dir / "JWC_TEMP.TXT";
        q907test::WriteAll(p, c.bytes);
        const LinesRead one = OnOneThread(p);
        for (const int threads : {1, 4}) {
            LinesRead ahead;
            if (!Ahead(p, threads, ahead)) GTEST_SKIP() << "no second thread here";
            EXPECT_EQ(ahead.enc, one.enc) << c.name;
            EXPECT_EQ(ahead.result.done, one.result.done) << c.name;
            EXPECT_EQ(ahead.result.hash, one.result.hash) << c.name;
            ASSERT_EQ(ahead.lines.size(), one.lines.size()) << c.name << ", " << threads;
            std::size_t wrong = 0;
            for (std::size_t k = 0; k < one.lines.size(); ++k) {
                if (!(ahead.lines[k] == one.lines[k]) && ++wrong <= 3)
                    ADD_FAILURE() << c.name << ", " << threads << " threads: line " << k;
            }
        }
    }
}

// A large file of mixed lines (coordinate lines, records, bytes of every value, lines that
// look like numbers but are not, every line end, a NUL that ends the reading) fills the store
// from the file as from its bytes.
TEST(PieceReading, LargeMixedFileFillsTheStoreAsTheBytesDo) {
    static const char* const kLines[] = {"1 2 3 4",
                                         "-1.5E+3 .5 +7 8e-2",
                                         "1 2 3",
                                         "1 2 3 4 5",
                                         "1 2 3 4 ",
                                         " 1 2 3 4",
                                         "1\t2 3 4",
                                         "ci 1 2 3",
                                         "lt5",
                                         "lw25",
                                         "lc3",
                                         "pl",
                                         "#",
                                         "ch 0 0 1 0 \"\x82\xa0x",
                                         "1 2 \"3 4",
                                         "1=2 3 4 5",
                                         "\x81\x40 2 3 4",
                                         "file=a 1 2 3",
                                         "hq",
                                         "z1",
                                         "sl 0 0 1 0 1 1",
                                         "ci 0 0 5 0 90 1 0",
                                         "msg",
                                         "cs 0 0 1 0 \"12",
                                         "\xff\xfe 1 2",
                                         "12abc 3 4 5"};
    std::mt19937 rng(9);
    std::string bytes;
    static const char* const kEnds[] = {"\r\n", "\n", "\r"};
    while (bytes.size() < (std::size_t{6} << 20)) {
        if (rng() % 16 == 0) {
            for (int k = static_cast<int>(rng() % 20); k > 0; --k)
                bytes += static_cast<char>(1 + rng() % 255);
        } else {
            bytes += kLines[rng() % std::size(kLines)];
        }
        bytes += kEnds[rng() % 3];
    }
    bytes[bytes.size() - 1000] = '\0';
    TempDir dir;
    const fs::path p = dir / "JWC_TEMP.TXT";
    q907test::WriteAll(p, bytes);
    TJGdata fromFile, fromBytes;
    fromFile.OpenTempFile(q907test::U16(p));
    fromBytes.OpenTempBytes(bytes);
    ASSERT_EQ(fromFile.EntN, fromBytes.EntN);
    EXPECT_GT(fromFile.EntLineN, 50000);
    EXPECT_TRUE(entitytext::All(fromFile, false) == entitytext::All(fromBytes, false));
}

}  // namespace
