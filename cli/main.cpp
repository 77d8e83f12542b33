// q907-cli: the exchange library and the line width changer from the command line.
#include <algorithm>
#include <string>
#include <vector>

#include "Commands.h"
#include "Platform.h"

int main(int argc, char** argv) {
    platform::LargeHeapPages();
    CLI::App app{
        "q907-cli: read, re-emit, draw and change line widths of exchange files (JWC_TEMP.TXT)"};
    app.set_version_flag("--version", "q907-cli " Q907_VERSION);
    app.require_subcommand(1);
    app.failure_message(CLI::FailureMessage::help);
    // "/folder/file" is a file name on every platform, never an option.
    app.allow_windows_style_options(false);
    int status = 0;
    AddEmitCommand(app, status);
    AddDumpCommand(app, status);
    AddLineWidthCommands(app, status);
    AddRenderCommand(app, status);
    platform::UseBinaryStdio();
    // CLI11 takes the arguments after the program's name, last first.
    std::vector<std::string> args = platform::ArgumentsUtf8(argc, argv);
    if (!args.empty()) {
        app.name(args.front());
        args.erase(args.begin());
    }
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    return status;
}
