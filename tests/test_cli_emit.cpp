// q907-cli emit end to end: the bytes of the library's re-emission, with the overrides as given,
// to standard output or a file; bad input gets exit 2, a failed write exit 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "JwwGaibu.h"

namespace {

namespace fs = std::filesystem;

const char* const kDrawing =
    "hd\r\nlg2\r\nly3\r\nlc5\r\nlt2\r\nlw25\r\n0 0 10 10\r\nci 1 2 3\r\npl\r\n0 0 1 0\r\n"
    "1 0 1 1\r\n#\r\ncn0 2 2 0 3\r\nch 0 0 1 0 \"text\r\npn4\r\npt 5 5\r\nlc10 255\r\n"
    "sl 0 0 1 0 1 1\r\nBL 0 0 \"block\r\n";

struct Result {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliEmit : public ::testing::Test {
  protected:
    fs::path dir_ = fs::temp_directory_path() /
                    ("q907_cli_emit_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const char* name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    // Runs q907-cli with the arguments (already quoted for the shell).
    Result Run(const std::string& args) {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        const std::string cmd = std::string("'") + Q907_BIN_DIR + "/q907-cli' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
        const int rc = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }
};

std::string Q(const fs::path& p) {
    return "'" + p.string() + "'";
}

// What the library writes for the bytes with these overrides.
std::string Expected(const std::string& bytes, bool polylines, int32_t a1, int32_t a2, int32_t a3,
                     int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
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
    const std::string want = Expected(kDrawing, false, -1, -1, -1, -1, -1, -1, -1, 0);
    ASSERT_NE(want.find("lg2\r\nly3\r\nlc5\r\nlt2\r\nlw25\r\n0 0 10 10\r\n"), std::string::npos);

    for (const std::string& args : {"emit " + Q(in), "emit " + Q(in) + " -o -"}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 0) << args << r.err;
        EXPECT_EQ(r.out, want) << args;
    }
    const Result r = Run("emit " + Q(in) + " -o " + Q(dir_ / "out.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(ReadAll(dir_ / "out.txt"), want);
}

TEST_F(CliEmit, KeepsTheInputsEncoding) {
    const std::string utf8 = std::string("\xEF\xBB\xBF") + kDrawing + "ch 0 0 1 0 \"日本\r\n";
    const fs::path in = Write("in.txt", utf8);
    const Result r = Run("emit " + Q(in));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(r.out.find("ch 0 0 1 0 \"\xE6\x97\xA5\xE6\x9C\xAC\r\n"), std::string::npos);
}

TEST_F(CliEmit, OptionsAreTheOverridesInOrder) {
    const fs::path in = Write("in.txt", kDrawing);
    const Result all = Run("emit " + Q(in) +
                           " --layer-group 3 --layer 4 --colour 10 --line-type 7 --width 30"
                           " --text-colour 5 --text-cc 2 --solid-rgb 65280");
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, Expected(kDrawing, false, 3, 4, 10, 7, 30, 5, 2, 65280));
    EXPECT_NE(all.out.find("lc10 65280\r\n"), std::string::npos);

    const Result poly = Run("emit " + Q(in) + " --polylines --colour 6");
    EXPECT_EQ(poly.status, 0) << poly.err;
    EXPECT_EQ(poly.out, Expected(kDrawing, true, -1, -1, 6, -1, -1, -1, -1, 0));
    EXPECT_NE(poly.out.find("pl\r\n0 0 1 0\r\n1 0 1 1\r\n#\r\n"), std::string::npos);
}

TEST_F(CliEmit, UnreadableInputIsExitTwo) {
    for (const fs::path& in : {dir_ / "missing.txt", dir_}) {
        const Result r = Run("emit " + Q(in));
        EXPECT_EQ(r.status, 2) << in;
        EXPECT_NE(r.err.find(in.string()), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    const Result usage = Run("emit");
    EXPECT_EQ(usage.status, 2);
}

TEST_F(CliEmit, FailedWriteIsExitOne) {
    const fs::path in = Write("in.txt", kDrawing);
    Write("plain", "not a folder");
    const fs::path out = dir_ / "plain" / "out.txt";
    const Result r = Run("emit " + Q(in) + " -o " + Q(out));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(out.string()), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(dir_ / "plain"), "not a folder");
}

}  // namespace
