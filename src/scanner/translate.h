// Character translation: code page 437 bytes above 0x7F, the 0xFE
// extended-character triples and the 0xFF hex escapes.
#pragma once

#include <cstdint>

#include "core/context.h"
#include "scanner/charmaps.h"
#include "xywreader/token_wire.h"

namespace xyw {

// The tokens of a single byte 0x80 or above at `out`, through the
// single-byte map: a Text token of its character, between a Font token of
// the line-drawing font and one of the current font when it is a line
// character. Returns their end. The text loop writes them as it writes a
// run, with no call.
inline std::uint8_t *putSingle(const ReaderContext &ctx, std::uint8_t *out, std::uint8_t byte) {
  const CharMapEntry entry = kSingleByteMap[byte];
  const FontSetting &font = ctx.text->format.chars.font;
  if (entry.selector == 1)
    out = wire::Font::put(out, ctx.doc.lineDrawFont, font.fontSize);
  if (entry.character != 0) {
    out = wire::Text::put(out, std::uint32_t{1});
    *out++ = entry.character;
  }
  if (entry.selector == 1)
    out = wire::Font::put(out, font.fontNumber - 1, font.fontSize);
  return out;
}

// A single byte 0x80 or above, after the formatting given before it.
void translateSingle(ReaderContext &ctx, std::uint8_t byte);
// The triple 0xFE, code, set.
void translateTriple(ReaderContext &ctx, std::uint8_t code, std::uint8_t set);
// Continues the hex escape at `in` (hexPending is 1; its 0xFF is consumed);
// stops before a byte that is not a hex digit, at the end-of-file byte and
// at the end of the window. A complete escape writes the byte it names.
void readHexEscape(ReaderContext &ctx);
// The byte a hex escape names, as a character: 0x20 to 0x7F as plain text,
// 0x80 and above as a translated byte (0xAE and 0xAF included, which are
// then never delimiters), control bytes dropped.
void writeNamedCharacter(ReaderContext &ctx, std::uint8_t byte);

} // namespace xyw
