// What the suites share: temporary folders, whole-file reads and writes, running q907-cli,
// UTF-8 and UTF-16 helpers, and the few differences between the platforms the tests run on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TextFile.h"

// The two byte encodings the writers were first built for: UTF-8 with its mark, or code page 932.
inline textfile::Encoding Utf8Or932(bool utf8) {
    return utf8 ? textfile::Encoding::Utf8 : textfile::Encoding::Cp932;
}

namespace q907test {

// A fresh, empty folder for the running test, named after the test and the process so that
// suites running side by side never meet; removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    // A name inside the folder, given in UTF-8.
    std::filesystem::path operator/(std::string_view name) const;
    // The names of everything in the folder, sorted, in UTF-8: shows stray temporary files.
    std::vector<std::string> Entries() const;

  private:
    std::filesystem::path path_;
};

// The bytes of a whole file. A file that cannot be read fails the running test, which then
// sees no bytes: a file that should be there and is not is never taken for an empty one.
std::string ReadAll(const std::filesystem::path& p);
// Makes the file hold exactly these bytes; a file that cannot be written fails the running test.
void WriteAll(const std::filesystem::path& p, std::string_view bytes);

// A settings file of the line width changer: the position, the three flags, the widths of rows
// 1..49 from widths (the others -1) and line 55, in UTF-8 with its byte-order mark and CR LF.
std::string SettingsBytes(int x, int y, bool lines, bool circles, bool arcs,
                          const std::map<int, int>& widths, std::string_view name = {});
// The lines of a settings file's bytes, without the byte-order mark and the line ends.
std::vector<std::string> SettingsFileLines(std::string_view bytes);

// A path from UTF-8 and back. Narrow strings in paths are not UTF-8 everywhere, so the suites
// convert through these.
std::filesystem::path PathOf(std::string_view utf8);
std::string Utf8(const std::filesystem::path& p);
std::u16string U16(const std::filesystem::path& p);

// UTF-16 bytes in one order, led by the byte-order mark of that order.
std::string Utf16(std::u16string_view s, bool bigEndian);

// A finished program: its exit status (-1 when it did not exit normally) and the exact bytes
// it wrote to standard output and standard error.
struct RunResult {
    int status = -1;
    std::string out, err;
};

// The q907-cli of this build.
std::filesystem::path CliPath();
// Runs a program with these arguments (UTF-8, passed as they are, no shell between) and an
// empty standard input, and waits for it.
RunResult Run(const std::filesystem::path& program, const std::vector<std::string>& args);
RunResult RunCli(const std::vector<std::string>& args);

bool IsWindows();

// Runs a program and interrupts it as soon as ready() holds while it runs: how 0 is SIGTERM,
// 1 SIGINT (both Ctrl+Break on Windows). 1 when it was interrupted, 0 when it ended first,
// -1 when it could not run, -2 when the interrupt could not be sent (no console on Windows).
int RunInterrupted(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::function<bool()>& ready, int how);

// The names in a folder, sorted, in UTF-8; also for folders beyond Windows' classic path
// length, which the C runtime cannot list.
std::vector<std::string> FolderNames(const std::filesystem::path& dir);

// Removes an empty folder, also beyond Windows' classic path length.
bool RemoveEmptyFolder(const std::filesystem::path& dir);

// Holds the file as another program does (a scanner, an indexer, a sync client): open for
// reading with share mode 0 (none), 1 (read) or 2 (read and delete) until the result goes.
// nullptr where files cannot be held so (POSIX).
std::shared_ptr<void> HoldFile(const std::filesystem::path& p, int share);

// Lets the process run on one processor only, until the result goes.
std::shared_ptr<void> OnOneProcessor();

// Escape as a test holds it: EscPressed reports the key down from its n-th poll on (0: never),
// with the polls counted, until the object goes.
class EscapeFrom {
  public:
    explicit EscapeFrom(int n);
    ~EscapeFrom();
    EscapeFrom(const EscapeFrom&) = delete;
    EscapeFrom& operator=(const EscapeFrom&) = delete;
    // The polls since the object was made.
    static int Polls();
};

// Makes a named pipe (FIFO) at p; false where the system has none in folders (Windows).
bool MakeFifo(const std::filesystem::path& p);

// The system converts CP932 as the tests expect: on Windows only when the system code page is
// 932 (Wine gives it under a Japanese locale).
::testing::AssertionResult HasCodePage932();

}  // namespace q907test

// Skips the running test on Windows, where what it checks does not exist.
#define Q907_SKIP_ON_WINDOWS(why)                           \
    do {                                                    \
        if (::q907test::IsWindows()) GTEST_SKIP() << (why); \
    } while (false)
