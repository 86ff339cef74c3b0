#include "scanner/note_section.h"

#include <cstring>

#include "scanner/fill_loop.h"
#include "scanner/stages.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr char kSeparator[] = "--------------------";

} // namespace

void applyNoteFormat(ReaderContext &ctx, std::uint32_t note) {
  const Document &doc = ctx.doc;
  std::uint32_t format = 0;
  if (doc.notes != nullptr && note < static_cast<std::uint32_t>(doc.noteCount))
    format = doc.notes[note].format;
  if (format >= kNoteFormatCount)
    format = 0;
  Formatting &f = ctx.text->format;
  const NoteFormat &r = f.page.noteFormats[format];

  // The record's own pending flags are not consulted: every group is due.
  ParaGroup &para = f.para;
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

  CharGroup &chars = f.chars;
  chars.font.fontNumber = r.font.fontNumber;
  chars.font.fontSize = r.font.fontSize;
  chars.font.fontPending = 1;
  chars.colors.fgColorPending = 0;
  chars.colors.bgColorPending = 0;
  flushCharacter(ctx);
}

Scan writeNoteSection(ReaderContext &ctx) {
  Text &t = *ctx.text;
  Document &doc = ctx.doc;
  if (t.stage == Stage::BeforeNotes) {
    // Also when the main text filled the last call's output: the call that
    // takes the section up begins with its separator.
    writeParaEnd(ctx);
    writeParaEnd(ctx);
    writeText(ctx, kSeparator, sizeof kSeparator - 1);
    doc.nextNote = 0;
    beginNotes(t);
  }
  std::uint32_t i = doc.nextNote;
  for (;;) {
    if (t.stage == Stage::BetweenNotes) {
      // The count is read afresh: an FN inside a note's text adds a note.
      if (doc.notes == nullptr || i >= static_cast<std::uint32_t>(doc.noteCount)) {
        endNotes(t);
        return Scan::Ended;
      }
      if (outputFull(ctx)) {
        doc.nextNote = i;
        return Scan::More;
      }
      writeParaEnd(ctx);
      const NoteEntry note = doc.notes[i];
      if (note.length <= 0) {
        ++i;
        continue;
      }
      applyNoteFormat(ctx, i);
      writeDecimalText(ctx, static_cast<std::int32_t>(i + 1));
      writeText(ctx, ".", 1);
      writeParaEnd(ctx);
      // The main text has ended: its input serves the note's text now.
      startText(t, note.start, static_cast<std::uint32_t>(note.length));
      enterNote(t);
    }
    const Scan scan = scanText(ctx);
    if (scan != Scan::Ended) {
      // Cut by the output limit or by the end of its block, the next call
      // goes on inside this note's text; a failed text ends the section
      // here, the notes after it unwritten.
      doc.nextNote = i;
      return scan;
    }
    leaveNote(t);
    ++i;
  }
}

} // namespace xyw
