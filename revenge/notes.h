// Where the footnotes are in a main text's tokens: the note section as
// host/note_section.h recognises it (the text before it, then each note's
// format and text), as positions in the text's list of tokens. A note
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

// The note section of a main text; without one, the whole text is body and
// there are no notes.
NoteLayout findNotes(const TokenList &tokens);

} // namespace xyw::revenge::detail
