// xyw probe: what each file is, told from its first bytes.
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "batch_inputs.h"
#include "commands.h"
#include "content_check.h"
#include "exit_status.h"

namespace xyw::cli {

namespace {

struct ProbeOptions {
  std::vector<std::string> files;
  bool recursive = false;
  bool hidden = false;
  bool json = false;
};

int runProbe(const ProbeOptions &options) {
  if (const std::string twice = streamNamedTwice(options.files); !twice.empty()) {
    std::fprintf(stderr, "xyw: %s\n", twice.c_str());
    return kExitUsage;
  }
  InputSelection selection;
  selection.recursive = options.recursive;
  selection.hidden = options.hidden;
  CollectedInputs found = collectInputs(options.files, selection);
  int status = kExitOk;
  for (const std::string &e : found.errors) {
    std::fprintf(stderr, "xyw: %s\n", e.c_str());
    status = kExitFailed;
  }
  for (const Input &in : found.inputs) {
    std::string head, error;
    bool whole = false;
    if (in.standardInput) {
      head.resize(host::kContentSampleSize + 1);
      const std::size_t n = std::fread(head.data(), 1, head.size(), stdin);
      whole = n <= host::kContentSampleSize;
      head.resize(std::min(n, host::kContentSampleSize));
    } else if (!readSample(in.path, head, whole, error)) {
      std::fprintf(stderr, "xyw: %s\n", error.c_str());
      status = kExitFailed;
      continue;
    }
    const host::ContentCheck check = host::checkContent(head, whole);
    if (options.json) {
      nlohmann::ordered_json j{{"file", in.display},
                               {"document", check.document()},
                               {"kind", host::contentKindName(check.kind)},
                               {"confidence", host::confidenceName(check.confidence)},
                               {"reason", check.reason},
                               {"commands", check.knownCommands},
                               {"unknown_commands", check.unknownCommands},
                               {"end_mark", check.endMark}};
      std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    } else {
      std::printf("%s: %s%s, %s confidence: %s\n", in.display.c_str(),
                  host::contentKindName(check.kind), check.document() ? "" : " (not converted)",
                  host::confidenceName(check.confidence), check.reason.c_str());
    }
  }
  std::fflush(stdout);
  return status;
}

} // namespace

void addProbeCommand(CLI::App &app) {
  auto options = std::make_shared<ProbeOptions>();
  CLI::App *probe = app.add_subcommand(
      "probe", "Say what each file is, from its first bytes: a XyWrite document (with how sure "
               "that is and why), plain text, or a program, spreadsheet, archive, picture, "
               "script or other binary that text and html skip");
  probe->add_option("FILE", options->files, "Files, \"-\" for standard input, or folders")
      ->required();
  probe->add_flag("-r,--recursive", options->recursive, "Look into subfolders too");
  probe->add_flag("--hidden", options->hidden, "Look at hidden files and folders too");
  probe->add_flag("--json", options->json, "One JSON object a line");
  probe->callback([options] {
    const int status = runProbe(*options);
    if (status != 0)
      throw CLI::RuntimeError(status);
  });
}

} // namespace xyw::cli
