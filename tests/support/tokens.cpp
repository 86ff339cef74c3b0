/*
 * Builds the token bytes that tests expect, by filling the host's token structures and passing
 * them to its encoder. Each result is a plain byte string, so expectations are joined with + and
 * compared whole. The default sequences are chained from the single-token builders, while the note
 * helpers take their layout from the host's note functions.
 */
#include "support/tokens.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "note_layout.h"

namespace xyw::test {

namespace token = xyw::host::token;
using xyw::host::encodeToken;

// Least significant byte first, whatever the machine's own order: 0x12345678 gives 78 56 34 12.
std::string u32le(std::uint32_t value) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return s;
}

std::string text(const std::string &bytes) { return encodeToken(token::Text{bytes}); }
std::string paraEnd() { return encodeToken(token::ParaEnd{}); }
std::string pageBreak() { return encodeToken(token::PageBreak{}); }
std::string tab() { return encodeToken(token::Tab{}); }
std::string attribute(std::uint32_t value) { return encodeToken(token::Attribute{value}); }
std::string font(std::uint32_t index, std::int32_t size) {
  return encodeToken(token::Font{index, size});
}
std::string color(std::uint8_t which, std::uint32_t value) {
  return encodeToken(token::Color{which, value});
}
std::string paraIndent(std::int32_t left, std::int32_t right, std::int32_t firstLine,
                       std::uint8_t alignment) {
  return encodeToken(token::ParaIndent{left, right, firstLine, alignment});
}
std::string paraSpacing(std::int32_t spacing) {
  return encodeToken(token::ParaSpacing{0, spacing});
}
std::string lineSpacing(std::uint8_t value) { return encodeToken(token::LineSpacing{value}); }
std::string tabStops(const Stops &stops) {
  token::TabStops t;
  for (const auto &[kind, position] : stops)
    t.stops.push_back({kind, position});
  return encodeToken(t);
}
std::string pageLayout(std::int32_t width, std::int32_t length, std::int32_t left, std::int32_t top,
                       std::int32_t right, std::int32_t bottom) {
  // The leading 2 and the closing pair of -1 are the same in every expected layout; only the six
  // measurements vary.
  return encodeToken(token::PageLayout{2, width, length, left, top, right, bottom, {-1, -1}});
}
std::string streamReference(std::uint8_t kind, std::uint8_t pages, std::uint32_t number) {
  return encodeToken(token::Reference{kind, pages, number, {}});
}
std::string fieldReference(std::uint8_t kind, std::uint8_t format) {
  // The number is 0 and the text is a run of 0x0B bytes, 80 for a date and 20 for any other kind,
  // so date(4) carries 80 of them.
  return encodeToken(
      token::Reference{kind, format, 0, std::string(kind == XYW_REFERENCE_DATE ? 80 : 20, '\x0B')});
}
std::string date(std::uint8_t code) { return fieldReference(XYW_REFERENCE_DATE, code); }

Stops defaultStopList() {
  Stops stops;
  // Ten stops of kind 0, 1440 apart: 720, 2160 and so on up to 720 + 1440 * 9 = 13680.
  for (int k = 0; k < 10; ++k)
    stops.emplace_back(0, 720 + 1440 * k);
  return stops;
}

std::string defaultStops() { return tabStops(defaultStopList()); }

std::string defaultTokens() {
  // The order matters, since afterDefaults compares this string byte for byte with the start of
  // the stream.
  return pageLayout(12240, 15840, 1440, 1440, 1440, 1152) + paraIndent(0, 0, 0, 0) +
         paraSpacing(0) + lineSpacing(0) + defaultStops() + font(0, 10);
}

std::string defaultNoteFormat() {
  // The same sequence as defaultTokens without the page layout; a change to a default there
  // usually belongs here too.
  return paraIndent(0, 0, 0, 0) + paraSpacing(0) + lineSpacing(0) + defaultStops() + font(0, 10);
}

std::string noteMark(int number) {
  return xyw::host::encodeTokens(xyw::host::notes::mark(static_cast<std::uint32_t>(number)));
}

std::string sectionStart() { return xyw::host::encodeTokens(xyw::host::notes::sectionStart()); }

std::string sectionNote(int number, const std::string &body, const std::string &format) {
  // noteStart takes token values, not bytes, so the encoded format is decoded first. The body is
  // already encoded and is appended unchanged.
  const xyw::host::Decoded decoded = xyw::host::decodeTokens(format);
  EXPECT_TRUE(decoded.ok) << "a note format that does not decode";
  std::vector<xyw::host::TokenValue> values;
  for (const xyw::host::Token &t : decoded.tokens)
    values.push_back(t.value);
  return xyw::host::encodeTokens(
             xyw::host::notes::noteStart(static_cast<std::uint32_t>(number), values)) +
         body;
}

std::string hex(const std::string &bytes) {
  std::string out;
  char buffer[4];
  // Unsigned, because a negative char would be widened with its sign: 0xAE has to print as "AE ",
  // which with the terminator exactly fills the four-byte buffer.
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", c);
    out += buffer;
  }
  return out;
}

} // namespace xyw::test
