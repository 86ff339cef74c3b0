// LM, RM, OF and IP: margins, page offsets and paragraph indents, in twips.
#include "commands/counters.h"
#include "commands/handlers.h"
#include "commands/measure.h"
#include "commands/routing.h"

namespace xyw {

namespace {

// Reads the next field as twips. Returns false on an unknown unit. A field
// the text no longer holds keeps the previous reading.
bool readTwips(ReaderContext &ctx, const char **cursor, double *number, double *factor,
               double *twips) {
  if (readMeasurement(ctx, cursor, number, factor) == 0 || *factor == kUnknownUnit)
    return false;
  *twips = *number * *factor;
  return true;
}

} // namespace

int handleLM(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0')
    return kDone;
  double number = 0.0;
  double factor = 0.0;
  double v = 0.0;
  if (!readTwips(ctx, &cursor, &number, &factor, &v))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  // In an outline definition LM sets the level's indent and tabs; that
  // path may wait for the next window while it captures the level's text.
  if (ctx.outlineDefinition != 0)
    return outlineLeftMargin(ctx, v);
  PageSetting &target = pageTarget(ctx);
  target.leftMargin = v;
  target.pageLayoutPending = 1;
  return kDone;
}

// RM v ends the line v from the left offset, as LM measures its start: the
// right margin is what is left of the page beyond it, with the page width
// and offsets in force now (in a style, the style's own where it sets them).
int handleRM(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0')
    return kDone;
  double number = 0.0;
  double factor = 0.0;
  double v = 0.0;
  if (!readTwips(ctx, &cursor, &number, &factor, &v))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  PageSetting &target = pageTarget(ctx);
  const PageSetting &document = ctx.page.layout;
  const auto inForce = [&](double PageSetting::*field) {
    return &target != &document && target.*field != 0 ? target.*field : document.*field;
  };
  target.rightMargin = inForce(&PageSetting::pageWidth) - inForce(&PageSetting::leftOffset) -
                       inForce(&PageSetting::rightOffset) - v;
  target.pageLayoutPending = 1;
  return kDone;
}

int handleOF(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0')
    return kDone;
  double number = 0.0;
  double factor = 0.0;
  double v = 0.0;
  if (!readTwips(ctx, &cursor, &number, &factor, &v))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  PageSetting &target = pageTarget(ctx);
  target.leftOffset = v;
  target.pageLayoutPending = 1;
  // A lone value leaves the right offset as it was.
  if (*cursor == '\0')
    return kDone;
  if (!readTwips(ctx, &cursor, &number, &factor, &v))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  target.rightOffset = v;
  return kDone;
}

int handleIP(ReaderContext &ctx) {
  // An empty text still sets the first-line indent: it reads as 0.
  const char *cursor = argumentText(ctx);
  double number = 0.0;
  double factor = 0.0;
  double v = 0.0;
  ParaGroup &target = paraTarget(ctx);
  double *fields[3] = {&target.firstLineIndent, &target.leftIndent, &target.rightIndent};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && *cursor == '\0')
      break;
    if (!readTwips(ctx, &cursor, &number, &factor, &v))
      return recordFailure(ctx, FailureKind::UnknownUnit);
    *fields[i] = v;
    target.paraIndentPending = 1;
  }
  return kDone;
}

} // namespace xyw
