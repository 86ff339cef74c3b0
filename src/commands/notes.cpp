// Footnotes. FN records where a note's text lies and writes its mark; FM
// points the following items of its command at a note format record. The
// note section after the main text is the scanner's.
#include "commands/handlers.h"
#include "commands/item_reader.h"
#include "core/host.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr std::uint32_t kMarkOn = 0x8010;
constexpr std::uint32_t kMarkOff = 0x10;

// "1", "2" and "3" choose a note format record; anything else the first.
std::uint32_t formatOf(char digit) {
  return digit >= '1' && digit <= '3' ? static_cast<std::uint32_t>(digit - '1') : 0;
}

} // namespace

int handleFN(ReaderContext &ctx, const Item &item) {
  CommandGroup &c = ctx.text->cmd;
  const std::uint32_t textStart = c.footnoteStart;
  c.footnoteStart = 0;
  c.footnoteDepth = 1;
  // Every byte counts: a zero byte (the last of an 0xFE triple) does not
  // end the note's text.
  if (item.length == 0)
    return kDone;
  Document &doc = ctx.doc;
  if (doc.noteCount < 0 || doc.noteCount == 0x7FFFFFFF)
    return recordFailure(ctx, FailureKind::TooManyNotes);
  const auto index = static_cast<std::uint32_t>(doc.noteCount);
  if (!reserveRecords(ctx, doc.notes, doc.noteCapacity, index + 1))
    return recordFailure(ctx, FailureKind::NoMemory);
  // The first byte chooses the format and is not part of the text.
  doc.notes[index] =
      NoteEntry{formatOf(item.args[0]), static_cast<std::int32_t>(item.length - 1), textStart + 1};
  doc.noteCount = static_cast<std::int32_t>(index + 1);
  // The mark is content: the formatting given before it comes first.
  flushPending(ctx);
  writeAttribute(ctx, kMarkOn);
  writeDecimalText(ctx, doc.noteCount);
  writeAttribute(ctx, kMarkOff);
  return kDone;
}

// FM only chooses the record: the command reader goes on with the items
// of the same command, whose handlers write that record while inNoteFormat
// is 1, and the command's end lowers it.
int handleFM(ReaderContext &ctx, const Item &item) {
  CommandGroup &c = ctx.text->cmd;
  if (c.inNoteFormat != 0)
    return kDone;
  if (item.length == 0)
    return kDone;
  ctx.text->format.page.noteFormatIndex = formatOf(item.args[0]);
  c.inNoteFormat = 1;
  c.cmdName[0] = '\0';
  clearArguments(ctx);
  return kDone;
}

} // namespace xyw
