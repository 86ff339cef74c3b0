// Reading a document file through the library's C interface for the
// subcommands: the host driver reads the file on demand through a
// FileStream and hands on each fill call's tokens as they come, section by
// section (the main text with its note section, then each announced header
// and footer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "driver.h"
#include "host_kit.h"
#include "token_decoder.h"

namespace xyw::cli {

// The main text, or a header or footer (with its pages and number).
using host::Section;
// "main text", "header 1 (all pages)", "footer 2 (odd pages)".
using host::sectionTitle;
// "main", "header", "footer".
using host::sectionKindName;

struct DocumentHandlers {
  std::function<void(const Section &)> beginSection;
  std::function<void(const Section &, const host::Token &)> token;
  std::function<void(const Section &)> endSection;
  // After each fill call: the percentage the library reported.
  std::function<void(const Section &, std::uint32_t percent)> progress;
};

// Whether path names something that can be read as a document: false with
// `error` one line naming the file when it does not exist or is a
// directory. `status` is what the path names (a regular file, a pipe, ...).
bool checkDocumentPath(const std::string &path, std::filesystem::file_status &status,
                       std::string &error);

// Reads the document at path. Returns true when every section reached 100
// per cent; otherwise false with `error` a one-line account of what went
// wrong, naming the file ("letter.xyw: no such file") and, where the
// reader recorded one, why it failed. The handlers see
// every token decoded before the failure. `fonts` receives the fonts the
// library registers.
bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, std::string &error);

// Prints "xyw: <error>" on stderr.
void reportError(const std::string &error);

} // namespace xyw::cli
