// Modes: the four character attributes and the rows of the mode table.
#pragma once

#include "core/context.h"

namespace xyw {

// Switches the attribute flags as the row says and writes an Attribute
// token for every flag that changes; a null row does nothing.
void applyMode(ReaderContext &ctx, const ModeRow *row);

// A command that is one MD item of a known mode name and nothing else,
// whole from the 0xAE at p to its 0xAF before end, outside any command:
// the mode applied as the command reader applies it, and the byte after
// the 0xAF returned. Null, with nothing done, for every other command,
// which the command reader then reads. Most commands of a document are
// such mode changes.
const std::uint8_t *takeLoneModeItem(ReaderContext &ctx, const std::uint8_t *p,
                                     const std::uint8_t *end);
inline const std::uint8_t *takeLoneMode(ReaderContext &ctx, const std::uint8_t *p,
                                        const std::uint8_t *end) {
  // Other commands cost the scanner two compares, not a call.
  if (end - p < 6 || p[1] != 'M' || p[2] != 'D')
    return nullptr;
  return takeLoneModeItem(ctx, p, end);
}

} // namespace xyw
