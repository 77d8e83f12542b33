/*
 * Turns the settings into text lines and back by position alone, so ReadSettingsLines and
 * SettingsLines must agree on the order. Loading resets the fields first and then overlays
 * whatever lines exist; saving clamps the widths in the caller's struct before writing. The path
 * helpers at the end share NameStart, so they all split folder from name at the same place.
 */
#include "Settings.h"

#include <filesystem>

#include "MyFunc.h"
#include "TextFile.h"

namespace linewidth {

void Settings::SetDefaults() {
    Fmx = 50;
    Fmy = 50;
    JWWchk.fill(false);
    JWWwid.fill(kWidthUnchanged);
}

void ReadSettingsLines(Settings& s, const std::vector<std::u16string>& lines) {
    const std::size_t n = std::min<std::size_t>(lines.size(), kSettingsLines);
    for (std::size_t i = 0; i < n; ++i) {
        const std::u16string& line = lines[i];
        const std::size_t no = i + 1;
        if (no == 1) {
            s.Fmx = TxtToInt(line);
        } else if (no == 2) {
            s.Fmy = TxtToInt(line);
        } else if (no <= 5) {
            s.JWWchk[no - 2] = TxtToFlg(line);
        } else if (no <= 54) {
            s.JWWwid[no - 5] = ClampWidth(TxtToInt(line));
        } else {
            s.SetFName = line;
        }
    }
}

void ClampWidths(Settings& s) {
    for (int32_t r = 1; r <= kRows; ++r)
        s.JWWwid[static_cast<std::size_t>(r)] = ClampWidth(s.JWWwid[static_cast<std::size_t>(r)]);
}

std::vector<std::u16string> SettingsLines(const Settings& s) {
    std::vector<std::u16string> lines;
    lines.reserve(kSettingsLines);
    lines.push_back(IntToTxt(s.Fmx));
    lines.push_back(IntToTxt(s.Fmy));
    for (int k = kKindLines; k <= kKindArcs; ++k) lines.push_back(FlgToTxt(s.JWWchk[k]));
    for (int32_t r = 1; r <= kRows; ++r)
        lines.push_back(IntToTxt(s.JWWwid[static_cast<std::size_t>(r)]));
    lines.push_back(s.SetFName);
    return lines;
}

void OpenDatFile(Settings& s, const std::u16string& path) {
    // The reset comes before both early returns, so after a failed load only SetFName survives
    // from the previous settings.
    s.SetDefaults();
    if (!FileExist(path)) return;
    const auto file = textfile::Load(ToPath(path));
    if (!file) return;
    ReadSettingsLines(s, file->lines);
}

bool SaveDatFile(Settings& s, const std::u16string& path) {
    ClampWidths(s);
    const std::vector<std::u16string> lines = SettingsLines(s);
    return textfile::Save(ToPath(path), lines.data(), lines.size(), textfile::Encoding::Utf8);
}

namespace {

// Where a path's name part begins: after the last separator of the platform's paths, which
// are "/" everywhere and "\" too where it is the preferred one.
std::size_t NameStart(std::u16string_view path) {
    constexpr std::u16string_view kSeparators =
        std::filesystem::path::preferred_separator == '/' ? u"/" : u"/\\";
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::u16string DatFilePath(std::u16string_view exePath) {
    const std::size_t nameAt = NameStart(exePath);
    const std::size_t dot = exePath.find_last_of(u'.');
    // The dot must lie beyond the first character of the name. In "/opt/v1.2/q907" the last dot
    // belongs to the folder, so ".dat" is appended; a name such as ".q907" also counts as having
    // no extension.
    const bool hasExt = dot != std::u16string_view::npos && dot > nameAt;
    std::u16string p(hasExt ? exePath.substr(0, dot) : exePath);
    p += u".dat";
    return p;
}

std::u16string FolderPart(std::u16string_view path) {
    return std::u16string(path.substr(0, NameStart(path)));
}

std::u16string NamePart(std::u16string_view path) {
    return std::u16string(path.substr(NameStart(path)));
}

bool HasSetExtension(std::u16string_view path) {
    const std::u16string name = NamePart(path);
    const std::size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos) return false;
    return TxtUpper(std::u16string_view(name).substr(dot)) == u".SET";
}

}  // namespace linewidth
