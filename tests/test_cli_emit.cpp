// q907-cli emit end to end: the bytes of the library's re-emission, with the overrides as given,
// to standard output or a file; bad input gets exit 2, a failed write exit 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "Support.h"

namespace {

namespace fs = std::filesystem;
using q907test::ReadAll;
using q907test::RunCli;
using q907test::RunResult;
using q907test::Utf8;

// The lines from lg2 to lw25 set attributes for what follows them. The two segments between pl and
// # share the point 1 0, and lc10 255 stands before the solid so that a test can replace its
// second number.
const char* const kDrawing =
    "hd\r\nlg2\r\nly3\r\nlc5\r\nlt2\r\nlw25\r\n0 0 10 10\r\nci 1 2 3\r\npl\r\n0 0 1 0\r\n"
    "1 0 1 1\r\n#\r\ncn0 2 2 0 3\r\nch 0 0 1 0 \"text\r\npn4\r\npt 5 5\r\nlc10 255\r\n"
    "sl 0 0 1 0 1 1\r\nBL 0 0 \"block\r\n";

class CliEmit : public ::testing::Test {
  protected:
    q907test::TempDir dir_;

    fs::path Write(const char* name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        q907test::WriteAll(p, bytes);
        return p;
    }
};

// What the library writes for the bytes with these overrides.
std::string Expected(const std::string& bytes, bool polylines, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    // The order matters: the bytes are loaded, S_Init prepares the output, one of the two S_EntAll
    // calls writes the entities, and only then are the bytes fetched.
    TJGdata g;
    g.OpenTempBytes(bytes);
    g.S_Init();
    if (polylines) {
        g.S_EntAllp(a1, a2, a3, a4, a5, a6, a7, a8);
    } else {
        g.S_EntAll(a1, a2, a3, a4, a5, a6, a7, a8);
    }
    return g.TempFileBytes();
}

TEST_F(CliEmit, WritesTheReEmissionToStandardOutputOrAFile) {
    const fs::path in = Write("in.txt", kDrawing);
    // Seven times -1 and a final 0 are the values that stand for options not given.
    const std::string want = Expected(kDrawing, false, -1, -1, -1, -1, -1, -1, -1, 0);
    // Guards the reference itself: if the library wrote nothing, comparing the program's output
    // with it would prove little.
    ASSERT_NE(want.find("lg2\r\nly3\r\nlc5\r\nlt2\r\nlw25\r\n0 0 10 10\r\n"), std::string::npos);

    // Leaving out -o and giving "-" as its value must come to the same thing.
    const std::vector<std::string> toStandardOutput[] = {{"emit", Utf8(in)},
                                                         {"emit", Utf8(in), "-o", "-"}};
    for (const auto& args : toStandardOutput) {
        const RunResult r = RunCli(args);
        EXPECT_EQ(r.status, 0) << args.back() << r.err;
        EXPECT_EQ(r.out, want) << args.back();
    }
    const RunResult r = RunCli({"emit", Utf8(in), "-o", Utf8(dir_ / "out.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    // Output sent to a file must not appear on standard output as well.
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), want);
}

TEST_F(CliEmit, KeepsTheInputsEncoding) {
    const std::string utf8 = std::string("\xEF\xBB\xBF") + kDrawing + "ch 0 0 1 0 \"日本\r\n";
    const fs::path in = Write("in.txt", utf8);
    const RunResult r = RunCli({"emit", Utf8(in)});
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the byte order mark. The text below is spelled out in UTF-8 bytes, which a conversion
    // to another encoding would change.
    EXPECT_EQ(r.out.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(r.out.find("ch 0 0 1 0 \"\xE6\x97\xA5\xE6\x9C\xAC\r\n"), std::string::npos);
}

TEST_F(CliEmit, OptionsAreTheOverridesInOrder) {
    const fs::path in = Write("in.txt", kDrawing);
    // Each option has a different value, so two that were swapped on their way to the library
    // would change the output. Colour 10 and solid RGB 65280 together turn the drawing's lc10 255
    // into lc10 65280.
    const RunResult all = RunCli({"emit", Utf8(in), "--layer-group", "3", "--layer", "4",
                                  "--colour", "10", "--line-type", "7", "--width", "30",
                                  "--text-colour", "5", "--text-cc", "2", "--solid-rgb", "65280"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, Expected(kDrawing, false, 3, 4, 10, 7, 30, 5, 2, 65280));
    EXPECT_NE(all.out.find("lc10 65280\r\n"), std::string::npos);

    // The switch selects S_EntAllp, and the pl block has to come out whole, from pl to the closing
    // #.
    const RunResult poly = RunCli({"emit", Utf8(in), "--polylines", "--colour", "6"});
    EXPECT_EQ(poly.status, 0) << poly.err;
    EXPECT_EQ(poly.out, Expected(kDrawing, true, -1, -1, 6, -1, -1, -1, -1, 0));
    EXPECT_NE(poly.out.find("pl\r\n0 0 1 0\r\n1 0 1 1\r\n#\r\n"), std::string::npos);
}

TEST_F(CliEmit, UnreadableInputIsExitTwo) {
    // A missing file and a folder fail alike: the message names the path and nothing reaches
    // standard output.
    for (const fs::path& in : {dir_ / "missing.txt", dir_.path()}) {
        const RunResult r = RunCli({"emit", Utf8(in)});
        EXPECT_EQ(r.status, 2) << in;
        EXPECT_NE(r.err.find(Utf8(in)), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    const RunResult usage = RunCli({"emit"});
    EXPECT_EQ(usage.status, 2);
}

TEST_F(CliEmit, FailedWriteIsExitOne) {
    const fs::path in = Write("in.txt", kDrawing);
    // A plain file stands where the output path needs a folder, so the output can't be created
    // whatever rights the user has. The input is readable, which leaves the write as the only
    // cause of status 1.
    Write("plain", "not a folder");
    const fs::path out = dir_ / "plain" / "out.txt";
    const RunResult r = RunCli({"emit", Utf8(in), "-o", Utf8(out)});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(Utf8(out)), std::string::npos) << r.err;
    // The file in the way must keep its content.
    EXPECT_EQ(ReadAll(dir_ / "plain"), "not a folder");
}

}  // namespace
