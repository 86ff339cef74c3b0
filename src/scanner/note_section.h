// The note section after the main text: a separator, then every note with
// its number, in its note format, its text read again from the file.
#pragma once

#include <cstdint>

#include "core/context.h"
#include "scanner/fill_loop.h"

namespace xyw {

// Writes the note section, or the rest of it, moving the main text from
// BeforeNotes through BetweenNotes and InNote to Done (Ended). Returns More
// with the stage BetweenNotes when the output filled between notes
// (`nextNote` is the next one to write) and InNote when it filled inside
// note `nextNote`'s text, which the next call resumes where it stopped.
// Returns Failed when a note's text failed: nothing is written after the
// fault.
Scan writeNoteSection(ReaderContext &ctx);

// Loads note `note`'s format into the formatting state and writes its
// paragraph and font tokens.
void applyNoteFormat(ReaderContext &ctx, std::uint32_t note);

} // namespace xyw
