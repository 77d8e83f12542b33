// Subcommands of q907-cli. Each Add* registers its subcommand on the app; the callback sets
// `status` to the process exit status.
#pragma once

#include <CLI/CLI.hpp>

void AddEmitCommand(CLI::App& app, int& status);
void AddDumpCommand(CLI::App& app, int& status);
void AddLineWidthCommands(CLI::App& app, int& status);
