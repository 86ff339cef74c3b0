// Reading a document file through the library's C interface for the
// subcommands: the file is read on demand through a FileStream, each fill
// call's tokens are decoded and handed on as they come, section by section
// (the main text with its note section, then each announced header and
// footer).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host_kit.h"
#include "token_decoder.h"

namespace xyw::cli {

struct Section {
  enum class Kind { Main, Header, Footer };
  Kind kind = Kind::Main;
  std::uint8_t pages = 2;   // headers and footers: 0 even, 1 odd, 2 all
  std::uint32_t stream = 0; // headers and footers: the announced number
};

// "main text", "header 1 (all pages)", "footer 2 (odd pages)".
std::string sectionTitle(const Section &section);
// "main", "header", "footer".
const char *sectionKindName(Section::Kind kind);

struct DocumentHandlers {
  std::function<void(const Section &)> beginSection;
  std::function<void(const Section &, const host::Token &)> token;
  std::function<void(const Section &)> endSection;
  // After each fill call: the percentage the library reported.
  std::function<void(const Section &, std::uint32_t percent)> progress;
};

// Reads the document at path. Returns true when every section reached 100
// per cent; otherwise false with `error` a one-line account of what went
// wrong, naming the file ("letter.xyw: no such file"). The handlers see
// every token decoded before the failure. `fonts` receives the fonts the
// library registers.
bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, std::string &error);

// Prints "xyw: <error>" on stderr.
void reportError(const std::string &error);

} // namespace xyw::cli
