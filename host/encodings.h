// What a byte of a Text token shows, as Unicode, in the fonts the reader
// uses. Text in an ordinary font is Windows-1252; the reader switches to
// "MS LineDraw", "Symbol" or "Wingdings" for characters that 1252 lacks.
//
// Every one of the 256 bytes of every encoding has a result:
// - 0x00 to 0x1F are the C0 control code points U+0000 to U+001F in all
//   four (renderers decide what to show for them);
// - a byte that shows no character in its font (the five holes of 1252,
//   0x81 0x8D 0x8F 0x90 0x9D, and the empty slots of Symbol and Wingdings)
//   gives U+FFFD, so nothing undefined or invisible reaches a reader;
// - MS LineDraw: the reader sends code page 437 bytes to this font for every
//   character from 0xB0 up (box drawing, blocks, and the Greek and
//   mathematical signs of 0xE0 to 0xFF) and for 0x9E and 0xA9, so those
//   bytes are read as code page 437; the other bytes as 1252.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xyw::host {

enum class Encoding : std::uint8_t { Windows1252, LineDraw, Symbol, Wingdings };

// The 256 code points of an encoding, indexed by byte.
const std::array<char32_t, 256> &encodingTable(Encoding encoding);

inline char32_t toUnicode(Encoding encoding, std::uint8_t byte) {
  return encodingTable(encoding)[byte];
}

// "Windows-1252", "MS LineDraw", "Symbol", "Wingdings".
const char *encodingName(Encoding encoding);

// The encoding of text in the named font: the three special fonts by name
// (compared without regard to case, as font names are), anything else 1252.
Encoding encodingForFont(std::string_view fontName);

// Appends the UTF-8 form of a code point; surrogates and values above
// U+10FFFF become U+FFFD.
void appendUtf8(std::string &out, char32_t codePoint);

// The length of the well-formed UTF-8 character at s[i] (no overlong
// form, no surrogate, nothing past U+10FFFF), with its code point in
// `codePoint`; 0 when the bytes there are none (or i is past the end).
std::size_t utf8CharacterAt(std::string_view s, std::size_t i, char32_t &codePoint);

// The bytes decoded in an encoding, as UTF-8.
std::string decodeToUtf8(Encoding encoding, std::string_view bytes);

// Appends a code point the way a reader should see it: U+0000 (the
// reader's "no character") is dropped, other controls but the tab (C0,
// DEL, C1) become U+FFFD. Returns false when nothing was appended.
bool appendVisible(std::string &out, char32_t codePoint);

// The bytes decoded in an encoding as a reader should see them
// (appendVisible): UTF-8 that any page or XML holds.
std::string visibleUtf8(Encoding encoding, std::string_view bytes);

} // namespace xyw::host
