// What differs by platform under the test support: support/Posix.cpp or support/Win32.cpp.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace q907test::support {

extern const bool kWindows;
extern const char* const kExeSuffix;

unsigned long ProcessId();

// The system's code page for text without a byte-order mark; 0 where the conversion does not
// depend on the system (the POSIX build converts by its own table).
unsigned SystemCodePage();

// Runs the program with the arguments (UTF-8), standard input empty and standard output and
// error into the files; its exit status, -1 when it could not run or did not exit normally.
bool MakeFifo(const std::filesystem::path& p);
std::shared_ptr<void> OnOneProcessor();

int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& out, const std::filesystem::path& err);

// Starts the program (standard input empty, output discarded) and interrupts it as soon as
// ready() holds while it runs: how 0 is SIGTERM, 1 SIGINT (Ctrl+Break for both on Windows).
// 1 when it was interrupted, 0 when it ended first, -1 when it could not run, -2 when the
// interrupt could not be sent (no console on Windows).
int RunInterrupted(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::function<bool()>& ready, int how);

// Opens the file for reading with share mode 0 (none), 1 (read) or 2 (read and delete) and
// holds it until the result goes; nullptr where files cannot be held so (POSIX).
std::shared_ptr<void> HoldFile(const std::filesystem::path& p, int share);

// The names in a folder (UTF-8, unsorted), also beyond Windows' classic path length, where the
// C runtime's folder listing fails.
std::vector<std::string> FolderNames(const std::filesystem::path& dir);

// Removes an empty folder, also beyond Windows' classic path length.
bool RemoveEmptyFolder(const std::filesystem::path& dir);

}  // namespace q907test::support
