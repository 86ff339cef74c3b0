// Counters and outline numbering.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

// The outline path of LM (v in twips), taken while an outline definition is
// open. May return kNeedInput while it captures the level's prefix.
int outlineLeftMargin(ReaderContext &ctx, double v);

// Writes the outline number of the style record at `index`.
void writeOutlineNumber(ReaderContext &ctx, std::int32_t index);

} // namespace xyw
