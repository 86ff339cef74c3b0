// xyw probe: what each file is, told from its first bytes.
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "batch_inputs.h"
#include "commands.h"
#include "content_check.h"
#include "document_source.h"
#include "exit_status.h"
#include "reporter.h"
#include "shown_names.h"

namespace xyw::cli {

namespace {

// Filled in by the command line parser through the bindings made in addProbeCommand, then read by
// runProbe once parsing is done.
struct ProbeOptions {
  std::vector<std::string> files;
  bool recursive = false;
  bool hidden = false;
  bool json = false;
};

// One file's line: what it is, how sure that is, and why.
std::string probeLine(const Input &in, const host::ContentCheck &check, bool json) {
  if (json) {
    nlohmann::ordered_json j{{"file", shownName(in.display)}};
    if (const std::string bytes = nameBytes(in.display); !bytes.empty())
      j["file_base64"] = bytes;
    j.update({{"document", check.document()},
              {"kind", host::contentKindName(check.kind)},
              {"confidence", host::confidenceName(check.confidence)},
              {"reason", check.reason},
              {"commands", check.knownCommands},
              {"unknown_commands", check.unknownCommands},
              {"end_mark", check.endMark}});
    return j.dump();
  }
  // What a conversion does with it: an empty file is converted only when
  // named.
  const char *fate = !check.document()                        ? " (not converted)"
                     : check.kind == host::ContentKind::Empty ? " (converted only when named)"
                                                              : "";
  return shownName(in.display) + ": " + host::contentKindName(check.kind) + fate + ", " +
         host::confidenceName(check.confidence) + " confidence: " + check.reason;
}

int runProbe(const ProbeOptions &options) {
  Reporter report;
  if (const std::string twice = streamNamedTwice(options.files); !twice.empty()) {
    report.error(twice);
    return kExitUsage;
  }
  InputSelection selection;
  selection.recursive = options.recursive;
  selection.hidden = options.hidden;
  CollectedInputs found = collectInputs(options.files, selection);
  int status = kExitOk;
  for (const PassedOver &p : found.passedOver)
    if (p.failed) {
      report.error(p.path + ": " + p.reason);
      status = kExitFailed;
    }
  for (const Input &in : found.inputs) {
    host::Sample sample;
    host::DocumentFailure failure;
    int ignored = 0;
    if (in.standardInput) {
      host::readSample(stdin, sample, ignored);
    } else if (!host::readSample(in.path, sample, failure)) {
      report.error(failure.describe(in.path));
      status = kExitFailed;
      continue;
    }
    report.print(probeLine(in, host::checkContent(sample.head, sample.whole), options.json) + "\n");
  }
  int errorNumber = 0;
  if (!report.endOutput(errorNumber)) {
    report.error("standard output: " + std::generic_category().message(errorNumber));
    return kExitFailed;
  }
  return status;
}

// The content check's rule (host/content_check.h), as the conversions
// apply it; the manual page has it too (manpage.sh).
const char kRule[] = R"(How a file is told:
  - from its first 64 KiB, never from its name;
  - the signature of a program, archive, picture, spreadsheet, PDF, RTF,
    PostScript, HTML or XML file, or another word processor's, or a "#!"
    line: that kind, not converted;
  - the text is what comes before the first 0x1A (where the reader stops);
    it is binary, not converted, when its NULs are more than 2 and more
    than 1 byte in 100, or its NUL and control bytes more than 4 and more
    than 1 in 32; so is the file when that holds of what follows the 0x1A
    (padding of NULs and 0x1A aside) and the text has no embedded command;
  - embedded commands with mnemonics the reader knows: a document (weak,
    good or excellent confidence, by how many and how clean they are);
  - text without them: text, converted as a document without formatting
    (a DOS batch file or BASIC program: a script, not converted);
  - no bytes, or a 0x1A with nothing but padding after it: empty, and
    converted only when named (with a warning), skipped in folders;
  - a 0x1A at once before anything more: not converted, as the reader would
    read none of it.
--all converts every file whatever it is.)";

} // namespace

void addProbeCommand(CLI::App &app) {
  auto options = std::make_shared<ProbeOptions>();
  CLI::App *probe = app.add_subcommand(
      "probe", "Say what each file is, from its first bytes: a XyWrite document (with how sure "
               "that is and why), plain text, or a program, spreadsheet, archive, picture, "
               "script or other binary that text and html skip");
  probe->footer(kRule);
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
