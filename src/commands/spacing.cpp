// Alignment (FL, FR, FC, JU, NJ) and spacing (LL, LS, AL, EL). Line
// spacing and extra leading are held in lines of 240 twips.
#include <cstdint>

#include "commands/handlers.h"
#include "commands/measure.h"
#include "commands/routing.h"

namespace xyw {

namespace {

constexpr double kTwipsPerLine = 240.0;

int setAlignment(ReaderContext &ctx, std::uint8_t code) {
  ParaGroup &target = paraTarget(ctx);
  target.alignment = code;
  target.paraIndentPending = 1;
  return kDone;
}

// Reads the next field. Returns false on an unknown unit (or, with
// `checkUnit` false, never). A field the text no longer holds keeps the
// previous reading.
bool readField(ReaderContext &ctx, const char **cursor, double *number, double *factor,
               bool checkUnit = true) {
  if (readMeasurement(ctx, cursor, number, factor) == 0)
    return false;
  return !checkUnit || *factor != kUnknownUnit;
}

} // namespace

int handleFL(ReaderContext &ctx) { return setAlignment(ctx, 0); }
int handleFR(ReaderContext &ctx) { return setAlignment(ctx, 1); }
int handleFC(ReaderContext &ctx) { return setAlignment(ctx, 2); }
int handleJU(ReaderContext &ctx) { return setAlignment(ctx, 3); }

// NJ never overrides an indent or alignment change that is still waiting.
// Inside a definition it touches only the record being defined.
int handleNJ(ReaderContext &ctx) {
  ParaGroup &target = paraTarget(ctx);
  if (target.paraIndentPending == 0) {
    target.alignment = 0;
    target.paraIndentPending = 1;
  }
  return kDone;
}

int handleLL(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  double number = 0.0;
  double factor = 0.0;
  if (!readField(ctx, &cursor, &number, &factor))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  ParaGroup &target = paraTarget(ctx);
  target.paraSpacing = number * factor;
  target.paraSpacingPending = 1;
  // A lone value leaves the line spacing as it was.
  if (*cursor == '\0')
    return kDone;
  if (!readField(ctx, &cursor, &number, &factor))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  target.lineSpacing = number * factor / kTwipsPerLine;
  target.lineSpacingPending = 1;
  return kDone;
}

int handleLS(ReaderContext &ctx) {
  // Automatic leading is the document's, also inside a definition.
  if (ctx.para.autoLeading == 1)
    return kDone;
  const char *cursor = argumentText(ctx);
  double number = 0.0;
  double factor = 0.0;
  if (!readField(ctx, &cursor, &number, &factor))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  ParaGroup &target = paraTarget(ctx);
  target.lineSpacing = number * factor / kTwipsPerLine;
  target.lineSpacingPending = 1;
  return kDone;
}

int handleAL(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  double number = 0.0;
  double factor = 0.0;
  if (!readField(ctx, &cursor, &number, &factor, false))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  ParaGroup &target = paraTarget(ctx);
  target.autoLeading = number == 1.0 ? 1 : 0;
  target.lineSpacingPending = 1;
  return kDone;
}

int handleEL(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  double number = 0.0;
  double factor = 0.0;
  if (!readField(ctx, &cursor, &number, &factor))
    return recordFailure(ctx, FailureKind::UnknownUnit);
  ParaGroup &target = paraTarget(ctx);
  target.extraLeading = number * factor / kTwipsPerLine;
  target.lineSpacingPending = 1;
  return kDone;
}

} // namespace xyw
