// What every subcommand does alike: reading the drawing it was given, whole or not at all, and
// writing to standard output.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "JwwGaibu.h"

// Reads FILE into jg. False, with the reason on standard error ("q907-cli CMD: FILE: ..."),
// when it is missing, a folder, or cannot be read whole: no command acts on part of a file.
bool ReadDrawing(const char* cmd, const std::string& file, TJGdata& jg);

// The reason a drawing could not be read, as ReadDrawing tells it.
void TellUnread(const char* cmd, const std::string& file, const textfile::ReadResult& r);

// A file the command needs (a settings file): false, with the reason, when it is missing or a
// folder.
bool NeedFile(const char* cmd, const std::string& what, const std::string& file);

// Writes bytes to standard output; false, with a message, when they do not all get there.
bool WriteStdout(const char* cmd, std::string_view bytes);

// Where a command's output goes: standard output for none or "-", a device or pipe (/dev/null,
// NUL, a FIFO) written to as it is, anything else a file replaced as a whole by the caller.
bool IsStreamOutput(const std::string& out);

// Writes the pieces fill appends (until it returns false) to the stream output out; false, with
// a message, when they do not all get there.
bool WriteStream(const char* cmd, const std::string& out,
                 const std::function<bool(std::string&)>& fill);
