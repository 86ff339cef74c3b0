/*
 * Turns bytes outside plain text into tokens by way of the character maps, switching to a special
 * font and back where an entry asks for one. Pending formatting is flushed before a character is
 * written. A hex escape is gathered digit by digit in the text's carry, so it can span two
 * windows, and the byte it names goes out as plain or translated text.
 */
#include "scanner/translate.h"

#include "core/window.h"
#include "scanner/charmaps.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// No stored digit can equal this: the high one is at most 0xF0, the low one at most 0x0F.
constexpr std::uint8_t kEmptySlot = 0xFF;

std::uint32_t specialFont(const ReaderContext &ctx, std::uint8_t selector) {
  switch (selector) {
  case 1:
    return ctx.doc.lineDrawFont;
  case 2:
    return ctx.doc.symbolFont;
  default:
    return ctx.doc.wingdingsFont;
  }
}

void writeCurrentFont(ReaderContext &ctx) {
  Text &t = *ctx.text;
  writeFont(ctx, t.format.chars.font.fontNumber - 1, t.format.chars.font.fontSize);
}

// Only upper-case letters count: "a" to "f" give -1, which makes readHexEscape give the escape up.
int hexValue(std::uint8_t b) {
  if (b >= '0' && b <= '9')
    return b - '0';
  if (b >= 'A' && b <= 'F')
    return b - 'A' + 10;
  return -1;
}

} // namespace

// A translated character is text: the formatting given before it comes
// first, as before a run of plain text.
void translateSingle(ReaderContext &ctx, std::uint8_t byte) {
  flushPending(ctx);
  // Room for the longest form putSingle can write: a font change, one character and the change
  // back.
  expectRoom(ctx, 2 * wire::Font::size + wire::Text::size + 1);
  ctx.out = putSingle(ctx, ctx.out, byte);
}

void translateTriple(ReaderContext &ctx, std::uint8_t code, std::uint8_t set) {
  Text &t = *ctx.text;
  // A set other than 0 and 2 keeps this entry: "?" in the current font.
  CharMapEntry entry{0, '?'};
  if (set == 0)
    entry = kExtendedSet0Map[code];
  else if (set == 2)
    entry = kExtendedSet2Map[code];
  flushPending(ctx);
  if (entry.selector != 0)
    writeFont(ctx, specialFont(ctx, entry.selector), t.format.chars.font.fontSize);
  writeText(ctx, &entry.character, 1);
  writeCurrentFont(ctx);
}

void readHexEscape(ReaderContext &ctx) {
  Text &t = *ctx.text;
  ScanCarry &chars = t.carry;
  while (!windowExhausted(t) && *t.in != kEndOfFile &&
         (chars.hexDigits[0] == kEmptySlot || chars.hexDigits[1] == kEmptySlot)) {
    const int value = hexValue(*t.in);
    if (value < 0) {
      // Not an escape after all: the byte is scanned as usual.
      chars.hexDigits[0] = kEmptySlot;
      chars.hexDigits[1] = kEmptySlot;
      chars.hexPending = 0;
      return;
    }
    // The high digit is stored already multiplied: "4" then "1" gives 64 + 1 = 65, the byte "A".
    if (chars.hexDigits[0] == kEmptySlot)
      chars.hexDigits[0] = static_cast<std::uint8_t>(value * 16);
    else
      chars.hexDigits[1] = static_cast<std::uint8_t>(value);
    consume(t);
  }
  // With a slot still empty, the digits and hexPending stay as they are for a later call to
  // continue.
  if (chars.hexDigits[0] != kEmptySlot && chars.hexDigits[1] != kEmptySlot) {
    const auto named = static_cast<std::uint8_t>(chars.hexDigits[0] + chars.hexDigits[1]);
    chars.hexDigits[0] = kEmptySlot;
    chars.hexDigits[1] = kEmptySlot;
    chars.hexPending = 0;
    writeNamedCharacter(ctx, named);
  }
}

void writeNamedCharacter(ReaderContext &ctx, std::uint8_t byte) {
  // A control byte named so is dropped; the end-of-file byte among them
  // ends nothing.
  if (byte < 0x20)
    return;
  if (byte >= 0x80) {
    translateSingle(ctx, byte);
    return;
  }
  flushPending(ctx);
  writeText(ctx, &byte, 1);
}

} // namespace xyw
