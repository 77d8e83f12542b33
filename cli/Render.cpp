// q907-cli render: the drawing as an SVG picture, and with a settings file the drawing after the
// widths change, with what changes marked.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
#include "Io.h"
#include "JwwGaibu.h"
#include "LineTypes.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Settings.h"
#include "SvgPicture.h"
#include "TextFile.h"
#include "WidthJob.h"

namespace {

// sideBySide and changedOnly have a meaning only with settings, and the parser refuses them
// without it; keepCovered stands alone.
struct RenderOptions {
    std::string file;
    std::string out;
    std::string settings;
    bool sideBySide = false;
    bool changedOnly = false;
    bool keepCovered = false;
};

// Writes the picture to out: standard output, a device or pipe as it is, or a file replaced as a
// whole (a failed write leaves it as it was).
bool WritePicture(render::SvgPicture& pic, const std::string& out) {
    // One producer serves both kinds of output. It hands the picture over piece by piece, so the
    // whole SVG need not be held in one string here.
    const auto fill = [&](std::string& buf) { return pic.Next(buf, textfile::kWritePiece); };
    if (IsStreamOutput(out)) return WriteStream("render", out, fill);
    const std::filesystem::path path = Utf8Path(out);
    // The folder test comes first, so that no write is tried on a folder; both failures then share
    // the message below.
    if (platform::KindOf(path) != platform::FileKind::Folder && textfile::WritePieces(path, fill)) {
        return true;
    }
    std::cerr << "q907-cli render: cannot write " << out << "\n";
    return false;
}

// The settings file is looked for before the drawing is read, so a mistyped name fails early.
// Status 2 stands for unusable input, 1 for refused settings or a failed write.
int RunRender(const RenderOptions& o) {
    if (!o.settings.empty() && !NeedFile("render", "settings file", o.settings)) return 2;
    auto jg = std::make_unique<TJGdata>();
    if (!ReadDrawing("render", o.file, *jg)) return 2;

    render::Options opt;
    // Declared outside the if because opt.before points to it: it has to live until WritePicture
    // has finished, and moving opt into the picture moves only the pointer.
    render::EarlierWidths before;
    if (!o.settings.empty()) {
        // The widths after the change are the ones apply writes: the same checks, the same rule.
        linewidth::Settings s;
        linewidth::OpenDatFile(s, FromUtf8(o.settings));
        linewidth::Settings job;
        // s holds the settings as read and job receives what TakeSettings makes of them. job is
        // used only after the verdict accepts.
        const linewidth::Verdict v = linewidth::TakeSettings(s, job);
        if (!v.accepted) {
            std::cerr << ToUtf8(v.message) << "\n";
            return 1;
        }
        // The order matters: the widths are taken before ApplyWidthRule works on the same store.
        // The other way round, before and after would be equal and nothing would be marked as
        // changed.
        before = render::TakeWidths(*jg);
        linewidth::ApplyWidthRule(*jg, job.JWWchk, job.JWWwid);
        opt.before = &before;
        opt.sideBySide = o.sideBySide;
        opt.changedOnly = o.changedOnly;
        // A line type without a row of its own (LtpToRow gives 0 or less) gets an empty name, so
        // RowTitle is asked only for positive rows.
        opt.lineTypeName = [](int32_t ltp) {
            const int32_t row = linewidth::LtpToRow(ltp);
            return row > 0 ? linewidth::RowTitle(row) : std::u16string();
        };
    }
    // Set outside the if, since it applies to a plain picture as well.
    opt.keepCovered = o.keepCovered;
    render::SvgPicture pic(*jg, std::move(opt));
    return WritePicture(pic, o.out) ? 0 : 1;
}

}  // namespace

void AddRenderCommand(CLI::App& app, int& status) {
    auto o = std::make_shared<RenderOptions>();
    CLI::App* cmd = app.add_subcommand(
        "render",
        "Draw an exchange file as an SVG picture (UTF-8, self-contained), fitted to 1000 px "
        "whatever its units, y up. A line width w (1/100 mm) is a pen of 0.6 px + 5 px per mm "
        "up to 2 mm, beyond growing with the square root; dashes scale with the stroke; light "
        "colours are darkened to 3:1 contrast on white; texts keep their width and spacing and "
        "are at least 8 px high. The SVG's opening comment gives the rules. With --settings the "
        "widths are those apply would write, and lines, circles and arcs whose width changes "
        "are drawn on top over a yellow highlight and listed in a legend");
    cmd->add_option("FILE", o->file, "exchange file to read")->required();
    cmd->add_option("-o,--output", o->out,
                    "SVG file to write (replaced as a whole; a failed write leaves it as it "
                    "was); '-' or none: standard output");
    // The option's pointer is kept for the two flags below. Using either without --settings is a
    // parse error, which main turns into exit status 2.
    CLI::Option* settings = cmd->add_option(
        "--settings", o->settings,
        "settings file (.set or .dat): draw the drawing after its widths are applied");
    cmd->add_flag("--side-by-side", o->sideBySide, "the drawing before and after, side by side")
        ->needs(settings);
    cmd->add_flag("--changed-only", o->changedOnly, "dim what does not change")->needs(settings);
    cmd->add_flag("--keep-covered", o->keepCovered,
                  "draw every entity: from 32768 entities, what later paint covers wholly is "
                  "left out (no pixel changes, the picture opens faster)");
    cmd->callback([o, &status] { status = RunRender(*o); });
}
