// One item of an embedded command as its handler sees it: the argument text
// and the records its values go to.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

struct Item {
  const char *args;     // the argument text, zero-terminated; "" when the item has none
  std::uint32_t length; // its bytes, zero bytes included
  const Target *target; // the text's own groups, or those of the definition under way
};

// A handler returns kDone (also when it ignored the item), kFailed (with the
// reading's failure recorded) or kNeedInput (it must look at input the next
// window holds).
using CommandHandler = int (*)(ReaderContext &, const Item &);

} // namespace xyw
