// CT, CO and EC: multi-column text. Each writes its tokens at once and
// applies the style of the column it enters.
#include <cstring>

#include "commands/handlers.h"
#include "commands/measure.h"
#include "commands/routing.h"
#include "commands/styles.h"
#include "reader/host.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// Before a column break and the end of the columns every attribute that
// is on is switched off, bold first.
void attributesOff(ReaderContext &ctx) {
  std::uint32_t *flags[4] = {&ctx.chars.boldOn, &ctx.chars.italicOn, &ctx.chars.underlineOn,
                             &ctx.chars.dnOn};
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (*flags[i] == 1) {
      writeAttribute(ctx, 1u << i);
      *flags[i] = 0;
    }
  }
}

struct ColumnPlan {
  std::uint32_t measures[kMaxColumns];
  std::uint32_t styles[kMaxColumns];
};

// Reads the columns' measures and styles from `cursor`. Returns kFailed on
// an unknown unit, kDone with *complete false when a "/" ends the text.
int readColumns(ReaderContext &ctx, const char *cursor, std::uint32_t count, char *name,
                double *number, double *factor, ColumnPlan &plan, bool *complete) {
  *complete = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (readMeasurement(ctx, &cursor, number, factor) == 0 || *factor == kUnknownUnit)
      return recordFailure(ctx, FailureKind::UnknownUnit);
    plan.measures[i] = static_cast<std::uint32_t>(truncateToInt(*number * *factor));
    auto style = static_cast<std::uint32_t>(ctx.currentStyle);
    if (*cursor == '/') {
      ++cursor;
      if (*cursor == '\0')
        return kDone;
      std::size_t length = 0;
      while (cursor[length] != '\0' && cursor[length] != ',')
        ++length;
      std::memcpy(name, cursor, length);
      name[length] = '\0';
      cursor += length;
      const std::int32_t found = findStyle(ctx, name);
      if (found >= 0)
        style = static_cast<std::uint32_t>(found);
    }
    plan.styles[i] = style;
    if (*cursor == ',')
      ++cursor;
  }
  *complete = true;
  return kDone;
}

} // namespace

int handleCT(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0')
    return kDone;
  std::uint32_t fields = 1;
  for (const char *p = cursor; *p != '\0'; ++p)
    if (*p == ',')
      ++fields;
  if (fields < 2 || fields > static_cast<std::uint32_t>(kMaxColumns) + 1)
    return kDone;
  double number = 0.0;
  double factor = 0.0;
  if (readMeasurement(ctx, &cursor, &number, &factor) == 0 || factor == kUnknownUnit)
    return recordFailure(ctx, FailureKind::UnknownUnit);
  const auto lead = static_cast<std::uint32_t>(truncateToInt(number * factor));
  const std::uint32_t count = fields - 1;
  if (*cursor == '\0')
    return kDone;
  // Room for any style name the rest of the text can hold.
  const std::size_t rest = std::strlen(cursor);
  auto *name = static_cast<char *>(hostAlloc(ctx, static_cast<std::uint32_t>(rest + 1)));
  if (name == nullptr)
    return recordFailure(ctx, FailureKind::NoMemory);
  ColumnPlan plan{};
  bool complete = false;
  const int result = readColumns(ctx, cursor, count, name, &number, &factor, plan, &complete);
  hostFree(ctx, name);
  if (result != kDone || !complete)
    return result;

  ctx.columnLead = lead;
  std::memcpy(ctx.columnMeasures, plan.measures, sizeof ctx.columnMeasures);
  std::memcpy(ctx.columnStyles, plan.styles, sizeof ctx.columnStyles);
  ctx.columnCount = static_cast<std::int32_t>(count);
  ctx.currentColumn = 1;
  ctx.columnsBaseStyle = static_cast<std::uint32_t>(ctx.currentStyle);
  if (ctx.halfGutterA == 0)
    ctx.halfGutterA = 144;
  if (ctx.halfGutterB == 0)
    ctx.halfGutterB = 144;

  writeColumns(ctx, ctx.columnMeasures, count, ctx.halfGutterA, ctx.etValue, ctx.halfGutterB,
               ctx.eeValue, ctx.columnLead, static_cast<std::uint8_t>(ctx.tableFlag));
  applyStyle(ctx, static_cast<std::int32_t>(ctx.columnStyles[0]));
  return kDone;
}

// CO 1 goes back to the first column; any other text to the next one.
int handleCO(ReaderContext &ctx) {
  const char *text = argumentText(ctx);
  if (*text == '\0')
    return kDone;
  attributesOff(ctx);
  if (text[0] == '1')
    ctx.currentColumn = 1;
  else if (ctx.currentColumn < 0x7FFFFFFF)
    ++ctx.currentColumn;
  writeColumnBreak(ctx);
  if (ctx.currentColumn < 1 || ctx.currentColumn > ctx.columnCount ||
      ctx.currentColumn > kMaxColumns)
    return kDone;
  applyStyle(ctx, static_cast<std::int32_t>(ctx.columnStyles[ctx.currentColumn - 1]));
  return kDone;
}

int handleEC(ReaderContext &ctx) {
  attributesOff(ctx);
  writeColumnsEnd(ctx);
  applyStyle(ctx, static_cast<std::int32_t>(ctx.columnsBaseStyle));
  return kDone;
}

} // namespace xyw
