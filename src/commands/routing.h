// Which record a formatting handler writes: the style being defined, the
// note format being defined, or the document's own formatting state.
#pragma once

#include "reader/context.h"

namespace xyw {

inline StyleRecord *styleBeingDefined(ReaderContext &ctx) {
  if (ctx.text->cmd.inStyleDefinition == 0 || ctx.doc.styles == nullptr ||
      ctx.text->format.currentStyle < 0 ||
      static_cast<std::uint32_t>(ctx.text->format.currentStyle) >= ctx.doc.styleCapacity)
    return nullptr;
  return &ctx.doc.styles[ctx.text->format.currentStyle];
}

inline NoteFormat *noteFormatBeingDefined(ReaderContext &ctx) {
  if (ctx.text->cmd.inNoteFormat == 0 || ctx.text->format.page.noteFormatIndex >= kNoteFormatCount)
    return nullptr;
  return &ctx.text->format.page.noteFormats[ctx.text->format.page.noteFormatIndex];
}

// Page group: style record or context (no note format path).
inline PageSetting &pageTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->page;
  return ctx.text->format.page.layout;
}

// Paragraph group, tab stops included: style, note format or context.
inline ParaGroup &paraTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->para;
  if (NoteFormat *format = noteFormatBeingDefined(ctx))
    return format->para;
  return ctx.text->format.para;
}

// Font and size: style, note format or context.
inline FontSetting &fontTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->font;
  if (NoteFormat *format = noteFormatBeingDefined(ctx))
    return format->font;
  return ctx.text->format.chars.font;
}

// Colours: style or context (no note format path).
inline ColorSetting &colorTarget(ReaderContext &ctx) {
  if (StyleRecord *style = styleBeingDefined(ctx))
    return style->colors;
  return ctx.text->format.chars.colors;
}

// The item's argument text. An item without any reads as one with an empty
// text, whether or not an earlier item has made the buffer exist.
inline const char *argumentText(const ReaderContext &ctx) {
  return ctx.text->cmd.cmdArgs != nullptr ? ctx.text->cmd.cmdArgs : "";
}

// A copy of the argument text in a block from the host allocator, which the
// caller releases; null when the host has no memory.
char *copyArgumentText(ReaderContext &ctx);

} // namespace xyw
