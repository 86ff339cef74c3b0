// The subcommands of xyw. Each lives in its own file and adds itself to
// the application; main.cpp calls every add function once.
#pragma once

#include <CLI/CLI.hpp>

namespace xyw::cli {

// xyw dump FILE [--json]: every token of the main text, then of each
// announced header and footer.
void addDumpCommand(CLI::App &app);

// xyw text, html, odt, epub, docx, pdf FILE... [-o OUT]: one command per
// output format of this build (render/formats.h).
void addConversionCommands(CLI::App &app);

// xyw probe FILE...: what each file is.
void addProbeCommand(CLI::App &app);

} // namespace xyw::cli
