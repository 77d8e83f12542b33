// What every subcommand does alike: reading the drawing it was given, whole or not at all, and
// writing to standard output.
#pragma once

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
