// Alignment (FL, FR, FC, JU, NJ) and spacing (LL, LS, AL, EL). Line
// spacing and extra leading are held in lines of 240 twips.
#include <cstdint>

#include "commands/fields.h"
#include "commands/handlers.h"

namespace xyw {

namespace {

constexpr double kTwipsPerLine = 240.0;

int setAlignment(const Item &item, std::uint8_t code) {
  item.target->para->alignment = code;
  item.target->para->paraIndentPending = 1;
  return kDone;
}

} // namespace

int handleFL(ReaderContext &, const Item &item) { return setAlignment(item, 0); }
int handleFR(ReaderContext &, const Item &item) { return setAlignment(item, 1); }
int handleFC(ReaderContext &, const Item &item) { return setAlignment(item, 2); }
int handleJU(ReaderContext &, const Item &item) { return setAlignment(item, 3); }

// NJ never overrides an indent or alignment change that is still waiting.
// Inside a definition it touches only the record being defined.
int handleNJ(ReaderContext &, const Item &item) {
  ParaGroup &target = *item.target->para;
  if (target.paraIndentPending == 0) {
    target.alignment = 0;
    target.paraIndentPending = 1;
  }
  return kDone;
}

int handleLL(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  ParaGroup &target = *item.target->para;
  if (!twips(f, &target.paraSpacing))
    return kFailed;
  target.paraSpacingPending = 1;
  // A lone value leaves the line spacing as it was.
  if (!more(f))
    return kDone;
  double v = 0.0;
  if (!twips(f, &v))
    return kFailed;
  target.lineSpacing = v / kTwipsPerLine;
  target.lineSpacingPending = 1;
  return kDone;
}

int handleLS(ReaderContext &ctx, const Item &item) {
  // Automatic leading is the text's own, also inside a definition.
  if (ctx.text->format.para.autoLeading == 1)
    return kDone;
  Fields f = fieldsOf(ctx, item);
  double v = 0.0;
  if (!twips(f, &v))
    return kFailed;
  item.target->para->lineSpacing = v / kTwipsPerLine;
  item.target->para->lineSpacingPending = 1;
  return kDone;
}

// AL 1 turns automatic leading on, anything else off; the unit plays no
// part.
int handleAL(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  item.target->para->autoLeading = number(f) == 1.0 ? 1 : 0;
  item.target->para->lineSpacingPending = 1;
  return kDone;
}

int handleEL(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  double v = 0.0;
  if (!twips(f, &v))
    return kFailed;
  item.target->para->extraLeading = v / kTwipsPerLine;
  item.target->para->lineSpacingPending = 1;
  return kDone;
}

} // namespace xyw
