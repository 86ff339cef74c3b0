#include "tokens/writers.h"

#include "platform/strings.h"

namespace xyw {

void writeText(ReaderContext &ctx, const void *bytes, std::uint32_t count) {
  expectRoom(ctx, 5 + std::uint64_t{count});
  std::uint8_t *p = ctx.out;
  *p++ = XYW_TOKEN_TEXT;
  p = storeU32(p, count);
  if (count != 0)
    std::memcpy(p, bytes, count);
  ctx.out = p + count;
}

void writeParaEnd(ReaderContext &ctx) {
  expectRoom(ctx, 1);
  putU8(ctx, XYW_TOKEN_PARA_END);
}

void writePageBreak(ReaderContext &ctx) {
  expectRoom(ctx, 1);
  putU8(ctx, XYW_TOKEN_PAGE_BREAK);
}

void writeTab(ReaderContext &ctx) {
  expectRoom(ctx, 2);
  putU8(ctx, XYW_TOKEN_TAB);
  putU8(ctx, 0);
}

void writeFont(ReaderContext &ctx, std::uint32_t fontIndex, std::int32_t size) {
  expectRoom(ctx, 9);
  std::uint8_t *p = ctx.out;
  *p++ = XYW_TOKEN_FONT;
  p = storeU32(p, fontIndex);
  ctx.out = storeU32(p, static_cast<std::uint32_t>(size));
}

void writeColor(ReaderContext &ctx, std::uint32_t which, std::uint32_t color) {
  expectRoom(ctx, 6);
  putU8(ctx, XYW_TOKEN_COLOR);
  putU8(ctx, which);
  putU32(ctx, color);
}

void writeParaIndent(ReaderContext &ctx, double left, double right, double firstLine,
                     std::uint8_t alignment) {
  expectRoom(ctx, 14);
  putU8(ctx, XYW_TOKEN_PARA_INDENT);
  putI32(ctx, left);
  putI32(ctx, right);
  putI32(ctx, firstLine);
  putU8(ctx, alignment);
}

void writeParaSpacing(ReaderContext &ctx, double spacing) {
  expectRoom(ctx, 9);
  putU8(ctx, XYW_TOKEN_PARA_SPACING);
  putU32(ctx, 0);
  putI32(ctx, spacing);
}

void writeLineSpacing(ReaderContext &ctx, std::uint8_t code) {
  expectRoom(ctx, 2);
  putU8(ctx, XYW_TOKEN_LINE_SPACING);
  putU8(ctx, code);
}

void writeTabStops(ReaderContext &ctx, const ParaGroup &tabs) {
  // A count outside the table (never set so by a command) is written as far
  // as the table goes, so that the token always matches its entries.
  std::int32_t count = tabs.tabCount;
  if (count < 0)
    count = 0;
  if (count > kMaxTabs)
    count = kMaxTabs;
  expectRoom(ctx, 5 + 5 * static_cast<std::uint64_t>(count));
  putU8(ctx, XYW_TOKEN_TAB_STOPS);
  putU32(ctx, static_cast<std::uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    putU8(ctx, tabs.tabTypes[i]);
    putI32(ctx, tabs.tabPositions[i]);
  }
}

void writePageLayoutValues(ReaderContext &ctx, const std::int32_t values[6]) {
  expectRoom(ctx, 34);
  putU8(ctx, XYW_TOKEN_PAGE_LAYOUT);
  putU8(ctx, 2);
  for (int i = 0; i < 6; ++i)
    putU32(ctx, static_cast<std::uint32_t>(values[i]));
  putU32(ctx, 0xFFFFFFFFu);
  putU32(ctx, 0xFFFFFFFFu);
}

void writeStreamReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t pages,
                          std::uint32_t number) {
  expectRoom(ctx, 7);
  putU8(ctx, XYW_TOKEN_REFERENCE);
  putU8(ctx, kind);
  putU8(ctx, pages);
  putU32(ctx, number);
}

void writeFieldReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t format,
                         std::uint32_t fieldSize) {
  expectRoom(ctx, 3 + std::uint64_t{fieldSize});
  putU8(ctx, XYW_TOKEN_REFERENCE);
  putU8(ctx, kind);
  putU8(ctx, format);
  std::memset(ctx.out, 0x0B, fieldSize);
  ctx.out += fieldSize;
}

void writeColumnBreak(ReaderContext &ctx) {
  expectRoom(ctx, 1);
  putU8(ctx, XYW_TOKEN_COLUMN_BREAK);
}

void writeColumns(ReaderContext &ctx, const std::uint32_t *measures, std::uint32_t count,
                  std::uint32_t halfGutterA, std::uint32_t etValue, std::uint32_t halfGutterB,
                  std::uint32_t eeValue, std::uint32_t lead, std::uint8_t tableFlag) {
  expectRoom(ctx, 26 + 4 * std::uint64_t{count});
  putU8(ctx, XYW_TOKEN_COLUMNS);
  putU32(ctx, count);
  for (std::uint32_t i = 0; i < count; ++i)
    putU32(ctx, measures[i]);
  putU32(ctx, halfGutterA);
  putU32(ctx, etValue);
  putU32(ctx, halfGutterB);
  putU32(ctx, eeValue);
  putU32(ctx, lead);
  putU8(ctx, tableFlag);
}

void writeColumnsEnd(ReaderContext &ctx) {
  expectRoom(ctx, 5);
  putU8(ctx, XYW_TOKEN_COLUMNS);
  putU32(ctx, 0);
}

void writeTable(ReaderContext &ctx, const std::uint32_t *widths, std::uint32_t count,
                std::uint8_t flags, std::uint32_t gutter) {
  expectRoom(ctx, 10 + 4 * std::uint64_t{count});
  putU8(ctx, XYW_TOKEN_TABLE);
  putU32(ctx, count);
  putU8(ctx, flags);
  for (std::uint32_t i = 0; i < count; ++i)
    putU32(ctx, widths[i]);
  putU32(ctx, gutter);
}

void writeTableCount(ReaderContext &ctx, std::uint32_t count) {
  expectRoom(ctx, 5);
  putU8(ctx, XYW_TOKEN_TABLE);
  putU32(ctx, count);
}

void writeGraphic(ReaderContext &ctx, const char *name, std::uint32_t length, std::int32_t width,
                  std::int32_t height) {
  expectRoom(ctx, 58 + std::uint64_t{length});
  putU8(ctx, XYW_TOKEN_GRAPHIC);
  std::memcpy(ctx.out, name, length);
  ctx.out += length;
  putU8(ctx, 0);
  putU32(ctx, static_cast<std::uint32_t>(width));
  putU32(ctx, static_cast<std::uint32_t>(height));
  putU32(ctx, 1);
  putU32(ctx, 0);
  putU32(ctx, 100);
  putU32(ctx, 100);
  for (int i = 0; i < 8; ++i)
    putU32(ctx, 0);
}

void writeDecimalText(ReaderContext &ctx, std::int32_t value) {
  char digits[12];
  const int length = platform::formatDecimal(digits, value);
  writeText(ctx, digits, static_cast<std::uint32_t>(length));
}

} // namespace xyw
