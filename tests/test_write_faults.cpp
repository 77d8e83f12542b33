// Write faults: a place that cannot take the file, a write that breaks off part way (a full
// disk), a file another program holds, a program interrupted while it writes. The new file is
// written beside the old one and takes its place only when complete, so the old file is
// always left exactly as it was, and no temporary file stays behind. Tests run as root, where
// permissions stop nothing, so the faults come from the layout of the folder, from the
// text-file layer's fault switch and, on Windows, from another handle on the file.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Drawings.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Settings.h"
#include "Support.h"
#include "TextFile.h"
#include "WidthJob.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDrawing[] = "lt2\r\nlw10\r\n0 0 100 100\r\nci 50 50 25\r\nch 0 0 1 1 \"見出し\r\n";

using q907test::ReadAll;
using q907test::RunCli;
using q907test::U16;
using q907test::Utf8;
using q907test::WriteAll;

class WriteFaults : public ::testing::Test {
  protected:
    void TearDown() override { textfile::testing::FailWritesAfter(-1); }

    std::set<std::string> Listing() const {
        const std::vector<std::string> names = dir_.Entries();
        return {names.begin(), names.end()};
    }

    q907test::TempDir dir_;
};

// The drawing read into jg and rewritten into its output buffer; the bytes a save writes.
std::string Rewritten(TJGdata& jg) {
    jg.OpenTempBytes(kDrawing);
    jg.S_Init();
    jg.SendMem(u"hd");
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    return jg.TempFileBytes();
}

// A settings file written by the tool, to be kept through failed writes.
linewidth::Settings SomeSettings() {
    linewidth::Settings s;
    s.Fmx = 120;
    s.JWWchk[linewidth::kKindLines] = true;
    s.JWWwid[2] = 35;
    s.SetFName = u"/home/user/設定.set";
    return s;
}

TEST_F(WriteFaults, SettingsFileCannotGoWhereAFileOrAFolderStands) {
    WriteAll(dir_ / "plain", "a file, not a folder");
    fs::create_directory(dir_ / "q907.dat");
    WriteAll(dir_ / "q907.dat" / "inside", "kept");
    const std::set<std::string> before = Listing();

    linewidth::Settings s = SomeSettings();
    EXPECT_FALSE(linewidth::SaveDatFile(s, U16(dir_ / "plain" / "q907.dat")));
    EXPECT_FALSE(linewidth::SaveDatFile(s, U16(dir_ / "q907.dat")));

    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(ReadAll(dir_ / "plain"), "a file, not a folder");
    EXPECT_EQ(ReadAll(dir_ / "q907.dat" / "inside"), "kept");
}

// A write that breaks off after no byte, after one, half way, and after the last byte (a failing
// close): each writer reports the failure, the exchange file and the settings file are the old
// ones, and the folder holds nothing else.
TEST_F(WriteFaults, WriteBreakingOffAnywhere) {
    const fs::path exchange = dir_ / "JWC_TEMP.TXT";
    const fs::path settings = dir_ / "q907.dat";
    linewidth::Settings s = SomeSettings();
    ASSERT_TRUE(linewidth::SaveDatFile(s, U16(settings)));
    const std::string oldSettings = ReadAll(settings);
    s.Fmx = 999;
    s.JWWwid[2] = 70;

    TJGdata jg;
    const std::string drawing = Rewritten(jg);

    for (const std::size_t total : {drawing.size(), oldSettings.size()}) {
        for (const std::size_t after : {std::size_t{0}, std::size_t{1}, total / 2, total}) {
            SCOPED_TRACE("fault after " + std::to_string(after) + " of " + std::to_string(total));
            WriteAll(exchange, "the host's drawing\r\n");
            textfile::testing::FailWritesAfter(static_cast<std::ptrdiff_t>(after));
            EXPECT_FALSE(jg.SaveTempFile(U16(exchange)));
            EXPECT_FALSE(linewidth::SaveDatFile(s, U16(settings)));
            textfile::testing::FailWritesAfter(-1);

            EXPECT_EQ(ReadAll(exchange), "the host's drawing\r\n");
            EXPECT_EQ(ReadAll(settings), oldSettings);
            EXPECT_EQ(Listing(), (std::set<std::string>{"JWC_TEMP.TXT", "q907.dat"}));
        }
    }

    // Once writes work again, both files are written whole.
    EXPECT_TRUE(jg.SaveTempFile(U16(exchange)));
    EXPECT_EQ(ReadAll(exchange), drawing);
    EXPECT_TRUE(linewidth::SaveDatFile(s, U16(settings)));
    linewidth::Settings back;
    linewidth::OpenDatFile(back, U16(settings));
    EXPECT_EQ(back.Fmx, 999);
    EXPECT_EQ(back.JWWwid[2], 70);
}

// Once a write has failed, no more bytes are asked for: a save whose disk is full does not
// encode the rest of the drawing for nothing. A maker that gives up (the user's Escape) leaves
// the old file as it was, after its first piece as after its last.
TEST_F(WriteFaults, NothingMoreIsMadeOnceAWriteFails) {
    const struct {
        std::ptrdiff_t failAfter;  // -1: no fault
        int abandonAt;             // the piece whose maker gives up, 0: none
        int pieces;                // pieces asked for, of 50 of 100 bytes each
        bool ok;
    } cases[] = {
        {-1, 0, 50, true},    {0, 0, 1, false},  {250, 0, 3, false}, {4999, 0, 50, false},
        {5000, 0, 50, false}, {-1, 1, 1, false}, {-1, 3, 3, false},  {-1, 50, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("fault after " + std::to_string(c.failAfter) + ", given up at " +
                     std::to_string(c.abandonAt));
        WriteAll(dir_ / "out.txt", "old");
        textfile::testing::FailWritesAfter(c.failAfter);
        int asked = 0;
        bool abandoned = false;
        const bool ok = textfile::WritePieces(
            dir_ / "out.txt",
            [&](std::string& out) {
                ++asked;
                out.append(100, 'x');
                abandoned = asked == c.abandonAt;
                return asked < 50;
            },
            &abandoned);
        textfile::testing::FailWritesAfter(-1);
        EXPECT_EQ(asked, c.pieces);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(ReadAll(dir_ / "out.txt"), c.ok ? std::string(5000, 'x') : "old");
        EXPECT_EQ(Listing(), std::set<std::string>{"out.txt"});
    }
}

// The tool's close after OK: the drawing rewritten in place, then the settings saved, with the
// disk failing under both. The host finds its drawing as it wrote it, and the next run still
// finds the settings of the last good save.
TEST_F(WriteFaults, ToolCloseWhileTheDiskFails) {
    const fs::path exchange = dir_ / "JWC_TEMP.TXT";
    const fs::path settings = dir_ / "q907.dat";
    WriteAll(exchange, kDrawing);
    linewidth::Settings s = SomeSettings();
    ASSERT_TRUE(linewidth::SaveDatFile(s, U16(settings)));
    const std::string oldSettings = ReadAll(settings);

    TJGdata jg;
    jg.OpenTempFile(U16(exchange));
    jg.S_Init();
    ASSERT_EQ(jg.EntN, 3);
    textfile::testing::FailWritesAfter(20);
    EXPECT_FALSE(linewidth::WriteWithWidths(jg, s, U16(exchange)));
    s.Fmx = 640;
    EXPECT_FALSE(linewidth::SaveDatFile(s, U16(settings)));
    textfile::testing::FailWritesAfter(-1);

    EXPECT_EQ(Listing(), (std::set<std::string>{"JWC_TEMP.TXT", "q907.dat"}));
    EXPECT_EQ(ReadAll(exchange), kDrawing);
    EXPECT_EQ(ReadAll(settings), oldSettings);
    linewidth::Settings next;
    linewidth::OpenDatFile(next, U16(settings));
    EXPECT_EQ(next.Fmx, 120);
    EXPECT_EQ(next.JWWwid[2], 35);
}

// Another program holds the drawing while it is replaced: a hold that ends within the retry
// time lets the replace through; one that lasts leaves the drawing exactly as it was, and no
// temporary file. Share modes: none, read, read and delete.
TEST_F(WriteFaults, DrawingHeldByAnotherProgram) {
    const fs::path exchange = dir_ / "JWC_TEMP.TXT";
    TJGdata jg;
    const std::string drawing = Rewritten(jg);
    const std::string old = "the host's drawing\r\n";
    WriteAll(exchange, old);
    if (q907test::HoldFile(exchange, 0) == nullptr) GTEST_SKIP() << "no share modes here";

    for (const int share : {0, 1, 2}) {
        SCOPED_TRACE("share mode " + std::to_string(share));
        WriteAll(exchange, old);
        {
            std::shared_ptr<void> held = q907test::HoldFile(exchange, share);
            ASSERT_NE(held, nullptr);
            std::thread letGo([&held] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                held.reset();
            });
            EXPECT_TRUE(jg.SaveTempFile(U16(exchange)));
            letGo.join();
        }
        EXPECT_EQ(ReadAll(exchange), drawing);

        WriteAll(exchange, old);
        std::shared_ptr<void> held = q907test::HoldFile(exchange, share);
        ASSERT_NE(held, nullptr);
        const bool written = jg.SaveTempFile(U16(exchange));
        held.reset();  // a hold without sharing would keep the test from reading the file too
        // A hold that shares deletion may let the file be replaced under it.
        if (share != 2) {
            EXPECT_FALSE(written);
        }
        EXPECT_EQ(ReadAll(exchange), written ? drawing : old);
        EXPECT_EQ(Listing(), std::set<std::string>{"JWC_TEMP.TXT"});
    }
}

// q907-cli apply in place, interrupted while it writes: the drawing is the old one or the new
// one, never a part, and no temporary file stays behind.
TEST_F(WriteFaults, InterruptedWhileWriting) {
    const fs::path exchange = dir_ / "JWC_TEMP.TXT";
    const fs::path settings = dir_ / "widths.set";
    linewidth::Settings s;
    s.JWWchk = {false, true, true, true};
    s.JWWwid[2] = 35;
    ASSERT_TRUE(linewidth::SaveDatFile(s, U16(settings)));
    const std::string drawing = q907test::LinesAndCircles(std::size_t{24} << 20);
    WriteAll(exchange, drawing);
    ASSERT_EQ(RunCli({"apply", Utf8(exchange), "--settings", Utf8(settings), "-o",
                      Utf8(dir_ / "new.txt")})
                  .status,
              0);
    const std::string changed = ReadAll(dir_ / "new.txt");
    fs::remove(dir_ / "new.txt");
    ASSERT_NE(changed, drawing);

    const auto writing = [this] {
        for (const std::string& name : dir_.Entries()) {
            if (name.starts_with("JWC_TEMP.TXT.tmp-")) return true;
        }
        return false;
    };
    int interrupted = 0;
    for (const int how : {0, 1, 0, 1}) {
        SCOPED_TRACE(how == 0 ? "SIGTERM" : "SIGINT");
        WriteAll(exchange, drawing);
        const int r = q907test::RunInterrupted(
            q907test::CliPath(), {"apply", Utf8(exchange), "--settings", Utf8(settings)}, writing,
            how);
        if (r == -2) {
            GTEST_SKIP() << "Ctrl+Break cannot be sent without a console here; "
                            "scripts/e2e-windows interrupts q907-cli.exe with Ctrl+C instead";
        }
        ASSERT_GE(r, 0);
        interrupted += r;
        EXPECT_EQ(Listing(), (std::set<std::string>{"JWC_TEMP.TXT", "widths.set"}));
        const std::string now = ReadAll(exchange);
        EXPECT_TRUE(now == drawing || now == changed) << now.size() << " bytes";
    }
    EXPECT_GT(interrupted, 0) << "no run was caught while writing";
}

}  // namespace
