// UF, SZ, FG and BG: the font, its size and the two colours. Each stores
// its value and raises the group's flag; the flush writes the tokens.
#include <cstdint>

#include "commands/fields.h"
#include "commands/handlers.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// FG and BG differ only in the colour they set. Each component is a
// number whose unit, whatever it is, is passed over; a component the text
// no longer holds repeats the last one, and a negative one makes the whole
// command change nothing.
int setColor(ReaderContext &ctx, const Item &item, bool background) {
  Fields f = fieldsOf(ctx, item);
  std::uint32_t color = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double component = number(f);
    if (component < 0.0)
      return kDone;
    color |= (static_cast<std::uint32_t>(truncateToInt(component)) & 0xFF) << shift;
  }
  ColorSetting &target = *item.target->colors;
  (background ? target.bgColor : target.fgColor) = color;
  (background ? target.bgColorPending : target.fgColorPending) = 1;
  return kDone;
}

} // namespace

int handleUF(ReaderContext &ctx, const Item &item) {
  // The name goes to the host as it stands (cut to 31 characters).
  item.target->font->fontNumber = registerFont(ctx, item.args);
  item.target->font->fontPending = 1;
  return kDone;
}

int handleSZ(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  double v = 0.0;
  if (!twips(f, &v))
    return kFailed;
  // Twips to whole points.
  item.target->font->fontSize = truncateToInt(v / 20.0);
  item.target->font->fontPending = 1;
  return kDone;
}

int handleFG(ReaderContext &ctx, const Item &item) { return setColor(ctx, item, false); }

int handleBG(ReaderContext &ctx, const Item &item) { return setColor(ctx, item, true); }

} // namespace xyw
