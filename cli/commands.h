// The subcommands of xyw. Each lives in its own file and adds itself to
// the application; main.cpp calls every add function once.
#pragma once

#include <CLI/CLI.hpp>

namespace xyw::cli {

// xyw dump FILE [--json]: every token of the main text, then of each
// announced header and footer.
void addDumpCommand(CLI::App &app);

// xyw text FILE... [-o OUT]: UTF-8 plain text.
void addTextCommand(CLI::App &app);

// xyw html FILE... [-o OUT]: standalone HTML5 pages.
void addHtmlCommand(CLI::App &app);

// xyw probe FILE...: what each file is.
void addProbeCommand(CLI::App &app);

// xyw odt, epub, docx, pdf FILE... [-o OUT]: documents for word processors
// (in builds with the librevenge interface).
void addDocumentCommands(CLI::App &app);

} // namespace xyw::cli
