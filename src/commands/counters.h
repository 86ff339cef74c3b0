// Counters and outline numbering.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

// The outline path of LM (v in twips), taken while an outline definition is
// open. May return kNeedInput while it captures the level's prefix.
int outlineLeftMargin(ReaderContext &ctx, double v);

// Writes the outline number of the style record at `index`.
void writeOutlineNumber(ReaderContext &ctx, std::int32_t index);

// Writes counter n (0 to 14) in its number style: its value when `current`
// is 1, the number it gave last (value less one) when 0.
void formatCounter(ReaderContext &ctx, std::uint32_t n, int current);

// Writes `value` as one Text token of at most 30 characters in the number
// style `style`: "A"/"a" letters, "I"/"i" roman numerals, else arabic.
void writeCounterText(ReaderContext &ctx, std::int32_t value, std::uint32_t style);

} // namespace xyw
