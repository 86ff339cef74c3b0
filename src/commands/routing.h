// Which record a formatting handler writes: the style being defined, the
// note format being defined, or the document's own formatting state.
#pragma once

#include "reader/context.h"

namespace xyw {

inline StyleRecord *styleBeingDefined(ReaderContext &ctx) {
  if (ctx.cmd.inStyleDefinition == 0 || ctx.styles == nullptr || ctx.currentStyle < 0 ||
      static_cast<std::uint32_t>(ctx.currentStyle) >= ctx.styleCapacity)
    return nullptr;
  return &ctx.styles[ctx.currentStyle];
}

inline NoteFormat *noteFormatBeingDefined(ReaderContext &ctx) {
  if (ctx.cmd.inNoteFormat == 0 || ctx.page.noteFormatIndex >= kNoteFormatCount)
    return nullptr;
  return &ctx.page.noteFormats[ctx.page.noteFormatIndex];
}

// Page group: style record or context (no note format path).
inline PageSetting &pageTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->page;
  return ctx.page.layout;
}

// Paragraph group, tab stops included: style, note format or context.
inline ParaGroup &paraTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->para;
  if (NoteFormat *format = noteFormatBeingDefined(ctx))
    return format->para;
  return ctx.para;
}

// Font and size: style, note format or context.
inline FontSetting &fontTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->font;
  if (NoteFormat *format = noteFormatBeingDefined(ctx))
    return format->font;
  return ctx.chars.font;
}

// Colours: style or context (no note format path).
inline ColorSetting &colorTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->colors;
  return ctx.chars.colors;
}

// The item's argument text. An item without any reads as one with an empty
// text, whether or not an earlier item has made the buffer exist.
inline const char *argumentText(const ReaderContext &ctx) {
  return ctx.cmd.cmdArgs != nullptr ? ctx.cmd.cmdArgs : "";
}

// A copy of the argument text in a block from the host allocator, which the
// caller releases; null when the host has no memory.
char *copyArgumentText(ReaderContext &ctx);

} // namespace xyw
