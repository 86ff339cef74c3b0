// Converting one file or many: the inputs (files, and the regular files at
// the top level of a directory), where each output goes, worker threads,
// the progress bar and the summary.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace xyw::cli {

enum class OutputFormat { Text, Html, Odt, Epub, Docx, Pdf };

struct ConvertOptions {
  std::vector<std::string> inputs;
  std::string output; // empty: standard output (one input only)
  unsigned jobs = 1;
  std::string date; // YYYY-MM-DD; empty: today
  bool placeholders = false;
};

// Adds the options that text and html share to a subcommand.
void addConvertOptions(CLI::App &command, ConvertOptions &options);

// Converts every input; returns the exit status: 0 when every file
// converted, 1 when one failed, 2 for a usage error.
int runConversion(OutputFormat format, const ConvertOptions &options);

} // namespace xyw::cli
