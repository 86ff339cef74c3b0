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

// What a conversion promises of the files that are there, as the help
// says it.
inline constexpr char kOutputsHelp[] = R"(Nothing is destroyed:
  An output never replaces an input of the run. In an output folder it replaces only an
  earlier output of the same document, known by the extended attribute user.xyw.source that
  each output carries; a file of yours there keeps its name and the output takes another (the
  manifest's clash). -o FILE replaces FILE, unless -n. Files are written under a temporary
  name and renamed into place when complete; a device, a FIFO, /dev/stdout or /dev/fd/N is
  written into as it is. Ended by a signal, the tool removes its temporary files first.)";

// The group of the options that every conversion command shares, as the
// help lists them.
inline constexpr char kSharedOptions[] = "Options of text, html, odt, epub, docx and pdf";

// Adds the options that every conversion command shares, in the group
// kSharedOptions.
void addConvertOptions(CLI::App &command, ConvertOptions &options);

// Converts every input; returns the exit status (exit_status.h).
int runConversion(const render::OutputFormat &format, const ConvertOptions &options);

} // namespace xyw::cli
