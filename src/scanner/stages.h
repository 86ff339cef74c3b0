// Every change of a text's stage is made here, one function for each edge
// of the diagram in context.h, so that the diagram and the code cannot
// drift apart.
#pragma once

#include <cassert>

#include "core/context.h"

namespace xyw {

// xywInitDoc binds a new reading of the main text: the next fill call sets
// the document up. Whatever the last reading left is forgotten.
inline void bindReading(Text &main) {
  main.stage = Stage::Start;
  main.failure = Failure{};
}

// The first fill call has set the document up.
inline void beginText(Text &main) {
  assert(main.stage == Stage::Start);
  main.stage = Stage::Text;
}

// A header or footer has been opened: a reading of its own, which starts
// sound whatever the last one did.
inline void beginSubText(Text &sub) {
  sub.failure = Failure{};
  sub.stage = Stage::Text;
}

// The text has been scanned to its end: done, or the note section follows.
inline void endText(Text &t, bool notesFollow) {
  assert(t.stage == Stage::Text);
  t.stage = notesFollow ? Stage::BeforeNotes : Stage::Done;
}

// The note section's separator has been written.
inline void beginNotes(Text &t) {
  assert(t.stage == Stage::BeforeNotes);
  t.stage = Stage::BetweenNotes;
}

// A note's heading has been written and its text is to be read.
inline void enterNote(Text &t) {
  assert(t.stage == Stage::BetweenNotes);
  t.stage = Stage::InNote;
}

// A note's text has ended.
inline void leaveNote(Text &t) {
  assert(t.stage == Stage::InNote);
  t.stage = Stage::BetweenNotes;
}

// The last note has been written.
inline void endNotes(Text &t) {
  assert(t.stage == Stage::BetweenNotes);
  t.stage = Stage::Done;
}

// A step failed (its cause recorded): the text writes nothing more.
inline void failText(Text &t) { t.stage = Stage::Failed; }

} // namespace xyw
