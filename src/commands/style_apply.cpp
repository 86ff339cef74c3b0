// Applying a style: its values merge into the formatting state, and its
// flagged groups are written as tokens at once.
#include <cstring>

#include "commands/modes.h"
#include "commands/styles.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// A zero in the record means "not given" and keeps the context's value.
void mergeValue(double &into, double from) {
  if (from != 0.0)
    into = from;
}

// Copies values only, group by group, and leaves the context's pending flags as they are. Tab
// stops, mode and colours are not merged here; applyStyle passes them straight on. Because zero
// keeps the old value, a record with left indent 0 over a context of 720 leaves 720 in force.
void merge(ReaderContext &ctx, const StyleRecord &r) {
  if (r.page.pageLayoutPending == 1) {
    PageSetting &page = ctx.text->format.page.layout;
    mergeValue(page.pageWidth, r.page.pageWidth);
    mergeValue(page.pageLength, r.page.pageLength);
    mergeValue(page.leftMargin, r.page.leftMargin);
    mergeValue(page.leftOffset, r.page.leftOffset);
    mergeValue(page.rightMargin, r.page.rightMargin);
    mergeValue(page.rightOffset, r.page.rightOffset);
    mergeValue(page.topMargin, r.page.topMargin);
    mergeValue(page.bottomMargin, r.page.bottomMargin);
  }
  if (r.para.paraIndentPending == 1) {
    mergeValue(ctx.text->format.para.leftIndent, r.para.leftIndent);
    mergeValue(ctx.text->format.para.rightIndent, r.para.rightIndent);
    mergeValue(ctx.text->format.para.firstLineIndent, r.para.firstLineIndent);
    if (r.para.alignment != 0)
      ctx.text->format.para.alignment = r.para.alignment;
  }
  if (r.para.paraSpacingPending == 1)
    mergeValue(ctx.text->format.para.paraSpacing, r.para.paraSpacing);
  // This runs before styleLineSpacingCode adds the extra leading to the record, so the context
  // receives the spacing without this application's increase.
  if (r.para.lineSpacingPending == 1) {
    mergeValue(ctx.text->format.para.lineSpacing, r.para.lineSpacing);
    mergeValue(ctx.text->format.para.extraLeading, r.para.extraLeading);
  }
  if (r.font.fontPending == 1) {
    if (r.font.fontSize != 0)
      ctx.text->format.chars.font.fontSize = r.font.fontSize;
    if (r.font.fontNumber != 0)
      ctx.text->format.chars.font.fontNumber = r.font.fontNumber;
  }
}

// The six PageLayout values of a page group.
void layoutValues(const PageSetting &p, std::int32_t values[6]) {
  values[0] = truncateToInt(p.pageWidth);
  values[1] = truncateToInt(p.pageLength);
  // The margin and its offset are added before truncation, so 1440 and 360 give 1800 and fractions
  // in both parts still count.
  values[2] = truncateToInt(p.leftMargin + p.leftOffset);
  values[3] = truncateToInt(p.topMargin);
  values[4] = truncateToInt(p.rightMargin + p.rightOffset);
  values[5] = truncateToInt(p.bottomMargin);
}

// The record's line spacing grows by its extra leading at every
// application; the code is 0 up to one line, 1 up to one and a half.
std::uint8_t styleLineSpacingCode(StyleRecord &r) {
  // The sum is stored back, so the code can change between uses. A record with spacing 1.0 and
  // extra leading 0.25 reaches 1.25 and then 1.5, both code 1, and the third application reaches
  // 1.75, code 2.
  r.para.lineSpacing += r.para.extraLeading;
  if (r.para.lineSpacing <= 1.0)
    return 0;
  if (r.para.lineSpacing <= 1.5)
    return 1;
  return 2;
}

} // namespace

void applyStyle(ReaderContext &ctx, std::int32_t index) {
  if (ctx.doc.styles == nullptr || index < 0 ||
      static_cast<std::uint32_t>(index) >= ctx.doc.styleCapacity)
    return;
  // Held by non-const reference because writing the line spacing changes the record itself.
  StyleRecord &r = ctx.doc.styles[index];
  // Merging comes first because the page and paragraph spacing fallbacks below read the context
  // and must see the style's values in it.
  merge(ctx, r);
  if (r.page.pageLayoutPending == 1) {
    std::int32_t own[6];
    std::int32_t current[6];
    layoutValues(r.page, own);
    layoutValues(ctx.text->format.page.layout, current);
    // A record that gives only a page width still yields a full token: its five zero values are
    // filled from the merged context.
    for (int i = 0; i < 6; ++i)
      if (own[i] == 0)
        own[i] = current[i];
    writePageLayoutValues(ctx, own);
  }
  // Unlike the page group, zeros are passed on here as the record holds them, with no fallback to
  // the context.
  if (r.para.paraIndentPending == 1)
    writeParaIndent(ctx, r.para.leftIndent, r.para.rightIndent, r.para.firstLineIndent,
                    r.para.alignment);
  if (r.para.paraSpacingPending == 1)
    writeParaSpacing(ctx, truncateToInt(r.para.paraSpacing) != 0
                              ? r.para.paraSpacing
                              : ctx.text->format.para.paraSpacing);
  if (r.para.lineSpacingPending == 1)
    writeLineSpacing(ctx, styleLineSpacingCode(r));
  if (r.para.tabStopsPending == 1)
    writeTabStops(ctx, r.para);
  // The record's font number is one higher than the number passed on, so 3 goes out as 2. That
  // leaves 0 free to mean "not given" in merge.
  if (r.font.fontPending == 1)
    writeFont(ctx, r.font.fontNumber - 1, r.font.fontSize);
  if (r.modePending == 1)
    applyMode(ctx, r.currentMode);
  if (r.colors.fgColorPending == 1)
    writeColor(ctx, 0, r.colors.fgColor);
  if (r.colors.bgColorPending == 1)
    writeColor(ctx, 1, r.colors.bgColor);
}

} // namespace xyw
