// Subcommands of q907-cli. Each Add* registers its subcommand on the app; the callback sets
// `status` to the process exit status.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

#include "MyFunc.h"

// A file name from the command line (UTF-8) as the platform's path.
inline std::filesystem::path Utf8Path(const std::string& name) {
    return ToPath(FromUtf8(name));
}

void AddEmitCommand(CLI::App& app, int& status);
void AddDumpCommand(CLI::App& app, int& status);
void AddLineWidthCommands(CLI::App& app, int& status);
void AddRenderCommand(CLI::App& app, int& status);
