// Headers and footers are read as sub-documents: the sub text starts with
// the main text's formatting, and the input switches to it until the close
// switches back. The main text keeps its own block and window meanwhile.
#include "core/host.h"
#include "reader/lifecycle.h"
#include "scanner/fill_loop.h"
#include "scanner/stages.h"

namespace xyw {

int openSubStream(ReaderContext &ctx, std::int32_t number) {
  Document &doc = ctx.doc;
  if (number < 1 || number > doc.streamCount || doc.streams == nullptr ||
      number > doc.streamRecorded)
    return 0;
  Text &sub = ctx.sub;
  // Notes that a header or footer records are not the document's.
  if (ctx.text != &sub)
    doc.notesBeforeSubText = doc.noteCount;
  const StreamRange range = doc.streams[number - 1];
  startText(sub, range.start, range.length);
  // A sub-document is a reading of its own: it starts sound and in the
  // formatting the main text has now, whatever another one did.
  sub.format = ctx.main.format;
  beginSubText(sub);
  ctx.text = &sub;
  return 1;
}

int closeSubStream(ReaderContext &ctx) {
  if (ctx.text != &ctx.sub)
    return 1;
  releaseBlock(ctx, ctx.sub.cmd.cmdArgs);
  ctx.sub.cmd.cmdArgsCapacity = 0;
  ctx.sub.cmd.cmdArgsLength = 0;
  if (ctx.doc.noteCount > ctx.doc.notesBeforeSubText)
    ctx.doc.noteCount = ctx.doc.notesBeforeSubText;
  ctx.text = &ctx.main;
  return 1;
}

} // namespace xyw
