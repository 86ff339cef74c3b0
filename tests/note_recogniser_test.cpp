// The note section told from the text as the tokens come, as every output
// takes it (host/note_section.h): what opens a section and what stays
// text, and every token handed on as it was found, at its offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "note_layout.h"
#include "note_section.h"
#include "support/tokens.h"
#include "token_decoder.h"

namespace {

using namespace xyw::test;
namespace host = xyw::host;

// What the recogniser hands on: the tokens, and the section's events
// ("notes", "note N", "end") with the number of tokens handed on before
// each.
struct Trace final : host::NoteSectionListener {
  std::vector<host::Token> handed;
  std::vector<std::string> events;

  void token(const host::Token &t) override { handed.push_back(t); }
  void beginNotes() override { event("notes"); }
  void beginNote(std::uint32_t number, std::span<const host::Token> format) override {
    EXPECT_EQ(format.size(), host::notes::kFormatTokens);
    event("note " + std::to_string(number));
  }
  void endNote() override { event("end"); }
  void event(const std::string &what) {
    events.push_back(what + " after " + std::to_string(handed.size()));
  }
};

Trace recognise(const std::string &bytes) {
  const host::Decoded decoded = host::decodeTokens(bytes);
  EXPECT_TRUE(decoded.ok) << decoded.error.message;
  Trace trace;
  host::NoteSectionRecogniser recogniser(trace);
  for (const host::Token &t : decoded.tokens)
    recogniser.token(t);
  recogniser.finish();
  return trace;
}

// Each token handed on is the one that stands at its offset in the bytes.
void expectFoundWhereTheyStand(const Trace &trace, const std::string &bytes) {
  for (const host::Token &t : trace.handed) {
    host::Token there;
    host::DecodeError error;
    ASSERT_TRUE(host::decodeToken(bytes, t.offset, there, error)) << t.offset;
    EXPECT_EQ(there.size, t.size) << t.offset;
    EXPECT_TRUE(there.value == t.value) << t.offset << " " << host::tokenName(t.value);
  }
}

TEST(NoteRecogniser, ASectionAfterAMarkIsNotesAndEveryTokenKeepsItsPlace) {
  const std::string bytes = text("one") + noteMark(1) + paraEnd() + paraEnd() + paraEnd() +
                            text("two") + noteMark(2) + sectionStart() +
                            sectionNote(1, text("first") + paraEnd() + text("more")) +
                            sectionNote(2, text("second"));
  const Trace trace = recognise(bytes);
  expectFoundWhereTheyStand(trace, bytes);
  // The text is its ten tokens (two marks of three, two Texts, the three
  // ParaEnds between them); the two ParaEnds before the rule, the rule and
  // each note's opening are not handed on.
  EXPECT_EQ(trace.events,
            (std::vector<std::string>{"notes after 11", "note 1 after 11", "end after 14",
                                      "note 2 after 14", "end after 15"}));
}

TEST(NoteRecogniser, WhatOnlyLooksLikeASectionStaysText) {
  const std::string rule = text(std::string(20, '-'));
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      // A rule after two ParaEnds, but no note mark before it.
      {"no mark", text("a") + sectionStart() + sectionNote(1, text("x"))},
      // A mark, a rule, and no note's opening after it.
      {"no opening", text("a") + noteMark(1) + sectionStart() + paraEnd() + text("b")},
      // A mark and a rule after one ParaEnd only.
      {"one ParaEnd", text("a") + noteMark(1) + paraEnd() + rule + sectionNote(1, text("x"))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Trace trace = recognise(c.bytes);
    expectFoundWhereTheyStand(trace, c.bytes);
    EXPECT_TRUE(trace.events.empty());
    // Everything is handed on: the rule and the ParaEnds held back with it.
    EXPECT_EQ(trace.handed.size(), host::decodeTokens(c.bytes).tokens.size());
  }
}

TEST(NoteRecogniser, ANoteNumberedNoHigherThanTheLastIsTextOfTheNoteBefore) {
  const std::string bytes = text("a") + noteMark(2) + sectionStart() + sectionNote(2, text("two")) +
                            sectionNote(1, text("one"));
  const Trace trace = recognise(bytes);
  expectFoundWhereTheyStand(trace, bytes);
  EXPECT_EQ(trace.events,
            (std::vector<std::string>{"notes after 4", "note 2 after 4", "end after 15"}));
}

} // namespace
