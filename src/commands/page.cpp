// Page size and margins (PW, PL, FD, TP, BT), page breaks (PB, PG), page
// numbers (SP, PN, FP), and REP and UP, which have no effect.
#include <cstdint>

#include "commands/handlers.h"
#include "commands/input.h"
#include "commands/measure.h"
#include "commands/routing.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr std::uint32_t kPageNumberField = 20;

// Reads `readings` fields and keeps the last one the text holds; only its
// unit is checked. Returns kDone without a value for an empty text.
int setPageField(ReaderContext &ctx, double PageSetting::*field, int readings) {
  const char *cursor = argumentText(ctx);
  if (*cursor == '\0')
    return kDone;
  double number = 0.0;
  double factor = 0.0;
  for (int i = 0; i < readings; ++i)
    if (readMeasurement(ctx, &cursor, &number, &factor) == 0)
      return recordFailure(ctx, FailureKind::UnknownUnit);
  if (factor == kUnknownUnit)
    return recordFailure(ctx, FailureKind::UnknownUnit);
  PageSetting &target = pageTarget(ctx);
  target.*field = number * factor;
  target.pageLayoutPending = 1;
  return kDone;
}

// A break is asked for only when nothing but the command's end follows
// the mnemonic; the fill loop writes it after the paragraph's end.
int askPageBreak(ReaderContext &ctx) {
  if (windowExhausted(ctx))
    return kNeedInput;
  const std::uint8_t next = *ctx.in;
  if (next == kCommandClose || next == ',')
    ctx.page.pageBreakPending = 1;
  return kDone;
}

std::uint8_t pageNumberFormatOf(char c) {
  switch (c) {
  case 'a':
    return 1;
  case 'A':
    return 2;
  case 'i':
    return 3;
  case 'I':
    return 4;
  default:
    return 0;
  }
}

} // namespace

int handlePW(ReaderContext &ctx) { return setPageField(ctx, &PageSetting::pageWidth, 1); }
int handlePL(ReaderContext &ctx) { return setPageField(ctx, &PageSetting::pageLength, 1); }
int handleFD(ReaderContext &ctx) { return setPageField(ctx, &PageSetting::pageLength, 1); }
int handleTP(ReaderContext &ctx) { return setPageField(ctx, &PageSetting::topMargin, 2); }
// A fourth field reaches BT but is not read.
int handleBT(ReaderContext &ctx) { return setPageField(ctx, &PageSetting::bottomMargin, 3); }

int handlePB(ReaderContext &ctx) { return askPageBreak(ctx); }
int handlePG(ReaderContext &ctx) { return askPageBreak(ctx); }

int handleSP(ReaderContext &ctx) {
  const char *text = argumentText(ctx);
  if (*text == '\0')
    return kDone;
  ctx.page.pageNumberFormat = pageNumberFormatOf(*text);
  return kDone;
}

// A page number is content: the formatting given before it comes first.
int handlePN(ReaderContext &ctx) {
  flushPending(ctx);
  writeFieldReference(ctx, XYW_REFERENCE_PAGE_NUMBER,
                      static_cast<std::uint8_t>(ctx.page.pageNumberFormat), kPageNumberField);
  return kDone;
}

int handleFP(ReaderContext &ctx) {
  flushPending(ctx);
  writeFieldReference(ctx, XYW_REFERENCE_PAGE_NUMBER_2,
                      static_cast<std::uint8_t>(ctx.page.pageNumberFormat), kPageNumberField);
  return kDone;
}

int handleREP(ReaderContext &) { return kDone; }
int handleUP(ReaderContext &) { return kDone; }

} // namespace xyw
