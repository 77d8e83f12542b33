// q907-cli dump: reads an exchange file and prints the whole store as one JSON object.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "StoreJson.h"
#include "TextFile.h"

namespace {

struct DumpOptions {
    std::string file;
    int indent = -1;
};

int RunDump(const DumpOptions& o) {
    // The library reads a missing or unreadable file as an empty drawing without a word; the
    // program says why instead.
    const std::u16string fn = FromUtf8(o.file);
    std::error_code ec;
    if (std::filesystem::is_directory(Utf8Path(o.file), ec)) {
        std::cerr << "q907-cli dump: " << o.file << ": is a directory\n";
        return 2;
    }
    std::string bytes;
    if (!FileExist(fn)) {
        std::cerr << "q907-cli dump: " << o.file << ": no such file\n";
        return 2;
    }
    if (!textfile::ReadBytes(Utf8Path(o.file), bytes)) {
        std::cerr << "q907-cli dump: " << o.file << ": cannot be read\n";
        return 2;
    }
    // The byte-order mark alone decides the encoding.
    textfile::Encoding enc = textfile::Encoding::Cp932;
    textfile::Decode(std::string_view(bytes).substr(0, 3), enc);
    bytes.clear();
    bytes.shrink_to_fit();

    auto store = std::make_unique<TJGdata>();
    store->OpenTempFile(fn);
    nlohmann::ordered_json j = StoreToJson(*store);
    store.reset();
    j["encoding"] = textfile::EncodingName(enc);

    std::string out = j.dump(o.indent, ' ', false, nlohmann::json::error_handler_t::replace);
    j = nullptr;
    out.push_back('\n');
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::cerr << "q907-cli dump: cannot write to standard output\n";
        return 1;
    }
    return 0;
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
