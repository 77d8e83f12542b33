// The narrow layer between the libraries and the operating system. CMake builds one of
// platform/Posix.cpp (ICU and POSIX) and platform/Win32.cpp (the Windows API); everything above
// it is the same on both, so both builds read and write the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system's ANSI code page, which files without a byte-order mark are written in: GetACP()
// on Windows (932 on a Japanese system, 65001 where the system's code page is UTF-8); 932 on
// POSIX, where it is fixed.
unsigned SystemCodePage();
// True when b starts a character of two bytes in the system's ANSI code page.
bool IsSystemLeadByte(unsigned b);

// The system's converter for byte texts, one character at a time: code page 932 ("windows-31j")
// through ICU on POSIX, the ANSI code page on Windows (932 on a Japanese system). The text
// layer's built-in code page 932 is made from it and checked against it. DecodeSystemCodePage
// reads one single byte or one lead and trail byte; true, with the unit, when the system maps
// exactly that sequence to one UTF-16 unit. EncodeSystemCodePage gives the bytes the system
// writes for one unit; false when it has none.
bool DecodeSystemCodePage(std::string_view bytes, char16_t& unit);
bool EncodeSystemCodePage(char16_t unit, std::string& bytes);

// Upper-casing by the user's locale, one unit for one unit.
std::u16string UpperCase(std::u16string_view s);

// A file name in UTF-16 as the platform's path: UTF-8 bytes on POSIX, wide characters on Windows.
std::filesystem::path PathOf(std::u16string_view name);

// What a name stands for, links followed. Writers replace files, write to devices and pipes as
// they are, and never put a file in the place of a folder or a device.
enum class FileKind { None, Regular, Folder, Device };
FileKind KindOf(const std::filesystem::path& p);

// Opens an existing file for reading in binary mode; nullptr when it cannot be opened.
std::FILE* OpenForReading(const std::filesystem::path& p);

// Creates a file that did not exist and opens it for writing in binary mode; nullptr when the
// name is taken or the file cannot be created.
std::FILE* CreateNew(const std::filesystem::path& p);

// Puts the file `from` in the place of `to`, replacing `to` when it is a file. Where another
// program may hold `to` for a moment (a scanner, an indexer, a sync client), the move is tried
// again for about two seconds. On failure `to` is as it was.
bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file (not a folder); false when it cannot be removed.
bool RemoveFile(const std::filesystem::path& p);

// While one lives, the program removes the file p before it ends by an interrupt (Ctrl+C,
// SIGINT, SIGTERM, SIGHUP; on Windows also Ctrl+Break and the console closed), then ends as
// the interrupt would have ended it. For the temporary files of writes, which would otherwise
// stay beside the file they were to replace.
class RemovedOnInterrupt {
  public:
    explicit RemovedOnInterrupt(const std::filesystem::path& p);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

  private:
    int slot_;  // -1 when every slot is taken: the file is then not guarded
};

// The size of an open file; false when it is not a regular file.
bool RegularFileSize(std::FILE* f, std::size_t& size);
// When an open file was last written, in the system's finest unit; 0 when it cannot be told.
int64_t ModifiedTime(std::FILE* f);

// The running program's own file.
std::filesystem::path ProgramPath();

// The program's arguments, the program's name first, in UTF-8.
std::vector<std::string> ArgumentsUtf8(int argc, char** argv);

// How many processors this process may run on at once: those of its affinity mask, and on Linux
// no more than its control group's CPU quota allows; at least 1. (Not the processors the machine
// has: a process pinned to one of them gains nothing from a second thread.)
unsigned UsableProcessors();

// Standard input and output carry bytes as they are (no line-end translation), and text for
// the console in UTF-8.
void UseBinaryStdio();

// Called first thing in a program: the first megabytes of the heap are backed by large pages
// where the system gives them on request (Linux with glibc). A small drawing's store takes a
// few hundred pages of the heap at once (each kind's first block of 1,000 entries), which the
// system would otherwise provide a page at a time. Elsewhere nothing changes.
void LargeHeapPages();

}  // namespace platform
