// A hash index of the defined styles' names, so that looking a name up
// costs the same however many styles a document defines.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

// The first defined style named exactly `name`, or -1.
std::int32_t findIndexedStyle(const ReaderContext &ctx, const char *name);

// Records the name of the defined style at `index`. Without memory the
// index is given up and lookups search the records in order.
void indexStyle(ReaderContext &ctx, std::int32_t index);

} // namespace xyw
