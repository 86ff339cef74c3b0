// The one place where the reader is run: a stream in, decoded tokens out,
// section by section (the main text with its note section, then each
// header and footer it announced, in order of their numbers). Everything
// else of the librevenge interface works on the tokens it hands on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host_kit.h"
#include "token_decoder.h"
#include "xywreader/revenge.h"

namespace xyw::revenge::detail {

struct Section {
  enum class Kind { Main, Header, Footer };
  Kind kind = Kind::Main;
  std::uint8_t pages = 2;   // headers and footers: 0 even, 1 odd, 2 all
  std::uint32_t stream = 0; // headers and footers: the announced number
};

struct SectionHandlers {
  std::function<void(const Section &)> begin;
  std::function<void(const host::Token &)> token;
  std::function<void(std::uint32_t percent)> progress; // main text only
};

struct Reading {
  ParseStatus status = ParseStatus::Ok;
  std::string message; // one line, "" when all went well
  std::optional<std::uint32_t> offset;
};

// Runs the reader through the host kit's interface table over `stream`
// (`size` bytes), with the allocator given (the heap when null); the fonts
// it registers go to `fonts`. Hands on every token decoded, also those
// before a failure.
Reading readSections(HostStream *stream, std::uint64_t size, HostServices *memory,
                     host::FontTable &fonts, const SectionHandlers &handlers);

} // namespace xyw::revenge::detail
