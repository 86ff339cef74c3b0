// RH and RF announce a header or a footer: a Reference token, a recorded
// range of the file, and the rest of the command passed over so that the
// main text never shows it.
#include "commands/handlers.h"
#include "core/host.h"
#include "core/window.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

int announceStream(ReaderContext &ctx, const Item &item, std::uint8_t kind) {
  const char *args = item.args;
  if (args[0] == '\0' || args[1] == '\0')
    return kDone;
  std::uint8_t pages = 0;
  switch (args[0]) {
  case 'A':
    pages = 2;
    break;
  case 'E':
    pages = 0;
    break;
  case 'O':
    pages = 1;
    break;
  default:
    return kDone;
  }
  ++ctx.doc.streamCount;
  writeStreamReference(ctx, kind, pages, static_cast<std::uint32_t>(ctx.doc.streamCount));
  const auto count = static_cast<std::uint32_t>(ctx.doc.streamCount);
  if (ctx.doc.streamRecorded == ctx.doc.streamCount - 1 &&
      reserveRecords(ctx, ctx.doc.streams, ctx.doc.streamCapacity, count)) {
    // The text begins where the argument text stopped.
    ctx.doc.streams[count - 1] = StreamRange{inputOffset(ctx), 0};
    ctx.doc.streamRecorded = ctx.doc.streamCount;
  }
  // Without memory for the range the number cannot be opened, but the
  // header's text is still kept out of the main text.
  ctx.text->cmd.skipNested = 1;
  return kDone;
}

} // namespace

int handleRH(ReaderContext &ctx, const Item &item) {
  return announceStream(ctx, item, XYW_REFERENCE_HEADER);
}

int handleRF(ReaderContext &ctx, const Item &item) {
  return announceStream(ctx, item, XYW_REFERENCE_FOOTER);
}

} // namespace xyw
