// xyw dump: the token stream of a document, one token a line.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "document_source.h"
#include "exit_status.h"
#include "reporter.h"
#include "shown_names.h"
#include "source_reading.h"

namespace xyw::cli {

namespace {

using host::Section;

// Filled by the command line parser and read by runDump. The text output alone looks at offsets.
struct DumpOptions {
  std::string file;
  bool json = false;
  bool offsets = false;
};

// Names in the output may hold any byte; JSON wants UTF-8.
template <typename Json> std::string jsonText(const Json &j) {
  // Indent -1 keeps the value on one line. The replace handler puts U+FFFD for bytes that are not
  // UTF-8, where the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The sections and their tokens as lines of text.
host::DocumentHandlers textLines(const DumpOptions &options, Reporter &out,
                                 const host::FontTable &fonts) {
  host::DocumentHandlers handlers;
  handlers.beginSection = [&out, first = true](const Section &s) mutable {
    out.print((first ? "" : "\n") + ("== " + host::sectionTitle(s) + " ==\n"));
    first = false;
  };
  handlers.token = [&options, &out, &fonts](const Section &, const host::Token &t) {
    if (options.offsets) {
      char offset[32];
      std::snprintf(offset, sizeof offset, "%8zu  ", t.offset);
      out.print(offset);
    }
    out.print(host::renderToken(t, &fonts) + "\n");
  };
  return handlers;
}

// The whole document as one JSON object: the file, its sections with their
// tokens, and the error that stopped the reading. A section is closed once
// its last token is out, also when reading stops inside it.
class JsonDump {
public:
  JsonDump(const std::string &file, Reporter &out, const host::FontTable &fonts)
      : out_(out), fonts_(fonts) {
    nlohmann::ordered_json head{{"file", shownName(file)}};
    if (const std::string bytes = nameBytes(file); !bytes.empty())
      head["file_base64"] = bytes;
    std::string text = jsonText(head);
    text.pop_back(); // the sections go inside the object
    out_.print(text + ", \"sections\": [");
  }

  host::DocumentHandlers handlers() {
    host::DocumentHandlers handlers;
    handlers.beginSection = [this](const Section &s) { beginSection(s); };
    handlers.token = [this](const Section &, const host::Token &t) {
      out_.print((firstToken_ ? "\n    " : ",\n    ") + jsonText(host::tokenJson(t, &fonts_)));
      firstToken_ = false;
    };
    return handlers;
  }

  void end(const std::string *error) {
    if (sectionOpen_)
      out_.print("]}");
    out_.print("]");
    if (error != nullptr)
      out_.print(", \"error\": " + jsonText(nlohmann::json(shownName(*error))));
    out_.print("}\n");
  }

private:
  void beginSection(const Section &s) {
    if (sectionOpen_)
      out_.print("]}");
    nlohmann::ordered_json head{{"section", host::sectionKindName(s.kind)}};
    if (s.kind != Section::Kind::Main) {
      head["stream"] = s.stream;
      head["pages"] = s.pages == 0 ? "even" : s.pages == 1 ? "odd" : "all";
    }
    std::string text = jsonText(head);
    text.pop_back(); // the tokens go inside the object
    out_.print((firstSection_ ? "\n  " : ",\n  ") + text + ", \"tokens\": [");
    firstSection_ = false;
    firstToken_ = true;
    sectionOpen_ = true;
  }

  Reporter &out_;
  const host::FontTable &fonts_;
  bool firstSection_ = true;
  bool firstToken_ = true;
  bool sectionOpen_ = false;
};

int runDump(const DumpOptions &options) {
  Reporter out;
  host::FontTable fonts;
  std::optional<JsonDump> json;
  if (options.json)
    json.emplace(options.file, out, fonts);
  const host::DocumentHandlers handlers = json ? json->handlers() : textLines(options, out, fonts);

  // Standard input, a pipe or a device is read from a copy; messages name
  // the input.
  const bool standardInput = options.file == "-";
  const std::string display = standardInput ? "standard input" : options.file;
  host::FileSource source;
  host::DocumentFailure failure;
  const bool ok = source.open(options.file, standardInput)
                      ? host::readSource(source, fonts, handlers, failure)
                      : (failure = source.failure(), false);
  const std::string error = ok ? std::string() : failure.describe(display);
  if (json)
    json->end(ok ? nullptr : &error);
  int errorNumber = 0;
  if (!out.endOutput(errorNumber)) {
    out.error("standard output: " + std::generic_category().message(errorNumber));
    return kExitFailed;
  }
  if (!ok) {
    out.error(error);
    return kExitFailed;
  }
  return kExitOk;
}

} // namespace

void addDumpCommand(CLI::App &app) {
  auto options = std::make_shared<DumpOptions>();
  CLI::App *dump = app.add_subcommand(
      "dump", "Print every token of the main text (notes included), then of each header and "
              "footer, one token a line");
  dump->add_option("FILE", options->file, "XyWrite document (\"-\": standard input)")->required();
  dump->add_flag("--json", options->json, "Write the tokens as JSON");
  dump->add_flag("--offsets", options->offsets,
                 "Start each line with the token's byte offset in its section");
  dump->callback([options] {
    const int status = runDump(*options);
    if (status != kExitOk)
      throw CLI::RuntimeError(status);
  });
}

} // namespace xyw::cli
