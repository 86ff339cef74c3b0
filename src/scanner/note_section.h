// The note section after the main text: a separator, then every note with
// its number, in its note format, its text read again from the file.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

// Writes the note section, or the rest of it, moving the main text from
// BeforeNotes through BetweenNotes and InNote to Done. Returns with the
// stage BetweenNotes when the output filled between notes (`nextNote` is the
// next one to write) and InNote when it filled inside note `nextNote`'s
// text, which the next call resumes where it stopped. Returns 0 when a
// note's text failed (the notes after it then get their numbers but not
// their texts), else 1.
int writeNoteSection(ReaderContext &ctx, std::uint32_t *length);

// Loads note `note`'s format into the formatting state and writes its
// paragraph and font tokens.
void applyNoteFormat(ReaderContext &ctx, std::uint32_t note);

} // namespace xyw
