// Telling the note section from the text while the main text is read.
//
// The reader writes the notes after the text: ParaEnd, ParaEnd, a Text of
// twenty "-", then per note a ParaEnd, the note's format (ParaIndent,
// ParaSpacing, LineSpacing, TabStops, Font), Text digits, Text ".",
// ParaEnd and the note's text. A text may hold such a rule itself, so the
// recogniser holds back what could open the section (ParaEnds are only
// counted) until the tokens after it tell: the rule opens the section only
// once the text has had a note mark (Attribute 0x8010, Text digits,
// Attribute 0x10) and a note's opening follows it; within the section a
// ParaEnd opens the next note when a note's opening follows it with a
// higher number than the last note's. Every token is handed on with the
// offset it came with (a held ParaEnd's is worked out from the one before
// it and its size), for the renderers of the tool, the Python module and
// the librevenge interface alike.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "token_model.h"

namespace xyw::host {

// What the recogniser hands on, in this order: the text's tokens, then,
// when there is a note section, beginNotes and for each note beginNote,
// its text's tokens and endNote.
class NoteSectionListener {
public:
  virtual ~NoteSectionListener() = default;
  // A token of the text, or of the note's text.
  virtual void token(const Token &t) = 0;
  // The text has ended; the ParaEnds before the rule and the rule itself
  // are not handed on.
  virtual void beginNotes() = 0;
  // The note's number and its five format tokens (its number line and the
  // ParaEnds around it are not handed on).
  virtual void beginNote(std::uint32_t number, std::span<const Token> format) = 0;
  virtual void endNote() = 0;
};

class NoteSectionRecogniser {
public:
  explicit NoteSectionRecogniser(NoteSectionListener &listener) : listener_(listener) {}

  void token(const Token &t);
  // At the end of the main text: hands on what is held, and ends the last
  // note.
  void finish();
  // Whether the note section has begun.
  bool inNotes() const { return stage_ == Stage::Notes; }

private:
  enum class Stage { Text, Rule, Notes };

  void releaseEnds(std::uint64_t keep);
  void textToken(const Token &t);
  void ruleToken(const Token &t);
  void rejectRule();
  void startNote(std::span<const Token> format, std::uint32_t number);
  void drainWindow(bool atEnd);

  NoteSectionListener &listener_;
  Stage stage_ = Stage::Text;
  std::uint64_t heldEnds_ = 0; // ParaEnds held back in the text
  std::size_t heldOffset_ = 0; // the first one's offset
  int markStep_ = 0;           // how much of a note mark the last tokens were
  bool marked_ = false;        // the text has had a note mark
  Token rule_;
  std::uint64_t ruleEnds_ = 0; // ParaEnds after the rule
  std::vector<Token> tail_;    // what follows them, while it fits a note's opening
  std::deque<Token> window_;   // in the note section: a note's opening, while it may be one
  std::uint32_t lastNote_ = 0;
};

} // namespace xyw::host
