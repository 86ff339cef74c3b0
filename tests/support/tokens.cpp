#include "support/tokens.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace xyw::test {

std::string doc(const std::string &text) {
  std::string bytes = text;
  for (char &c : bytes) {
    if (c == '{')
      c = static_cast<char>(0xAE);
    else if (c == '}')
      c = static_cast<char>(0xAF);
  }
  return bytes;
}

std::string u32le(std::uint32_t value) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return s;
}

namespace {
std::string code(std::uint8_t c) { return std::string(1, static_cast<char>(c)); }
std::string i32le(std::int32_t v) { return u32le(static_cast<std::uint32_t>(v)); }
} // namespace

std::string text(const std::string &bytes) {
  return code(XYW_TOKEN_TEXT) + u32le(static_cast<std::uint32_t>(bytes.size())) + bytes;
}
std::string paraEnd() { return code(XYW_TOKEN_PARA_END); }
std::string pageBreak() { return code(XYW_TOKEN_PAGE_BREAK); }
std::string tab() { return code(XYW_TOKEN_TAB) + code(0); }
std::string attribute(std::uint32_t value) { return code(XYW_TOKEN_ATTRIBUTE) + u32le(value); }
std::string font(std::uint32_t index, std::int32_t size) {
  return code(XYW_TOKEN_FONT) + u32le(index) + i32le(size);
}
std::string color(std::uint8_t which, std::uint32_t value) {
  return code(XYW_TOKEN_COLOR) + code(which) + u32le(value);
}
std::string paraIndent(std::int32_t left, std::int32_t right, std::int32_t firstLine,
                       std::uint8_t alignment) {
  return code(XYW_TOKEN_PARA_INDENT) + i32le(left) + i32le(right) + i32le(firstLine) +
         code(alignment);
}
std::string paraSpacing(std::int32_t spacing) {
  return code(XYW_TOKEN_PARA_SPACING) + u32le(0) + i32le(spacing);
}
std::string lineSpacing(std::uint8_t value) { return code(XYW_TOKEN_LINE_SPACING) + code(value); }
std::string tabStops(const std::vector<std::pair<std::uint8_t, std::int32_t>> &stops) {
  std::string s = code(XYW_TOKEN_TAB_STOPS) + u32le(static_cast<std::uint32_t>(stops.size()));
  for (const auto &[kind, position] : stops)
    s += code(kind) + i32le(position);
  return s;
}
std::string pageLayout(std::int32_t width, std::int32_t length, std::int32_t left, std::int32_t top,
                       std::int32_t right, std::int32_t bottom) {
  return code(XYW_TOKEN_PAGE_LAYOUT) + code(2) + i32le(width) + i32le(length) + i32le(left) +
         i32le(top) + i32le(right) + i32le(bottom) + u32le(0xFFFFFFFFu) + u32le(0xFFFFFFFFu);
}
std::string streamReference(std::uint8_t kind, std::uint8_t pages, std::uint32_t number) {
  return code(XYW_TOKEN_REFERENCE) + code(kind) + code(pages) + u32le(number);
}
std::string fieldReference(std::uint8_t kind, std::uint8_t format) {
  return code(XYW_TOKEN_REFERENCE) + code(kind) + code(format) +
         std::string(kind == XYW_REFERENCE_DATE ? 80 : 20, '\x0B');
}

std::string defaultTokens() {
  std::vector<std::pair<std::uint8_t, std::int32_t>> stops;
  for (int k = 0; k < 10; ++k)
    stops.emplace_back(0, 720 + 1440 * k);
  return pageLayout(12240, 15840, 1440, 1440, 1440, 1152) + paraIndent(0, 0, 0, 0) +
         paraSpacing(0) + lineSpacing(0) + tabStops(stops) + font(0, 10);
}

Outcome readDoc(const std::string &bytes, const xyw::host::ReadOptions &options) {
  Outcome result;
  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;
  result.reading = xyw::host::readDocument(bytes, allocator, fonts, options);
  result.tokens = result.reading.main.tokens;
  result.ok = result.reading.main.ok;
  for (std::size_t i = 0; i < result.reading.main.calls.size(); ++i)
    if (result.reading.main.calls[i].result == 0) {
      result.failedCall = static_cast<int>(i);
      break;
    }
  result.leaks = allocator.liveBlocks();
  result.badFrees = allocator.badFrees();
  return result;
}

std::string afterDefaults(const std::string &tokens) {
  const std::string defaults = defaultTokens();
  EXPECT_EQ(tokens.substr(0, defaults.size()), defaults) << "the defaults do not lead";
  return tokens.size() >= defaults.size() ? tokens.substr(defaults.size()) : std::string();
}

std::string mainTokens(const std::string &readable) {
  const Outcome outcome = readDoc(doc(readable));
  EXPECT_TRUE(outcome.ok) << readable;
  EXPECT_EQ(outcome.leaks, 0u) << readable;
  return afterDefaults(outcome.tokens);
}

std::string hex(const std::string &bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", c);
    out += buffer;
  }
  return out;
}

} // namespace xyw::test
