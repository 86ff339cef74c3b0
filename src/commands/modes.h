// Modes: the four character attributes and the rows of the mode table.
#pragma once

#include "core/context.h"

namespace xyw {

// Switches the attribute flags as the row says and writes an Attribute
// token for every flag that changes; a null row does nothing.
void applyMode(ReaderContext &ctx, const ModeRow *row);

} // namespace xyw
