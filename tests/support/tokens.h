// Expected token bytes for tests, built with the host kit's encoder (so in
// the one layout the decoder reads too), and the tokens every document
// and every note begins with. The reading helpers (support/reading.h) and
// the document helpers (support/documents.h) come with it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/documents.h"
#include "support/reading.h"
#include "token_model.h"

namespace xyw::test {

using Stops = std::vector<std::pair<std::uint8_t, std::int32_t>>;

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
std::string tabStops(const Stops &stops);
std::string pageLayout(std::int32_t width, std::int32_t length, std::int32_t left, std::int32_t top,
                       std::int32_t right, std::int32_t bottom);
std::string streamReference(std::uint8_t kind, std::uint8_t pages, std::uint32_t number);
std::string fieldReference(std::uint8_t kind, std::uint8_t format);
// A date field of the given format code.
std::string date(std::uint8_t code);

// The ten default tab stops, every inch from half an inch, and their token.
Stops defaultStopList();
std::string defaultStops();

// The tokens every document's main text begins with, for a host whose font
// table numbers "Courier New" 1 (the FontTable of the host kit).
std::string defaultTokens();

// The tokens of the default note format ("Courier New" is font 1).
std::string defaultNoteFormat();
// A note mark in the text.
std::string noteMark(int number);
// The start of the note section, up to its rule.
std::string sectionStart();
// One note in the section, its text given as the tokens it reads as, its
// format as the five tokens of the note format.
std::string sectionNote(int number, const std::string &body,
                        const std::string &format = defaultNoteFormat());

// Hex dump of bytes, for readable failure messages.
std::string hex(const std::string &bytes);

} // namespace xyw::test
