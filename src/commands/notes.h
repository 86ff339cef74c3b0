// Footnotes: note formats and the note section after the main text.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

void setNoteFormatDefaults(ReaderContext &ctx);

// Writes the note section, or the rest of it; sets fillState to 2 or 3 when
// the output filled up before its end.
int writeNoteSection(ReaderContext &ctx, std::uint32_t *length);

// Loads note `note`'s format into the formatting state and writes its tokens.
void applyNoteFormat(ReaderContext &ctx, std::uint32_t note);

} // namespace xyw
