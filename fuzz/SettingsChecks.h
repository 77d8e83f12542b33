// What fuzz_settings checks, shared with the tests that replay its findings: any bytes read as a
// settings file (decoded and split into lines as a loaded file is) give widths in range, and what
// the tool writes from them reads back to the same settings and the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "MyFunc.h"
#include "Settings.h"
#include "TextFile.h"

namespace fuzzcheck {

inline linewidth::Settings SettingsFromBytes(std::string_view bytes) {
    textfile::Encoding enc = textfile::Encoding::Cp932;
    const std::u16string text = textfile::Decode(bytes, enc);
    std::vector<std::u16string> lines;
    textfile::ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    linewidth::Settings s;
    linewidth::ReadSettingsLines(s, lines);
    return s;
}

inline std::string SettingsBytes(linewidth::Settings& s) {
    linewidth::ClampWidths(s);
    const std::vector<std::u16string> lines = linewidth::SettingsLines(s);
    return textfile::EncodeLines(lines.data(), lines.size(), textfile::Encoding::Utf8);
}

inline std::string SettingsFault(std::string_view input) {
    linewidth::Settings s = SettingsFromBytes(input);
    for (int32_t r = 1; r <= linewidth::kRows; ++r) {
        const int32_t w = s.JWWwid[static_cast<std::size_t>(r)];
        if (w < -1 || w > linewidth::kMaxWidth) {
            return "row " + std::to_string(r) + " reads as width " + std::to_string(w);
        }
    }
    if (linewidth::FolderPart(s.SetFName) + linewidth::NamePart(s.SetFName) != s.SetFName) {
        return "folder and name parts of \"" + ToUtf8(s.SetFName) + "\" do not make the path";
    }
    const std::string written = SettingsBytes(s);
    linewidth::Settings back = SettingsFromBytes(written);
    if (back.Fmx != s.Fmx || back.Fmy != s.Fmy || back.JWWchk != s.JWWchk ||
        back.JWWwid != s.JWWwid) {
        return "settings written as \"" + written + "\" read back differently";
    }
    const std::string again = SettingsBytes(back);
    if (again != written) return "written \"" + written + "\", rewritten \"" + again + "\"";
    return {};
}

}  // namespace fuzzcheck
