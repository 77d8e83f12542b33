// The exchange file's tokeniser: blanks, quotes, equals signs, control units, surrogate pairs and
// the 400-slot limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tokenizer.h"

namespace {

// Splits the line and copies the slots out, so the result stays valid when the tokenizer takes its
// next line. Split's return value and Count() must agree.
std::vector<std::u16string> Tokens(JwwTokenizer& tk, std::u16string_view line) {
    const int n = tk.Split(line);
    EXPECT_EQ(n, tk.Count());
    std::vector<std::u16string> out;
    for (int k = 0; k < n; ++k) out.push_back(tk[k]);
    return out;
}

struct Case {
    const char* what;
    std::u16string line;
    std::vector<std::u16string> tokens;
};

// A line starts in an open mode in which runs of blanks part the tokens. The first quote or equals
// sign closes it for the rest of the line, and blanks are text from then on. Neither starts a new
// token: in cn"$ the quote vanishes and the two parts join. A tab shows both modes: a separator
// while open, but a control unit that is dropped once closed, so "a, tab, b after a quote gives
// ab.
TEST(Tokenizer, SplitsLinesByTheBlankQuoteAndEqualsRules) {
    const std::u16string pair = u"\U0001F600";  // one character, two code units
    const Case cases[] = {
        {"empty line is one empty token", u"", {u""}},
        {"blanks only", u"  \t ", {u""}},
        {"single blanks", u"1 2 3 4", {u"1", u"2", u"3", u"4"}},
        {"runs of blanks and tabs count once", u"  1 \t 2\t\t3   4", {u"1", u"2", u"3", u"4"}},
        {"trailing blank starts one empty token", u"1 2 3 4 ", {u"1", u"2", u"3", u"4", u""}},
        {"trailing run starts one empty token only", u"1 2 \t  ", {u"1", u"2", u""}},
        {"quote closes the mode and is dropped",
         u"ch 1 2 3 4 \"  two  words\t",
         {u"ch", u"1", u"2", u"3", u"4", u"  two  words"}},
        {"quote glued to the keyword", u"cn\"$ＭＳ 明朝", {u"cn$ＭＳ 明朝"}},
        {"later quotes are ordinary",
         u"ch 0 0 1 1 \"a \"b\" c",
         {u"ch", u"0", u"0", u"1", u"1", u"a \"b\" c"}},
        {"equals sign is kept and closes the mode",
         u"file=C:\\my drawings\\a b.jww",
         {u"file=C:\\my drawings\\a b.jww"}},
        {"equals sign after blanks starts its own token", u"x =a b", {u"x", u"=a b"}},
        {"quote after equals sign is kept", u"file=\"q\"", {u"file=\"q\""}},
        {"control units are dropped in both modes",
         std::u16string(u"a\x01"
                        u"b \x1f"
                        u"c\"d\x02"
                        u"e\tf"),
         {u"ab", u"cdef"}},
        {"a tab is a blank while open only", u"\"a\tb", {u"ab"}},
        {"surrogate pair stays whole",
         u"ch 1 2 3 4 " + pair + u"x " + pair,
         {u"ch", u"1", u"2", u"3", u"4", pair + u"x", pair}},
        {"lone surrogate is an ordinary unit",
         std::u16string(u"a") + char16_t(0xD800) + u" b",
         {std::u16string(u"a") + char16_t(0xD800), u"b"}},
        {"full-width blank does not separate", u"a　b", {u"a　b"}},
    };
    // One tokenizer takes all the lines in turn, so text left over from an earlier line would show
    // up in a later one.
    JwwTokenizer tk;
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(tk, c.line), c.tokens) << c.what;
    }
}

// Callers may read slots beyond Count() and must find them empty there. The first line fills eight
// slots, seven letters and the quoted text; the second fills two, so slots 2 to 7 have to be
// cleared.
TEST(Tokenizer, SlotsOfAnEarlierLongerLineAreEmptyAfterAShortOne) {
    JwwTokenizer tk;
    ASSERT_EQ(tk.Split(u"a b c d e f g \"long string"), 8);
    ASSERT_EQ(tk.Split(u"x y"), 2);
    EXPECT_EQ(tk[0], u"x");
    EXPECT_EQ(tk[1], u"y");
    for (int k = 2; k < 8; ++k) EXPECT_TRUE(tk[k].empty()) << "slot " << k;
}

// The line has 1,001 tokens, and slot 399 must hold "t9" because 399 % 10 is 9. What lies beyond
// the limit is dropped: it neither overwrites the last slot nor is added to it, not even the
// quoted tail.
TEST(Tokenizer, KeepsTheFirst400TokensOfALongerLine) {
    JwwTokenizer tk;
    std::u16string line;
    for (int k = 0; k < 1000; ++k) {
        line += u"t";
        line += std::u16string(1, char16_t(u'0' + k % 10));
        line += u' ';
    }
    line += u"\"tail with blanks";
    ASSERT_EQ(tk.Split(line), JwwTokenizer::kSlots);
    EXPECT_EQ(tk[0], u"t0");
    EXPECT_EQ(tk[399], u"t9");

    // Exactly 400 tokens and a trailing blank would make 401: still 400, the last one intact.
    std::u16string exact;
    for (int k = 0; k < 400; ++k) exact += u"n ";
    ASSERT_EQ(tk.Split(exact), 400);
    EXPECT_EQ(tk[399], u"n");

    // A short line afterwards sees clean slots.
    ASSERT_EQ(tk.Split(u"1 2 3 4"), 4);
    // Slot 4 is the first one past the new line's tokens and slot 399 the last one the long line
    // filled, so both ends of the range to be cleared are checked.
    EXPECT_TRUE(tk[4].empty());
    EXPECT_TRUE(tk[399].empty());
}

// The limit itself: 399 short tokens and a quoted one that lands in the last slot. That token must
// still be gathered to the end of the line, blank included, and not be cut because the slots are
// used up.
TEST(Tokenizer, ExactlyFourHundredTokensAreAllKept) {
    JwwTokenizer tk;
    std::u16string line;
    for (int k = 0; k < 399; ++k) line += u"a ";
    line += u"\"last token";
    ASSERT_EQ(tk.Split(line), 400);
    EXPECT_EQ(tk[399], u"last token");
}

}  // namespace
