// The one place where the librevenge interface runs the reader: a
// document source in, decoded tokens out, section by section (the main
// text with its note section, then each header and footer it announced,
// in order of their numbers), through the host kit's reading of a source
// (source_reading.h). Everything else of the interface works on the tokens
// it hands on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "document_source.h"
#include "driver.h"
#include "host_kit.h"
#include "token_model.h"
#include "xywreader/revenge.h"

namespace xyw::revenge::detail {

// The main text, or a header or footer (with its pages and number).
using host::Section;

struct SectionHandlers {
  std::function<void(const Section &)> begin;
  std::function<void(const host::Token &)> token;
  // A section has ended (however it ended), with every byte the reader
  // wrote for it; the tokens handed on are at their offsets in them.
  std::function<void(const Section &, const std::string &bytes)> end;
  std::function<void(std::uint32_t percent)> progress; // main text only
};

struct Reading {
  ParseStatus status = ParseStatus::Ok;
  std::string message; // one line, "" when all went well
  std::optional<std::uint32_t> offset;
};

// Runs the reader over `source` with the allocator given (the heap when
// null); the fonts it registers go to `fonts`. Hands on every token
// decoded, also those before a failure.
Reading readSections(host::DocumentSource &source, HostServices *memory, host::FontTable &fonts,
                     const SectionHandlers &handlers);

} // namespace xyw::revenge::detail
