// xyw dump: the token stream of a document, one token a line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "document.h"
#include "input_copy.h"
#include "shown_names.h"

namespace xyw::cli {

namespace {

struct DumpOptions {
  std::string file;
  bool json = false;
  bool offsets = false;
};

// Names in the output may hold any byte; JSON wants UTF-8.
template <typename Json> std::string jsonText(const Json &j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int runDump(const DumpOptions &options) {
  host::FontTable fonts;
  DocumentHandlers handlers;
  bool firstSection = true;
  bool firstToken = true;
  if (options.json) {
    nlohmann::ordered_json file{{"file", shownName(options.file)}};
    if (const std::string bytes = nameBytes(options.file); !bytes.empty())
      file["file_base64"] = bytes;
    std::string head = jsonText(file);
    head.pop_back(); // the sections go inside the object
    std::printf("%s, \"sections\": [", head.c_str());
    handlers.beginSection = [&](const Section &s) {
      nlohmann::ordered_json head{{"section", sectionKindName(s.kind)}};
      if (s.kind != Section::Kind::Main) {
        head["stream"] = s.stream;
        head["pages"] = s.pages == 0 ? "even" : s.pages == 1 ? "odd" : "all";
      }
      std::string text = jsonText(head);
      text.pop_back(); // the tokens go inside the object
      std::printf("%s\n  %s, \"tokens\": [", firstSection ? "" : ",", text.c_str());
      firstSection = false;
      firstToken = true;
    };
    handlers.token = [&](const Section &, const host::Token &t) {
      std::printf("%s\n    %s", firstToken ? "" : ",",
                  jsonText(host::tokenJson(t, &fonts)).c_str());
      firstToken = false;
    };
  } else {
    handlers.beginSection = [&](const Section &s) {
      std::printf("%s== %s ==\n", firstSection ? "" : "\n", sectionTitle(s).c_str());
      firstSection = false;
    };
    handlers.token = [&](const Section &, const host::Token &t) {
      if (options.offsets)
        std::printf("%8zu  ", t.offset);
      std::printf("%s\n", host::renderToken(t, &fonts).c_str());
    };
  }
  // In JSON the section is closed once its last token is out, also when
  // reading stops inside it.
  bool sectionOpen = false;
  const auto begin = handlers.beginSection;
  handlers.beginSection = [&](const Section &s) {
    if (options.json && sectionOpen)
      std::printf("]}");
    begin(s);
    sectionOpen = true;
  };

  std::string error;
  // Standard input, a pipe or a device is read from a copy; messages name
  // the input.
  const std::string display = options.file == "-" ? "standard input" : options.file;
  InputCopy copy;
  bool ok = true;
  if (needsCopy(options.file))
    ok = copy.make(options.file, display, host::kLargestDocument, error);
  if (ok) {
    const std::string &source = copy.path().empty() ? options.file : copy.path();
    ok = readDocumentFile(source, fonts, handlers, error);
    if (!ok && source != options.file && error.compare(0, source.size(), source) == 0)
      error = display + error.substr(source.size());
  }
  if (options.json) {
    if (sectionOpen)
      std::printf("]}");
    std::printf("]");
    if (!ok)
      std::printf(", \"error\": %s", jsonText(nlohmann::json(shownName(error))).c_str());
    std::printf("}\n");
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    reportError("standard output: " + std::string(std::strerror(errno)));
    return 1;
  }
  if (!ok) {
    reportError(shownName(error));
    return 1;
  }
  return 0;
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
    if (status != 0)
      throw CLI::RuntimeError(status);
  });
}

} // namespace xyw::cli
