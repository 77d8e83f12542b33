/*
 * Checks input files, words the reasons for failures and writes output for the subcommands.
 * Failures go to standard error and come back as false; the exit status is left to the caller.
 * Reading passes through TJGdata, whose stored read result supplies the reason, while NeedFile
 * tests only what kind of thing a name refers to. For output, a caller asks IsStreamOutput first
 * and calls WriteStream only when it says yes, since WriteStream opens its target directly and
 * would truncate an ordinary file before the new contents are complete.
 */
#include "Io.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "Commands.h"
#include "Platform.h"

namespace {

// Why a file could not be read, in words that are the same on every platform.
std::string Reason(const textfile::ReadResult& r) {
    // None leaves the switch and gives an empty reason. With no default case, a compiler can warn
    // when a new fault is added without its words.
    switch (r.fault) {
        case textfile::ReadFault::None:
            break;
        case textfile::ReadFault::Missing:
            return "no such file";
        case textfile::ReadFault::Folder:
            return "is a directory";
        case textfile::ReadFault::CannotOpen:
            return "cannot be opened (another program may hold it, or it may not be readable)";
        case textfile::ReadFault::ReadError:
            return "cannot be read: a read error after " + std::to_string(r.done) + " bytes";
        case textfile::ReadFault::Shrank:
            return "cannot be read: it ended after " + std::to_string(r.done) + " of its " +
                   std::to_string(r.size) + " bytes";
    }
    return {};
}

void Tell(const char* cmd, const std::string& file, const std::string& reason) {
    std::cerr << "q907-cli " << cmd << ": " << file << ": " << reason << "\n";
}

}  // namespace

void TellUnread(const char* cmd, const std::string& file, const textfile::ReadResult& r) {
    Tell(cmd, file, Reason(r));
}

bool ReadDrawing(const char* cmd, const std::string& file, TJGdata& jg) {
    // TempRead describes the latest read, so it is consulted right after the failure.
    if (jg.OpenTempFile(FromUtf8(file))) return true;
    TellUnread(cmd, file, jg.TempRead);
    return false;
}

bool NeedFile(const char* cmd, const std::string& what, const std::string& file) {
    const platform::FileKind kind = platform::KindOf(Utf8Path(file));
    // Only absence and folders are refused; devices and pipes pass, since they can be read as
    // well.
    if (kind != platform::FileKind::None && kind != platform::FileKind::Folder) return true;
    const textfile::ReadFault fault = kind == platform::FileKind::Folder
                                          ? textfile::ReadFault::Folder
                                          : textfile::ReadFault::Missing;
    // Only the fault is given here, which is enough because the words for a missing file and a
    // folder use neither byte count.
    Tell(cmd, what + " " + file, Reason({fault}));
    return false;
}

bool WriteStdout(const char* cmd, std::string_view bytes) {
    // fwrite may only fill the C library's buffer. A full disk or closed pipe can first show in
    // the flush, so both must succeed.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
        std::fflush(stdout) == 0) {
        return true;
    }
    std::cerr << "q907-cli " << cmd << ": cannot write to standard output\n";
    return false;
}

bool IsStreamOutput(const std::string& out) {
    return out.empty() || out == "-" ||
           platform::KindOf(Utf8Path(out)) == platform::FileKind::Device;
}

bool WriteStream(const char* cmd, const std::string& out,
                 const std::function<bool(std::string&)>& fill) {
    std::string piece;
    if (out.empty() || out == "-") {
        while (fill(piece)) {
            if (!WriteStdout(cmd, piece)) return false;
            // fill appends, so without clearing, each piece would carry all earlier ones again.
            piece.clear();
        }
        return true;
    }
    std::ofstream dev(Utf8Path(out), std::ios::binary);
    // The stream is tested before fill, so after a failed open or write no further piece is
    // produced.
    while (dev && fill(piece)) {
        dev.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        piece.clear();
    }
    // Also catches a failed open: the loop was skipped, the stream is still in its failed state,
    // and the test is false.
    if (dev.flush()) return true;
    std::cerr << "q907-cli " << cmd << ": cannot write " << out << "\n";
    return false;
}
