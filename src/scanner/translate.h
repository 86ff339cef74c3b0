// Character translation: code page 437 bytes above 0x7F, the 0xFE
// extended-character triples and the 0xFF hex escapes.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

// A single byte 0x80 or above, through the single-byte map.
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
