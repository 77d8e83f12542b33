// Text and number utilities: conversions, slicing, character tests, files, hooks.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "DblFormat.h"
#include "MyFunc.h"
#include "Support.h"

namespace fs = std::filesystem;

namespace {

// Readable failure messages for UTF-16 texts.
std::string Show(std::u16string_view s) {
    // Unpaired surrogates come out of ToUtf8 as the replacement character, so two different
    // ill-formed texts can look the same once shown. Compare such texts directly, not through
    // Show.
    return ToUtf8(s);
}

// ---------------------------------------------------------------------------------------------
// DblToTxt

struct DblCase {
    double v;
    // Plain char is enough, because the expected results are all ASCII and the actual text is
    // compared after Show has turned it into UTF-8.
    const char* text;
};

TEST(DblToTxt, WritesFifteenDigitGeneralForm) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each expected text has at most 15 significant digits with trailing zeros dropped. In
    // 12345678901234.56 the whole part uses up 14 digits, so one decimal is left and .56 becomes
    // .6.
    const DblCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-1.0 / 3, "-0.333333333333333"},
        {0.30000000000000004, "0.3"},
        {123.456, "123.456"},
        // Fixed notation ends at 1E15 and at 0.0001.
        {0.0001, "0.0001"},
        {-0.0001, "-0.0001"},
        {0.00012, "0.00012"},
        {0.00001, "1E-5"},
        {-0.00001, "-1E-5"},
        {0.000099999, "9.9999E-5"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {-1e15, "-1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e16, "1E16"},
        {12345678901234.56, "12345678901234.6"},
        {123456789012345.67, "123456789012346"},
        // 15 versus 16 significant digits.
        {0.123456789012345, "0.123456789012345"},
        {0.1234567890123456, "0.123456789012346"},
        {1.000000000000001, "1"},
        {1.00000000000001, "1.00000000000001"},
        // Carries through every digit, also across the notation boundary.
        {0.9999999999999999, "1"},
        {9.999999999999998, "10"},
        {99.99999999999999, "100"},
        {999999999999999.5, "1E15"},
        {0.00009999999999999999, "0.0001"},
        // Half up at the 16th digit (half to even would give ...44).
        {1234567890123445.0, "1.23456789012345E15"},
        // Rounded to 18 digits first: ...2274999... becomes ...22750, then rounds up.
        {618297558.0242275, "618297558.024228"},
        {9.886145153328785e+19, "9.88614515332879E19"},
        // Scientific exponents have no plus sign and no leading zeros.
        {1e100, "1E100"},
        {1.5e-300, "1.5E-300"},
        {-2.5e22, "-2.5E22"},
        {DBL_MAX, "1.79769313486232E308"},
        {-DBL_MAX, "-1.79769313486232E308"},
        {DBL_MIN, "2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        // Subnormals hold fewer bits: the shortest text "1E-310" is not the 15-digit one.
        {1e-310, "9.99999999999997E-311"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const auto& c : cases) {
        // The value in the message is streamed with the default six digits, so close cases such as
        // 0.9999999999999999 and 1.000000000000001 both print as 1. The expected text tells them
        // apart.
        EXPECT_EQ(Show(DblToTxt(c.v)), c.text) << "value " << c.v;
    }
}

TEST(DblToTxt, AppendAddsToExistingText) {
    std::u16string out = u"x ";
    // The caller puts its own separator between the two calls: the append functions add the number
    // and nothing else. The second value lies below 0.0001 and so also covers the scientific form.
    AppendDblTxt(out, -2.25);
    out += u' ';
    AppendDblTxt(out, 1e-5);
    EXPECT_EQ(out, u"x -2.25 1E-5");
}

// Bit patterns cover every exponent and subnormals; "nice" decimals (what drawings hold) have
// few digits and are where the fast route is taken.
std::string FormatWith(std::size_t (*fmt)(double, char*), double v) {
    // The formatter returns a length, and the string is built from pointer and count, so no
    // terminator is needed. The buffer must hold the longest text either route can write.
    char buf[dblformat::kMaxLen];
    return std::string(buf, fmt(v, buf));
}

// FormatGeneral is the reference here, so an error that both routes share passes unnoticed. Only
// the fixed table above would catch that.
TEST(DblToTxt, FastRouteMatchesGeneralRoute) {
    // The seed is fixed and the engine's sequence is laid down by the standard, so the bit
    // patterns repeat from run to run. The distributions below may map it differently in another
    // standard library.
    std::mt19937_64 rng(907);
    int mismatches = 0;
    auto check = [&](double v) {
        const std::string fast = FormatWith(dblformat::Format, v);
        const std::string general = FormatWith(dblformat::FormatGeneral, v);
        // The count goes up only when the texts differ, because && stops at an equal pair. The
        // first ten differences are printed and the later ones only counted, which keeps a broken
        // route from flooding the log.
        if (fast != general && ++mismatches <= 10) {
            ADD_FAILURE() << "fast " << fast << " general " << general;
        }
    };
    // With random bits, about one value in 2048 has the highest exponent field (infinity or NaN)
    // and as many have the lowest (subnormals and zero), so some 980 of each are checked.
    for (int k = 0; k < 2'000'000; ++k) {
        const uint64_t bits = rng();
        double v;
        // Copying the bytes is the defined way to view an integer as a double; reading it through
        // a cast pointer would break the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        check(v);
    }
    // Up to 17 digits are drawn, two more than the output keeps, so many of these decimals need
    // rounding.
    std::uniform_int_distribution<int> digitsDist(1, 17);
    std::uniform_int_distribution<int> expDist(-330, 310);
    for (int k = 0; k < 2'000'000; ++k) {
        // Digit count, sign, digits and exponent all come from one generator, so an added or
        // removed draw changes every value after it.
        const int digits = digitsDist(rng);
        // The longest text is a sign, 17 digits, the e and a four-character exponent such as -330:
        // 23 of the 48 characters.
        char text[48];
        char* p = text;
        if (rng() & 1) *p++ = '-';
        for (int d = 0; d < digits; ++d) *p++ = static_cast<char>('0' + rng() % 10);
        // Mostly drawing-sized exponents, some from the whole range.
        const int exp = (k % 4 == 0) ? expDist(rng) : static_cast<int>(rng() % 30) - 20;
        *p++ = 'e';
        // to_chars writes no terminator. The pointer it returns marks the end of the text and is
        // the limit handed to from_chars.
        p = std::to_chars(p, text + sizeof text, exp).ptr;
        // The start value matters: the standard has from_chars leave its target alone when the
        // number is out of range, as 5e310 is, and then zero is checked instead of an
        // uninitialised value.
        double v = 0;
        std::from_chars(text, p, v);
        check(v);
    }
    EXPECT_EQ(mismatches, 0);
}

// Values of at most 15 significant digits come back from the text unchanged.
TEST(DblToTxt, ShortDecimalsSurviveWritingAndReading) {
    std::mt19937_64 rng(31);
    int failures = 0;
    for (int k = 0; k < 200'000; ++k) {
        // The remainder is below 10^15, so the number has at most 15 digits. The compiler may make
        // the two draws in either order, which changes the values but not their range.
        const int64_t mant =
            static_cast<int64_t>(rng() % 1'000'000'000'000'000ULL) * ((rng() & 1) ? 1 : -1);
        // Exponents run from -25 to 14, so the values fall on both sides of the two limits of
        // fixed notation.
        const int exp = static_cast<int>(rng() % 40) - 25;
        char text[48];
        const int len =
            std::snprintf(text, sizeof text, "%llde%d", static_cast<long long>(mant), exp);
        double v = 0;
        std::from_chars(text, text + len, v);
        const std::u16string written = DblToTxt(v);
        const double back = TxtToDbl(written);
        // The comparison is exact on purpose. A double holds any 15-digit decimal closely enough
        // that rounding back to 15 digits gives the same decimal, and reading that must give the
        // same double.
        if (back != v && ++failures <= 10) {
            ADD_FAILURE() << text << " written as " << Show(written);
        }
    }
    EXPECT_EQ(failures, 0);
}

// ---------------------------------------------------------------------------------------------
// TxtToDbl

struct TxtDblCase {
    const char16_t* text;
    double v;
};

TEST(TxtToDbl, ReadsWholeTextNumbers) {
    // Accepted are leading blanks, one sign, digits with the point at either end or between them,
    // and an exponent with e or E. The last case lies midway between 9007199254740992 and
    // 9007199254740994.
    const TxtDblCase cases[] = {
        {u"1.5", 1.5},
        {u"-0.25", -0.25},
        {u" 3", 3},
        {u"   +7.", 7},
        {u"1E-3", 0.001},
        {u"1e3", 1000},
        {u"-1.5e+2", -150},
        {u".5", 0.5},
        {u"+.5", 0.5},
        {u"1.", 1},
        {u"007.50", 7.5},
        {u"0.1", 0.1},
        {u"123456789012345", 123456789012345.0},
        {u"1.7976931348623157E308", DBL_MAX},
        {u"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        {u"1E-310", 1e-310},
        // Correctly rounded: halfway between two doubles goes to the even one.
        {u"9007199254740993", 9007199254740992.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxtToDbl(c.text), c.v) << Show(c.text);
    }
}

TEST(TxtToDbl, AnythingElseGivesZero) {
    // The whole text must be a number: even one trailing blank spoils it, and so do a leading tab,
    // a comma and full-width digits. INF, -INF and NAN, which DblToTxt writes, also read back as
    // zero.
    const char16_t* malformed[] = {u"",    u".",    u" ",    u"+",    u"-",     u"3 ",
                                   u"1e",  u"1e+",  u"1E-",  u"e5",   u"1,5",   u"1.2.3",
                                   u"--1", u"+-1",  u"1 e3", u"\t1",  u"INF",   u"-INF",
                                   u"NAN", u"0x10", u"１",   u"1.5x", u"1e3.5", u"\u00A01"};
    // The last is the text of the largest double, which rounds up past it.
    const char16_t* outOfRange[] = {u"1e400", u"-1e309", u"1e-400", u"2e-324",
                                    u"1.79769313486232E308"};
    // A caller cannot tell a malformed text from a written 0, as both give zero. The comparison
    // would also accept a negative zero.
    for (const char16_t* c : malformed) EXPECT_EQ(TxtToDbl(c), 0.0) << Show(c);
    for (const char16_t* c : outOfRange) EXPECT_EQ(TxtToDbl(c), 0.0) << Show(c);
}

TEST(TxtToDbl, LongTextsAreRead) {
    std::u16string big = u"1";
    // A one and 300 zeros make 301 characters, so a reader with a short fixed buffer would fail
    // here.
    big.append(300, u'0');
    EXPECT_EQ(TxtToDbl(big), 1e300);
    std::u16string small = u"0.";
    // With 299 zeros after the point, the one stands at the 300th decimal place, hence 1e-300.
    small.append(299, u'0');
    small += u"1";
    EXPECT_EQ(TxtToDbl(small), 1e-300);
    // One bad character after 301 good digits still gives zero: the valid beginning of a text is
    // never used on its own.
    std::u16string bad = big + u"x";
    EXPECT_EQ(TxtToDbl(bad), 0.0);
}

// ---------------------------------------------------------------------------------------------
// TxtToInt, IntToTxt

struct IntCase {
    const char16_t* text;
    int32_t v;
};

TEST(TxtToInt, ReadsDecimalAndHexadecimal) {
    // Hexadecimal digits fill the 32 bits as a pattern, so $FFFFFFFF is -1 and $80000000 the
    // smallest integer. A minus sign in front then negates the result, as in -0x10.
    const IntCase cases[] = {
        {u"12", 12},
        {u" 12", 12},
        {u"+7", 7},
        {u"-0", 0},
        {u"007", 7},
        {u"-15", -15},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"00000000000000000000042", 42},
        {u"$1F", 31},
        {u"0x1f", 31},
        {u"0X1F", 31},
        {u"x10", 16},
        {u"Xff", 255},
        {u"$FFFFFFFF", -1},
        {u"$80000000", INT32_MIN},
        {u"$7fffffff", INT32_MAX},
        {u"$00000001", 1},
        {u"-$1", -1},
        {u"-0x10", -16},
        {u"  $a", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxtToInt(c.text), c.v) << Show(c.text);
    }
}

TEST(TxtToInt, AnythingElseGivesZero) {
    // Decimal input is held to the signed range, so 2147483648 is refused although $80000000 is
    // accepted. Nine significant hexadecimal digits are too many, and a sign may stand before the
    // prefix but not after it.
    const char16_t* cases[] = {
        u"",    u"12 ",  u"１２",       u"1.5",         u"-",           u"+",
        u" ",   u"\t12", u"2147483648", u"-2147483649", u"99999999999", u"$",
        u"0x",  u"x",    u"$123456789", u"$1G",         u"0x1 ",        u"1e3",
        u"--1", u"+-1",  u"1,000",      u"$-1",         u"0xx1",
    };
    for (const char16_t* c : cases) {
        EXPECT_EQ(TxtToInt(c), 0) << Show(c);
    }
}

TEST(IntToTxt, PlainDecimal) {
    const struct {
        int32_t v;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-1, "-1"},
                 {1000000, "1000000"},
                 {INT32_MAX, "2147483647"},
                 {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Show(IntToTxt(c.v)), c.text);
        // The round trip includes INT32_MIN, whose magnitude has no positive 32-bit counterpart,
        // so neither direction may simply negate it.
        EXPECT_EQ(TxtToInt(IntToTxt(c.v)), c.v);
    }
    std::u16string out = u"lw ";
    AppendIntTxt(out, -25);
    EXPECT_EQ(out, u"lw -25");
}

// ---------------------------------------------------------------------------------------------
// Flags and upper-casing

TEST(TxtToFlg, AcceptsTheTenTextsInAnyCase) {
    // The first ten entries are the accepted texts and the last six repeat some of them in other
    // case.
    const char16_t* yes[] = {u"T",  u"TR", u"TRU",  u"TRUE", u"1",   u"１", u"○", u"ON",
                             u"真", u"正", u"true", u"tRu",  u"Tru", u"on", u"t", u"oN"};
    for (const char16_t* s : yes) EXPECT_TRUE(TxtToFlg(s)) << Show(s);
    // Nothing is trimmed, and whatever is not on the list counts as false, including YES and 2.
    // Full-width ＴＲＵＥ is refused although the full-width digit １ is accepted.
    const char16_t* no[] = {u"0",   u"FALSE", u"YES", u"",         u" 1", u"1 ", u"TRUEX",
                            u"OFF", u"●",     u"01",  u"ＴＲＵＥ", u"N",  u"2"};
    for (const char16_t* s : no) EXPECT_FALSE(TxtToFlg(s)) << Show(s);
    EXPECT_EQ(FlgToTxt(true), u"1");
    EXPECT_EQ(FlgToTxt(false), u"0");
}

TEST(TxtUpper, UpperCasesEveryCasedScript) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"abc.set", u"ABC.SET"},
        {u"ａｂｃ", u"ＡＢＣ"},  // full-width Latin
        {u"αβγ", u"ΑΒΓ"},
        {u"straße", u"STRAßE"},  // one unit for one unit, as on Windows
        {u"日本語ｱ 1", u"日本語ｱ 1"},
        {u"\U00010428", u"\U00010400"},  // outside the Basic Multilingual Plane
        {u"", u""},
    };
    // The pair for U+10428 is D801 DC28 and its capital is D801 DC00. Converting unit by unit
    // would leave it unchanged, so the two halves have to be mapped together.
    for (const auto& c : cases) EXPECT_EQ(Show(TxtUpper(c.in)), Show(c.out));
}

// ---------------------------------------------------------------------------------------------
// Slicing

TEST(Slicing, LengthAndChar) {
    EXPECT_EQ(TxtLength(u""), 0);
    EXPECT_EQ(TxtLength(u"abc"), 3);
    EXPECT_EQ(TxtLength(u"a\U0001F600"), 3);  // a surrogate pair counts two units
    EXPECT_EQ(TxtChar(u"abc", 0), u"a");
    EXPECT_EQ(TxtChar(u"abc", 2), u"c");
    // An index can fall inside a surrogate pair and then yields a lone half, here DE00. The units
    // are compared directly because Show would turn any lone half of this kind into the
    // replacement character.
    EXPECT_EQ(TxtChar(u"\U0001F600", 1), std::u16string(1, u"\U0001F600"[1]));
    // An index at or past the end, or below zero, gives an empty text, so callers may step over
    // the end without checking first.
    EXPECT_EQ(TxtChar(u"abc", 3), u"");
    EXPECT_EQ(TxtChar(u"abc", -1), u"");
}

TEST(Slicing, Pos) {
    // Positions count from zero and the first match wins, so = in file=a=b is at 4. An empty
    // search text is never found, unlike with the standard find, which would return 0.
    const struct {
        const char16_t* sub;
        const char16_t* s;
        int32_t pos;
    } cases[] = {
        {u"ab", u"xxab", 2}, {u"ab", u"xx", -1},    {u"", u"xx", -1},
        {u"x", u"", -1},     {u"", u"", -1},        {u"x", u"xx", 0},
        {u"xxx", u"xx", -1}, {u"語", u"日本語", 2}, {u"=", u"file=a=b", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxtPos(c.sub, c.s), c.pos) << Show(c.sub) << " in " << Show(c.s);
    }
}

TEST(Slicing, FromAndMid) {
    // A start below zero is taken as zero and one at or past the end gives nothing, even at the
    // limits of the integer type.
    const struct {
        int32_t pos;
        const char16_t* rest;
    } from[] = {{2, u"cdef"},    {0, u"abcdef"},         {5, u"f"},       {6, u""}, {7, u""},
                {-1, u"abcdef"}, {INT32_MIN, u"abcdef"}, {INT32_MAX, u""}};
    for (const auto& c : from) EXPECT_EQ(Show(TxtFrom(u"abcdef", c.pos)), Show(c.rest)) << c.pos;

    // A negative start is moved to zero without shortening the count: -2 with 3 gives abc, not a.
    // In the last case position plus count would overflow 32 bits, so the sum must not be formed
    // in that type.
    const struct {
        int32_t pos, count;
        const char16_t* mid;
    } mid[] = {{1, 3, u"bcd"},
               {4, 10, u"ef"},
               {-2, 3, u"abc"},
               {2, -1, u""},
               {0, 0, u""},
               {6, 1, u""},
               {9, 2, u""},
               {0, INT32_MAX, u"abcdef"},
               {INT32_MIN, 2, u"ab"},
               {3, INT32_MIN, u""},
               {INT32_MAX, INT32_MAX, u""}};
    for (const auto& c : mid) {
        EXPECT_EQ(Show(TxtMid(u"abcdef", c.pos, c.count)), Show(c.mid)) << c.pos << "," << c.count;
    }
}

TEST(Slicing, NoSpaceDropsBlanksAndControls) {
    EXPECT_EQ(TxtNoSpace(u" \u3000\t\r\n \u3000"), u"");
    // Both the ASCII blank and the ideographic space go, but the full-width digit stays
    // full-width.
    EXPECT_EQ(TxtNoSpace(u"1 ２\u30003"), u"1２3");
    // The length of 6 is needed because the text holds a zero unit, where a plain literal would
    // end. The literal is split so that the c is not read as part of the hexadecimal escape before
    // it.
    EXPECT_EQ(TxtNoSpace(std::u16string(u"a\0b\x1F"
                                        u"c\x7F",
                                        6)),
              u"abc\x7F");
    // The no-break space is not treated as a blank here, and a surrogate pair passes through
    // whole.
    EXPECT_EQ(TxtNoSpace(u"\u00A0x\U0001F600"), u"\u00A0x\U0001F600");
}

// ---------------------------------------------------------------------------------------------
// Character tests of the tokeniser

TEST(CharTests, Hankaku) {
    const char16_t* yes[] = {u"A",      u" ", u"~", u"ｱ", u"\uFF61",
                             u"\uFF9F", u"0", u"AB"};  // whole texts compare by code units
    for (const char16_t* s : yes) EXPECT_TRUE(IsHankaku(s)) << Show(s);
    // These sit just outside the two ranges, blank to ~ and U+FF61 to U+FF9F. The text ~A fails
    // although each of its characters would pass alone, because as a whole it sorts after ~.
    const char16_t* no[] = {u"あ",   u"Ａ",     u"\t",     u"",   u"\x7F",
                            u"\x1F", u"\uFF60", u"\uFFA0", u"~A", u"\U0001F600"};
    for (const char16_t* s : no) EXPECT_FALSE(IsHankaku(s)) << Show(s);
}

TEST(CharTests, SurrogateOf) {
    const std::u16string pair = u"\U0001F600";
    EXPECT_EQ(SurrogateOf(pair.substr(0, 1)), 1);
    EXPECT_EQ(SurrogateOf(pair.substr(1, 1)), 2);
    EXPECT_EQ(SurrogateOf(u"\xD800"), 1);
    EXPECT_EQ(SurrogateOf(u"\xDBFF"), 1);
    EXPECT_EQ(SurrogateOf(u"\xDC00"), 2);
    EXPECT_EQ(SurrogateOf(u"\xDFFF"), 2);
    EXPECT_EQ(SurrogateOf(u"A"), 0);
    // U+D7FF and U+E000 are the direct neighbours of the surrogate range and must not count as
    // part of it.
    EXPECT_EQ(SurrogateOf(u"\uD7FF"), 0);
    EXPECT_EQ(SurrogateOf(u"\uE000"), 0);
    EXPECT_EQ(SurrogateOf(u""), 0);
}

// ---------------------------------------------------------------------------------------------
// Numbers

TEST(Numbers, MakeRGBDoesNotMask) {
    // The values fit r + g * 256 + b * 65536 in 32 bits: 1, 2, 3 gives 1 + 512 + 196608 = 197121.
    // A component over 255 runs into the next one, and a blue of 32768 reaches the sign bit.
    const struct {
        int32_t r, g, b, v;
    } cases[] = {
        {255, 0, 0, 255},          {0, 255, 0, 65280}, {0, 0, 255, 16711680}, {1, 2, 3, 197121},
        {255, 255, 255, 16777215}, {256, 0, 0, 256},   {0, 256, 0, 65536},    {-1, 0, 0, -1},
        {0, 0, 32768, INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeRGB(c.r, c.g, c.b), c.v) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(Numbers, Dist2PInExtendedPrecision) {
    EXPECT_EQ(Dist2P(0, 0, 3, 4), 5.0);
    EXPECT_EQ(Dist2P(3, 4, 0, 0), 5.0);
    EXPECT_EQ(Dist2P(1, 1, 1, 1), 0.0);
    // The squares would overflow or vanish in double precision.
    EXPECT_EQ(Dist2P(0, 0, std::ldexp(3.0, 600), std::ldexp(4.0, 600)), std::ldexp(5.0, 600));
    // The square of 3 * 2^-600 is 9 * 2^-1200, far below the smallest double, so squaring in
    // double precision would give a distance of zero.
    EXPECT_EQ(Dist2P(0, 0, std::ldexp(3.0, -600), std::ldexp(4.0, -600)), std::ldexp(5.0, -600));
    // Here the distance itself, 2e308, is beyond the largest double, so the result becomes
    // infinity however precise the steps before it are.
    EXPECT_EQ(Dist2P(-1e308, 0, 1e308, 0), std::numeric_limits<double>::infinity());
}

// ---------------------------------------------------------------------------------------------
// Files and hooks

class FileOps : public ::testing::Test {
  protected:
    std::u16string Name(const fs::path& p) const { return q907test::U16(p); }
    fs::path MakeFile(const char* name) const {
        const fs::path p = dir_ / name;
        // The single byte only makes the file exist; these tests never look at the content.
        q907test::WriteAll(p, "x");
        return p;
    }

    q907test::TempDir dir_;
};

TEST_F(FileOps, FileExistSeesFilesOnly) {
    // An assertion rather than a skip: where this requirement is not met the test fails and stops
    // before it makes a file with a Japanese name.
    ASSERT_TRUE(q907test::HasCodePage932());
    const fs::path file = MakeFile("a.txt");
    fs::create_directory(dir_ / "sub");
    const fs::path japanese = MakeFile("図面.txt");

    EXPECT_TRUE(FileExist(Name(file)));
    EXPECT_TRUE(FileExist(Name(japanese)));
    // The folder does exist, so a plain test for existence would wrongly answer true.
    EXPECT_FALSE(FileExist(Name(dir_ / "sub")));
    EXPECT_FALSE(FileExist(Name(dir_ / "missing")));
    EXPECT_FALSE(FileExist(u""));
}

TEST_F(FileOps, FileExistFollowsLinks) {
    Q907_SKIP_ON_WINDOWS(
        "Wine 8 makes no symbolic links: CreateSymbolicLinkW succeeds and makes nothing");
    const fs::path file = MakeFile("a.txt");
    fs::create_symlink(file, dir_ / "link");
    // A link can be made although its target is missing. FileExist has to judge the target, not
    // the link.
    fs::create_symlink(dir_ / "missing", dir_ / "dangling");

    EXPECT_TRUE(FileExist(Name(dir_ / "link")));
    EXPECT_FALSE(FileExist(Name(dir_ / "dangling")));
}

TEST_F(FileOps, FileDelDeletesFilesAndReportsFailure) {
    ASSERT_TRUE(q907test::HasCodePage932());
    const fs::path file = MakeFile("日本.txt");
    EXPECT_TRUE(FileDel(Name(file)));
    // The check goes through the standard library, so it does not rest on FileExist being right.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(FileDel(Name(file)));  // already gone

    fs::create_directory(dir_ / "sub");
    // The folder is empty, and the standard remove function would delete it, so FileDel has to
    // turn folders away itself. The next line makes sure that it was not only reported as a
    // failure.
    EXPECT_FALSE(FileDel(Name(dir_ / "sub")));
    EXPECT_TRUE(fs::is_directory(dir_ / "sub"));

    EXPECT_FALSE(FileDel(Name(dir_ / "nofolder" / "x.txt")));
    EXPECT_FALSE(FileDel(u""));
}

bool AlwaysPressed() {
    return true;
}

TEST(EscPressed, UsesTheInstalledProbe) {
    // Without a probe the answer is false. This also relies on no earlier test having left one
    // installed.
    EXPECT_FALSE(EscPressed());
    SetEscProbe(&AlwaysPressed);
    EXPECT_TRUE(EscPressed());
    // The probe outlives the test, so it has to be taken out again; otherwise later code in the
    // same process would see the key as pressed.
    SetEscProbe(nullptr);
    EXPECT_FALSE(EscPressed());
}

TEST(Utf8, ConvertsBothWaysAndKeepsIllFormedBytes) {
    const std::u16string text = u"JWC_TEMP 図面 \U0001F600";
    EXPECT_EQ(ToUtf8(text), "JWC_TEMP \xE5\x9B\xB3\xE9\x9D\xA2 \xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    // An unpaired surrogate has no UTF-8 form and is replaced by U+FFFD, so this direction loses
    // information. The literal is split to keep the b out of the escape.
    EXPECT_EQ(ToUtf8(u"a\xD800"
                     u"b"),
              "a\xEF\xBF\xBD"
              "b");
    // DC00 is a low surrogate but does not stand for a kept byte, so it is replaced like any other
    // unpaired half.
    EXPECT_EQ(ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
    // Bytes that are not UTF-8 are kept as escape units, one a byte, and written back as such.
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\xDCFF"
              u"b");
    // This is a three-byte character cut off after two bytes. Each byte becomes its own unit, DC00
    // plus the byte: E6 gives DCE6 and 97 gives DC97.
    EXPECT_EQ(FromUtf8("\xE6\x97"), u"\xDCE6\xDC97");
    // Bytes that are not valid UTF-8 must survive the way there and back exactly.
    EXPECT_EQ(ToUtf8(FromUtf8("a\xFF\xE6\x97")), "a\xFF\xE6\x97");
    // A zero byte is ordinary content in both directions, so the lengths are given explicitly.
    EXPECT_EQ(FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(ToUtf8(u""), "");
    EXPECT_EQ(FromUtf8(""), u"");
}

}  // namespace
