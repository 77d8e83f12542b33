// q907-cli census and apply: the line width changer without its window.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Census.h"
#include "Commands.h"
#include "Io.h"
#include "JwwGaibu.h"
#include "LineTypes.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Settings.h"
#include "WidthJob.h"

namespace fs = std::filesystem;

namespace {

// The folder of the running program, where the dialog finds JWC_TEMP.TXT.
fs::path ExeFolder() {
    // The error_code overload of current_path does not throw. If the program's path is unknown and
    // the current folder cannot be read either, the result is an empty path, and the default
    // drawing name becomes a plain relative JWC_TEMP.TXT.
    const fs::path exe = platform::ProgramPath();
    std::error_code ec;
    return exe.empty() ? fs::current_path(ec) : exe.parent_path();
}

// Filled by CLI11 while it parses, then read by RunCensus from the subcommand's callback.
struct CensusOptions {
    std::string file;
    bool json = false;
};

std::string CensusText(const linewidth::Census& c) {
    std::string out;
    // The three-line header just fits. Each line is at most 9 characters of label, 11 of a 32-bit
    // number such as -2147483648 and a newline, so 3 * 21 = 63 plus the closing zero. A longer
    // label or a fourth line needs a larger buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "lines    %d\ncircles  %d\narcs     %d\n", c.lines, c.circles,
                  c.arcs);
    out += buf;
    out += "row  ltp  count  title\n";
    // Rows count from 1, so rows[0] is not printed and the array needs kRows + 1 places.
    for (int32_t row = 1; row <= linewidth::kRows; ++row) {
        std::snprintf(buf, sizeof buf, "%3d  %3d  %5d  ", row, linewidth::RowToLtp(row),
                      c.rows[static_cast<std::size_t>(row)]);
        out += buf;
        // The title is appended to the string and not formatted through buf, where snprintf would
        // cut a long one short.
        out += ToUtf8(linewidth::RowTitle(row));
        out += '\n';
    }
    return out;
}

std::string CensusJson(const linewidth::Census& c) {
    // The ordered variant writes keys in the order they are assigned; plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json j;
    j["lines"] = c.lines;
    j["circles"] = c.circles;
    j["arcs"] = c.arcs;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int32_t row = 1; row <= linewidth::kRows; ++row) {
        rows.push_back({{"row", row},
                        {"ltp", linewidth::RowToLtp(row)},
                        {"count", c.rows[static_cast<std::size_t>(row)]},
                        {"title", ToUtf8(linewidth::RowTitle(row))}});
    }
    j["rows"] = std::move(rows);
    return j.dump(2) + "\n";
}

// Exit status 2 means the drawing could not be read, 1 that the result did not all reach standard
// output.
int RunCensus(const CensusOptions& o) {
    auto jg = std::make_unique<TJGdata>();
    if (!ReadDrawing("census", o.file, *jg)) return 2;
    const linewidth::Census c = linewidth::TakeCensus(*jg);
    return WriteStdout("census", o.json ? CensusJson(c) : CensusText(c)) ? 0 : 1;
}

// An empty file or out means the option was not given; RunApply puts the defaults in. The parser
// requires settings.
struct ApplyOptions {
    std::string file;
    std::string settings;
    std::string out;
};

int RunApply(const ApplyOptions& o) {
    // u8string gives char8_t units, copied here into a plain std::string, so that the default name
    // passes through FromUtf8 just as a name from the command line does.
    const std::u8string beside = (ExeFolder() / "JWC_TEMP.TXT").u8string();
    const std::string file = o.file.empty() ? std::string(beside.begin(), beside.end()) : o.file;
    // This must follow the choice of file. With neither name given, the drawing beside the program
    // is both read and written.
    const std::string out = o.out.empty() ? file : o.out;
    // Both files are checked before any work is done. OpenDatFile's outcome is not examined below,
    // so a missing settings file has to be caught here.
    if (!NeedFile("apply", "settings file", o.settings)) return 2;
    if (!NeedFile("apply", "drawing", file)) return 2;

    linewidth::Settings s;
    linewidth::OpenDatFile(s, FromUtf8(o.settings));
    const linewidth::ApplyResult r = linewidth::Apply(s, FromUtf8(file), FromUtf8(out));
    // Input that cannot be used exits with 2; a refusal, a failed write or a drawing changed
    // meanwhile exits with 1. The switch has no default label, so compilers can warn when a new
    // Status is left out.
    switch (r.status) {
        case linewidth::ApplyResult::Status::Written:
            return 0;
        case linewidth::ApplyResult::Status::Refused:
            std::cerr << ToUtf8(r.message) << "\n";
            return 1;
        case linewidth::ApplyResult::Status::ReadFailed:
            // Read whole, but with a text that could not be written back as it is.
            if (r.read.ok()) {
                std::cerr << "q907-cli apply: " << file << ": " << ToUtf8(r.message) << "\n";
            } else {
                TellUnread("apply", file, r.read);
            }
            return 2;
        case linewidth::ApplyResult::Status::WriteFailed:
            std::cerr << "q907-cli apply: " << out << ": cannot be written\n";
            return 1;
        case linewidth::ApplyResult::Status::Changed:
            std::cerr << "q907-cli apply: " << out
                      << ": changed by another program after it was read; not written over, it is "
                         "as that program left it\n";
            return 1;
    }
    return 1;
}

}  // namespace

// The parser keeps references to the option fields and runs the callbacks after this function has
// returned. Each callback therefore holds its options by shared_ptr, while status is held by
// reference and must outlive the parse.
void AddLineWidthCommands(CLI::App& app, int& status) {
    auto c = std::make_shared<CensusOptions>();
    CLI::App* census = app.add_subcommand(
        "census", "Count the lines, full circles and arcs of an exchange file per line type");
    census->add_option("FILE", c->file, "exchange file to read")->required();
    census->add_flag("--json", c->json, "print JSON instead of a table");
    census->callback([c, &status] { status = RunCensus(*c); });

    auto a = std::make_shared<ApplyOptions>();
    CLI::App* apply = app.add_subcommand(
        "apply",
        "Change line widths as the dialog's OK does, with the flags and widths of a settings "
        "file; a refusal prints the dialog's message and exits 1");
    apply->add_option("FILE", a->file,
                      "exchange file to read (default: JWC_TEMP.TXT beside this program)");
    apply->add_option("--settings", a->settings, "settings file (.set or .dat)")->required();
    apply->add_option("-o,--output", a->out, "file to write (default: FILE itself)");
    apply->callback([a, &status] { status = RunApply(*a); });
}
