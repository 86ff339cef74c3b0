// Token writers: each writes one whole token at the output cursor and leaves
// the cursor just after it, in the token's form (xywreader/token_wire.h).
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "core/context.h"
#include "xywreader/token_wire.h"

namespace xyw {

// Twips held as doubles become 32-bit integers by truncation toward zero.
// Values beyond the 32-bit range (from hostile measurements) saturate
// rather than invoke undefined behaviour.
inline std::int32_t truncateToInt(double value) {
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return 2147483647;
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}

inline std::uint32_t outputLength(const ReaderContext &ctx) {
  return static_cast<std::uint32_t>(ctx.out - ctx.outStart);
}

inline bool outputFull(const ReaderContext &ctx) { return outputLength(ctx) >= kOutputLimit; }

// A call stops writing once its buffer holds kOutputLimit bytes, and the
// step under way adds at most XYW_MAX_STEP_OUTPUT: every token must still
// fit the XYW_MIN_OUTPUT_BUFFER bytes a host provides. Checked where each
// token is written, in debug builds.
inline void expectRoom([[maybe_unused]] const ReaderContext &ctx,
                       [[maybe_unused]] std::uint64_t size) {
  assert(outputLength(ctx) + size <= XYW_MIN_OUTPUT_BUFFER &&
         "one step wrote more than XYW_MAX_STEP_OUTPUT bytes");
}

// Every token's bytes are those of its form in xywreader/token_wire.h;
// a writer stores through a local cursor and sets ctx.out once (a byte
// stored through ctx.out itself could be ctx.out, as far as the compiler
// knows, which would then be loaded again).
void writeText(ReaderContext &ctx, const void *bytes, std::uint32_t count);
void writeParaEnd(ReaderContext &ctx);
void writeTab(ReaderContext &ctx);
inline void writeAttribute(ReaderContext &ctx, std::uint32_t code) {
  expectRoom(ctx, wire::Attribute::size);
  ctx.out = wire::Attribute::put(ctx.out, code);
}
void writeFont(ReaderContext &ctx, std::uint32_t fontIndex, std::int32_t size);
void writeColor(ReaderContext &ctx, std::uint32_t which, std::uint32_t color);
void writeParaIndent(ReaderContext &ctx, double left, double right, double firstLine,
                     std::uint8_t alignment);
void writeParaSpacing(ReaderContext &ctx, double spacing);
void writeLineSpacing(ReaderContext &ctx, std::uint8_t code);
void writeTabStops(ReaderContext &ctx, const ParaGroup &tabs);
// The eight values of a PageLayout token, already as integers.
void writePageLayoutValues(ReaderContext &ctx, const std::int32_t values[6]);
// Reference token of kind 0 or 1: a header or footer stream.
void writeStreamReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t pages,
                          std::uint32_t number);
// Reference token of kind 3, 4 or 5 with its host-filled field.
void writeFieldReference(ReaderContext &ctx, std::uint8_t kind, std::uint8_t format);
void writeColumnBreak(ReaderContext &ctx);
// Columns token, start form: the measures and the spacing values of CT.
void writeColumns(ReaderContext &ctx, const std::uint32_t *measures, std::uint32_t count,
                  std::uint32_t halfGutterA, std::uint32_t etValue, std::uint32_t halfGutterB,
                  std::uint32_t eeValue, std::uint32_t lead, std::uint8_t tableFlag);
// Columns token, end form (no columns).
void writeColumnsEnd(ReaderContext &ctx);
// Table token, definition form: the columns' widths and the gutter.
void writeTable(ReaderContext &ctx, const std::uint32_t *widths, std::uint32_t count,
                std::uint8_t flags, std::uint32_t gutter);
// Table token with a count and nothing else: 0 (SN0) or 0xFFFFFFFF (BC).
void writeTableCount(ReaderContext &ctx, std::uint32_t count);
// Graphic token: the file's name and the size in twips.
void writeGraphic(ReaderContext &ctx, const char *name, std::uint32_t length, std::int32_t width,
                  std::int32_t height);
// Text token holding a number in decimal digits.
void writeDecimalText(ReaderContext &ctx, std::int32_t value);

} // namespace xyw
