// q907-cli dump: reads an exchange file and prints the whole store as one JSON object.
#include <memory>
#include <string>

#include "Commands.h"
#include "Io.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "StoreJson.h"
#include "TextFile.h"

namespace {

struct DumpOptions {
    std::string file;
    // A negative indent makes nlohmann's dump write everything on one line, while 0 already breaks
    // lines, without indenting them.
    int indent = -1;
};

int RunDump(const DumpOptions& o) {
    auto store = std::make_unique<TJGdata>();
    if (!ReadDrawing("dump", o.file, *store)) return 2;
    nlohmann::ordered_json j = StoreToJson(*store);
    j["encoding"] = textfile::EncodingName(store->TempEncoding);
    // The JSON holds all that is still needed, so the store is freed before the text is built,
    // which keeps the two from adding up in memory. The JSON goes the same way before writing.
    store.reset();

    // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler
    // would throw and lose the whole dump.
    std::string out = j.dump(o.indent, ' ', false, nlohmann::json::error_handler_t::replace);
    j = nullptr;
    out.push_back('\n');
    return WriteStdout("dump", out) ? 0 : 1;
}

}  // namespace

void AddDumpCommand(CLI::App& app, int& status) {
    auto o = std::make_shared<DumpOptions>();
    CLI::App* cmd = app.add_subcommand(
        "dump", "Read an exchange file and print everything it put into the store as JSON");
    cmd->add_option("FILE", o->file, "exchange file to read")->required();
    cmd->add_option("--indent", o->indent,
                    "indent nested JSON by this many spaces (default: one line)")
        ->check(CLI::Range(0, 16));
    cmd->callback([o, &status] { status = RunDump(*o); });
}
