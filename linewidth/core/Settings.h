// The tool's settings and their file: the per-executable ".dat" file and named ".set" files
// share one layout of 55 lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RowValues.h"

namespace linewidth {

inline constexpr int32_t kSettingsLines = 55;

struct Settings {
    int32_t Fmx = 50;         // window left edge, screen pixels
    int32_t Fmy = 50;         // window top edge
    KindFlags JWWchk{};       // entity kinds that get new widths
    RowValues JWWwid{};       // width per grid row; -1 keeps the line type's widths
    std::u16string SetFName;  // named settings file last loaded or saved

    Settings() { SetDefaults(); }
    // Every field but SetFName, which has no default.
    void SetDefaults();
};

// Applies the lines of a settings file: line 1 Fmx, 2 Fmy, 3 to 5 the flags, 6 to 54 the
// widths of rows 1 to 49, 55 SetFName; lines after 55 are ignored, missing ones leave the
// field as it is.
void ReadSettingsLines(Settings& s, const std::vector<std::u16string>& lines);

// Brings every width into range: below 0 means "unchanged" (-1), above 30000 becomes 30000.
void ClampWidths(Settings& s);

// The 55 lines of the file, as the fields stand.
std::vector<std::u16string> SettingsLines(const Settings& s);

// Defaults, then whatever the file supplies. A missing or unreadable file leaves the defaults.
void OpenDatFile(Settings& s, const std::u16string& path);

// Brings the widths into range in memory, then writes the file in UTF-8 with its byte-order mark
// and CR LF after every line. The file is replaced through a temporary file and a rename: a failed
// write leaves the previous file as it was. Returns whether the file was written.
bool SaveDatFile(Settings& s, const std::u16string& path);

// The per-executable settings file: the executable's path with its extension replaced by
// ".dat" (or ".dat" appended when it has none).
std::u16string DatFilePath(std::u16string_view exePath);

// Folder part (with its trailing separator; empty when there is none) and name part of a path.
// The separator is "/", and on Windows "\" as well.
std::u16string FolderPart(std::u16string_view path);
std::u16string NamePart(std::u16string_view path);

// Whether the name part's extension, from its last dot on and upper-cased, is ".SET".
bool HasSetExtension(std::u16string_view path);

}  // namespace linewidth
