// Headers and footers are read as sub-documents: the main document's state
// rests in the save area while the input points at the recorded range.
#include <cstring>

#include "commands/reader.h"
#include "reader/host.h"
#include "reader/lifecycle.h"
#include "scanner/fill_loop.h"

namespace xyw {

namespace {

void saveMainDocument(ReaderContext &ctx) {
  SaveArea &save = ctx.save;
  save.savedPage = ctx.page;
  save.savedPara = ctx.para;
  save.savedChar = ctx.chars;
  save.savedInput = ctx.input;
  save.savedCarry = ctx.carry;
  // The block is not kept: the read position goes back to the first byte
  // that no fill call consumed, so that a sub-document opened before the
  // main text is complete loses none of it.
  InputPosition &resume = save.savedInput;
  if (resume.textEnded == 0 && ctx.blockDone < kBlockSize &&
      resume.readOffset >= kBlockSize - ctx.blockDone) {
    const std::uint32_t unconsumed = kBlockSize - ctx.blockDone;
    resume.readOffset -= unconsumed;
    resume.bytesLeft += static_cast<std::int32_t>(unconsumed);
    resume.bytesRead -= static_cast<std::int32_t>(unconsumed);
  }
  // The argument buffer moves into the save area whole: nothing to copy,
  // so nothing can fail.
  save.savedCommand = ctx.cmd;
  save.savedFootnoteStart = ctx.footnoteStart;
  save.savedFootnoteDepth = ctx.footnoteDepth;
  save.savedArgsContinued = ctx.argsContinued;
  save.savedDateFormat = ctx.dateFormatCode;
  save.savedCurrentStyle = ctx.currentStyle;
  save.savedFailure = ctx.failure;
  ctx.cmd.cmdArgs = nullptr;
  ctx.cmd.cmdArgsCapacity = 0;
  ctx.cmd.cmdArgsLength = 0;
}

} // namespace

int openSubStream(ReaderContext &ctx, std::int32_t number) {
  if (number < 1 || number > ctx.streamCount || ctx.streams == nullptr ||
      number > ctx.streamRecorded)
    return 0;
  if (ctx.inSubStream == 0) {
    saveMainDocument(ctx);
  } else {
    // Another sub-document was open: switch to this one, keeping the main
    // document's saved state.
    releaseBlock(ctx, ctx.cmd.cmdArgs);
    ctx.cmd.cmdArgsCapacity = 0;
    ctx.cmd.cmdArgsLength = 0;
  }
  startCleanText(ctx);
  // A sub-document is a reading of its own: it starts sound, whatever
  // became of the main text or of another sub-document.
  ctx.failure = Failure{};
  const StreamRange range = ctx.streams[number - 1];
  pointInputAt(ctx, range.start, range.length);
  ctx.input.fillState = 1;
  ctx.inSubStream = 1;
  return 1;
}

int closeSubStream(ReaderContext &ctx) {
  if (ctx.inSubStream == 0)
    return 1;
  releaseBlock(ctx, ctx.cmd.cmdArgs);
  SaveArea &save = ctx.save;
  // Notes recorded inside the sub-document are dropped, but the table it
  // may have moved stays the one the context owns.
  NoteEntry *notes = ctx.page.notes;
  const std::uint32_t noteCapacity = ctx.page.noteCapacity;
  ctx.page = save.savedPage;
  ctx.page.notes = notes;
  ctx.page.noteCapacity = noteCapacity;
  ctx.para = save.savedPara;
  ctx.chars = save.savedChar;
  ctx.input = save.savedInput;
  ctx.cmd = save.savedCommand;
  save.savedCommand.cmdArgs = nullptr;
  ctx.footnoteStart = save.savedFootnoteStart;
  ctx.footnoteDepth = save.savedFootnoteDepth;
  ctx.argsContinued = save.savedArgsContinued;
  ctx.dateFormatCode = save.savedDateFormat;
  ctx.currentStyle = save.savedCurrentStyle;
  ctx.failure = save.savedFailure;
  resetWindow(ctx);
  ctx.carry = save.savedCarry;
  ctx.inSubStream = 0;
  return 1;
}

} // namespace xyw
