// TS and TR: the tab stop list. The flush writes the TabStops token.
#include <cstdint>

#include "commands/handlers.h"
#include "commands/measure.h"
#include "commands/routing.h"
#include "commands/styles.h"
#include "tokens/formatting.h"

namespace xyw {

namespace {

std::uint8_t kindOf(char letter) {
  switch (letter) {
  case 'R':
    return 1;
  case 'C':
    return 2;
  case 'D':
    return 3;
  default:
    return 0;
  }
}

// Reads the stops into `kinds` and `positions`. Returns kFailed on an
// unknown unit, kDone with *count 0 when the list is to be ignored.
int readStops(ReaderContext &ctx, const char *text, std::uint8_t *kinds, double *positions,
              int *count) {
  int fields = 1;
  for (const char *p = text; *p != '\0'; ++p)
    if (*p == ',')
      ++fields;
  if (fields > kMaxTabs)
    fields = kMaxTabs;
  const char *cursor = text;
  double number = 0.0;
  double factor = 0.0;
  *count = 0;
  for (int i = 0; i < fields; ++i) {
    // A text ending in a comma has an empty last field, which holds no
    // position: the list ends before it.
    if (*cursor == '\0')
      break;
    if (readMeasurement(ctx, &cursor, &number, &factor) == 0 || factor == kUnknownUnit)
      return recordFailure(ctx, FailureKind::UnknownUnit);
    const double position = number * factor;
    // A list that begins at 0 is ignored; the stops in force stay.
    if (i == 0 && position == 0.0)
      return kDone;
    // The measurement reader stops after the unit name here, so that the
    // kind letter can be seen.
    const std::uint8_t kind = kindOf(*cursor);
    if (kind != 0)
      ++cursor;
    if (*cursor == ',')
      ++cursor;
    kinds[i] = kind;
    positions[i] = position;
    *count = i + 1;
  }
  return kDone;
}

} // namespace

int handleTS(ReaderContext &ctx) {
  const char *text = argumentText(ctx);
  if (*text == '\0')
    return kDone;
  std::uint8_t kinds[kMaxTabs] = {};
  double positions[kMaxTabs] = {};
  int count = 0;
  ctx.tabParsing = 1;
  const int result = readStops(ctx, text, kinds, positions, &count);
  ctx.tabParsing = 0;
  if (result != kDone || count == 0)
    return result;
  ParaGroup &target = paraTarget(ctx);
  for (int i = 0; i < kMaxTabs; ++i) {
    target.tabTypes[i] = kinds[i];
    target.tabPositions[i] = positions[i];
  }
  target.tabCount = count;
  target.tabStopsPending = 1;
  return kDone;
}

int handleTR(ReaderContext &ctx) {
  // A note format has no reset of its own: TR resets the document's stops.
  if (StyleRecord *style = styleBeingDefined(ctx)) {
    setDefaultStyleTabs(ctx);
    style->para.tabStopsPending = 1;
    return kDone;
  }
  setDefaultTabs(ctx.para);
  ctx.para.tabStopsPending = 1;
  return kDone;
}

} // namespace xyw
