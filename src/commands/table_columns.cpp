// SN and BC write Table tokens; GU, ET, EE, BO and UB set the spacing
// parameters that SN and CT carry into their tokens.
#include <cstring>

#include "commands/fields.h"
#include "commands/handlers.h"
#include "commands/targets.h"
#include "core/host.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr std::uint32_t kDefaultHalfGutter = 144;

// A width as the token carries it: a difference of two 32-bit positions
// may exceed the 32-bit range only for absurd measures, which saturate.
std::uint32_t widthValue(std::int64_t width) {
  if (width > 0x7FFFFFFF)
    width = 0x7FFFFFFF;
  return static_cast<std::uint32_t>(width);
}

// ET and EE: one measure, which may carry a "+".
int readExtraMeasure(ReaderContext &ctx, const Item &item, std::uint32_t &field) {
  Fields f = fieldsOf(ctx, item);
  if (!more(f))
    return kDone;
  if (*f.cursor == '+')
    ++f.cursor;
  double v = 0.0;
  if (!twips(f, &v))
    return kFailed;
  field = static_cast<std::uint32_t>(truncateToInt(v));
  return kDone;
}

} // namespace

// SN: the left edges of a table's columns; the last column runs to the
// right edge of the text.
int handleSN(ReaderContext &ctx, const Item &item) {
  if (item.args[0] == '\0')
    return kDone;
  std::uint32_t n = 1;
  for (const char *p = item.args; *p != '\0'; ++p)
    if (*p == ',')
      ++n;
  if (n > static_cast<std::uint32_t>(kMaxColumns))
    return kDone;
  Fields f = fieldsOf(ctx, item);
  std::int32_t positions[kMaxColumns];
  for (std::uint32_t i = 0; i < n; ++i) {
    // A field the text no longer holds repeats the previous position.
    double v = 0.0;
    if (!twips(f, &v))
      return kFailed;
    positions[i] = truncateToInt(v);
    if (*f.cursor == ',')
      ++f.cursor;
  }
  if (n == 1 && positions[0] == 0) {
    writeTableCount(ctx, 0);
    return kDone;
  }
  std::uint32_t widths[kMaxColumns];
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    const std::int64_t width =
        static_cast<std::int64_t>(positions[i + 1]) - static_cast<std::int64_t>(positions[i]);
    if (width <= 0)
      return kDone;
    widths[i] = widthValue(width);
  }
  const PageSetting &page = ctx.text->format.page.layout;
  const std::int64_t rightEdge =
      truncateToInt(page.pageWidth - (page.rightMargin + page.rightOffset));
  std::int64_t last = rightEdge - positions[n - 1];
  if (last < 0)
    last = -last;
  widths[n - 1] = widthValue(last);
  const Document &doc = ctx.doc;
  const std::uint32_t gutter = doc.halfGutterB != 0 ? doc.halfGutterB : kDefaultHalfGutter;
  writeTable(ctx, widths, n, static_cast<std::uint8_t>(0x80 + doc.tableFlag), gutter);
  return kDone;
}

int handleBC(ReaderContext &ctx, const Item &) {
  writeTableCount(ctx, 0xFFFFFFFFu);
  return kDone;
}

// GU: the gutter, kept as two halves.
int handleGU(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  std::uint32_t half = 0;
  if (more(f)) {
    double v = 0.0;
    if (!twips(f, &v))
      return kFailed;
    half = static_cast<std::uint32_t>(truncateToInt(v / 2));
  }
  ctx.doc.halfGutterA = half;
  ctx.doc.halfGutterB = half;
  return kDone;
}

int handleET(ReaderContext &ctx, const Item &item) {
  return readExtraMeasure(ctx, item, ctx.doc.etValue);
}

int handleEE(ReaderContext &ctx, const Item &item) {
  return readExtraMeasure(ctx, item, ctx.doc.eeValue);
}

int handleBO(ReaderContext &ctx, const Item &) {
  ctx.doc.tableFlag = 1;
  return kDone;
}

// UB NO clears the table flag; any other text sets it.
int handleUB(ReaderContext &ctx, const Item &item) {
  if (item.args[0] == '\0')
    return kDone;
  char *copy = copyArgumentText(ctx, item);
  if (copy == nullptr)
    return kDone;
  ctx.doc.tableFlag = std::strcmp(copy, "NO") == 0 ? 0 : 1;
  hostFree(ctx, copy);
  return kDone;
}

} // namespace xyw
