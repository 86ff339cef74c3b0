// Which records an item writes: resolved once by the command reader from the
// command's row and the definition under way.
#pragma once

#include "commands/command_table.h"

namespace xyw {

// The style being defined (the record at currentStyle), or null.
StyleRecord *styleBeingDefined(ReaderContext &ctx);

// The records the row lets the item write: the style being defined, else
// the note format being defined, else the text's own groups.
Target resolveTarget(ReaderContext &ctx, const CommandRow &row);

// The item the reader hands the handler of the current item.
Item currentItem(ReaderContext &ctx, const CommandRow &row);

// A copy of the item's argument text in a block from the host allocator,
// which the caller releases; null when the host has no memory.
char *copyArgumentText(ReaderContext &ctx, const Item &item);

} // namespace xyw
