// Drawings that are there but cannot be read whole: held by another program, a read error part
// way (as a failing disk or a network share gives), a file that shrinks while it is read, a
// folder of that name. None of them is ever taken for an empty or a shorter drawing: the
// commands exit 2 and the tool never rewrites the file. A drawing that is not there at all
// stays what it always was, an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DrawingFile.h"
#include "Drawings.h"
#include "FileRead.h"
#include "JwwGaibu.h"
#include "Messages.h"
#include "MyFunc.h"
#include "Settings.h"
#include "Support.h"
#include "WidthJob.h"

namespace fs = std::filesystem;

namespace {

using q907test::LinesAndCircles;
using q907test::ReadAll;
using q907test::RunCli;
using q907test::U16;
using q907test::Utf8;
using q907test::WriteAll;
using textfile::ReadFault;

// Lines and circles of line type 2 get width 35.
linewidth::Settings Widths() {
    linewidth::Settings s;
    s.JWWchk = {false, true, true, true};
    s.JWWwid.fill(-1);
    s.JWWwid[2] = 35;
    return s;
}

class ReadFaults : public ::testing::Test {
  protected:
    void TearDown() override { textfile::testing::SetReadHook({}); }

    std::vector<std::string> Entries() const { return dir_.Entries(); }

    q907test::TempDir dir_;
};

struct FaultCase {
    const char* name;
    std::size_t size;  // of the drawing: the large one is read on several threads
    std::size_t at;    // bytes read when the fault strikes
    ReadFault fault;
};

const FaultCase kFaultCases[] = {
    {"error before the first byte", 3000, 0, ReadFault::ReadError},
    {"error part way, one thread", std::size_t{3} << 20, std::size_t{1} << 20,
     ReadFault::ReadError},
    {"error part way, several threads", std::size_t{12} << 20, std::size_t{5} << 20,
     ReadFault::ReadError},
    {"shrinks part way, one thread", std::size_t{3} << 20, std::size_t{1} << 20, ReadFault::Shrank},
    {"shrinks part way, several threads", std::size_t{12} << 20, std::size_t{5} << 20,
     ReadFault::Shrank},
    {"shrinks to nothing", std::size_t{12} << 20, 0, ReadFault::Shrank},
};

// The fault strikes at the first read from `at` bytes on: the read fails, or the file is cut
// to `at` bytes before it is read further, as another program may do.
void Strike(const FaultCase& c, const fs::path& file) {
    bool struck = false;
    textfile::testing::SetReadHook([c, file, struck](const fs::path& p, std::size_t done) mutable {
        if (struck || done < c.at || p.filename() != file.filename()) return true;
        struck = true;
        if (c.fault == ReadFault::ReadError) return false;
        fs::resize_file(file, c.at);
        return true;
    });
}

TEST_F(ReadFaults, NoCommandActsOnPartOfADrawing) {
    const fs::path file = dir_ / "JWC_TEMP.TXT";
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = LinesAndCircles(c.size);
        // After a shrink the file holds what the other program left; the tool writes nothing.
        const std::string left = c.fault == ReadFault::Shrank ? drawing.substr(0, c.at) : drawing;

        WriteAll(file, drawing);
        Strike(c, file);
        TJGdata jg;
        EXPECT_FALSE(jg.OpenTempFile(U16(file)));
        EXPECT_EQ(jg.TempRead.fault, c.fault);
        EXPECT_EQ(jg.TempRead.size, drawing.size());
        EXPECT_LE(jg.TempRead.done, c.fault == ReadFault::Shrank ? c.at : c.at + (1 << 18));

        // The tool's whole job in place: refused before anything is written.
        WriteAll(file, drawing);
        Strike(c, file);
        const linewidth::ApplyResult r = linewidth::Apply(Widths(), U16(file), U16(file));
        EXPECT_EQ(r.status, linewidth::ApplyResult::Status::ReadFailed);
        EXPECT_EQ(r.read.fault, c.fault);
        EXPECT_TRUE(ReadAll(file) == left) << "the drawing was changed";
        EXPECT_EQ(Entries(), std::vector<std::string>{"JWC_TEMP.TXT"});

        // The window: the reason is told, nothing is counted, OK cannot rewrite.
        WriteAll(file, drawing);
        Strike(c, file);
        TJGdata shown;
        const linewidth::DrawingView v = linewidth::ReadDrawing(shown, U16(file));
        EXPECT_FALSE(v.usable);
        EXPECT_NE(v.message.find(U16(file)), std::u16string::npos);
        EXPECT_NE(v.message.find(linewidth::kMsgDrawingKept), std::u16string::npos);
        EXPECT_EQ(v.status, linewidth::kStatusUnreadable);
        EXPECT_EQ(v.captions[1], u"線　　　(－");
        EXPECT_EQ(v.countTexts[2], u"");
        textfile::testing::SetReadHook({});
    }
}

// Without faults the same drawings are read whole, on one thread and on several.
TEST_F(ReadFaults, SoundReadsOfTheSameDrawings) {
    const fs::path file = dir_ / "JWC_TEMP.TXT";
    for (const std::size_t size : {std::size_t{3000}, std::size_t{12} << 20}) {
        const std::string drawing = LinesAndCircles(size);
        WriteAll(file, drawing);
        TJGdata jg;
        EXPECT_TRUE(jg.OpenTempFile(U16(file)));
        EXPECT_TRUE(jg.TempRead.ok());
        EXPECT_EQ(jg.TempRead.done, drawing.size());
        EXPECT_EQ(jg.EntLineN, jg.EntCircN);
        EXPECT_GT(jg.EntLineN, 0);

        const linewidth::DrawingView v = linewidth::ReadDrawing(jg, U16(file));
        EXPECT_TRUE(v.usable);
        EXPECT_EQ(v.message, u"");
        EXPECT_EQ(v.countTexts[2], IntToTxt(v.counts[2]));
    }
}

// What tells another program's change: the hash of the bytes read is the same however the
// reads cut them, and differs when any one byte differs or the file has a zero byte more.
TEST_F(ReadFaults, TheHashTellsEveryByteHoweverTheFileIsRead) {
    const fs::path file = dir_ / "JWC_TEMP.TXT";
    const auto hashOf = [&](const std::string& bytes, std::size_t piece) {
        WriteAll(file, bytes);
        textfile::FileReader f(file);
        std::vector<char> buf(piece);
        while (!f.ended()) f.Read(buf.data(), piece);
        EXPECT_TRUE(f.result().ok());
        EXPECT_EQ(f.result().done, bytes.size());
        return f.result().hash;
    };
    std::string bytes;
    for (int k = 0; k < 101; ++k) bytes += static_cast<char>('A' + k % 26);
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{5}, std::size_t{32}, std::size_t{63}, std::size_t{101}}) {
        const std::string some = bytes.substr(0, size);
        SCOPED_TRACE(size);
        const uint64_t whole = hashOf(some, 4096);
        for (const std::size_t piece : {1, 7, 8, 31, 32, 33}) EXPECT_EQ(hashOf(some, piece), whole);
        EXPECT_NE(hashOf(some + '\0', 4096), whole);
        for (std::size_t at = 0; at < size; ++at) {
            std::string changed = some;
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            EXPECT_NE(hashOf(changed, 33), whole) << "byte " << at;
        }
        // The same words in other places: lanes that were swapped would not tell.
        if (size >= 64) {
            std::string moved = some;
            std::swap_ranges(moved.begin(), moved.begin() + 8, moved.begin() + 8);
            EXPECT_NE(hashOf(moved, 4096), whole);
        }
    }
}

// A drawing that is not there is the empty one it always was; a folder of that name is not.
TEST_F(ReadFaults, MissingIsEmptyButAFolderIsUnreadable) {
    TJGdata missing;
    EXPECT_FALSE(missing.OpenTempFile(U16(dir_ / "JWC_TEMP.TXT")));
    EXPECT_EQ(missing.TempRead.fault, ReadFault::Missing);
    const linewidth::DrawingView empty = linewidth::ReadDrawing(missing, U16(dir_ / "none"));
    EXPECT_TRUE(empty.usable);
    EXPECT_EQ(empty.message, u"");
    EXPECT_EQ(empty.captions[3], u"円弧楕円(0");
    EXPECT_EQ(empty.countTexts[1], u"0");

    fs::create_directory(dir_ / "JWC_TEMP.TXT");
    TJGdata folder;
    const linewidth::DrawingView v = linewidth::ReadDrawing(folder, U16(dir_ / "JWC_TEMP.TXT"));
    EXPECT_EQ(folder.TempRead.fault, ReadFault::Folder);
    EXPECT_FALSE(v.usable);
    EXPECT_NE(v.message.find(u"フォルダー"), std::u16string::npos);
}

// Every command refuses an input that cannot be read, with status 2 and the reason, and
// writes nothing.
TEST_F(ReadFaults, CommandsExitWith2) {
    WriteAll(dir_ / "widths.set", "50\r\n50\r\n1\r\n1\r\n1\r\n-1\r\n35\r\n");
    const std::string out = Utf8(dir_ / "out.txt");
    const auto commands = [&](const std::string& in) {
        return std::vector<std::vector<std::string>>{
            {"census", in},
            {"dump", in},
            {"emit", in, "-o", out},
            {"apply", in, "--settings", Utf8(dir_ / "widths.set"), "-o", out}};
    };
    struct Input {
        std::string path;
        const char* reason;
    };
    std::vector<Input> inputs = {{Utf8(dir_ / "folder"), "is a directory"}};
    fs::create_directory(dir_ / "folder");
    std::shared_ptr<void> held;
    if (q907test::IsWindows()) {
        // Held by another program without sharing, as a scanner may.
        WriteAll(dir_ / "held.txt", LinesAndCircles(3000));
        held = q907test::HoldFile(dir_ / "held.txt", 0);
        ASSERT_NE(held, nullptr);
        inputs.push_back({Utf8(dir_ / "held.txt"), "cannot be opened"});
    } else {
        // The kernel's view of a process's memory fails to read where nothing is mapped.
        inputs.push_back({"/proc/self/mem", "a read error after 0 bytes"});
    }
    for (const Input& in : inputs) {
        for (const std::vector<std::string>& args : commands(in.path)) {
            SCOPED_TRACE(args[0] + " " + in.path);
            const q907test::RunResult r = RunCli(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(in.reason), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
        }
    }
}

}  // namespace
