// Page size and margins (PW, PL, FD, TP, BT), page breaks (PB, PG), page
// numbers (SP, PN, FP), and REP and UP, which have no effect.
#include <cstdint>

#include "commands/fields.h"
#include "commands/handlers.h"
#include "core/window.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// Reads `readings` fields and keeps the last one the text holds; only its
// unit is checked. Returns kDone without a value for an empty text.
int setPageField(ReaderContext &ctx, const Item &item, double PageSetting::*field, int readings) {
  Fields f = fieldsOf(ctx, item);
  if (!more(f))
    return kDone;
  for (int i = 0; i < readings; ++i)
    next(f);
  if (!unitKnown(f))
    return kFailed;
  item.target->page->*field = value(f);
  item.target->page->pageLayoutPending = 1;
  return kDone;
}

// A break is asked for only when nothing but the command's end follows
// the mnemonic; the fill loop writes it after the paragraph's end.
int askPageBreak(ReaderContext &ctx) {
  Text &t = *ctx.text;
  if (windowExhausted(t))
    return kNeedInput;
  const std::uint8_t after = *t.in;
  if (after == kCommandClose || after == ',')
    t.format.page.pageBreakPending = 1;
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

int handlePW(ReaderContext &ctx, const Item &item) {
  return setPageField(ctx, item, &PageSetting::pageWidth, 1);
}
int handlePL(ReaderContext &ctx, const Item &item) {
  return setPageField(ctx, item, &PageSetting::pageLength, 1);
}
int handleFD(ReaderContext &ctx, const Item &item) {
  return setPageField(ctx, item, &PageSetting::pageLength, 1);
}
int handleTP(ReaderContext &ctx, const Item &item) {
  return setPageField(ctx, item, &PageSetting::topMargin, 2);
}
// A fourth field reaches BT but is not read.
int handleBT(ReaderContext &ctx, const Item &item) {
  return setPageField(ctx, item, &PageSetting::bottomMargin, 3);
}

int handlePB(ReaderContext &ctx, const Item &) { return askPageBreak(ctx); }
int handlePG(ReaderContext &ctx, const Item &) { return askPageBreak(ctx); }

int handleSP(ReaderContext &ctx, const Item &item) {
  Text &t = *ctx.text;
  if (item.args[0] == '\0')
    return kDone;
  t.format.page.pageNumberFormat = pageNumberFormatOf(item.args[0]);
  return kDone;
}

// A page number is content: the formatting given before it comes first.
int handlePN(ReaderContext &ctx, const Item &) {
  Text &t = *ctx.text;
  flushPending(ctx);
  writeFieldReference(ctx, XYW_REFERENCE_PAGE_NUMBER,
                      static_cast<std::uint8_t>(t.format.page.pageNumberFormat));
  return kDone;
}

int handleFP(ReaderContext &ctx, const Item &) {
  Text &t = *ctx.text;
  flushPending(ctx);
  writeFieldReference(ctx, XYW_REFERENCE_PAGE_NUMBER_2,
                      static_cast<std::uint8_t>(t.format.page.pageNumberFormat));
  return kDone;
}

int handleREP(ReaderContext &, const Item &) { return kDone; }
int handleUP(ReaderContext &, const Item &) { return kDone; }

} // namespace xyw
