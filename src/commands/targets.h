// Which records an item writes: resolved once by the command reader from the
// command's row and the definition under way.
#pragma once

#include "commands/command_table.h"
#include "commands/item.h"

namespace xyw {

// The style being defined (the record at currentStyle), or null.
StyleRecord *styleBeingDefined(ReaderContext &ctx);

// Points a text's own target at its own groups; done once for each text of
// a context (the groups stay where they are for the context's life).
inline void bindOwnTarget(Text &t) {
  Formatting &f = t.format;
  t.own = Target{&f.page.layout, &f.para, &f.chars.font, &f.chars.colors, nullptr};
}

// The records the row lets the item write while a definition is open.
Target definedTarget(ReaderContext &ctx, const CommandRow &row);

// The records the row lets the item write: the style being defined, else
// the note format being defined, else the text's own groups.
inline const Target *resolveTarget(ReaderContext &ctx, const CommandRow &row) {
  Text &t = *ctx.text;
  if (t.cmd.inStyleDefinition == 0 && t.cmd.inNoteFormat == 0)
    return &t.own;
  t.defined = definedTarget(ctx, row);
  return &t.defined;
}

// The item the reader hands the handler of the current item. An item
// without argument text reads as one with an empty text, whether or not an
// earlier item has made the buffer exist.
inline Item currentItem(ReaderContext &ctx, const CommandRow &row) {
  const CommandGroup &c = ctx.text->cmd;
  return Item{c.cmdArgs != nullptr ? c.cmdArgs : "", c.cmdArgs != nullptr ? c.cmdArgsLength : 0,
              resolveTarget(ctx, row)};
}

// A copy of the item's argument text in a block from the host allocator,
// which the caller releases; null when the host has no memory.
char *copyArgumentText(ReaderContext &ctx, const Item &item);

} // namespace xyw
