// The note section after the main text: its layout, and its delivery over
// as many fill calls as it takes, with nothing skipped or repeated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

// Checks the percentages of a reading whose note section spans calls: the
// main text's ratio up to 95, 95 while the section is unfinished, 100 at
// the end, never decreasing; and no call beyond the buffer's bound.
void expectSectionProgress(const std::vector<Call> &calls) {
  ASSERT_FALSE(calls.empty());
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].result, 1);
    EXPECT_GE(calls[i].percent, last);
    EXPECT_LE(calls[i].length, static_cast<std::uint32_t>(XYW_MIN_OUTPUT_BUFFER));
    if (i + 1 < calls.size()) {
      EXPECT_LE(calls[i].percent, 95u);
    }
    last = calls[i].percent;
  }
  EXPECT_EQ(calls.back().percent, 100u);
}

TEST(NoteSection, ManyNotesOverManyCallsNothingSkippedOrRepeated) {
  std::string document;
  std::string expected;
  std::string section = sectionStart();
  for (int n = 1; n <= 400; ++n) {
    const std::string body = "body of note " + std::to_string(n);
    document += "w" + std::to_string(n) + "{FN1" + body + "}";
    expected += text("w" + std::to_string(n)) + noteMark(n);
    section += sectionNote(n, text(body));
  }
  Session d(doc(document));
  std::string tokens;
  const auto calls = d.fillToEnd(&tokens);
  expectSectionProgress(calls);
  EXPECT_GT(calls.size(), 8u);
  EXPECT_EQ(mergeTexts(afterDefaults(tokens)), mergeTexts(expected + section));
  // Calls after the end write nothing and stay at 100.
  std::string more;
  const auto after = d.fill(&more);
  EXPECT_EQ(after.result, 1);
  EXPECT_EQ(after.percent, 100u);
  EXPECT_TRUE(more.empty());
}

TEST(NoteSection, ANoteCutByTheOutputLimitResumesWhereItStopped) {
  // Each note's text is many short paragraphs with commands in them, so
  // that the output limit falls inside notes, between items of a command
  // and inside runs, and the texts exceed a block.
  std::string document = "main";
  std::string expected = text("main");
  std::string section = sectionStart();
  for (int n = 1; n <= 3; ++n) {
    std::string body;
    std::string bodyTokens;
    for (int line = 0; line < 700; ++line) {
      const std::string words = "n" + std::to_string(n) + " line " + std::to_string(line);
      body += words + "{DA,DA}\r\n";
      bodyTokens += text(words) + fieldReference(XYW_REFERENCE_DATE, 4) +
                    fieldReference(XYW_REFERENCE_DATE, 4) + paraEnd();
    }
    document += "{FN1" + body + "}";
    expected += noteMark(n);
    section += sectionNote(n, bodyTokens);
  }
  Session d(doc(document));
  std::string tokens;
  const auto calls = d.fillToEnd(&tokens);
  expectSectionProgress(calls);
  EXPECT_EQ(mergeTexts(afterDefaults(tokens)), mergeTexts(expected + section));
}

TEST(NoteSection, ANoteLongerThanABlockIsDeliveredWhole) {
  std::string body;
  for (int i = 0; body.size() < 3 * 4096 + 100; ++i)
    body += "word" + std::to_string(i) + " ";
  Session d(doc("x{FN1" + body + "}y{FN2short}"));
  std::string tokens;
  const auto calls = d.fillToEnd(&tokens);
  expectSectionProgress(calls);
  EXPECT_EQ(mergeTexts(afterDefaults(tokens)),
            mergeTexts(text("x") + noteMark(1) + text("y") + noteMark(2) + sectionStart() +
                       sectionNote(1, text(body)) + sectionNote(2, text("short"))));
}

TEST(NoteSection, AFullBufferAtTheEndOfTheTextMovesTheWholeSectionToTheNextCall) {
  // One block; the main text alone fills the first call's output.
  const std::string filler(4000, 'a');
  Session d(doc("{FN1the note}" + filler));
  std::string first;
  const auto call1 = d.fill(&first);
  ASSERT_EQ(call1.result, 1);
  EXPECT_EQ(call1.percent, 95u);
  EXPECT_EQ(afterDefaults(first), noteMark(1) + text(filler));
  std::string second;
  const auto call2 = d.fill(&second);
  ASSERT_EQ(call2.result, 1);
  EXPECT_EQ(call2.percent, 100u);
  EXPECT_EQ(second, sectionStart() + sectionNote(1, text("the note")));
}

TEST(NoteSection, AnEndOfFileByteEndsOnlyItsNote) {
  // The 0x1A is part of the first note's text; it ends that note's scan,
  // and the section goes on once with the second note.
  const Outcome r = readDoc(doc("a{FN1be\x1A"
                                "fore}b{FN1next}c"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(afterDefaults(r.tokens), text("a") + noteMark(1) + text("b") + noteMark(2) + text("c") +
                                         sectionStart() + sectionNote(1, text("be")) +
                                         sectionNote(2, text("next")));
}

TEST(NoteSection, ANoteLeavesNothingOpenForTheNext) {
  // A CR at the end of one note does not take the LF that begins the next,
  // and an escape left unfinished does not take the next note's digit.
  const Outcome r = readDoc(doc("{FN1one\r}{FN1\ntwo}{FN1th\xFF"
                                "4}{FN14x}"));
  ASSERT_TRUE(r.ok);
  const std::string tokens = afterDefaults(r.tokens);
  EXPECT_NE(tokens.find(sectionNote(1, text("one") + paraEnd()) +
                        sectionNote(2, paraEnd() + text("two"))),
            std::string::npos);
  EXPECT_NE(tokens.find(sectionNote(4, text("4x"))), std::string::npos);
  EXPECT_EQ(tokens.substr(tokens.size() - sectionNote(4, text("4x")).size()),
            sectionNote(4, text("4x")));
}

TEST(NoteSection, ANoteInsideANotesTextJoinsTheSection) {
  // The inner FN is part of the outer note's text: read again in the
  // section, it records a note of its own, which the section then writes.
  const Outcome r = readDoc(doc("a{FN1outer {FN2inner} end}b"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(afterDefaults(r.tokens),
            text("a") + noteMark(1) + text("b") + sectionStart() +
                sectionNote(1, text("outer ") + noteMark(2) + text(" end")) +
                sectionNote(2, text("inner")));
  EXPECT_EQ(r.leaks, 0u);
}

// A note whose text fails ends the section there: the call gives what came
// before the fault, and nothing of the notes after it, not even their
// numbers; the next call fails.
TEST(NoteSection, AFailedNoteEndsTheSection) {
  const struct {
    const char *name;
    std::string document;
    int failReadsFrom;
    std::string delivered; // after the defaults
  } cases[] = {
      {"a read fails", doc("a{FN1one}{FN1two}"), 2,
       text("a") + noteMark(1) + noteMark(2) + sectionStart() + sectionNote(1, "")},
      {"an unknown unit", doc("a{FN1one {MDBO,LM2XX} more}{FN1two}"), 0,
       text("a") + noteMark(1) + noteMark(2) + sectionStart() + sectionNote(1, text("one "))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Session d(c.document);
    d.stream().failReadsFrom(c.failReadsFrom);
    std::string tokens;
    const auto calls = d.fillToEnd(&tokens);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].result, 1);
    EXPECT_EQ(calls[calls.size() - 2].percent, 95u);
    EXPECT_EQ(calls.back().result, 0);
    EXPECT_EQ(calls.back().length, 0u);
    EXPECT_EQ(describe(mergedTokens(afterDefaults(tokens))), describe(mergedTokens(c.delivered)));
    d.free();
    EXPECT_EQ(d.allocator.liveBlocks(), 0u);
  }
}

TEST(NoteSection, NoSectionInsideASubDocument) {
  const Outcome r = readDoc(doc("{RHA1;head{FN1hn}er}m{FN1mn}"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.reading.subDocuments.size(), 1u);
  const auto &header = r.reading.subDocuments[0];
  ASSERT_TRUE(header.ok);
  // The header shows its mark (the main document had one note when it was
  // read) but no section, and the main section holds only its own note.
  EXPECT_EQ(header.tokens, text("head") + noteMark(2) + text("er"));
  EXPECT_EQ(afterDefaults(r.tokens), streamReference(0, 2, 1) + text("m") + noteMark(1) +
                                         sectionStart() + sectionNote(1, text("mn")));
}

} // namespace
