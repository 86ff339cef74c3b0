// Footnotes. FN records where a note's text lies and writes its mark; FM
// points the following items of its command at a note format record; the
// note section after the main text reads every note's text again from the
// file, in its note format.
#include "commands/notes.h"

#include <cstring>

#include "commands/handlers.h"
#include "commands/reader.h"
#include "reader/host.h"
#include "scanner/fill_loop.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr std::uint32_t kMarkOn = 0x8010;
constexpr std::uint32_t kMarkOff = 0x10;
constexpr char kSeparator[] = "--------------------";

// "1", "2" and "3" choose a note format record; anything else the first.
std::uint32_t formatOf(char digit) {
  return digit >= '1' && digit <= '3' ? static_cast<std::uint32_t>(digit - '1') : 0;
}

} // namespace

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

int handleFN(ReaderContext &ctx) {
  const CommandGroup &c = ctx.cmd;
  const std::uint32_t textStart = ctx.footnoteStart;
  ctx.footnoteStart = 0;
  ctx.footnoteDepth = 1;
  // Every byte counts: a zero byte (the last of an 0xFE triple) does not
  // end the note's text.
  if (c.cmdArgs == nullptr || c.cmdArgsLength == 0)
    return kDone;
  PageGroup &page = ctx.page;
  if (page.noteCount < 0 || page.noteCount == 0x7FFFFFFF)
    return recordFailure(ctx, FailureKind::TooManyNotes);
  const auto index = static_cast<std::uint32_t>(page.noteCount);
  if (!reserveRecords(ctx, page.notes, page.noteCapacity, index + 1))
    return recordFailure(ctx, FailureKind::NoMemory);
  // The first byte chooses the format and is not part of the text.
  page.notes[index] = NoteEntry{formatOf(c.cmdArgs[0]),
                                static_cast<std::int32_t>(c.cmdArgsLength - 1), textStart + 1};
  page.noteCount = static_cast<std::int32_t>(index + 1);
  // The mark is content: the formatting given before it comes first.
  flushPending(ctx);
  writeAttribute(ctx, kMarkOn);
  writeDecimalText(ctx, page.noteCount);
  writeAttribute(ctx, kMarkOff);
  return kDone;
}

// FM only chooses the record: the command reader goes on with the items
// of the same command, whose handlers write that record while inNoteFormat
// is 1, and the command's end lowers it.
int handleFM(ReaderContext &ctx) {
  CommandGroup &c = ctx.cmd;
  if (c.inNoteFormat != 0)
    return kDone;
  if (c.cmdArgs == nullptr || c.cmdArgsLength == 0)
    return kDone;
  ctx.page.noteFormatIndex = formatOf(c.cmdArgs[0]);
  c.inNoteFormat = 1;
  c.cmdName[0] = '\0';
  clearArguments(ctx);
  return kDone;
}

void applyNoteFormat(ReaderContext &ctx, std::uint32_t note) {
  std::uint32_t format = 0;
  if (ctx.page.notes != nullptr && note < static_cast<std::uint32_t>(ctx.page.noteCount))
    format = ctx.page.notes[note].format;
  if (format >= kNoteFormatCount)
    format = 0;
  const NoteFormat &r = ctx.page.noteFormats[format];

  // The record's own pending flags are not consulted: every group is due.
  ParaGroup &para = ctx.para;
  para.leftIndent = r.para.leftIndent;
  para.rightIndent = r.para.rightIndent;
  para.firstLineIndent = r.para.firstLineIndent;
  para.alignment = r.para.alignment;
  para.lineSpacing = r.para.lineSpacing;
  para.extraLeading = r.para.extraLeading;
  para.paraSpacing = r.para.paraSpacing;
  para.autoLeading = r.para.autoLeading;
  para.paraIndentPending = 1;
  para.paraSpacingPending = 1;
  para.lineSpacingPending = 1;
  para.tabCount = r.para.tabCount;
  std::memcpy(para.tabTypes, r.para.tabTypes, sizeof para.tabTypes);
  std::memcpy(para.tabPositions, r.para.tabPositions, sizeof para.tabPositions);
  para.tabStopsPending = 1;
  flushParagraph(ctx);

  CharGroup &chars = ctx.chars;
  chars.font.fontNumber = r.font.fontNumber;
  chars.font.fontSize = r.font.fontSize;
  chars.font.fontPending = 1;
  chars.colors.fgColorPending = 0;
  chars.colors.bgColorPending = 0;
  flushCharacter(ctx);
}

int readNoteBody(ReaderContext &ctx, std::uint32_t note, std::uint32_t *length) {
  NoteProgress &progress = ctx.noteProgress;
  if (progress.bodyOpen == 0) {
    const NoteEntry entry = ctx.page.notes[note];
    // The main text has ended: the input serves the note's text now.
    pointInputAt(ctx, entry.start, static_cast<std::uint32_t>(entry.length));
    startCleanText(ctx);
    progress.bodyOpen = 1;
  }
  ctx.inNoteBody = 1;
  const int result = scanText(ctx, length);
  ctx.inNoteBody = 0;
  if (result != 1) {
    progress.bodyOpen = 0;
    return 0;
  }
  if (ctx.input.textEnded != 0)
    progress.bodyOpen = 0;
  return 1;
}

int writeNoteSection(ReaderContext &ctx, std::uint32_t *length) {
  NoteProgress &progress = ctx.noteProgress;
  InputPosition &input = ctx.input;
  input.fillState = 1;
  int result = progress.failed != 0 ? 0 : 1;
  if (progress.sectionStarted == 0) {
    // Also when the main text filled the last call's output: the call that
    // takes the section up begins with its separator.
    writeParaEnd(ctx);
    writeParaEnd(ctx);
    writeText(ctx, kSeparator, sizeof kSeparator - 1);
    progress.sectionStarted = 1;
    progress.bodyOpen = 0;
    ctx.nextNote = 0;
  }
  std::uint32_t i = ctx.nextNote;
  bool inBody = progress.bodyOpen != 0;
  for (;;) {
    if (!inBody) {
      // The count is read afresh: an FN inside a note's text adds a note.
      if (ctx.page.notes == nullptr || i >= static_cast<std::uint32_t>(ctx.page.noteCount))
        break;
      if (outputFull(ctx)) {
        input.fillState = 2;
        ctx.nextNote = i;
        break;
      }
      writeParaEnd(ctx);
      if (ctx.page.notes[i].length <= 0) {
        ++i;
        continue;
      }
      applyNoteFormat(ctx, i);
      writeDecimalText(ctx, static_cast<std::int32_t>(i + 1));
      writeText(ctx, ".", 1);
      writeParaEnd(ctx);
      if (progress.failed != 0) {
        ++i;
        continue;
      }
    }
    inBody = false;
    if (readNoteBody(ctx, i, length) == 0) {
      progress.failed = 1;
      result = 0;
    } else if (progress.bodyOpen != 0) {
      // Cut by the output limit or by the end of its block: the next call
      // goes on inside this note's text.
      input.fillState = 3;
      ctx.nextNote = i;
      break;
    }
    ++i;
  }
  *length = outputLength(ctx);
  return result;
}

} // namespace xyw
