// Where the footnotes are in a main text's tokens. The reader writes each
// note's mark where the note stands (Attribute 0x8010, Text with its
// number, Attribute 0x10) and the notes themselves after the text, as a
// note section: ParaEnd, ParaEnd, a Text of twenty "-", then for each note
// a ParaEnd, its format (ParaIndent, ParaSpacing, LineSpacing, TabStops,
// Font), Text with its number, Text ".", ParaEnd, and its text. A note
// whose text is empty has its ParaEnd alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "token_list.h"
#include "token_model.h"

namespace xyw::revenge::detail {

struct NoteText {
  std::size_t format = 0; // its first format token
  std::size_t body = 0;   // its first token of text
  std::size_t end = 0;    // one past its last token of text
};

struct NoteLayout {
  std::size_t bodyEnd = 0;                 // one past the text before the note section
  std::map<std::uint32_t, NoteText> notes; // by number
};

// The note section of a main text that holds note marks; without one, the
// whole text is body and there are no notes.
NoteLayout findNotes(const TokenList &tokens);

} // namespace xyw::revenge::detail
