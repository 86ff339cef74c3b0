// Building expected token bytes, and running small documents, for tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "host_kit.h"

namespace xyw::test {

// A document written with readable delimiters: "{" stands for 0xAE and
// "}" for 0xAF (use raw bytes where a real brace is meant).
std::string doc(const std::string &text);

// Token byte builders, in the library's layout.
std::string u32le(std::uint32_t value);
std::string text(const std::string &bytes);
std::string paraEnd();
std::string pageBreak();
std::string tab();
std::string attribute(std::uint32_t code);
std::string font(std::uint32_t index, std::int32_t size);
std::string color(std::uint8_t which, std::uint32_t value);
std::string paraIndent(std::int32_t left, std::int32_t right, std::int32_t firstLine,
                       std::uint8_t alignment);
std::string paraSpacing(std::int32_t spacing);
std::string lineSpacing(std::uint8_t code);
std::string tabStops(const std::vector<std::pair<std::uint8_t, std::int32_t>> &stops);
std::string pageLayout(std::int32_t width, std::int32_t length, std::int32_t left, std::int32_t top,
                       std::int32_t right, std::int32_t bottom);
std::string streamReference(std::uint8_t kind, std::uint8_t pages, std::uint32_t number);
std::string fieldReference(std::uint8_t kind, std::uint8_t format);

// The tokens every document's main text begins with, for a host whose font
// table numbers "Courier New" 1 (the FontTable of the host kit).
std::string defaultTokens();

struct Outcome {
  xyw::host::DocumentReading reading;
  std::string tokens; // main text
  bool ok = false;
  int failedCall = -1; // index of the call that returned 0, or -1
  std::size_t leaks = 0;
  int badFrees = 0;
};

// Reads a document through the public interface with a fresh allocator and
// font table.
Outcome readDoc(const std::string &bytes, const xyw::host::ReadOptions &options = {});

// The main text's tokens after the defaults for a document in readable
// delimiters, expecting a clean reading (no failed call, no leak).
std::string mainTokens(const std::string &readable);

// The main text's tokens after the default tokens (which must be there).
std::string afterDefaults(const std::string &tokens);

// Hex dump of bytes, for readable failure messages.
std::string hex(const std::string &bytes);

} // namespace xyw::test
