// UF, SZ, FG and BG: the font, its size and the two colours. Each stores
// its value and raises the group's flag; the flush writes the tokens.
#include <cstdint>

#include "commands/handlers.h"
#include "commands/measure.h"
#include "commands/routing.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// Reads the three components of a colour. Returns kFailed, or kDone with
// *ignored set when a component is negative (the command then changes
// nothing). A component the text no longer holds repeats the last one.
int readColor(ReaderContext &ctx, std::uint32_t *color, bool *ignored) {
  const char *cursor = argumentText(ctx);
  double number = 0.0;
  double factor = 0.0;
  std::uint32_t components[3] = {};
  *ignored = false;
  for (std::uint32_t &component : components) {
    if (readMeasurement(ctx, &cursor, &number, &factor) == 0)
      return recordFailure(ctx, FailureKind::UnknownUnit);
    // The unit is passed over, whatever it is.
    if (number < 0.0) {
      *ignored = true;
      return kDone;
    }
    component = static_cast<std::uint32_t>(truncateToInt(number)) & 0xFF;
  }
  *color = components[0] | components[1] << 8 | components[2] << 16;
  return kDone;
}

} // namespace

int handleUF(ReaderContext &ctx) {
  // The name goes to the host as it stands (cut to 31 characters).
  const std::uint32_t number = registerFont(ctx, argumentText(ctx));
  FontSetting &target = fontTarget(ctx);
  target.fontNumber = number;
  target.fontPending = 1;
  return kDone;
}

int handleSZ(ReaderContext &ctx) {
  const char *cursor = argumentText(ctx);
  double number = 0.0;
  double factor = 0.0;
  if (readMeasurement(ctx, &cursor, &number, &factor) == 0 || factor == kUnknownUnit)
    return recordFailure(ctx, FailureKind::UnknownUnit);
  FontSetting &target = fontTarget(ctx);
  // Twips to whole points.
  target.fontSize = truncateToInt(number * factor / 20.0);
  target.fontPending = 1;
  return kDone;
}

namespace {

// FG and BG differ only in the colour they set.
int setColor(ReaderContext &ctx, bool background) {
  std::uint32_t color = 0;
  bool ignored = false;
  const int result = readColor(ctx, &color, &ignored);
  if (result != kDone || ignored)
    return result;
  ColorSetting &target = colorTarget(ctx);
  (background ? target.bgColor : target.fgColor) = color;
  (background ? target.bgColorPending : target.fgColorPending) = 1;
  return kDone;
}

} // namespace

int handleFG(ReaderContext &ctx) { return setColor(ctx, false); }

int handleBG(ReaderContext &ctx) { return setColor(ctx, true); }

} // namespace xyw
