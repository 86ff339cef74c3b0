// The formatting state: document defaults, font registration and the flush
// of pending groups before text.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

// Registers a font name (cut to 31 characters) with the host and returns
// the host's number as returned.
std::uint32_t registerFont(ReaderContext &ctx, const char *name);

void setDocumentDefaults(ReaderContext &ctx);
void registerSpecialFonts(ReaderContext &ctx);
// The ten default stops at 0.5, 1.5, ... 9.5 inches; the rest cleared.
void setDefaultTabs(ParaGroup &tabs);

// Writes the token of every group whose pending flag is up.
void flushPendingGroups(ReaderContext &ctx);

// Called before every text run and every piece of content, and mostly
// nothing waits: one test of all the flags together passes over the rest.
inline void flushPending(ReaderContext &ctx) {
  const Formatting &f = ctx.text->format;
  if ((f.page.layout.pageLayoutPending | f.para.paraIndentPending | f.para.paraSpacingPending |
       f.para.lineSpacingPending | f.para.tabStopsPending | f.chars.font.fontPending |
       f.chars.colors.fgColorPending | f.chars.colors.bgColorPending) != 0)
    flushPendingGroups(ctx);
}
void writePageLayout(ReaderContext &ctx);
void flushParagraph(ReaderContext &ctx);
void flushCharacter(ReaderContext &ctx);

} // namespace xyw
