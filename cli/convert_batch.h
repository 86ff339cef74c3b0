// Converting one document or a whole archive, for every output format
// alike: the inputs (files, standard input, folders and their trees),
// where each output goes (never onto an input of the run, through links
// and into special files), worker threads, the manifest, what the user is
// told, and the exit status.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "output_format.h"

namespace xyw::cli {

struct ConvertOptions {
  std::vector<std::string> inputs;
  std::string output; // empty or "-": standard output (one input only)
  unsigned jobs = 1;
  std::string date; // YYYY-MM-DD, or "mtime"; empty: today
  bool placeholders = false;
  bool recursive = false;
  std::vector<std::string> include, exclude;
  bool hidden = false;
  bool all = false; // convert files that are no documents too
  bool noClobber = false;
  std::string manifest;
  bool dryRun = false;
  bool quiet = false;
  bool verbose = false;
  bool salvage = false;
  unsigned timeout = 300; // docx, pdf: seconds LibreOffice may take over one document
};

// Adds the options that every conversion command shares.
void addConvertOptions(CLI::App &command, ConvertOptions &options);

// Converts every input; returns the exit status (exit_status.h).
int runConversion(OutputFormat format, const ConvertOptions &options);

} // namespace xyw::cli
