/*
 * Settles which records an item writes while a definition is open, and copies argument text into
 * host memory. definedTarget starts from the text's own groups and swaps in those of the style or
 * note format where the row allows it.
 */
#include "commands/targets.h"

#include <cstring>

#include "core/host.h"

namespace xyw {

StyleRecord *styleBeingDefined(ReaderContext &ctx) {
  // The index is signed, so a negative one is turned away before the cast; with a capacity of 10,
  // index 9 is the last accepted.
  const std::int32_t current = ctx.text->format.currentStyle;
  if (ctx.text->cmd.inStyleDefinition == 0 || ctx.doc.styles == nullptr || current < 0 ||
      static_cast<std::uint32_t>(current) >= ctx.doc.styleCapacity)
    return nullptr;
  return &ctx.doc.styles[current];
}

Target definedTarget(ReaderContext &ctx, const CommandRow &row) {
  Formatting &f = ctx.text->format;
  Target target{&f.page.layout, &f.para, &f.chars.font, &f.chars.colors, nullptr};
  if ((row.writes & kStyle) != 0) {
    if (StyleRecord *style = styleBeingDefined(ctx))
      return Target{&style->page, &style->para, &style->font, &style->colors, style};
  }
  // A note format holds a paragraph group and a font; the rest stays the
  // text's.
  if ((row.writes & kNoteFormat) != 0 && ctx.text->cmd.inNoteFormat != 0 &&
      f.page.noteFormatIndex < kNoteFormatCount) {
    NoteFormat &format = f.page.noteFormats[f.page.noteFormatIndex];
    target.para = &format.para;
    target.font = &format.font;
  }
  return target;
}

char *copyArgumentText(ReaderContext &ctx, const Item &item) {
  const std::size_t length = std::strlen(item.args);
  // The terminator counts towards the limit, tested before the size is narrowed to 32 bits.
  if (length + 1 > 0x7FFFFFFFu)
    return nullptr;
  auto *copy = static_cast<char *>(hostAlloc(ctx, static_cast<std::uint32_t>(length + 1)));
  if (copy != nullptr)
    std::memcpy(copy, item.args, length + 1);
  return copy;
}

} // namespace xyw
