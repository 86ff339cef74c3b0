// Styles: definition, lookup and application.
#pragma once

#include "core/context.h"

namespace xyw {

// Completes the style definition open at the end of its command.
void finishStyleDefinition(ReaderContext &ctx);

// Merges the style at `index` into the formatting state and writes its
// flagged groups as tokens. The caller has bounded the index.
void applyStyle(ReaderContext &ctx, std::int32_t index);

// The index of the first defined style named `name`, or -1.
std::int32_t findStyle(const ReaderContext &ctx, const char *name);

} // namespace xyw
