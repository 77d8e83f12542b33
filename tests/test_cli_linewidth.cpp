// q907-cli census and apply, run as programs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Messages.h"
#include "MyFunc.h"
#include "Settings.h"
#include "TextFile.h"
#include "WidthJob.h"

namespace fs = std::filesystem;

namespace {

const std::string kCli = Q907_BIN_DIR "/q907-cli";

// Two lines of line type 1, a circle of 47, an arc of 62 and a line of 10 (no row).
const std::string kSmallDrawing =
    "lw10\r\nlt1\r\n0 0 10 0\r\n0 1 10 1\r\nlt47\r\nci 0 0 5\r\n"
    "lt62\r\nci 0 0 5 0 90 1 0\r\nlt10\r\n0 2 10 2\r\n";

class CliLineWidth : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("q907_cli_lw_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path P(const std::string& name) const { return dir_ / name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream f(P(name), std::ios::binary);
        f << bytes;
    }

    std::string Read(const fs::path& p) const {
        std::string bytes;
        EXPECT_TRUE(textfile::ReadBytes(p, bytes)) << p;
        return bytes;
    }

    struct Result {
        int exit = -1;
        std::string out, err;
    };

    // Runs a program with arguments (each quoted for the shell) and collects its output.
    Result Run(const std::string& program, const std::vector<std::string>& args) const {
        std::string cmd = "'" + program + "'";
        for (const std::string& a : args) cmd += " '" + a + "'";
        cmd += " >'" + P("stdout").string() + "' 2>'" + P("stderr").string() + "'";
        const int rc = std::system(cmd.c_str());
        Result r;
        r.exit = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = Read(P("stdout"));
        r.err = Read(P("stderr"));
        return r;
    }

    // A settings file: the three flags and widths for some rows.
    void WriteSettings(const std::string& name, bool lines, bool circles, bool arcs,
                       const std::map<int, int>& widths) const {
        std::string s =
            "\xEF\xBB\xBF"
            "50\r\n50\r\n";
        for (bool f : {lines, circles, arcs}) s += f ? "1\r\n" : "0\r\n";
        for (int row = 1; row <= 49; ++row) {
            const auto it = widths.find(row);
            s += std::to_string(it == widths.end() ? -1 : it->second) + "\r\n";
        }
        s += "\r\n";
        Write(name, s);
    }

    fs::path dir_;
};

TEST_F(CliLineWidth, CensusPrintsTotalsAndEveryRow) {
    Write("d.txt", kSmallDrawing);
    const Result r = Run(kCli, {"census", P("d.txt").string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u + 1u + 49u) << r.out;
    EXPECT_EQ(lines[0], "lines    3");
    EXPECT_EQ(lines[1], "circles  1");
    EXPECT_EQ(lines[2], "arcs     1");
    EXPECT_EQ(lines[4], "  1    1      2  線種1:実線");
    EXPECT_EQ(lines[4 + 33], " 34   47      1  SXF USER定義線種 17");
    EXPECT_EQ(lines[4 + 48], " 49   62      1  SXF USER定義線種 32");
    EXPECT_EQ(lines[4 + 9], " 10   11      0  ランダム線１");
}

TEST_F(CliLineWidth, CensusAsJson) {
    Write("d.txt", kSmallDrawing);
    const Result r = Run(kCli, {"census", P("d.txt").string(), "--json"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["lines"], 3);
    EXPECT_EQ(j["circles"], 1);
    EXPECT_EQ(j["arcs"], 1);
    ASSERT_EQ(j["rows"].size(), 49u);
    EXPECT_EQ(j["rows"][0]["count"], 2);
    EXPECT_EQ(j["rows"][33]["row"], 34);
    EXPECT_EQ(j["rows"][33]["ltp"], 47);
    EXPECT_EQ(j["rows"][33]["count"], 1);
    EXPECT_EQ(j["rows"][33]["title"], "SXF USER定義線種 17");
    int sum = 0;
    for (const auto& row : j["rows"]) sum += row["count"].get<int>();
    EXPECT_EQ(sum, 4);
}

TEST_F(CliLineWidth, ApplyWritesWhatTheLibraryWrites) {
    const std::string sample = Read(Q907_SOURCE_DIR "/examples/JWC_TEMP.TXT");
    const std::string set = Q907_SOURCE_DIR "/examples/widths.set";
    Write("a.txt", sample);
    Write("b.txt", sample);

    // In place (no -o), and to another file.
    Result r = Run(kCli, {"apply", P("a.txt").string(), "--settings", set});
    ASSERT_EQ(r.exit, 0) << r.err;
    r = Run(kCli, {"apply", P("b.txt").string(), "--settings", set, "-o", P("c.txt").string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Read(P("b.txt")), sample);

    linewidth::Settings s;
    linewidth::OpenDatFile(s, FromUtf8(set));
    ASSERT_EQ(
        linewidth::Apply(s, FromUtf8(P("b.txt").string()), FromUtf8(P("lib.txt").string())).status,
        linewidth::ApplyResult::Status::Written);
    const std::string want = Read(P("lib.txt"));
    EXPECT_EQ(want.substr(0, 4), "hd\r\n");
    EXPECT_EQ(Read(P("a.txt")), want);
    EXPECT_EQ(Read(P("c.txt")), want);
}

TEST_F(CliLineWidth, ApplyRefusesAsTheDialogDoes) {
    Write("d.txt", kSmallDrawing);
    WriteSettings("nokind.set", false, false, false, {{1, 25}});
    WriteSettings("nowidth.set", true, true, true, {});
    const std::pair<std::string, std::u16string_view> cases[] = {
        {"nokind.set", linewidth::kMsgNoKind},
        {"nowidth.set", linewidth::kMsgNoWidth},
    };
    for (const auto& [set, msg] : cases) {
        const Result r = Run(kCli, {"apply", P("d.txt").string(), "--settings", P(set).string()});
        EXPECT_EQ(r.exit, 1) << set;
        EXPECT_EQ(r.err, ToUtf8(msg) + "\n");
        EXPECT_EQ(Read(P("d.txt")), kSmallDrawing);
    }
}

TEST_F(CliLineWidth, MissingFilesAreUsageErrors) {
    Write("d.txt", kSmallDrawing);
    WriteSettings("w.set", true, false, false, {{1, 25}});
    const std::vector<std::string> cases[] = {
        {"apply", P("none.txt").string(), "--settings", P("w.set").string()},
        {"apply", P("d.txt").string(), "--settings", P("none.set").string()},
        {"apply", P("d.txt").string()},
        {"census", P("none.txt").string()},
        {"census", dir_.string()},
    };
    for (const auto& args : cases) {
        const Result r = Run(kCli, args);
        EXPECT_EQ(r.exit, 2) << args[1];
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(Read(P("d.txt")), kSmallDrawing);
}

TEST_F(CliLineWidth, ApplyDefaultsToTheDrawingBesideTheProgram) {
    fs::copy_file(kCli, P("q907-cli"));
    Write("JWC_TEMP.TXT", kSmallDrawing);
    WriteSettings("w.set", true, false, false, {{1, 25}});
    const Result r = Run(P("q907-cli").string(), {"apply", "--settings", P("w.set").string()});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string out = Read(P("JWC_TEMP.TXT"));
    EXPECT_EQ(out.substr(0, 4), "hd\r\n");
    EXPECT_NE(out.find("lw25\r\n0 0 10 0\r\n"), std::string::npos) << out;
}

}  // namespace
