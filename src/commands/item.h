// One item of an embedded command as its handler sees it: the argument text
// and the records its values go to.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

// The records a handler writes, resolved by the command reader before it
// calls the handler: the style being defined, the note format being
// defined, or the text's own formatting, as far as the command's row allows
// (a group that a record lacks is the text's).
struct Target {
  PageSetting *page;
  ParaGroup *para;
  FontSetting *font;
  ColorSetting *colors;
  StyleRecord *style; // the style being defined, if the row writes styles; else null
};

struct Item {
  const char *args;     // the argument text, zero-terminated; "" when the item has none
  std::uint32_t length; // its bytes, zero bytes included
  Target target;
};

// A handler returns kDone (also when it ignored the item), kFailed (with the
// reading's failure recorded) or kNeedInput (it must look at input the next
// window holds).
using CommandHandler = int (*)(ReaderContext &, const Item &);

} // namespace xyw
