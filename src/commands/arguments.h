// Argument text: gathered from the input window into cmdArgs, possibly over
// several windows.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

enum class Collect : std::uint8_t { Failed, Pending, Done };

// Starts an item's argument text (the general form; an "=" where the text
// begins is passed over by the caller).
inline void beginArguments(ReaderContext &ctx) {
  CommandGroup &c = ctx.text->cmd;
  c.cmdState = 2;
  c.fieldCount = 0;
  c.afterCopiedByte = 0;
  c.tabCommaPending = 0;
  c.argsContinued = 0;
}
// Continues the general form until the text ends or the window runs out.
Collect collectArguments(ReaderContext &ctx);
// Starts and continues FN text, which runs to the 0xAF that balances the
// command's opening 0xAE.
void beginFootnoteText(ReaderContext &ctx);
Collect collectFootnoteText(ReaderContext &ctx);

// Appends bytes to cmdArgs, keeping it zero-terminated; false when the
// host has no memory.
bool appendArguments(ReaderContext &ctx, const std::uint8_t *bytes, std::uint32_t count);

} // namespace xyw
