// q907-cli emit: reads an exchange file and writes every entity back through the re-emission,
// optionally overriding attributes of all of them ("move everything to layer group 3").
#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
#include "Io.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

// Filled by the command line parser and read once by RunEmit. The defaults leave every stored
// attribute as it was read.
struct EmitOptions {
    std::string file;
    std::string out;
    bool polylines = false;
    // Overrides a1..a8 of the re-emission; -1 (0 for the RGB colour) leaves the stored value.
    int32_t layerGroup = -1, layer = -1, colour = -1, lineType = -1, width = -1;
    int32_t textColour = -1, textCc = -1, solidRgb = 0;
};

// The order is fixed: read the drawing, S_Init, re-emit into the store's output, then take that
// output as bytes or save it. Returns 2 when the drawing cannot be read and 1 when the output
// cannot be written.
int RunEmit(const EmitOptions& o) {
    auto store = std::make_unique<TJGdata>();
    if (!ReadDrawing("emit", o.file, *store)) return 2;
    store->S_Init();
    if (o.polylines) {
        // All eight arguments are int32_t, so two swapped ones would still compile. Keep them in
        // the order of a1..a8, here and in the S_EntAll call.
        store->S_EntAllp(o.layerGroup, o.layer, o.colour, o.lineType, o.width, o.textColour,
                         o.textCc, o.solidRgb);
    } else {
        store->S_EntAll(o.layerGroup, o.layer, o.colour, o.lineType, o.width, o.textColour,
                        o.textCc, o.solidRgb);
    }

    // A device or pipe cannot be replaced as a whole, so its bytes are written straight to it. An
    // ordinary file goes through SaveTempFile.
    if (IsStreamOutput(o.out)) {
        std::string bytes = store->TempFileBytes();
        bool given = false;
        return WriteStream("emit", o.out,
                           [&](std::string& piece) {
                               // WriteStream calls this until it returns false. The first call
                               // moves all the bytes into piece and returns true through the
                               // assignment; the second finds given set and ends the loop. Without
                               // the flag it would go on handing over emptied strings for ever.
                               if (given) return false;
                               piece = std::move(bytes);
                               return given = true;
                           })
                   ? 0
                   : 1;
    }
    if (!store->SaveTempFile(FromUtf8(o.out))) {
        std::cerr << "q907-cli emit: cannot write " << o.out << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

void AddEmitCommand(CLI::App& app, int& status) {
    // The callback runs during parsing, after this function has returned. Its copy of the shared
    // pointer keeps the options alive until then, and the parser writes through references into
    // the same object. status is held by reference, so the caller's variable must outlive the
    // parse.
    auto o = std::make_shared<EmitOptions>();
    CLI::App* cmd = app.add_subcommand(
        "emit",
        "Read an exchange file and write its entities back (blocks excepted), optionally "
        "overriding attributes of every entity");
    cmd->add_option("FILE", o->file, "exchange file to read")->required();
    cmd->add_option("-o,--output", o->out,
                    "file to write (replaced as a whole; a failed write leaves it as it was); "
                    "'-' or none: standard output");
    cmd->add_flag("--polylines", o->polylines,
                  "write polyline members as pl ... # blocks after the other entities");
    cmd->add_option("--layer-group", o->layerGroup, "layer group 0..15 for every entity");
    cmd->add_option("--layer", o->layer, "layer 0..15 for every entity");
    cmd->add_option("--colour", o->colour,
                    "colour number for every entity (10: solids take --solid-rgb)");
    cmd->add_option("--line-type", o->lineType, "line type for lines, circles, arcs, dimensions");
    cmd->add_option("--width", o->width,
                    "line width 0..30000 (written only when the file has "
                    "width records)");
    cmd->add_option("--text-colour", o->textColour,
                    "text colour: texts are written in the free style with this colour");
    cmd->add_option("--text-cc", o->textCc, "cc value 0..8 of texts");
    cmd->add_option("--solid-rgb", o->solidRgb,
                    "RGB colour (red + green*256 + blue*65536) of solids, with --colour 10");
    cmd->callback([o, &status] { status = RunEmit(*o); });
}
