/*
 * Appends tokens to the output, one function for each kind. Each works out the token's full size,
 * passes it to expectRoom, stores the fields through the wire layouts and leaves ctx.out just past
 * the last byte, where the next token begins. None of them looks at the pending flags or at
 * whether the output is full: flushing first and stopping in time are up to the callers.
 */
#include "tokens/writers.h"

#include "platform/strings.h"

namespace xyw {

namespace {

using wire::i32;
using wire::u32;
using wire::u8;

// Twips as the i32 of a field, truncated toward zero.
i32 twips(double value) { return truncateToInt(value); }

} // namespace

void writeText(ReaderContext &ctx, const void *bytes, std::uint32_t count) {
  // The sum is made in 64 bits, so a count near the 32-bit limit cannot wrap to a small size.
  expectRoom(ctx, wire::Text::size + std::uint64_t{count});
  std::uint8_t *p = wire::Text::put(ctx.out, count);
  // memcpy must not be given a null pointer even for zero bytes, so an empty text skips it and
  // writes the header alone.
  if (count != 0)
    std::memcpy(p, bytes, count);
  ctx.out = p + count;
}

void writeParaEnd(ReaderContext &ctx) {
  expectRoom(ctx, wire::ParaEnd::size);
  ctx.out = wire::ParaEnd::put(ctx.out);
}

void writeTab(ReaderContext &ctx) {
  expectRoom(ctx, wire::Tab::size);
  ctx.out = wire::Tab::put(ctx.out, u8{0});
}

// Expects an index, one below the host's font number; callers holding the number itself subtract
// first.
void writeFont(ReaderContext &ctx, std::uint32_t fontIndex, std::int32_t size) {
  expectRoom(ctx, wire::Font::size);
  ctx.out = wire::Font::put(ctx.out, fontIndex, size);
}

void writeColor(ReaderContext &ctx, std::uint32_t which, std::uint32_t color) {
  expectRoom(ctx, wire::Color::size);
  ctx.out = wire::Color::put(ctx.out, static_cast<u8>(which), color);
}

void writeParaIndent(ReaderContext &ctx, double left, double right, double firstLine,
                     std::uint8_t alignment) {
  expectRoom(ctx, wire::ParaIndent::size);
  // Fractions of a twip are dropped toward zero: 720.9 becomes 720 and -720.9 becomes -720.
  ctx.out = wire::ParaIndent::put(ctx.out, twips(left), twips(right), twips(firstLine), alignment);
}

void writeParaSpacing(ReaderContext &ctx, double spacing) {
  expectRoom(ctx, wire::ParaSpacing::size);
  ctx.out = wire::ParaSpacing::put(ctx.out, u32{0}, twips(spacing));
}

void writeLineSpacing(ReaderContext &ctx, std::uint8_t code) {
  expectRoom(ctx, wire::LineSpacing::size);
  ctx.out = wire::LineSpacing::put(ctx.out, code);
}

void writeTabStops(ReaderContext &ctx, const ParaGroup &tabs) {
  // A count outside the table (never set so by a command) is written as far
  // as the table goes, so that the token always matches its entries.
  std::int32_t count = tabs.tabCount;
  if (count < 0)
    count = 0;
  if (count > kMaxTabs)
    count = kMaxTabs;
  // Sized from the limited count, the same one the header and the loop use; a count of -3 gives a
  // header saying 0 and no entries.
  expectRoom(ctx, wire::TabStops::size + wire::TabStop::size * static_cast<std::uint64_t>(count));
  std::uint8_t *p = wire::TabStops::put(ctx.out, static_cast<u32>(count));
  for (int i = 0; i < count; ++i)
    p = wire::TabStop::put(p, tabs.tabTypes[i], twips(tabs.tabPositions[i]));
  ctx.out = p;
}

// The six values are width, length, left, top, right and bottom, in the order writePageLayout
// fills them.
void writePageLayoutValues(ReaderContext &ctx, const std::int32_t values[6]) {
  expectRoom(ctx, wire::PageLayout::size);
  ctx.out = wire::PageLayout::put(ctx.out, u8{2}, values[0], values[1], values[2], values[3],
                                  values[4], values[5], i32{-1}, i32{-1});
}

void writeStreamReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t pages,
                          std::uint32_t number) {
  expectRoom(ctx, wire::StreamReference::size);
  ctx.out = wire::StreamReference::put(ctx.out, kind, pages, number);
}

void writeFieldReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t format) {
  // The kind alone decides how many filler bytes follow the header; the size is looked up once so
  // that the room, the fill and the advance agree.
  const std::uint32_t fieldSize = wire::fieldSize(kind);
  expectRoom(ctx, wire::FieldReference::size + std::uint64_t{fieldSize});
  std::uint8_t *p = wire::FieldReference::put(ctx.out, kind, format);
  std::memset(p, wire::fieldFiller, fieldSize);
  ctx.out = p + fieldSize;
}

void writeColumnBreak(ReaderContext &ctx) {
  expectRoom(ctx, wire::ColumnBreak::size);
  ctx.out = wire::ColumnBreak::put(ctx.out);
}

// The token has three parts: a header with the count, one entry for each measure, and a tail with
// the gutters and flags. `measures` must hold at least `count` values.
void writeColumns(ReaderContext &ctx, const std::uint32_t *measures, std::uint32_t count,
                  std::uint32_t halfGutterA, std::uint32_t etValue, std::uint32_t halfGutterB,
                  std::uint32_t eeValue, std::uint32_t lead, std::uint8_t tableFlag) {
  expectRoom(ctx, wire::Columns::size + wire::ColumnMeasure::size * std::uint64_t{count} +
                      wire::ColumnsTail::size);
  std::uint8_t *p = wire::Columns::put(ctx.out, count);
  for (std::uint32_t i = 0; i < count; ++i)
    p = wire::ColumnMeasure::put(p, static_cast<i32>(measures[i]));
  ctx.out = wire::ColumnsTail::put(p, halfGutterA, etValue, halfGutterB, eeValue,
                                   static_cast<i32>(lead), tableFlag);
}

// A count of zero stands alone, with no tail after it, which makes it shorter than writeColumns
// called with no measures.
void writeColumnsEnd(ReaderContext &ctx) {
  expectRoom(ctx, wire::Columns::size);
  ctx.out = wire::Columns::put(ctx.out, u32{0});
}

// The flags sit between the count and the widths, and the gutter closes the token, so the parts
// have to be stored in this order.
void writeTable(ReaderContext &ctx, const std::uint32_t *widths, std::uint32_t count,
                std::uint8_t flags, std::uint32_t gutter) {
  expectRoom(ctx, wire::Table::size + wire::TableFlags::size +
                      wire::TableWidth::size * std::uint64_t{count} + wire::TableGutter::size);
  std::uint8_t *p = wire::Table::put(ctx.out, count);
  p = wire::TableFlags::put(p, flags);
  for (std::uint32_t i = 0; i < count; ++i)
    p = wire::TableWidth::put(p, static_cast<i32>(widths[i]));
  ctx.out = wire::TableGutter::put(p, gutter);
}

// Writes the header alone: no flags, widths or gutter follow the count.
void writeTableCount(ReaderContext &ctx, std::uint32_t count) {
  expectRoom(ctx, wire::Table::size);
  ctx.out = wire::Table::put(ctx.out, count);
}

void writeGraphic(ReaderContext &ctx, const char *name, std::uint32_t length, std::int32_t width,
                  std::int32_t height) {
  // The 1 is for the zero byte stored after the name: a name of 8 characters takes 9 bytes between
  // header and tail. `length` leaves that byte out, and `name` need not end in one.
  expectRoom(ctx, wire::Graphic::size + std::uint64_t{length} + 1 + wire::GraphicTail::size);
  std::uint8_t *p = wire::Graphic::put(ctx.out);
  std::memcpy(p, name, length);
  p = wire::store(p + length, u8{0});
  ctx.out = wire::GraphicTail::put(p, width, height, u32{1}, u32{0}, u32{100}, u32{100}, u32{0},
                                   u32{0}, u32{0}, u32{0}, u32{0}, u32{0}, u32{0}, u32{0});
}

void writeDecimalText(ReaderContext &ctx, std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, which leaves one to spare.
  char digits[12];
  const int length = platform::formatDecimal(digits, value);
  writeText(ctx, digits, static_cast<std::uint32_t>(length));
}

} // namespace xyw
