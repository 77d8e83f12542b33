// q907-cli census and apply, run as programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Messages.h"
#include "MyFunc.h"
#include "Settings.h"
#include "Support.h"
#include "TextFile.h"
#include "WidthJob.h"

namespace fs = std::filesystem;

namespace {

using q907test::RunCli;
using q907test::RunResult;
using q907test::Utf8;

// Two lines of line type 1, a circle of 47, an arc of 62 and a line of 10 (no row).
const std::string kSmallDrawing =
    "lw10\r\nlt1\r\n0 0 10 0\r\n0 1 10 1\r\nlt47\r\nci 0 0 5\r\n"
    "lt62\r\nci 0 0 5 0 90 1 0\r\nlt10\r\n0 2 10 2\r\n";

// GoogleTest builds a new fixture for every test, so each test starts with its own folder and can
// reuse names such as d.txt without meeting another test's files.
class CliLineWidth : public ::testing::Test {
  protected:
    fs::path P(const std::string& name) const { return dir_ / name; }
    // A name in the folder as an argument for the program.
    std::string A(const std::string& name) const { return Utf8(P(name)); }

    void Write(const std::string& name, const std::string& bytes) const {
        q907test::WriteAll(P(name), bytes);
    }

    // The function returns a value, so a fatal ASSERT, which returns nothing, cannot stand here. A
    // failed read is recorded as a test failure with the path, and the caller goes on with
    // whatever bytes holds.
    std::string Read(const fs::path& p) const {
        std::string bytes;
        EXPECT_TRUE(textfile::ReadBytes(p, bytes)) << p;
        return bytes;
    }

    // A settings file: the three flags and widths for some rows.
    void WriteSettings(const std::string& name, bool lines, bool circles, bool arcs,
                       const std::map<int, int>& widths) const {
        // The literal is split after the byte order mark because a hex escape takes in every hex
        // digit that follows; joined, \xBF50 would be read as one escape.
        std::string s =
            "\xEF\xBB\xBF"
            "50\r\n50\r\n";
        for (bool f : {lines, circles, arcs}) s += f ? "1\r\n" : "0\r\n";
        // All 49 rows are written, in order from 1, because the file has no row numbers and a
        // line's place tells its row. With {{1, 25}} the first line is 25 and the other
        // forty-eight are -1, the value for a row without a width. A key outside 1 to 49 would be
        // left out silently.
        for (int row = 1; row <= 49; ++row) {
            const auto it = widths.find(row);
            s += std::to_string(it == widths.end() ? -1 : it->second) + "\r\n";
        }
        s += "\r\n";
        Write(name, s);
    }

    q907test::TempDir dir_;
};

TEST_F(CliLineWidth, CensusPrintsTotalsAndEveryRow) {
    Write("d.txt", kSmallDrawing);
    const RunResult r = RunCli({"census", A("d.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // Three totals, one line that is not checked, then the rows: row n is at lines[3 + n], so row
    // 34 is at index 37.
    ASSERT_EQ(lines.size(), 3u + 1u + 49u) << r.out;
    // The total takes in the line of type 10 although no row counts it: two of type 1 and one of
    // type 10 make 3.
    EXPECT_EQ(lines[0], "lines    3");
    EXPECT_EQ(lines[1], "circles  1");
    EXPECT_EQ(lines[2], "arcs     1");
    EXPECT_EQ(lines[4], "  1    1      2  線種1:実線");
    EXPECT_EQ(lines[4 + 33], " 34   47      1  SXF USER定義線種 17");
    EXPECT_EQ(lines[4 + 48], " 49   62      1  SXF USER定義線種 32");
    // Row 10 stands for line type 11, so the drawing's line of type 10 must not be counted here.
    EXPECT_EQ(lines[4 + 9], " 10   11      0  ランダム線１");
}

TEST_F(CliLineWidth, CensusAsJson) {
    Write("d.txt", kSmallDrawing);
    const RunResult r = RunCli({"census", A("d.txt"), "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["lines"], 3);
    EXPECT_EQ(j["circles"], 1);
    EXPECT_EQ(j["arcs"], 1);
    ASSERT_EQ(j["rows"].size(), 49u);
    // The array counts from 0 and the rows from 1, so rows[33] is row 34.
    EXPECT_EQ(j["rows"][0]["count"], 2);
    EXPECT_EQ(j["rows"][33]["row"], 34);
    EXPECT_EQ(j["rows"][33]["ltp"], 47);
    EXPECT_EQ(j["rows"][33]["count"], 1);
    EXPECT_EQ(j["rows"][33]["title"], "SXF USER定義線種 17");
    int sum = 0;
    for (const auto& row : j["rows"]) sum += row["count"].get<int>();
    // 2 + 1 + 1 = 4 for line types 1, 47 and 62, one less than the five entities, since type 10
    // has no row.
    EXPECT_EQ(sum, 4);
}

TEST_F(CliLineWidth, ApplyWritesWhatTheLibraryWrites) {
    const std::string sample = Read(Q907_SOURCE_DIR "/examples/JWC_TEMP.TXT");
    const std::string set = Q907_SOURCE_DIR "/examples/widths.set";
    Write("a.txt", sample);
    Write("b.txt", sample);

    // In place (no -o), and to another file.
    RunResult r = RunCli({"apply", A("a.txt"), "--settings", set});
    ASSERT_EQ(r.status, 0) << r.err;
    r = RunCli({"apply", A("b.txt"), "--settings", set, "-o", A("c.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    // With -o the input must stay as it was. The library run below reads the same b.txt, so its
    // result is comparable only if this holds.
    EXPECT_EQ(Read(P("b.txt")), sample);

    linewidth::Settings s;
    linewidth::OpenDatFile(s, FromUtf8(set));
    ASSERT_EQ(linewidth::Apply(s, q907test::U16(P("b.txt")), q907test::U16(P("lib.txt"))).status,
              linewidth::ApplyResult::Status::Written);
    const std::string want = Read(P("lib.txt"));
    // Checks the reference itself before the comparisons, which three empty files would also pass.
    EXPECT_EQ(want.substr(0, 4), "hd\r\n");
    EXPECT_EQ(Read(P("a.txt")), want);
    EXPECT_EQ(Read(P("c.txt")), want);
}

// Each settings file lacks just one thing: the first has a width but no kind switched on, the
// second has every kind but no width. The message therefore shows which condition stopped the
// program.
TEST_F(CliLineWidth, ApplyRefusesAsTheDialogDoes) {
    Write("d.txt", kSmallDrawing);
    WriteSettings("nokind.set", false, false, false, {{1, 25}});
    WriteSettings("nowidth.set", true, true, true, {});
    const std::pair<std::string, std::u16string_view> cases[] = {
        {"nokind.set", linewidth::kMsgNoKind},
        {"nowidth.set", linewidth::kMsgNoWidth},
    };
    for (const auto& [set, msg] : cases) {
        const RunResult r = RunCli({"apply", A("d.txt"), "--settings", A(set)});
        EXPECT_EQ(r.status, 1) << set;
        EXPECT_EQ(r.err, ToUtf8(msg) + "\n");
        // Without -o the program writes in place, so a refusal has to come before the drawing is
        // touched.
        EXPECT_EQ(Read(P("d.txt")), kSmallDrawing);
    }
}

TEST_F(CliLineWidth, MissingFilesAreUsageErrors) {
    Write("d.txt", kSmallDrawing);
    WriteSettings("w.set", true, false, false, {{1, 25}});
    // The cases are a missing drawing, a missing settings file, no --settings at all, and census
    // on a missing file and on a folder. Each has at least two arguments, which the args[1] in the
    // failure text relies on.
    const std::vector<std::string> cases[] = {
        {"apply", A("none.txt"), "--settings", A("w.set")},
        {"apply", A("d.txt"), "--settings", A("none.set")},
        {"apply", A("d.txt")},
        {"census", A("none.txt")},
        {"census", Utf8(dir_.path())},
    };
    for (const auto& args : cases) {
        const RunResult r = RunCli(args);
        // Status 2 sets these apart from the refusals, which end with 1.
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_EQ(Read(P("d.txt")), kSmallDrawing);
}

TEST_F(CliLineWidth, ApplyDefaultsToTheDrawingBesideTheProgram) {
    // The program is copied into the test's folder so that the default drawing, read and
    // overwritten there, is the test's own. The extension is kept because Windows needs it to run
    // the file.
    const fs::path copy = P("q907-cli" + Utf8(q907test::CliPath().extension()));
    fs::copy_file(q907test::CliPath(), copy);
    Write("JWC_TEMP.TXT", kSmallDrawing);
    WriteSettings("w.set", true, false, false, {{1, 25}});
    const RunResult r = q907test::Run(copy, {"apply", "--settings", A("w.set")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = Read(P("JWC_TEMP.TXT"));
    EXPECT_EQ(out.substr(0, 4), "hd\r\n");
    // The first line has line type 1, which is row 1, so its width changes from the drawing's lw10
    // to the 25 of the settings.
    EXPECT_NE(out.find("lw25\r\n0 0 10 0\r\n"), std::string::npos) << out;
}

}  // namespace
