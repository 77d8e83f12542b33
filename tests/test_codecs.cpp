// The conversions of the text layer: UTF-8 and code page 932, with the rules for what does not
// convert. Both builds must give these results; the built-in code page is the system's converter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Codecs.h"
#include "MyFunc.h"
#include "SystemCp932.h"

namespace {

using namespace std::string_literals;

std::string Hex(std::u16string_view s) {
    std::string out;
    char buf[8];
    for (const char16_t c : s) {
        std::snprintf(buf, sizeof buf, " %04X", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

std::string Hex(std::string_view s) {
    std::string out;
    char buf[8];
    for (const char c : s) {
        std::snprintf(buf, sizeof buf, " %02X", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

std::u16string FromCp932(std::string_view bytes) {
    std::u16string out;
    codec::AppendCp932(bytes, out);
    return out;
}

std::string ToCp932(std::u16string_view text) {
    std::string out;
    codec::AppendAsCp932(text, out);
    return out;
}

struct Row {
    std::string bytes;
    std::u16string text;
};

TEST(Cp932, ReadsCharactersAndStrayBytes) {
    const Row rows[] = {
        {"abc", u"abc"},
        {"\x82\xA0\x8A\xBF\x8E\x9A", u"あ漢字"},
        {"\xB1\xDF", u"ｱﾟ"},                             // half-width katakana
        {"\x83\x5C\x95\x5C", u"ソ表"},                   // second bytes in the ASCII range
        {"\x87\x40\xFA\x5C\xFA\x40", u"①\u7E8A\u2170"},  // NEC and IBM extensions
        {"\xF0\x40", u"\uE000"},                         // user-defined area
        {"\x1A\x1C\x7F", u"\x1A\x1C\x7F"},               // control bytes stand for themselves
        {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},  // as Windows reads them
        // Bytes kept as escape units: a pair without a character, a lead byte without its trail
        // byte (0x7F is never one), the second code of a character that has two.
        {"\x85\x40", u"\xDC85@"},
        {"\x85\x80", u"\xDC85\xDC80"},
        {"a\x82", u"a\xDC82"},
        {"\x82 b", u"\xDC82 b"},
        {"\x82\x7F", u"\xDC82\x7F"},
        {"\x81\xFD", u"\xDC81\uF8F1"},
        {"\x87\x90", u"\xDC87\xDC90"},  // U+2252, written 81 E0
        {"\xED\x40", u"\xDCED@"},       // U+7E8A, written FA 5C
        {"\xEE\xEF", u"\xDCEE\xDCEF"},  // U+2170, written FA 40
        {"\xFA\x4A", u"\xDCFAJ"},       // U+2160, written 87 54
        {"\xFA\x54", u"\xDCFAT"},       // U+FFE2, written 81 CA
    };
    for (const Row& r : rows) EXPECT_EQ(Hex(FromCp932(r.bytes)), Hex(r.text)) << Hex(r.bytes);
}

TEST(Cp932, WritesCharactersAndQuestionMarks) {
    const Row rows[] = {
        {"abc\x1A\x1C\x7F", u"abc\x1A\x1C\x7F"},
        {"\x82\xA0\x8A\xBF\x8E\x9A\xB1", u"あ漢字ｱ"},
        {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
        {"\xFA\x5C\xFA\x40", u"\u7E8A\u2170"},  // IBM extensions before their NEC copies
        {"\x81\xE0\x81\xCA", u"≒￢"},  // of two sequences for one character, the system's choice
        {"??", u"\u00A5\u00AD"},       // no look-alikes and nothing left out
        {"?", u"\U0001F600"},          // one mark for one character
        {"A??", std::u16string{u'A', 0xDE00, 0xD83D}},  // lone surrogates
        {"?", u"\uFFFD"},
        {"\x81\x45", u"・"},
        {"\x85\x40\x87\x90\xFF\x82", u"\xDC85@\xDC87\xDC90\xDCFF\xDC82"},  // escape units
        {std::string(1, '\0'), std::u16string(1, u'\0')},
    };
    for (const Row& r : rows) EXPECT_EQ(Hex(ToCp932(r.text)), Hex(r.bytes)) << Hex(r.text);
}

// Whatever the bytes, they are written back as they were read: every byte after every byte
// above 0x7F, and each such byte at the end of a text. Every character the code page has stays
// one character where it is written as the bytes it came from.
TEST(Cp932, EveryByteSequenceRoundTrips) {
    int characters = 0;
    std::vector<std::string> wrong;
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        const std::string alone(1, static_cast<char>(first));
        if (ToCp932(FromCp932(alone)) != alone) wrong.push_back(Hex(alone));
        for (unsigned second = 0; second <= 0xFF; ++second) {
            const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
            const std::u16string text = FromCp932(bytes);
            if (ToCp932(text) != bytes && wrong.size() < 20) wrong.push_back(Hex(bytes));
            if (codec::IsCp932Lead(first) && codec::IsCp932Trail(second) && text.size() == 1) {
                ++characters;
                EXPECT_EQ(text[0], codec::Cp932Unit(first, second)) << Hex(bytes);
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    // JIS X 0208 alone has 6,879 characters; the extensions and the user area add more.
    EXPECT_GT(characters, 7000);
}

// What the reader shows of kept bytes: the character the code page has for them, else U+FFFD.
TEST(Cp932, ReadableTextShowsKeptCodesAsTheirCharacters) {
    EXPECT_EQ(Hex(codec::ReadableCp932(FromCp932("\x87\x90\xED\x40x\x85\x40\x82"))),
              Hex(std::u16string(u"\u2252\u7E8Ax\uFFFD\uFFFD")));
    EXPECT_EQ(Hex(codec::ReadableUtf8(u"a\xDCFF")), Hex(std::u16string(u"a\uFFFD")));
}

// The built-in table reads and writes every sequence and every unit as the system's converter
// does, on each platform.
TEST(Cp932, BuiltInTableIsTheSystemConverter) {
    const SystemCp932 sys = SystemCp932::Ask();
    std::vector<std::string> wrong;
    const auto check = [&](const std::string& got, const std::string& want,
                           const std::string& what) {
        if (got != want && wrong.size() < 20) wrong.push_back(what + ":" + got + " /" + want);
    };
    for (unsigned b = 0; b < 0x100; ++b) {
        if (codec::IsCp932Lead(b)) continue;
        const std::string bytes(1, static_cast<char>(b));
        check(Hex(std::u16string(1, codec::Cp932Unit(b))), Hex(std::u16string(1, sys.single[b])),
              Hex(bytes));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!codec::IsCp932Lead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!codec::IsCp932Trail(trail)) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t want = sys.pairs[lead << 8 | trail];
            check(Hex(std::u16string(1, codec::Cp932Unit(lead, trail))),
                  Hex(std::u16string(1, want)), Hex(bytes));
        }
    }
    for (unsigned u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const uint16_t pattern = sys.encode[u];
        std::string want;  // "?" where the system writes nothing
        if (pattern > 0xFF) want.push_back(static_cast<char>(pattern >> 8));
        want.push_back(pattern == 0 ? '?' : static_cast<char>(pattern & 0xFF));
        const std::u16string text(1, static_cast<char16_t>(u));
        check(Hex(ToCp932(text)), Hex(want), Hex(text));
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(Utf8, IllFormedBytesAreKeptOneEscapeUnitEach) {
    const Row rows[] = {
        {"a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", u"aé日\U0001F600"},
        {"\xE6\x97", u"\xDCE6\xDC97"},  // cut short
        {"\xE6\x97"
         "a",
         u"\xDCE6\xDC97"
         u"a"},                                             // cut short by another character
        {"\xFF\xC0\xAF", u"\xDCFF\xDCC0\xDCAF"},            // bytes that never start one
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},            // a surrogate in UTF-8
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // above U+10FFFF
        {"\xE0\x80\x80", u"\xDCE0\xDC80\xDC80"},            // overlong
        {"\xF0\x9F\x98", u"\xDCF0\xDC9F\xDC98"},
        {"\x80", u"\xDC80"},
        {"\xED\xB2\x85", u"\xDCED\xDCB2\xDC85"},  // an escape unit itself, as UTF-8
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Hex(FromUtf8(r.bytes)), Hex(r.text)) << Hex(r.bytes);
        EXPECT_EQ(Hex(ToUtf8(FromUtf8(r.bytes))), Hex(r.bytes));
    }
}

TEST(Utf8, WritesPairsAndReplacesLoneSurrogates) {
    const Row rows[] = {
        {"a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", u"aé日\U0001F600"},
        {"\xEF\xBF\xBD"
         "a",
         u"\xD83D"
         u"a"},
        {"\xEF\xBF\xBD", u"\xDE00"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
    };
    for (const Row& r : rows) EXPECT_EQ(Hex(ToUtf8(r.text)), Hex(r.bytes)) << Hex(r.text);
}

}  // namespace
