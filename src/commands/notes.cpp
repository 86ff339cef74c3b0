// PROVISIONAL: FN and FM pass their items over until they are built.
#include "commands/notes.h"

#include <cstring>

#include "commands/handlers.h"
#include "commands/reader.h"
#include "tokens/formatting.h"

namespace xyw {

void setNoteFormatDefaults(ReaderContext &ctx) {
  ctx.page.notes = nullptr;
  ctx.page.noteCount = 0;
  ctx.page.noteCapacity = 0;
  std::memset(ctx.page.noteFormats, 0, sizeof ctx.page.noteFormats);
  NoteFormat &first = ctx.page.noteFormats[0];
  first.para.paraIndentPending = 1;
  first.para.paraSpacingPending = 1;
  first.para.lineSpacingPending = 1;
  first.para.lineSpacing = 1.0;
  setDefaultTabs(first.para);
  first.para.tabStopsPending = 0;
  first.font.fontNumber = registerFont(ctx, "Courier New");
  first.font.fontSize = 10;
  first.font.fontPending = 1;
  ctx.page.noteFormats[1] = first;
  ctx.page.noteFormats[2] = first;
}

int handleFN(ReaderContext &ctx) { return skipCommand(ctx); }
int handleFM(ReaderContext &ctx) { return skipCommand(ctx); }

int writeNoteSection(ReaderContext &, std::uint32_t *) { return 1; }
void applyNoteFormat(ReaderContext &, std::uint32_t) {}

} // namespace xyw
