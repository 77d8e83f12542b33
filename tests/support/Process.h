// What differs by platform under the test support: support/Posix.cpp or support/Win32.cpp.
#pragma once

#include <filesystem>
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

int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& out, const std::filesystem::path& err);

}  // namespace q907test::support
