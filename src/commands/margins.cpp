// LM, RM, OF and IP: margins, page offsets and paragraph indents, in twips.
#include "commands/counters.h"
#include "commands/fields.h"
#include "commands/handlers.h"

namespace xyw {

int handleLM(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  double v = 0.0;
  if (!more(f))
    return kDone;
  if (!twips(f, &v))
    return kFailed;
  // In an outline definition LM sets the level's indent and tabs; that
  // path may wait for the next window while it captures the level's text.
  if (ctx.doc.outlineDefinition != 0)
    return outlineLeftMargin(ctx, v);
  item.target->page->leftMargin = v;
  item.target->page->pageLayoutPending = 1;
  return kDone;
}

// RM v ends the line v from the left offset, as LM measures its start: the
// right margin is what is left of the page beyond it, with the page width
// and offsets in force now (in a style, the style's own where it sets them).
int handleRM(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  double v = 0.0;
  if (!more(f))
    return kDone;
  if (!twips(f, &v))
    return kFailed;
  PageSetting &target = *item.target->page;
  const PageSetting &text = ctx.text->format.page.layout;
  const auto inForce = [&](double PageSetting::*field) {
    return &target != &text && target.*field != 0 ? target.*field : text.*field;
  };
  target.rightMargin = inForce(&PageSetting::pageWidth) - inForce(&PageSetting::leftOffset) -
                       inForce(&PageSetting::rightOffset) - v;
  target.pageLayoutPending = 1;
  return kDone;
}

int handleOF(ReaderContext &ctx, const Item &item) {
  Fields f = fieldsOf(ctx, item);
  PageSetting &target = *item.target->page;
  if (!more(f))
    return kDone;
  if (!twips(f, &target.leftOffset))
    return kFailed;
  target.pageLayoutPending = 1;
  // A lone value leaves the right offset as it was.
  if (more(f) && !twips(f, &target.rightOffset))
    return kFailed;
  return kDone;
}

int handleIP(ReaderContext &ctx, const Item &item) {
  // An empty text still sets the first-line indent: it reads as 0.
  Fields f = fieldsOf(ctx, item);
  ParaGroup &target = *item.target->para;
  double *indents[3] = {&target.firstLineIndent, &target.leftIndent, &target.rightIndent};
  for (int i = 0; i < 3 && (i == 0 || more(f)); ++i) {
    if (!twips(f, indents[i]))
      return kFailed;
    target.paraIndentPending = 1;
  }
  return kDone;
}

} // namespace xyw
