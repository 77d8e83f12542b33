/*
 * Helpers for the tests: temporary folders, whole-file reading and writing, settings and UTF-16
 * byte strings, path conversion, program runs and a simulated Esc key. Process and platform work
 * is passed on to the support functions, while file errors in ReadAll and WriteAll are reported as
 * test failures without stopping the test. Temporary names come from FreshTempPath, which both
 * TempDir and Run use. The Esc simulation keeps its state in file-level variables, so one
 * EscapeFrom should be alive at a time.
 */
#include "Support.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <system_error>

#include "MyFunc.h"
#include "support/Process.h"

namespace fs = std::filesystem;

namespace q907test {

namespace {

// Test names carry '/' and other characters a file name cannot hold.
std::string FileNamePart(std::string_view s) {
    std::string out;
    for (const char c : s) {
        // Judged byte by byte, so a multi-byte character becomes several underscores. Different
        // names can end up equal, as "a/b" and "a.b" do; the counter in FreshTempPath keeps their
        // paths apart.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out;
}

// Unique within the process: a test may hold more than one folder.
fs::path FreshTempPath(std::string_view what) {
    // The process id separates test programs running at the same time; the counter separates paths
    // within one of them.
    static std::atomic<unsigned> next{0};
    return fs::temp_directory_path() /
           ("q907-" + FileNamePart(what) + "-" + std::to_string(support::ProcessId()) + "-" +
            std::to_string(next++));
}

}  // namespace

TempDir::TempDir() {
    // Null when no test is running, for instance when the folder is made outside a test body.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test =
        info == nullptr ? "suite" : std::string(info->test_suite_name()) + "." + info->name();
    path_ = FreshTempPath(test);
    // Process ids are reused, so a folder left by an earlier run may have this very name.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    fs::remove_all(path_, ec);
}

fs::path TempDir::operator/(std::string_view name) const {
    return path_ / PathOf(name);
}

std::vector<std::string> TempDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(Utf8(e.path().filename()));
    // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A file that cannot be opened also yields no bytes, so the stream is checked to tell it from
    // an empty file.
    if (!in.is_open() || in.bad()) {
        ADD_FAILURE() << "cannot read " << Utf8(p);
        return {};
    }
    return bytes;
}

void WriteAll(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that shows up only then is still seen by the
    // test below.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << Utf8(p);
}

std::string SettingsBytes(int x, int y, bool lines, bool circles, bool arcs,
                          const std::map<int, int>& widths, std::string_view name) {
    // After the byte order mark come 55 lines: x, y, three flags, 49 widths and the name.
    std::string b = "\xEF\xBB\xBF";
    b += std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n";
    for (bool f : {lines, circles, arcs}) b += f ? "1\r\n" : "0\r\n";
    for (int row = 1; row <= 49; ++row) {
        // Rows absent from the map are written as -1; keys outside 1 to 49 are ignored.
        const auto it = widths.find(row);
        b += std::to_string(it == widths.end() ? -1 : it->second) + "\r\n";
    }
    return b.append(name).append("\r\n");
}

std::vector<std::string> SettingsFileLines(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        // Without a further line feed, find gives npos and the rest is the last line. "a\r\nb"
        // gives "a" and "b"; a final line feed adds no empty line.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        // Skips the line feed too; the bound matters for a last line without one, where end + 1 is
        // past the end.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return lines;
}

fs::path PathOf(std::string_view utf8) {
    // A path made from char8_t text is read as UTF-8 on every platform; from plain char, Windows
    // would use its code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::u16string U16(const fs::path& p) {
    return p.u16string();
}

std::string Utf16(std::u16string_view s, bool bigEndian) {
    // The byte order mark comes first, so "A" is FE FF 00 41 in big-endian order and FF FE 41 00
    // in little-endian.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : s) {
        const char hi = static_cast<char>(c >> 8);
        const char lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

fs::path CliPath() {
    return PathOf(Q907_BIN_DIR) / PathOf("q907-cli" + std::string(support::kExeSuffix));
}

RunResult Run(const fs::path& program, const std::vector<std::string>& args) {
    // The outputs go to files rather than pipes: nothing to drain while the program runs.
    const fs::path out = FreshTempPath("stdout"), err = FreshTempPath("stderr");
    RunResult r;
    r.status = support::RunProcess(program, args, out, err);
    // Read only after the program has run; an output file that cannot be opened fails the test
    // here.
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(err, ec);
    return r;
}

RunResult RunCli(const std::vector<std::string>& args) {
    return Run(CliPath(), args);
}

int RunInterrupted(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::function<bool()>& ready, int how) {
    return support::RunInterrupted(program, args, ready, how);
}

std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
    std::vector<std::string> names = support::FolderNames(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool RemoveEmptyFolder(const std::filesystem::path& dir) {
    return support::RemoveEmptyFolder(dir);
}

std::shared_ptr<void> HoldFile(const std::filesystem::path& p, int share) {
    return support::HoldFile(p, share);
}

bool IsWindows() {
    return support::kWindows;
}

std::shared_ptr<void> OnOneProcessor() {
    return support::OnOneProcessor();
}

namespace {
int g_polls = 0;
int g_pressedFrom = 0;
bool ProbeEsc() {
    ++g_polls;
    // With g_pressedFrom at 3, polls 1 and 2 answer false and all later ones true; 0 or less means
    // never pressed.
    return g_pressedFrom > 0 && g_polls >= g_pressedFrom;
}
}  // namespace

EscapeFrom::EscapeFrom(int n) {
    // Both values are set before the probe is installed, so its first call already counts from
    // zero.
    g_polls = 0;
    g_pressedFrom = n;
    SetEscProbe(&ProbeEsc);
}

EscapeFrom::~EscapeFrom() {
    // The count is left alone, so Polls still gives it until the next EscapeFrom resets it.
    SetEscProbe(nullptr);
}

int EscapeFrom::Polls() {
    return g_polls;
}

bool MakeFifo(const fs::path& p) {
    return support::MakeFifo(p);
}

::testing::AssertionResult HasCodePage932() {
    const unsigned cp = support::SystemCodePage();
    // A code page of 0 passes as well as 932; any other value fails with the message below.
    if (cp == 0 || cp == 932) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the system code page is " << cp
           << ", not 932: run the tests under a Japanese locale (LANG=ja_JP.UTF-8 for Wine)";
}

}  // namespace q907test
