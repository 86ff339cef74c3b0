// Footnotes: note marks, note formats and the note section after the main
// text.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

// Empties the note table and gives the three note formats their defaults.
void setNoteFormatDefaults(ReaderContext &ctx);

// Writes the note section, or the rest of it. Returns with fillState 2 when
// the output filled between notes (nextNote is the next one to write) and 3
// when it filled inside note nextNote's text, which the next call resumes
// where it stopped; otherwise the section is complete. Returns 0 when a
// note's text failed (later texts are then skipped), else 1.
int writeNoteSection(ReaderContext &ctx, std::uint32_t *length);

// Loads note `note`'s format into the formatting state and writes its
// paragraph and font tokens.
void applyNoteFormat(ReaderContext &ctx, std::uint32_t note);

// Scans note `note`'s text: from its start when noteProgress.bodyOpen is 0,
// else from where the last call stopped. At most one block is read. The
// text is complete when input.textEnded is 1 on return. Returns 1, 0 on
// failure (the host stream included).
int readNoteBody(ReaderContext &ctx, std::uint32_t note, std::uint32_t *length);

} // namespace xyw
