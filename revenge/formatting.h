// The formatting a token stream has put in force: the paragraph, the
// characters and the page, as the reader's tokens set them. One record per
// text being mapped (the body, a note, a header), moved on token by token.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encodings.h"
#include "token_model.h"

namespace xyw::revenge::detail {

// A Font token's index that names no font (a style that set only a size).
inline constexpr std::uint32_t kNoFont = 0xFFFFFFFFu;

struct ParagraphFormat {
  std::int32_t left = 0, right = 0, firstLine = 0; // twips
  std::uint8_t alignment = 0;                      // 0 left, 1 right, 2 centred, 3 justified
  std::int32_t spacing = 0;                        // twips after the paragraph
  std::uint8_t lineCode = 0;                       // 0 single, 1 up to 1.5, 2 more
  std::vector<host::token::TabStop> tabs;          // positions from the left margin
  bool operator==(const ParagraphFormat &) const = default;
};

struct CharacterFormat {
  bool bold = false, italic = false, underline = false, doubleUnderline = false;
  bool superscript = false;     // a note mark shown as text
  std::uint32_t font = kNoFont; // a text font (never one of the three special fonts)
  std::int32_t size = 0;        // points; 0 = not set
  std::uint32_t color = 0;      // 0x00BBGGRR
  std::uint32_t background = 0xFFFFFF;
  bool operator==(const CharacterFormat &) const = default;
};

struct Formatting {
  ParagraphFormat paragraph;
  CharacterFormat characters;
  host::Encoding encoding = host::Encoding::Windows1252; // of the Text bytes
  host::token::PageLayout layout = host::token::kDefaultPage;
};

// Applies a formatting token (paragraph, tab stops, attribute, font,
// colour, page layout); false for every other token, which it leaves alone.
bool applyFormatting(Formatting &format, const host::Token &token,
                     const std::vector<std::string> &fontNames);

// The font name of an index, or "" when the index names none.
std::string fontNameOf(const std::vector<std::string> &fontNames, std::uint32_t index);

} // namespace xyw::revenge::detail
