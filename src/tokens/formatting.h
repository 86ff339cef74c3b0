// The formatting state: document defaults, font registration and the flush
// of pending groups before text.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

// Registers a font name (cut to 31 characters) with the host and returns
// the host's number as returned.
std::uint32_t registerFont(ReaderContext &ctx, const char *name);

void setDocumentDefaults(ReaderContext &ctx);
void registerSpecialFonts(ReaderContext &ctx);
// The ten default stops at 0.5, 1.5, ... 9.5 inches; the rest cleared.
void setDefaultTabs(ParaGroup &tabs);

void flushPending(ReaderContext &ctx);
void writePageLayout(ReaderContext &ctx);
void flushParagraph(ReaderContext &ctx);
void flushCharacter(ReaderContext &ctx);

} // namespace xyw
