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
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_PARA_END);
  ctx.out = p;
}

void writeTab(ReaderContext &ctx) {
  expectRoom(ctx, 2);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_TAB);
  p = storeU8(p, 0);
  ctx.out = p;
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
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_COLOR);
  p = storeU8(p, which);
  p = storeU32(p, color);
  ctx.out = p;
}

void writeParaIndent(ReaderContext &ctx, double left, double right, double firstLine,
                     std::uint8_t alignment) {
  expectRoom(ctx, 14);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_PARA_INDENT);
  p = storeI32(p, left);
  p = storeI32(p, right);
  p = storeI32(p, firstLine);
  p = storeU8(p, alignment);
  ctx.out = p;
}

void writeParaSpacing(ReaderContext &ctx, double spacing) {
  expectRoom(ctx, 9);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_PARA_SPACING);
  p = storeU32(p, 0);
  p = storeI32(p, spacing);
  ctx.out = p;
}

void writeLineSpacing(ReaderContext &ctx, std::uint8_t code) {
  expectRoom(ctx, 2);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_LINE_SPACING);
  p = storeU8(p, code);
  ctx.out = p;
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
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_TAB_STOPS);
  p = storeU32(p, static_cast<std::uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    p = storeU8(p, tabs.tabTypes[i]);
    p = storeI32(p, tabs.tabPositions[i]);
  }
  ctx.out = p;
}

void writePageLayoutValues(ReaderContext &ctx, const std::int32_t values[6]) {
  expectRoom(ctx, 34);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_PAGE_LAYOUT);
  p = storeU8(p, 2);
  for (int i = 0; i < 6; ++i)
    p = storeU32(p, static_cast<std::uint32_t>(values[i]));
  p = storeU32(p, 0xFFFFFFFFu);
  p = storeU32(p, 0xFFFFFFFFu);
  ctx.out = p;
}

void writeStreamReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t pages,
                          std::uint32_t number) {
  expectRoom(ctx, 7);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_REFERENCE);
  p = storeU8(p, kind);
  p = storeU8(p, pages);
  p = storeU32(p, number);
  ctx.out = p;
}

void writeFieldReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t format,
                         std::uint32_t fieldSize) {
  expectRoom(ctx, 3 + std::uint64_t{fieldSize});
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_REFERENCE);
  p = storeU8(p, kind);
  p = storeU8(p, format);
  std::memset(p, 0x0B, fieldSize);
  p += fieldSize;
  ctx.out = p;
}

void writeColumnBreak(ReaderContext &ctx) {
  expectRoom(ctx, 1);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_COLUMN_BREAK);
  ctx.out = p;
}

void writeColumns(ReaderContext &ctx, const std::uint32_t *measures, std::uint32_t count,
                  std::uint32_t halfGutterA, std::uint32_t etValue, std::uint32_t halfGutterB,
                  std::uint32_t eeValue, std::uint32_t lead, std::uint8_t tableFlag) {
  expectRoom(ctx, 26 + 4 * std::uint64_t{count});
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_COLUMNS);
  p = storeU32(p, count);
  for (std::uint32_t i = 0; i < count; ++i)
    p = storeU32(p, measures[i]);
  p = storeU32(p, halfGutterA);
  p = storeU32(p, etValue);
  p = storeU32(p, halfGutterB);
  p = storeU32(p, eeValue);
  p = storeU32(p, lead);
  p = storeU8(p, tableFlag);
  ctx.out = p;
}

void writeColumnsEnd(ReaderContext &ctx) {
  expectRoom(ctx, 5);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_COLUMNS);
  p = storeU32(p, 0);
  ctx.out = p;
}

void writeTable(ReaderContext &ctx, const std::uint32_t *widths, std::uint32_t count,
                std::uint8_t flags, std::uint32_t gutter) {
  expectRoom(ctx, 10 + 4 * std::uint64_t{count});
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_TABLE);
  p = storeU32(p, count);
  p = storeU8(p, flags);
  for (std::uint32_t i = 0; i < count; ++i)
    p = storeU32(p, widths[i]);
  p = storeU32(p, gutter);
  ctx.out = p;
}

void writeTableCount(ReaderContext &ctx, std::uint32_t count) {
  expectRoom(ctx, 5);
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_TABLE);
  p = storeU32(p, count);
  ctx.out = p;
}

void writeGraphic(ReaderContext &ctx, const char *name, std::uint32_t length, std::int32_t width,
                  std::int32_t height) {
  expectRoom(ctx, 58 + std::uint64_t{length});
  std::uint8_t *p = ctx.out;
  p = storeU8(p, XYW_TOKEN_GRAPHIC);
  std::memcpy(p, name, length);
  p += length;
  p = storeU8(p, 0);
  p = storeU32(p, static_cast<std::uint32_t>(width));
  p = storeU32(p, static_cast<std::uint32_t>(height));
  p = storeU32(p, 1);
  p = storeU32(p, 0);
  p = storeU32(p, 100);
  p = storeU32(p, 100);
  for (int i = 0; i < 8; ++i)
    p = storeU32(p, 0);
  ctx.out = p;
}

void writeDecimalText(ReaderContext &ctx, std::int32_t value) {
  char digits[12];
  const int length = platform::formatDecimal(digits, value);
  writeText(ctx, digits, static_cast<std::uint32_t>(length));
}

} // namespace xyw
