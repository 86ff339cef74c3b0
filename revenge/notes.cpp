#include "notes.h"

#include "note_layout.h"
#include "note_section.h"

namespace xyw::revenge::detail {

namespace tk = host::token;
using host::Token;

namespace {

// Positions of what the recogniser hands on. It hands every token on with
// the offset it was given, and here that is the token's index in the list
// (each taking one place).
class Positions final : public host::NoteSectionListener {
public:
  explicit Positions(NoteLayout &layout) : layout_(layout) {}

  void token(const Token &t) override { next_ = t.offset + 1; }
  void beginNotes() override { layout_.bodyEnd = next_; }
  void beginNote(std::uint32_t number, std::span<const Token> format) override {
    open_ = &layout_.notes[number];
    open_->format = format.front().offset;
    // The format, the number, the "." and the ParaEnd after it.
    open_->body = open_->format + host::notes::kOpeningLength;
    next_ = open_->body;
  }
  void endNote() override { open_->end = next_; }

private:
  NoteLayout &layout_;
  NoteText *open_ = nullptr;
  std::size_t next_ = 0; // one past the last token handed on
};

} // namespace

NoteLayout findNotes(const TokenList &tokens) {
  NoteLayout layout;
  layout.bodyEnd = tokens.size();
  Positions positions(layout);
  host::NoteSectionRecogniser recogniser(positions);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token t = tokens[i];
    t.offset = i;
    t.size = 1;
    recogniser.token(t);
  }
  recogniser.finish();
  // Trailing ParaEnds (the openers of empty notes) end no paragraph of the
  // note's own.
  for (auto &[number, note] : layout.notes)
    while (note.end > note.body && tokens[note.end - 1].is<tk::ParaEnd>())
      --note.end;
  return layout;
}

} // namespace xyw::revenge::detail
