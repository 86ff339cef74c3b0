// SN and BC write Table tokens; GU, ET, EE, BO and UB set the spacing
// parameters that SN and CT carry into their tokens.
#include <cstring>

#include "commands/handlers.h"
#include "commands/measure.h"
#include "commands/routing.h"
#include "reader/host.h"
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

// Reads one measurement in twips, truncated. Returns false on an unknown
// unit.
bool readTwips(ReaderContext &ctx, const char **cursor, double *number, double *factor,
               std::int32_t *twips) {
  if (readMeasurement(ctx, cursor, number, factor) == 0 || *factor == kUnknownUnit)
    return false;
  *twips = truncateToInt(*number * *factor);
  return true;
}

// ET and EE: one measure, which may carry a "+".
int readExtraMeasure(ReaderContext &ctx, std::uint32_t &field) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0')
    return kDone;
  if (*cursor == '+')
    ++cursor;
  double number = 0.0;
  double factor = 0.0;
  std::int32_t value = 0;
  if (!readTwips(ctx, &cursor, &number, &factor, &value))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  field = static_cast<std::uint32_t>(value);
  return kDone;
}

} // namespace

// SN: the left edges of a table's columns; the last column runs to the
// right edge of the text.
int handleSN(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0')
    return kDone;
  std::uint32_t n = 1;
  for (const char *p = cursor; *p != '\0'; ++p)
    if (*p == ',')
      ++n;
  if (n > static_cast<std::uint32_t>(kMaxColumns))
    return kDone;
  std::int32_t positions[kMaxColumns];
  double number = 0.0;
  double factor = 0.0;
  std::int32_t position = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    // A field the text no longer holds repeats the previous position.
    if (!readTwips(ctx, &cursor, &number, &factor, &position))
      return recordFailure(ctx, FailureKind::UnknownUnit);
    positions[i] = position;
    if (*cursor == ',')
      ++cursor;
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
  const PageSetting &page = ctx.page.layout;
  const std::int64_t rightEdge =
      truncateToInt(page.pageWidth - (page.rightMargin + page.rightOffset));
  std::int64_t last = rightEdge - positions[n - 1];
  if (last < 0)
    last = -last;
  widths[n - 1] = widthValue(last);
  const std::uint32_t gutter = ctx.halfGutterB != 0 ? ctx.halfGutterB : kDefaultHalfGutter;
  writeTable(ctx, widths, n, static_cast<std::uint8_t>(0x80 + ctx.tableFlag), gutter);
  return kDone;
}

int handleBC(ReaderContext &ctx) {
  writeTableCount(ctx, 0xFFFFFFFFu);
  return kDone;
}

// GU: the gutter, kept as two halves.
int handleGU(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0') {
    ctx.halfGutterA = 0;
    ctx.halfGutterB = 0;
    return kDone;
  }
  double number = 0.0;
  double factor = 0.0;
  if (readMeasurement(ctx, &cursor, &number, &factor) == 0 || factor == kUnknownUnit)
    return recordFailure(ctx, FailureKind::UnknownUnit);
  const auto half = static_cast<std::uint32_t>(truncateToInt(number * factor / 2));
  ctx.halfGutterA = half;
  ctx.halfGutterB = half;
  return kDone;
}

int handleET(ReaderContext &ctx) { return readExtraMeasure(ctx, ctx.etValue); }

int handleEE(ReaderContext &ctx) { return readExtraMeasure(ctx, ctx.eeValue); }

int handleBO(ReaderContext &ctx) {
  ctx.tableFlag = 1;
  return kDone;
}

// UB NO clears the table flag; any other text sets it.
int handleUB(ReaderContext &ctx) {
  const char *text = argumentText(ctx);
  if (*text == '\0')
    return kDone;
  char *copy = copyArgumentText(ctx);
  if (copy == nullptr)
    return kDone;
  ctx.tableFlag = std::strcmp(copy, "NO") == 0 ? 0 : 1;
  hostFree(ctx, copy);
  return kDone;
}

} // namespace xyw
