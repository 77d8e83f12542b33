// q907-cli: the exchange library and the line width changer from the command line.
#include "Commands.h"

int main(int argc, char** argv) {
    CLI::App app{"q907-cli: read, re-emit and change line widths of exchange files (JWC_TEMP.TXT)"};
    app.require_subcommand(1);
    app.failure_message(CLI::FailureMessage::help);
    int status = 0;
    AddEmitCommand(app, status);
    AddDumpCommand(app, status);
    AddLineWidthCommands(app, status);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    return status;
}
