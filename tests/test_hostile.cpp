// Hostile input: whatever bytes a damaged file or a careless host hands the reader, it reads
// them without a crash, and what is written from the store reads back and settles (the third
// emission equals the fourth). Large inputs stay large so that anything worse than linear shows
// as a test that never ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../fuzz/DecodingChecks.h"
#include "../fuzz/NumberChecks.h"
#include "../fuzz/ReaderChecks.h"
#include "../fuzz/SettingsChecks.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Support.h"

namespace {

using namespace std::string_literals;
using fuzzcheck::EmitFourTimes;
using fuzzcheck::FixedPointFault;
using fuzzcheck::kNoOverrides;
using q907test::Utf16;

std::unique_ptr<TJGdata> Read(std::string_view bytes) {
    auto d = std::make_unique<TJGdata>();
    d->OpenTempBytes(bytes);
    return d;
}

std::string Repeat(std::string_view s, std::size_t times) {
    std::string out;
    out.reserve(s.size() * times);
    for (std::size_t k = 0; k < times; ++k) out += s;
    return out;
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past
// U+10FFFF.
bool IsWellFormedUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07u;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

struct HostileCase {
    const char* name;
    std::function<std::string()> bytes;
    // What the store read from the input holds, and what the store read back from its first
    // emission holds. Either may be empty.
    std::function<void(const TJGdata&)> read;
    std::function<void(const TJGdata&)> readBack;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::size_t kTenMB = 10u << 20;

std::string RandomBytes(std::size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

// A text record holding a 10 MB string: the string survives reading and writing whole.
constexpr std::size_t kLongChars = kTenMB / 2;  // two CP932 bytes each
void HoldsTheLongText(const TJGdata& d) {
    ASSERT_EQ(d.EntTextN, 1);
    EXPECT_EQ(d.EntText[0].st.size(), kLongChars);
    EXPECT_EQ(d.EntText[0].st.front(), u'あ');
    EXPECT_EQ(d.EntText[0].st.back(), u'あ');
}

std::string NumberedTokens(std::string_view keyword, int count) {
    std::string s(keyword);
    for (int k = 1; k <= count; ++k) s += " " + std::to_string(k);
    return s + "\r\n";
}

const std::vector<HostileCase>& HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"BinaryGarbage", [] { return RandomBytes(1u << 20, 907); }, {}, {}},
        {"BinaryGarbageAfterUtf8Mark",
         [] { return "\xEF\xBB\xBF" + RandomBytes(1u << 20, 908); },
         {},
         {}},
        {"Utf8MarkThenInvalidUtf8",
         [] {
             // Stray continuation, overlong slash, encoded surrogate, past U+10FFFF, a lead byte
             // cut off by the line end.
             return std::string(
                 "\xEF\xBB\xBF"
                 "ci 1 2 3\r\n"
                 "ch 0 0 1 1 \"a\x80"
                 "b\xC0\xAF"
                 "c\xED\xA0\x80"
                 "d\xF4\x90\x80\x80"
                 "e\xE3\x81\r\n"
                 "\xFF\xFE lc5\r\n"
                 "ci 4 5 6\r\n");
         },
         [](const TJGdata& d) {
             EXPECT_TRUE(d.MojiCode);
             EXPECT_EQ(d.EntCircN, 2);
             ASSERT_EQ(d.EntTextN, 1);
             // Every byte is kept, to be written back as it was.
             std::string bytes;
             textfile::AppendEncoded(bytes, d.EntText[0].st, d.OutputEncoding());
             EXPECT_EQ(bytes,
                       "a\x80"
                       "b\xC0\xAF"
                       "c\xED\xA0\x80"
                       "d\xF4\x90\x80\x80"
                       "e\xE3\x81");
         },
         [](const TJGdata& d) {
             EXPECT_TRUE(d.MojiCode);
             EXPECT_EQ(d.EntCircN, 2);
             EXPECT_EQ(d.EntTextN, 1);
         }},
        {"Utf16LittleEndianOddByteCount",
         [] { return Utf16(u"ci 1 2 3\r\nci 4 5 6\r\n", false) + "7"; },
         [](const TJGdata& d) {
             EXPECT_FALSE(d.MojiCode);
             ASSERT_EQ(d.EntCircN, 2);
             EXPECT_EQ(d.EntCirc[1].cr, 6);
         },
         [](const TJGdata& d) { EXPECT_EQ(d.EntCircN, 2); }},
        {"Utf16BigEndianOddByteCountMidLine",
         [] { return Utf16(u"ci 1 2 3\r\nci 4 5 6", true) + "\0"s; },
         [](const TJGdata& d) {
             ASSERT_EQ(d.EntCircN, 2);
             EXPECT_EQ(d.EntCirc[0].cr, 3);
         },
         {}},
        {"Utf16LoneSurrogates",
         [] {
             return Utf16(
                 u"ch 0 0 1 1 \"a\xD800"
                 u"b\xDC00"
                 u"c\xD83D\xDE00"
                 u"d\xDBFF\r\n"
                 u"\xDC00\xD800 ci 9 9 9\r\n"
                 u"ci 1 2 3\xD800\r\n"
                 u"ci 1 2 3\r\n",
                 false);
         },
         [](const TJGdata& d) {
             ASSERT_EQ(d.EntTextN, 1);
             EXPECT_EQ(d.EntText[0].st.substr(0, 2), u"a\xD800");
             EXPECT_EQ(d.EntCircN, 2);
         },
         // The circle whose radius ends in a lone surrogate has radius 0, which is not written.
         [](const TJGdata& d) {
             EXPECT_EQ(d.EntTextN, 1);
             EXPECT_EQ(d.EntCircN, 1);
         }},
        {"TenMegabyteTextRecord",
         [] { return "ch 0 0 1 1 \"" + Repeat("\x82\xA0", kLongChars) + "\r\nci 1 2 3\r\n"; },
         HoldsTheLongText, HoldsTheLongText},
        {"TenMegabyteSingleToken",
         [] { return Repeat("x", kTenMB); },
         [](const TJGdata& d) { EXPECT_EQ(d.EntN, 0); },
         {}},
        {"HundredThousandTokensOfColours",
         [] { return NumberedTokens("hrgb", 100000); },
         [](const TJGdata& d) {
             EXPECT_EQ(d.RGB.front(), 1);
             EXPECT_EQ(d.RGB.back(), 356);
         },
         {}},
        {"HundredThousandTokensOfAnArc", [] { return NumberedTokens("ci", 100000); },
         [](const TJGdata& d) {
             ASSERT_EQ(d.EntArcN, 1);
             EXPECT_EQ(d.EntArc[0].cx, 1);
             EXPECT_EQ(d.EntArc[0].ka, 7);
         },
         [](const TJGdata& d) { EXPECT_EQ(d.EntArcN, 1); }},
        // Every polyline block is re-emitted on its own: one pass over the members, not one per
        // polyline number.
        {"FiftyThousandPolylines", [] { return Repeat("pl\r\n0 0 1 1\r\n", 50000); },
         [](const TJGdata& d) {
             ASSERT_EQ(d.EntLineN, 50000);
             EXPECT_EQ(d.EntLine[49999].CrvNo, 50000);
         },
         [](const TJGdata& d) { EXPECT_EQ(d.EntLineN, 50000); }},
        {"NulEarly",
         [] { return "ci 1\0 2 3\r\nci 4 5 6\r\n"s; },
         [](const TJGdata& d) { EXPECT_EQ(d.EntN, 0); },
         {}},
        // The line that the NUL cuts off is still read.
        {"NulLate", [] { return Repeat("ci 1 2 3\r\n", 999) + "ci 1 2 3\0ci 4 5 6\r\n"s; },
         [](const TJGdata& d) { EXPECT_EQ(d.EntCircN, 1000); },
         [](const TJGdata& d) { EXPECT_EQ(d.EntCircN, 1000); }},
        {"NulLateInUtf16",
         [] { return Utf16(u"ci 1 2 3\r\nci 4 5 6\0ci 7 8 9\r\n"s, false); },
         [](const TJGdata& d) { EXPECT_EQ(d.EntCircN, 2); },
         {}},
        {"OnlyLineBreaks",
         [] { return Repeat("\r\n\r\r\n\n\n\r", 1u << 18); },
         [](const TJGdata& d) { EXPECT_EQ(d.EntN, 0); },
         {}},
    };
    return cases;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, ReadsAndWritesBackToAFixedPoint) {
    ASSERT_TRUE(q907test::HasCodePage932());
    const HostileCase& c = GetParam();
    const std::string input = c.bytes();
    const auto first = Read(input);
    if (c.read) c.read(*first);

    // The polyline emitter too, where the input is small enough to keep the test quick.
    for (const bool polylines : {false, true}) {
        if (polylines && input.size() > (1u << 20)) continue;
        SCOPED_TRACE(polylines ? "S_EntAllp" : "S_EntAll");
        const auto e = EmitFourTimes(input, polylines, kNoOverrides);
        EXPECT_EQ(FixedPointFault(e), "");
        if (first->MojiCode) {
            ASSERT_EQ(e[0].substr(0, 3), "\xEF\xBB\xBF");
            // Bytes that are not UTF-8 come back as they were; nothing else makes any.
            if (IsWellFormedUtf8(input)) {
                EXPECT_TRUE(IsWellFormedUtf8(e[0]));
            }
        }
        if (c.readBack && !polylines) c.readBack(*Read(e[0]));
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, HostileInput, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file whose bytes at 2^k - 1 and 2^k (k = 12 .. 21) straddle a CR LF pair, a lone CR or a
// character, wherever a reader that takes the file in power-of-two pieces has to join them.
// Text records pad the file to the places, so that what is written from it is large too.
std::string StraddlingFile(std::string_view mark, std::string_view ch) {
    std::string out(mark);
    auto padTo = [&out](std::size_t at) {
        out += "ch 0 0 1 1 \"" + std::string(at - out.size() - 14, 'x') + "\r\n";
    };
    for (int k = 12; k <= 21; ++k) {
        const std::size_t b = std::size_t{1} << k;
        switch (k % 4) {
            case 0:
                padTo(b - 9);
                out += "ci 1 2 3\r\n";
                break;
            case 1:
                padTo(b - 9);
                out += "ci 4 5 6\rci 7 8 9\r\n";
                break;
            default:
                // The character's first byte at 2^k - 1, or at 2^k - 2 when k % 4 is 3.
                padTo(b - 12 - (k % 4 == 3 ? 2 : 1));
                out += "ch 0 0 1 1 \"" + std::string(ch) + std::string(ch) + "\r\n";
                break;
        }
    }
    return out;
}

// The same in UTF-16: units straddle the places as CR LF pairs and surrogate pairs.
std::string StraddlingUtf16(bool bigEndian) {
    std::u16string text;
    auto padTo = [&text](std::size_t unit) {
        text += u"ch 0 0 1 1 \"" + std::u16string(unit - text.size() - 14, u'x') + u"\r\n";
    };
    for (int k = 12; k <= 21; ++k) {
        const std::size_t unit = ((std::size_t{1} << k) - 2) / 2;  // first unit of the next piece
        padTo(unit - 13);
        text += k % 2 == 0 ? u"ch 0 0 1 1 \"\r\n" : u"ch 0 0 1 1 \"\xD83D\xDE00\r\n";
    }
    return Utf16(text, bigEndian);
}

// The reader takes a file in pieces and bytes in memory in one: both give the same drawing.
TEST(HostileFiles, AFileReadInPiecesGivesWhatItsBytesGive) {
    const std::pair<const char*, std::string> files[] = {
        {"cp932", StraddlingFile("", "\x82\xA0")},
        {"utf-8", StraddlingFile("\xEF\xBB\xBF", "\xE3\x81\x82")},
        {"utf-16le", StraddlingUtf16(false)},
        {"utf-16be", StraddlingUtf16(true)},
    };
    const q907test::TempDir dir;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::filesystem::path p = dir / name;
        q907test::WriteAll(p, bytes);
        TJGdata fromFile;
        fromFile.OpenTempFile(q907test::U16(p));
        const auto fromBytes = Read(bytes);
        EXPECT_GE(fromBytes->EntN, 20);
        EXPECT_EQ(fromFile.EntN, fromBytes->EntN);
        EXPECT_EQ(fromFile.MojiCode, fromBytes->MojiCode);
        fromFile.S_Init();
        fromBytes->S_Init();
        fromFile.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        fromBytes->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
        EXPECT_EQ(fromFile.TempFileBytes(), fromBytes->TempFileBytes());

        // Written in pieces too, the file holds the bytes of the whole buffer.
        const std::filesystem::path out = dir / (std::string(name) + ".out");
        ASSERT_TRUE(fromFile.SaveTempFile(q907test::U16(out)));
        EXPECT_TRUE(q907test::ReadAll(out) == fromFile.TempFileBytes());
    }
}

// Every record keyword, glued values included, followed by 0 to 9 numbers: at most one entity
// per line, and the emission settles for each line alone and for all of them in one file.
TEST(HostileKeywords, EveryKeywordWithOneToTenTokens) {
    static constexpr const char* kKeywords[] = {
        "file=x", "hq",  "hd",   "h#",  "hk",    "hs",   "hzs",  "hcw",    "hch",    "hcd",  "hcc",
        "bz",     "hn",  "hrgb", "hp5", "hp5ln", "hp7-", "hhp5", "hhp5ci", "lgnA",   "lynB", "lg1",
        "lgF",    "ly2", "lyA",  "lc3", "lc10",  "lt4",  "lw5",  "cn$f",   "cn\"$f", "cn0",  "cn3",
        "cn11",   "cc4", "cc9",  "z1",  "z2",    "z3",   "z4",   "z5",     "pn5",    "pl",   "#",
        "msg",    "ci",  "ch",   "cv",  "cs",    "cr",   "co",   "cp",     "ct",     "ck",   "cz",
        "c2",     "pt",  "BL",   "sl",  "sc",    "se",   "so",   "sg",     "12.5",   "zz"};
    std::string all;
    for (const char* keyword : kKeywords) {
        for (int tokens = 1; tokens <= 10; ++tokens) {
            std::string line = keyword;
            // Distinct reals keep most geometry from being degenerate; as integers they read as 0.
            for (int k = 1; k < tokens; ++k) line += " " + std::to_string(k) + ".5";
            line += "\r\n";
            all += line;
            SCOPED_TRACE(line);
            EXPECT_LE(Read(line)->EntN, 1);
            EXPECT_EQ(FixedPointFault(EmitFourTimes(line, false, kNoOverrides)), "");
        }
    }
    const auto d = Read(all);
    EXPECT_GT(d->EntN, 0);
    for (const bool polylines : {false, true}) {
        EXPECT_EQ(FixedPointFault(EmitFourTimes(all, polylines, kNoOverrides)), "") << polylines;
    }
}

// The fuzz programs' checks on their seed corpora, so that this build runs them too.
TEST(FuzzInputs, SeedsPassTheirChecks) {
    using Check = std::string (*)(std::string_view);
    static constexpr std::pair<const char*, Check> kPrograms[] = {
        {"fuzz_reader", fuzzcheck::ReaderFault},
        {"fuzz_reader_polylines", fuzzcheck::ReaderPolylinesFault},
        {"fuzz_numbers", fuzzcheck::NumbersFault},
        {"fuzz_settings", fuzzcheck::SettingsFault},
        {"fuzz_decoding", fuzzcheck::DecodingFault},
    };
    const std::filesystem::path seeds = std::filesystem::path(Q907_SOURCE_DIR) / "fuzz" / "corpus";
    for (const auto& [program, check] : kPrograms) {
        int inputs = 0;
        for (const auto& e : std::filesystem::directory_iterator(seeds / program)) {
            EXPECT_EQ(check(q907test::ReadAll(e.path())), "") << e.path();
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << program;
    }
}

// The fuzz checks hand the first blocks of their stores on from one input to the next. What
// waits between inputs is empty and never more than a first block, so that a length still ends
// where its array's memory does; a store that takes it writes what a fresh store writes.
TEST(FuzzInputs, FirstBlocksWaitEmptied) {
    // Lines and texts past their first block, then few of each.
    const std::string many = Repeat("0 0 200 0\r\nch 1 2 1 0 \"a\r\n", 1500);
    const std::string few = "0 -10 200 -10\r\nch 210 -11.5 1 0 \"b\r\n";
    const TJGdata& waiting = fuzzcheck::WaitingBlocks();
    for (const std::string* input : {&many, &few, &many, &few}) {
        EXPECT_EQ(fuzzcheck::ReaderFault(*input), "");
        JwwKinds::ForEach([&](auto kind) {
            const auto& arr = decltype(kind)::Arr(waiting);
            EXPECT_TRUE(arr.empty());
            EXPECT_LE(arr.capacity(), fuzzcheck::kFirstBlock);
        });
        EXPECT_TRUE(waiting.EntNo.empty());
        // After the few, their first blocks wait; after the many, the grown arrays are freed.
        const std::size_t want = input == &few ? fuzzcheck::kFirstBlock : 0;
        EXPECT_EQ(waiting.EntLine.capacity(), want);
        EXPECT_EQ(waiting.EntText.capacity(), want);
    }
    std::unique_ptr<TJGdata> spent;
    const std::string handedOn = fuzzcheck::ReadAndEmit(many, false, kNoOverrides, &spent);
    EXPECT_EQ(handedOn, fuzzcheck::ReadAndEmit(many, false, kNoOverrides));
    EXPECT_EQ(waiting.EntText.capacity(), 0U);  // taken by the store in spent
    EXPECT_EQ(fuzzcheck::ReadAndEmit(few, false, kNoOverrides, &spent),
              fuzzcheck::ReadAndEmit(few, false, kNoOverrides));
}

}  // namespace
