// The text-file layer: encodings, line ends, NUL, writing through a temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "MyFunc.h"
#include "Support.h"
#include "TextFile.h"

namespace fs = std::filesystem;
using textfile::Encoding;

namespace {

using Lines = std::vector<std::u16string>;
using namespace std::string_literals;

// Kept as std::string so that + can join a mark to the literal bytes of the cases below.
const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kLeMark = "\xFF\xFE";
const std::string kBeMark = "\xFE\xFF";

using q907test::ReadAll;
using q907test::WriteAll;

// Puts each line in brackets, so that line boundaries and empty lines show when results are
// compared or printed: no lines give "", one empty line gives "[]".
std::string Show(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) s += "[" + ToUtf8(l) + "]";
    return s;
}

// Base of the tests that touch the disk. A test builds its files in dir_, and those on failing
// writes check the folder's listing for strays.
class TextFileTest : public ::testing::Test {
  protected:
    // The fault switch is not part of the fixture and would outlast the test. TearDown also runs
    // after a failed ASSERT has left the test early, so the next test starts with writes working.
    void TearDown() override { textfile::testing::FailWritesAfter(-1); }

    // Names of everything in the folder: shows stray temporary files.
    std::set<std::string> Listing() const {
        const std::vector<std::string> names = dir_.Entries();
        return {names.begin(), names.end()};
    }

    // Sends the bytes through a real file, so Load's reading is tested as well as its decoding.
    // Each call overwrites in.txt. If loading fails, the test is marked as failed, the result is
    // empty and *enc keeps its old value. EXPECT is used because ASSERT needs a function returning
    // void.
    Lines LoadBytes(std::string_view bytes, Encoding* enc = nullptr) {
        const fs::path p = dir_ / "in.txt";
        WriteAll(p, bytes);
        const auto loaded = textfile::Load(p);
        EXPECT_TRUE(loaded.has_value());
        if (!loaded) return {};
        if (enc != nullptr) *enc = loaded->encoding;
        return loaded->lines;
    }

    q907test::TempDir dir_;
};

// ---------------------------------------------------------------------------------------------
// Reading

// The four fixtures hold the same lines with CR LF, LF and CR line ends mixed; the CP932 one
// uses characters whose mapping differs from plain Shift_JIS (～ － ∥ ￢ ①).
TEST_F(TextFileTest, FixturesOfEachEncodingGiveTheSameLines) {
    ASSERT_TRUE(q907test::HasCodePage932());
    const Lines expected = {u"hd",      u"ch 0 0 1 0 \"日本語テキスト①", u"ｱｲｳｴｵ",
                            u"～－∥￢", u"cn$<ＭＳ ゴシック>",           u"",
                            u"last"};
    const struct {
        const char* file;
        Encoding enc;
        const char* name;
    } cases[] = {
        {"textfile_utf8_bom.txt", Encoding::Utf8, "utf-8"},
        {"textfile_utf16le.txt", Encoding::Utf16LE, "utf-16le"},
        {"textfile_utf16be.txt", Encoding::Utf16BE, "utf-16be"},
        {"textfile_cp932.txt", Encoding::Cp932, "cp932"},
    };
    // The encoding is checked apart from the text: a wrong guess could still give the right
    // characters for the ASCII lines.
    for (const auto& c : cases) {
        const auto loaded = textfile::Load(fs::path(Q907_TEST_DATA) / c.file);
        ASSERT_TRUE(loaded.has_value()) << c.file;
        EXPECT_EQ(loaded->encoding, c.enc) << c.file;
        EXPECT_EQ(textfile::EncodingName(loaded->encoding), c.name);
        EXPECT_EQ(Show(loaded->lines), Show(expected)) << c.file;
    }
}

// A break ends a line instead of separating two, and CR LF counts as one break. In "a\r\r\nb" the
// first CR ends "a", the CR LF after it ends an empty line, and "b" runs to the end of the file.
TEST_F(TextFileTest, LineEnds) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb", {u"a", u"b"}},
        {"a\rb", {u"a", u"b"}},
        {"a\nb", {u"a", u"b"}},
        {"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
        {"a\r\n", {u"a"}},  // a final break adds no empty line
        {"a\r", {u"a"}},
        {"a\n", {u"a"}},
        {"a\r\n\r\n", {u"a", u""}},
        {"a\n\rb", {u"a", u"", u"b"}},  // LF CR is two breaks
        {"a\r\r\nb", {u"a", u"", u"b"}},
        {"\r\n", {u""}},
        {"\n\n", {u"", u""}},
        {"", {}},
        {"no break", {u"no break"}},
    };
    // These bytes are ASCII, the same in both encodings, so each case runs twice: without a mark
    // it is read as CP932, with the mark as UTF-8.
    for (const auto& c : cases) {
        EXPECT_EQ(Show(LoadBytes(c.bytes)), Show(c.lines)) << "cp932 " << c.bytes;
        EXPECT_EQ(Show(LoadBytes(kUtf8Mark + c.bytes)), Show(c.lines)) << "utf-8 " << c.bytes;
    }
}

// The NUL cuts the text off, but what stands before it on its line still counts: "b\0c" leaves "b"
// as the last line, and "d" on the following line is gone.
TEST_F(TextFileTest, NulEndsTheText) {
    // The s suffix matters in these literals: without it the string would be built as a C string
    // and stop at the first \0, before the bytes under test.
    const struct {
        std::string bytes;
        Encoding enc;
    } cases[] = {
        {"a\r\nb\0c\r\nd"s, Encoding::Cp932},
        {kUtf8Mark + "a\r\nb\0c\r\nd"s, Encoding::Utf8},
        {kLeMark + "a\0\r\0\n\0b\0\0\0c\0\r\0\n\0d\0"s, Encoding::Utf16LE},
        {kBeMark + "\0a\0\r\0\n\0b\0\0\0c\0\r\0\n\0d"s, Encoding::Utf16BE},
    };
    for (const auto& c : cases) {
        Encoding enc{};
        EXPECT_EQ(Show(LoadBytes(c.bytes, &enc)), Show(Lines{u"a", u"b"}));
        EXPECT_EQ(enc, c.enc);
    }
    // A zero byte inside a UTF-16 unit is no NUL.
    EXPECT_EQ(Show(LoadBytes(kLeMark + "A\0\0\x30"s)), Show(Lines{u"A\u3000"}));
}

// The mark alone decides the encoding here, and it is not part of the text. A file with nothing
// after its mark has no lines at all, not one empty line. With no mark the answer is CP932.
TEST_F(TextFileTest, EmptyFilesAndByteOrderMarksAlone) {
    const struct {
        std::string bytes;
        Encoding enc;
    } cases[] = {
        {"", Encoding::Cp932},
        {kUtf8Mark, Encoding::Utf8},
        {kLeMark, Encoding::Utf16LE},
        {kBeMark, Encoding::Utf16BE},
    };
    for (const auto& c : cases) {
        Encoding enc{};
        EXPECT_TRUE(LoadBytes(c.bytes, &enc).empty());
        EXPECT_EQ(enc, c.enc);
    }
}

TEST_F(TextFileTest, MissingOrUnreadableFilesGiveNothing) {
    EXPECT_FALSE(textfile::Load(dir_ / "missing.txt").has_value());
    EXPECT_FALSE(textfile::Load(dir_).has_value());  // a folder
    // Filled beforehand to show that a failed read empties the caller's buffer and leaves no stale
    // bytes in it.
    std::string bytes = "left over";
    EXPECT_FALSE(textfile::ReadBytes(dir_ / "missing.txt", bytes));
    EXPECT_TRUE(bytes.empty());
}

// Bytes that are not characters are kept as escape units (one a byte), which the encoder of the
// same encoding writes as those bytes again; a lone surrogate in UTF-16 stays as it is.
TEST_F(TextFileTest, InvalidBytesAreKeptAndWrittenBack) {
    // An escape unit is 0xDC00 plus the byte, so FF becomes U+DCFF. For 85 40 just the lead byte
    // is escaped, and 40 is read by itself as "@". 87 90 and 81 E0 both stand for U+2252, but the
    // encoder can write one code for it, so 87 90 is kept as two escape units. Some literals are
    // split because a following "b" would be taken as a further hex digit.
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {kUtf8Mark + "a\xFF" + "b",
         u"a\xDCFF"
         u"b"},
        {kUtf8Mark + "\xE6\x97", u"\xDCE6\xDC97"},       // cut short
        {kBeMark + "\xD8\x3D\xDE\x00"s, u"\U0001F600"},  // a pair stays a pair
        {kLeMark + "a\0\x00\xDC"s, u"a\xDC00"},          // a lone surrogate
        {kBeMark + "\xDB\xFF\x00z"s,
         u"\xDBFF"
         u"z"},                                       // and a lone high one
        {"a\x82", u"a\xDC82"},                        // lead byte at the end
        {"a\x82 b", u"a\xDC82 b"},                    // lead byte, no trail byte
        {"\x85\x40", u"\xDC85@"},                     // a pair the code page lacks
        {"\x87\x90\x81\xE0", u"\xDC87\xDC90\u2252"},  // two codes for one character
    };
    for (const auto& c : cases) {
        Encoding enc{};
        // Decode sets enc from the mark, and the encoding back must use that same enc: an escape
        // unit turns into its byte again in the encoding it came from.
        const std::u16string text = textfile::Decode(c.bytes, enc);
        EXPECT_EQ(Show(Lines{text}), Show(Lines{c.text})) << ToUtf8(c.text);
        // EncodeLines puts the mark in front and a line end after the text. The mark is already in
        // c.bytes, so just the line end is added to the expected bytes, encoded because it takes
        // four bytes in UTF-16.
        std::string lineEnd;
        textfile::AppendEncoded(lineEnd, u"\r\n", enc);
        EXPECT_EQ(textfile::EncodeLines(&text, 1, enc), c.bytes + lineEnd) << ToUtf8(c.text);
    }
    // A lead byte just before a break does not swallow it.
    EXPECT_EQ(Show(LoadBytes("a\x82\r\nb")), Show(Lines{u"a\xDC82", u"b"}));
}

// Second bytes of CP932 characters include ASCII values such as "\" and "|".
TEST_F(TextFileTest, Cp932TrailBytesInTheAsciiRange) {
    ASSERT_TRUE(q907test::HasCodePage932());
    Encoding enc{};
    // 83 5C, 95 5C and 81 7C are one character each, though 5C and 7C alone would be "\" and "|".
    // The last byte is a real backslash and must stay one.
    const std::string bytes = "\x83\x5C"s + "a" + "\x95\x5C\x81\x7C" + "\\";
    EXPECT_EQ(ToUtf8(textfile::Decode(bytes, enc)), "ソa表－\\");
    EXPECT_EQ(enc, Encoding::Cp932);
}

// ---------------------------------------------------------------------------------------------
// Encoding

TEST(Encode, Utf8WithOneMarkAndCrLfAfterEveryLine) {
    const std::u16string lines[] = {u"a", u"日本", u"", u"\U0001F600"};
    EXPECT_EQ(textfile::EncodeLines(lines, 4, Utf8Or932(true)),
              kUtf8Mark + "a\r\n\xE6\x97\xA5\xE6\x9C\xAC\r\n\r\n\xF0\x9F\x98\x80\r\n");
    // With no lines the mark is still written in UTF-8, while CP932 has none and gives an empty
    // result.
    EXPECT_EQ(textfile::EncodeLines(lines, 0, Utf8Or932(true)), kUtf8Mark);
    EXPECT_EQ(textfile::EncodeLines(lines, 0, Utf8Or932(false)), "");
}

TEST(Encode, Cp932WithoutMarkAndQuestionMarksForTheRest) {
    ASSERT_TRUE(q907test::HasCodePage932());
    // Full-width characters take two bytes and the half-width ｱ one: ～ is 81 60, ① is 87 40, ｱ is
    // B1.
    const std::u16string lines[] = {u"a", u"日本～①ｱ"};
    EXPECT_EQ(textfile::EncodeLines(lines, 2, Utf8Or932(false)),
              "a\r\n\x93\xFA\x96\x7B\x81\x60\x87\x40\xB1\r\n");

    // Question marks are counted by character, not by UTF-16 unit: the emoji is a surrogate pair
    // and gives one, the two Hangul syllables give two, and a lone D800 gives one.
    const struct {
        std::u16string line;
        std::string bytes;
    } unmappable[] = {
        {u"€x", "?x\r\n"},
        {u"\U0001F600", "?\r\n"},  // one character, one mark
        {u"a\xD800" + u"b"s, "a?b\r\n"},
        {u"한글", "??\r\n"},
    };
    for (const auto& c : unmappable) {
        std::string out;
        textfile::AppendEncodedLine(out, c.line, Utf8Or932(false));
        EXPECT_EQ(out, c.bytes) << ToUtf8(c.line);
    }
}

// AppendEncodedLine adds to the buffer and writes no mark, even for UTF-8, so a caller can build
// up a file line by line. 図 is E5 9B B3 in UTF-8 and 90 7D in CP932. U+DC00 stands for no kept
// byte, unlike U+DCFF, so it is written as the replacement character EF BF BD.
TEST(Encode, AppendKeepsWhatIsThere) {
    ASSERT_TRUE(q907test::HasCodePage932());
    std::string out = "hd\r\n";
    textfile::AppendEncodedLine(out, u"ch \"図", Utf8Or932(true));
    textfile::AppendEncodedLine(out, u"ch \"図", Utf8Or932(false));
    textfile::AppendEncodedLine(out, u"lone \xDC00", Utf8Or932(true));
    EXPECT_EQ(out, "hd\r\nch \"\xE5\x9B\xB3\r\nch \"\x90\x7D\r\nlone \xEF\xBF\xBD\r\n");
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST_F(TextFileTest, SaveAndLoadRoundTrip) {
    ASSERT_TRUE(q907test::HasCodePage932());
    const Lines common = {u"hd", u"ch 0 0 1 0 \"図面～①－ｱｲｳ", u"", u"cn$<ＭＳ ゴシック>", u"hq"};
    for (const bool utf8 : {false, true}) {
        const fs::path p = dir_ / (utf8 ? "u.txt" : "s.txt");
        ASSERT_TRUE(textfile::Save(p, common.data(), common.size(), Utf8Or932(utf8)));
        const auto loaded = textfile::Load(p);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->encoding, utf8 ? Encoding::Utf8 : Encoding::Cp932);
        EXPECT_EQ(Show(loaded->lines), Show(common));
        // The file must hold exactly what EncodeLines returns, so a matching reader cannot hide a
        // difference in the bytes written.
        EXPECT_EQ(ReadAll(p), textfile::EncodeLines(common.data(), common.size(), Utf8Or932(utf8)));
    }
}

// Larger than the read chunk, with Japanese text spread through ASCII lines.
TEST_F(TextFileTest, LargeFileRoundTrip) {
    ASSERT_TRUE(q907test::HasCodePage932());
    Lines lines;
    // The numbers vary the line lengths and every seventh line holds Japanese text, so characters
    // of several bytes fall at many different offsets in the file.
    for (int k = 0; k < 30000; ++k) {
        std::u16string l = u"sl " + IntToTxt(k) + u" 0 " + DblToTxt(k * 0.5) + u" 1";
        if (k % 7 == 0) l += u" \"寸法ｱ表" + IntToTxt(k);
        lines.push_back(std::move(l));
    }
    for (const bool utf8 : {false, true}) {
        const fs::path p = dir_ / "big.txt";
        ASSERT_TRUE(textfile::Save(p, lines.data(), lines.size(), Utf8Or932(utf8)));
        // Guards the test itself: at 262144 bytes or less the file might no longer span several
        // read chunks.
        ASSERT_GT(fs::file_size(p), 65536u * 4);
        const auto loaded = textfile::Load(p);
        ASSERT_TRUE(loaded.has_value());
        // Compared inside EXPECT_TRUE so that a mismatch does not print 30000 lines.
        EXPECT_TRUE(loaded->lines == lines) << (utf8 ? "utf-8" : "cp932");
    }
}

// ---------------------------------------------------------------------------------------------
// Writing through a temporary file

TEST_F(TextFileTest, WriteReplacingCreatesAndReplaces) {
    // Each content is shorter than the one before, so a tail left over from the old file would
    // show. Empty contents still leave a file, of length zero.
    const fs::path p = dir_ / "JWC_TEMP.TXT";
    ASSERT_TRUE(textfile::WriteReplacing(p, "first, and longer\r\n"));
    EXPECT_EQ(ReadAll(p), "first, and longer\r\n");
    ASSERT_TRUE(textfile::WriteReplacing(p, "hq\r\n"));
    EXPECT_EQ(ReadAll(p), "hq\r\n");
    ASSERT_TRUE(textfile::WriteReplacing(p, ""));
    EXPECT_EQ(ReadAll(p), "");
    EXPECT_EQ(Listing(), std::set<std::string>{"JWC_TEMP.TXT"});
}

TEST_F(TextFileTest, FailedWritesLeaveTheTargetAndNoTemporaryFile) {
    const fs::path p = dir_ / "JWC_TEMP.TXT";
    WriteAll(p, "old contents\r\n");
    // Long enough for faults before the first byte, early on, and one byte short of the end.
    const std::string bytes(100000, 'x');
    for (const std::ptrdiff_t after :
         {std::ptrdiff_t{0}, std::ptrdiff_t{5}, std::ptrdiff_t{99999}}) {
        textfile::testing::FailWritesAfter(after);
        EXPECT_FALSE(textfile::WriteReplacing(p, bytes)) << after;
        const std::u16string lines[] = {u"hd"};
        // Save has just 7 bytes to write here (mark, "hd", CR LF), yet it must fail for 99999 too,
        // with the switch still set from the call before.
        EXPECT_FALSE(textfile::Save(p, lines, 1, Utf8Or932(true))) << after;
        EXPECT_EQ(ReadAll(p), "old contents\r\n") << after;
        EXPECT_EQ(Listing(), std::set<std::string>{"JWC_TEMP.TXT"}) << after;
    }
    // With the fault lifted, the same call on the same target succeeds, so the failures above came
    // from the switch and left nothing in the way.
    textfile::testing::FailWritesAfter(-1);
    EXPECT_TRUE(textfile::WriteReplacing(p, bytes));
    EXPECT_EQ(ReadAll(p), bytes);
}

TEST_F(TextFileTest, UnwritablePlacesFail) {
    // A plain file used as a parent folder fails on any system, whatever the user's permissions.
    // Missing parent folders are not created either.
    WriteAll(dir_ / "plain", "a file, not a folder");
    EXPECT_FALSE(textfile::WriteReplacing(dir_ / "plain" / "x.txt", "data"));
    EXPECT_FALSE(textfile::WriteReplacing(dir_ / "no" / "such" / "x.txt", "data"));

    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(dir_ / "target");
    // Gives the folder contents, so the test can tell that the refused replace left them alone.
    WriteAll(dir_ / "target" / "inside", "kept");
    EXPECT_FALSE(textfile::WriteReplacing(dir_ / "target", "data"));
    EXPECT_EQ(ReadAll(dir_ / "target" / "inside"), "kept");
    // Neither "no" nor a temporary file may appear beside the two. The outer parentheses keep the
    // macro from splitting its arguments at the comma in the braces.
    EXPECT_EQ(Listing(), (std::set<std::string>{"plain", "target"}));
}

}  // namespace
