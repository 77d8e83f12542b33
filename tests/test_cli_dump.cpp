// q907-cli dump end to end: exchange files in, one JSON object out; bad input gets exit 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "StoreJson.h"
#include "Support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using q907test::RunCli;
using q907test::RunResult;
using q907test::Utf8;

// Each test gets its own fixture object and so its own empty folder. The tests go through the
// built program with RunCli, so exit status, both output streams and the JSON are checked as a
// caller would meet them.
class CliDump : public ::testing::Test {
  protected:
    // For input that must succeed: any word on standard error fails the test too. The EXPECTs do
    // not stop here, so output that is no JSON makes json::parse throw, which GoogleTest reports
    // as a failure. Refused input calls RunCli directly instead.
    json Dump(const fs::path& file) {
        const RunResult r = RunCli({"dump", Utf8(file)});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return json::parse(r.out);
    }

    // Returns the path so that a call can stand inside Dump. The bytes go in by length, so a NUL
    // among them is written like any other.
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        q907test::WriteAll(p, bytes);
        return p;
    }

    q907test::TempDir dir_;
};

TEST_F(CliDump, SampleDrawingFieldByField) {
    const json j = Dump(fs::path(Q907_TEST_DATA) / "reader_sample.txt");
    EXPECT_EQ(j["encoding"], "utf-8");
    EXPECT_EQ(j["MojiCode"], true);
    EXPECT_EQ(j["WidF"], true);
    EXPECT_EQ(j["Zusun"], true);
    EXPECT_EQ(j["ZumenFile"], "C:\\図面\\sample 1.jww");
    // Sizes are asserted, not just expected, before an array is indexed: operator[] on a const
    // json does no bounds check, so a short array would be undefined behaviour instead of a failed
    // test.
    ASSERT_EQ(j["LGrpScale"].size(), 16u);
    EXPECT_EQ(j["LGrpScale"][2], 100.0);
    EXPECT_EQ(j["ZumenXsize"], 420.0);
    ASSERT_EQ(j["Mojisyu"].size(), 10u);
    // The parentheses around the json value keep the preprocessor from splitting the macro's
    // arguments at the commas between the braces.
    EXPECT_EQ(j["Mojisyu"][3], (json{{"mw", 2.5}, {"mh", 2.5}, {"md", 0.1}, {"mc", 4}}));
    ASSERT_EQ(j["RGB"].size(), 356u);
    EXPECT_EQ(j["RGB"][3], 16711680);
    EXPECT_EQ(j["RGB"][9], 0);
    EXPECT_EQ(j["AreaX2"], 900.5);
    EXPECT_EQ(j["AreaY2"], 650.25);
    EXPECT_EQ(j["CurLGrp"], 1);
    EXPECT_EQ(j["CurLtp"], 31);
    EXPECT_EQ(j["CurWid"], 50);
    EXPECT_EQ(j["CurFont"], "ＭＳ 明朝");
    EXPECT_EQ(j["IPointN"], 2);
    EXPECT_EQ(j["IPoints"], (json::parse(R"([{"no":1,"x":1.5,"y":2.5,"sta":0},
                                              {"no":3,"x":10.0,"y":20.0,"sta":2}])")));
    EXPECT_EQ(j["LGrpStat"][1], 2);
    EXPECT_EQ(j["LGrpName"][1], "構造 図");
    ASSERT_EQ(j["LayName"].size(), 256u);
    // The 256 names lie flat as 16 rows of 16: row 1, column 2 is index 1 * 16 + 2 = 18. LayStat
    // is indexed the same way.
    EXPECT_EQ(j["LayName"][1 * 16 + 2], "壁 外部");
    EXPECT_EQ(j["LayStat"][1 * 16 + 2], 3);
    EXPECT_EQ(j["EntSunLine"]["y1"], -10.0);

    EXPECT_EQ(j["EntN"], 13);
    EXPECT_EQ(j["EntLineN"], 3);
    EXPECT_EQ(j["EntDimN"], 1);
    EXPECT_EQ(j["EntSld2N"], 1);
    EXPECT_EQ(j["EntSld4N"], 1);
    const json& e = j["entities"];
    ASSERT_EQ(e.size(), 13u);
    std::string order;
    // Joins the kinds into one string, so that a failure shows the whole sequence and not just the
    // first entity out of place.
    for (std::size_t k = 0; k < e.size(); ++k) order += (k ? " " : "") + e[k]["yn"].dump();
    EXPECT_EQ(order, "1 1 1 2 3 4 7 5 6 11 9 12 8");

    // Compares the whole object, so a key added, dropped or renamed fails here; the checks after
    // it look at single fields only.
    EXPECT_EQ(e[0], json::parse(R"({"yn":1,"no":0,
        "att":{"IPNo":0,"LGrp":1,"Lay":2,"Col":3,"Ltp":31,"Wid":50,"Attr":1},
        "CrvNo":0,"x1":0.0,"y1":0.0,"x2":100.0,"y2":0.0})"));
    EXPECT_EQ(e[2]["CrvNo"], 1);
    EXPECT_EQ(e[4]["ea"], 90.0);
    const json& text = e[5];
    EXPECT_EQ(text["kind"], 0);
    EXPECT_EQ(text["cn"], 3);
    EXPECT_EQ(text["att"]["Col"], 7);
    EXPECT_EQ(text["mw"], 2.0);
    EXPECT_EQ(text["fo"], "ＭＳ 明朝");
    EXPECT_EQ(text["st"], "平面図 1/100");
    // A dimension carries a line and a text of its own, each a nested object. They are not counted
    // apart: EntLineN stays 3, the three entities of kind 1.
    const json& dim = e[6];
    EXPECT_EQ(dim["lin"]["y1"], -10.0);
    EXPECT_EQ(dim["lin"]["att"]["Ltp"], 31);
    EXPECT_EQ(dim["txt"]["kind"], 2);
    EXPECT_EQ(dim["txt"]["st"], "100");
    EXPECT_EQ(e[7]["att"]["Col"], 4);
    EXPECT_EQ(e[8]["cod"], 3);
    EXPECT_EQ(e[9]["Color"], 255);
    EXPECT_EQ(e[10]["x2"], 5.0);
    EXPECT_EQ(e[11]["fl"], 5);
    EXPECT_EQ(e[12]["nam"], "部品 A");
}

TEST_F(CliDump, ReportsEveryEncoding) {
    // Stops at once where the system converts by another code page, since the Japanese texts below
    // could not match there.
    ASSERT_TRUE(q907test::HasCodePage932());
    const json cp = Dump(fs::path(Q907_TEST_DATA) / "reader_cp932.txt");
    EXPECT_EQ(cp["encoding"], "cp932");
    EXPECT_EQ(cp["MojiCode"], false);
    EXPECT_EQ(cp["CurFont"], "ＭＳ ゴシック");
    EXPECT_EQ(cp["entities"][0]["st"], "表示テスト");

    // The lt7 line makes no entity itself; it shows in the Ltp of the text that follows. The text
    // has no closing quote and ends with its line.
    const std::u16string text = u"lt7\r\nch 0 0 1 0 \"文字\r\n";
    for (const bool be : {false, true}) {
        const json j = Dump(Write(be ? "be.txt" : "le.txt", q907test::Utf16(text, be)));
        EXPECT_EQ(j["encoding"], be ? "utf-16be" : "utf-16le");
        EXPECT_EQ(j["MojiCode"], false);
        EXPECT_EQ(j["entities"][0]["st"], "文字");
        EXPECT_EQ(j["entities"][0]["att"]["Ltp"], 7);
    }
}

TEST_F(CliDump, HostileInputReadsWithoutACrash) {
    std::string bytes = "\xEF\xBB\xBF";
    // Bytes of every value, invalid UTF-8 among them, split over short lines.
    for (int k = 0; k < 256; ++k) {
        bytes += static_cast<char>(k);
        if (k % 16 == 15) bytes += "\n";
    }
    // The search starts at 3, past the byte-order mark, and finds the byte added for k = 0.
    bytes.erase(bytes.find('\0', 3), 1);  // a NUL would end the text here
    bytes += "\r\nhrgb";
    // More numbers than the table's 356 entries: number k lands at index k - 1, so index 355 holds
    // 356 and the rest must be dropped.
    for (int k = 1; k <= 1000; ++k) bytes += " " + std::to_string(k);
    bytes += "\r\n";
    bytes += std::string(1 << 20, 'x') + " 1 2 3\r\n";             // a very long first token
    bytes += "ch 0 0 1 0 \"" + std::string(300000, 'y') + "\r\n";  // a very long text
    // With lgn as the first of 400 tokens, n0 to n398 are the 399 names kept, so the joined name
    // must end in " n398".
    std::string many = "lgn";
    for (int k = 0; k < 1000; ++k) many += " n" + std::to_string(k);
    bytes += many + "\r\n";
    bytes += "\xED\xA0\x80 \xF4\x90\x80\x80 1 2\r\n";  // encoded surrogate, beyond U+10FFFF
    // Beyond a double's range in both directions. The loop below expects 0.0 for both centre
    // coordinates, not infinity.
    bytes += "ci 1e400 -1e400 1e-400\r\n";
    bytes += "sl 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\r\n";
    // The length 20 is needed because the constructor would otherwise stop at the NUL. Were the ci
    // line after it read, the last entity would be of kind 2 instead of 1.
    bytes += std::string("1 2 3 4\r\n\0ci 0 0 1\r\n", 20);

    const json j = Dump(Write("hostile.bin", bytes));
    EXPECT_EQ(j["RGB"][0], 1);
    EXPECT_EQ(j["RGB"][355], 356);
    const std::string name = j["LGrpName"][0];
    EXPECT_EQ(name.rfind(" n398"), name.size() - 5) << "400 tokens kept: lgn and 399 names";
    EXPECT_EQ(j["entities"].back()["yn"], 1) << "the text ends at the NUL";
    // Starts false, so a text that was dropped fails as well as one cut short. Each y is one byte
    // in UTF-8, so the size in bytes is the count of characters.
    bool longText = false;
    for (const json& e : j["entities"]) {
        if (e["yn"] == 4) longText = e["st"].get<std::string>().size() == 300000;
        if (e["yn"] == 2) {
            EXPECT_EQ(e["cx"], 0.0);
            EXPECT_EQ(e["cy"], 0.0);
        }
    }
    EXPECT_TRUE(longText);
}

TEST_F(CliDump, BadInvocationsExitWithStatus2) {
    const RunResult missing = RunCli({"dump", Utf8(dir_ / "no such.txt")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("no such.txt"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;

    const RunResult folder = RunCli({"dump", Utf8(dir_.path())});
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("directory"), std::string::npos) << folder.err;

    // A readable file, so that status 2 can only come from the unknown option.
    const fs::path ok = Write("ok.txt", "1 2 3 4\r\n");
    const RunResult unknown = RunCli({"dump", "--bogus", Utf8(ok)});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("--bogus"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("Usage"), std::string::npos) << unknown.err;

    EXPECT_EQ(RunCli({"dump"}).status, 2);
}

// Help that was asked for goes to standard output with status 0, while the usage after a bad
// option goes to standard error with status 2.
TEST_F(CliDump, HelpForProgramAndSubcommand) {
    const RunResult top = RunCli({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("dump"), std::string::npos);
    const RunResult sub = RunCli({"dump", "--help"});
    EXPECT_EQ(sub.status, 0);
    EXPECT_NE(sub.out.find("FILE"), std::string::npos);
    EXPECT_NE(sub.out.find("--indent"), std::string::npos);
}

TEST_F(CliDump, IndentKeepsTheSameObject) {
    const fs::path p = fs::path(Q907_TEST_DATA) / "reader_sample.txt";
    const RunResult flat = RunCli({"dump", Utf8(p)});
    const RunResult indented = RunCli({"dump", "--indent", "2", Utf8(p)});
    ASSERT_EQ(indented.status, 0);
    // JSON escapes line breaks inside texts, so a single raw newline means the whole object stands
    // on one line.
    EXPECT_EQ(std::count(flat.out.begin(), flat.out.end(), '\n'), 1);
    EXPECT_GT(std::count(indented.out.begin(), indented.out.end(), '\n'), 100);
    EXPECT_EQ(json::parse(flat.out), json::parse(indented.out));
}

// JSON has no number for infinity or NaN; the strings keep the three cases apart.
TEST(StoreJson, NonFiniteRealsBecomeStringsAndTextsStayValid) {
    TJGdata d;
    d.Jikukaku = std::numeric_limits<double>::infinity();
    d.AreaX1 = -std::numeric_limits<double>::infinity();
    d.AreaY1 = std::numeric_limits<double>::quiet_NaN();
    d.AreaX2 = 0.1;
    // A high surrogate alone, added as a char16_t because a hex escape in the literal would take
    // the b after it as another digit. In the bytes, 61 is a, 3f the question mark put for the
    // surrogate, and 62 is b.
    d.ZumenFile = std::u16string(u"a") + char16_t(0xD800) + u"b";
    const json j = json::parse(StoreToJson(d).dump());
    EXPECT_EQ(j["Jikukaku"], "INF");
    EXPECT_EQ(j["AreaX1"], "-INF");
    EXPECT_EQ(j["AreaY1"], "NAN");
    EXPECT_EQ(j["AreaX2"].get<double>(), 0.1);
    // A text that is not all characters: as a reader sees it, and its bytes in the file's
    // encoding (a surrogate without its partner is one no code page has).
    EXPECT_EQ(j["ZumenFile"], (json{{"text",
                                     "a\xEF\xBF\xBD"
                                     "b"},
                                    {"bytes", "613f62"}}));
    // Looks at the raw output, since 0.10000000000000001 would parse to the same double and pass
    // the check above. The comma proves that the number ends there.
    EXPECT_NE(StoreToJson(d).dump().find("\"AreaX2\":0.1,"), std::string::npos);
}

// Bytes of the file that are not characters show as the character the code page has for them
// elsewhere or U+FFFD, and the text's bytes give them as they were.
TEST(StoreJson, KeptBytesShowAsTextAndBytes) {
    TJGdata d;
    // In the file name, 61 is a, 87 90 shows as U+2252, and the pair 85 40 as a single U+FFFD. The
    // second text is all characters, so it stays a plain string without the text and bytes object.
    d.OpenTempBytes("file=a\x87\x90\x85\x40\r\nch 0 0 1 0 \"plain\r\n");
    const json j = json::parse(StoreToJson(d).dump());
    EXPECT_EQ(j["ZumenFile"],
              (json{{"text", "a\xE2\x89\x92\xEF\xBF\xBD"}, {"bytes", "6187908540"}}));
    EXPECT_EQ(j["entities"][0]["st"], "plain");
}

}  // namespace
