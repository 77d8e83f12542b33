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
        {"\x87\x40\xED\x40\xFA\x40", u"①\u7E8A\u2170"},  // NEC and IBM extensions
        {"\xF0\x40", u"\uE000"},                         // user-defined area
        {"\x1A\x1C\x7F", u"\x1A\x1C\x7F"},               // control bytes stand for themselves
        {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},  // as Windows reads them
        {"\x85\x40", u"\uFFFD"},                                      // a pair without a character
        {"a\x82", u"a\uFFFD"},                                        // lead byte at the end
        {"\x82 b", u"\uFFFD b"},      // lead byte before a non-trail byte
        {"\x82\x7F", u"\uFFFD\x7F"},  // 0x7F is never a second byte
        {"\x81\xFD", u"\uFFFD\uF8F1"},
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
        {std::string(1, '\0'), std::u16string(1, u'\0')},
    };
    for (const Row& r : rows) EXPECT_EQ(Hex(ToCp932(r.text)), Hex(r.bytes)) << Hex(r.text);
}

// Every character the code page reads, written again, gives the bytes it came from, or, where
// two sequences read as one character, bytes that read as the same character.
TEST(Cp932, EveryCharacterRoundTrips) {
    int characters = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead < 0xE0) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string text = FromCp932(bytes);
            ASSERT_EQ(text.size(), 1u) << Hex(bytes);
            if (text[0] == 0xFFFD) continue;
            ++characters;
            const std::string again = ToCp932(text);
            if (again != bytes) {
                EXPECT_EQ(Hex(FromCp932(again)), Hex(text)) << Hex(bytes);
            }
        }
    }
    // JIS X 0208 alone has 6,879 characters; the extensions and the user area add more.
    EXPECT_GT(characters, 7000);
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
        check(Hex(FromCp932(bytes)), Hex(std::u16string(1, sys.single[b])), Hex(bytes));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!codec::IsCp932Lead(lead)) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!codec::IsCp932Trail(trail)) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t want = sys.pairs[lead << 8 | trail];
            check(Hex(FromCp932(bytes)), Hex(std::u16string(1, want)), Hex(bytes));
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

TEST(Utf8, IllFormedPartsBecomeOneReplacementEach) {
    const Row rows[] = {
        {"a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", u"aé日\U0001F600"},
        {"\xE6\x97", u"\uFFFD"},  // cut short
        {"\xE6\x97"
         "a",
         u"\uFFFDa"},                                       // cut short by another character
        {"\xFF\xC0\xAF", u"\uFFFD\uFFFD\uFFFD"},            // bytes that never start a character
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate in UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\x80", u"\uFFFD"},
    };
    for (const Row& r : rows) EXPECT_EQ(Hex(FromUtf8(r.bytes)), Hex(r.text)) << Hex(r.bytes);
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
