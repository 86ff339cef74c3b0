// Headers and footers: their announcement, their ranges, and reading them
// as sub-documents through open, fill and close.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/context.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

TEST(SubStream, AHeaderIsAnnouncedAndKeptOutOfTheMainText) {
  const Outcome r = readDoc(doc("{RHA1;Header line}Body"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(afterDefaults(r.tokens), streamReference(0, 2, 1) + text("Body"));
  ASSERT_EQ(r.reading.subDocuments.size(), 1u);
  const auto &header = r.reading.subDocuments[0];
  EXPECT_TRUE(header.ok);
  EXPECT_EQ(header.tokens, text("Header line"));
  EXPECT_EQ(r.leaks, 0u);
}

TEST(SubStream, KindsPagesAndIgnoredAnnouncements) {
  const struct {
    const char *command;
    std::string main; // after the defaults
    const char *subText;
  } cases[] = {
      {"{RFO1;foot}x", streamReference(1, 1, 1) + text("x"), "foot"},
      {"{RFE1;foot}x", streamReference(1, 0, 1) + text("x"), "foot"},
      {"{RHE2;head}x", streamReference(0, 0, 1) + text("x"), "head"},
      // The range starts where the argument text stopped: at a nested
      // command it is part of the header.
      {"{RHAB{DA}h}x", streamReference(0, 2, 1) + text("x"), nullptr},
      // One character of argument text, or an unknown first one: no token,
      // no number; the rest of the command is then items as usual.
      {"{RHA;head}x", text("x"), nullptr},
      {"{RHX1;head}x", text("x"), nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome r = readDoc(doc(c.command));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(afterDefaults(r.tokens), c.main);
    if (c.subText != nullptr) {
      ASSERT_EQ(r.reading.subDocuments.size(), 1u);
      EXPECT_EQ(r.reading.subDocuments[0].tokens, text(c.subText));
    }
  }
  const Outcome nested = readDoc(doc("{RHAB{DA}h}x"));
  ASSERT_EQ(nested.reading.subDocuments.size(), 1u);
  EXPECT_EQ(nested.reading.subDocuments[0].tokens, date(4) + text("h"));
}

TEST(SubStream, NumbersFollowTheOrderOfAppearance) {
  const Outcome r = readDoc(doc("{RHA1;first}a{RFA1;second}b{RHO1;third}c"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(afterDefaults(r.tokens), streamReference(0, 2, 1) + text("a") +
                                         streamReference(1, 2, 2) + text("b") +
                                         streamReference(0, 1, 3) + text("c"));
  ASSERT_EQ(r.reading.subDocuments.size(), 3u);
  EXPECT_EQ(r.reading.subDocuments[0].tokens, text("first"));
  EXPECT_EQ(r.reading.subDocuments[1].tokens, text("second"));
  EXPECT_EQ(r.reading.subDocuments[2].tokens, text("third"));
}

TEST(SubStream, AHeadersCommandsAreReadWhenItIsFilled) {
  const Outcome r = readDoc(doc("{RHA1;a{DAm/d/yy}b\r\nc{DA}}x{DA}"));
  ASSERT_TRUE(r.ok);
  // The main text's date code is untouched by the header's.
  EXPECT_EQ(afterDefaults(r.tokens), streamReference(0, 2, 1) + text("x") + date(4));
  ASSERT_EQ(r.reading.subDocuments.size(), 1u);
  EXPECT_EQ(r.reading.subDocuments[0].tokens,
            text("a") + date(9) + text("b") + paraEnd() + text("c") + date(9));
}

TEST(SubStream, AnEmptyHeaderIsFinishedAtOnce) {
  Session d(doc("{RHA1;}x"));
  std::string tokens;
  d.fillToEnd(&tokens);
  ASSERT_EQ(d.open(0, 1), 1);
  std::string header;
  const auto call = d.fill(&header);
  EXPECT_EQ(call.result, 1);
  EXPECT_EQ(call.percent, 100u);
  EXPECT_TRUE(header.empty());
  EXPECT_EQ(d.close(0), 1);
}

TEST(SubStream, AHeaderLongerThanABlockIsDeliveredWhole) {
  std::string body;
  for (int i = 0; body.size() < 2 * 4096 + 500; ++i)
    body += "h" + std::to_string(i) + " ";
  const Outcome r = readDoc(doc("{RFA1;" + body + "}tail"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.reading.subDocuments.size(), 1u);
  const auto &footer = r.reading.subDocuments[0];
  EXPECT_TRUE(footer.ok);
  EXPECT_GE(footer.calls.size(), 3u);
  EXPECT_EQ(mergeTexts(footer.tokens), text(body));
  std::uint32_t last = 0;
  for (const auto &call : footer.calls) {
    EXPECT_GE(call.percent, last);
    last = call.percent;
  }
  EXPECT_EQ(last, 100u);
  EXPECT_EQ(afterDefaults(r.tokens), streamReference(1, 2, 1) + text("tail"));
}

TEST(SubStream, UnannouncedNumbersAndOtherModes) {
  Session d(doc("{RHA1;head}x"));
  std::string tokens;
  d.fillToEnd(&tokens);
  for (std::uint32_t number : {0u, 2u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(d.open(0, number), 0);
    EXPECT_EQ(d.open(1, number), 0);
    EXPECT_EQ(d.context()->text, &d.context()->main);
  }
  // Modes other than 0 and 1 succeed and do nothing.
  EXPECT_EQ(d.open(2, 1), 1);
  EXPECT_EQ(d.context()->text, &d.context()->main);
  EXPECT_EQ(d.close(2), 1);
  std::string more;
  EXPECT_EQ(d.fill(&more).percent, 100u);
  EXPECT_TRUE(more.empty());
  // Mode 1 behaves as mode 0.
  ASSERT_EQ(d.open(1, 1), 1);
  std::string header;
  d.fillToEnd(&header);
  EXPECT_EQ(header, text("head"));
  EXPECT_EQ(d.close(1), 1);
  EXPECT_EQ(d.context()->text, &d.context()->main);
}

// A main text whose first call stops between two items of a command (the
// output fills with date fields), with a header that changes the date code
// and records a note, and notes in the main text around it.
std::string interruptedDocument() {
  std::string main = "{RHA1;AB,x{DAm/d/yy}{FN1hn}h2}{FN1main note}{";
  for (int i = 0; i < 60; ++i)
    main += "DA,";
  main += "DA}";
  for (int i = 0; i < 400; ++i)
    main += "tail " + std::to_string(i) + " ";
  main += "{DA}{FN1second}";
  return doc(main);
}

TEST(SubStream, OpeningMidDocumentLeavesTheMainTextAsIfUninterrupted) {
  const std::string bytes = interruptedDocument();
  const Outcome whole = readDoc(bytes);
  ASSERT_TRUE(whole.ok);

  Session d(bytes);
  std::string tokens;
  const auto first = d.fill(&tokens);
  ASSERT_EQ(first.result, 1);
  ASSERT_LT(first.percent, 100u);
  ReaderContext &ctx = *d.context();
  ASSERT_EQ(ctx.text->cmd.inCommand, 1u) << "the first call should stop inside the DA command";

  const auto leftIndent = ctx.text->format.para.leftIndent;
  const auto font = ctx.text->format.chars.font.fontNumber;
  const auto fontPending = ctx.text->format.chars.font.fontPending;
  const auto noteCount = ctx.doc.noteCount;
  const auto step = ctx.text->cmd.step;

  ASSERT_EQ(d.open(0, 1), 1);
  std::string header;
  const auto headerCalls = d.fillToEnd(&header);
  EXPECT_EQ(headerCalls.back().percent, 100u);
  // The header starts outside any command: "AB,x" is its text. Its note
  // is numbered after the main text's one and dropped at the close.
  EXPECT_EQ(header, text("AB,x") + date(9) + noteMark(2) + text("h2"));
  EXPECT_EQ(ctx.doc.noteCount, 2);
  ASSERT_EQ(d.close(0), 1);

  EXPECT_EQ(ctx.text->format.para.leftIndent, leftIndent);
  EXPECT_EQ(ctx.text->format.chars.font.fontNumber, font);
  EXPECT_EQ(ctx.text->format.chars.font.fontPending, fontPending);
  EXPECT_EQ(ctx.doc.noteCount, noteCount);
  EXPECT_EQ(ctx.text->format.dateFormatCode, 4);
  EXPECT_EQ(ctx.text->cmd.inCommand, 1u);
  EXPECT_EQ(ctx.text->cmd.step, step);

  d.fillToEnd(&tokens);
  EXPECT_EQ(mergeTexts(tokens), mergeTexts(whole.tokens));
  d.free();
  EXPECT_EQ(d.allocator.liveBlocks(), 0u);
  EXPECT_EQ(d.allocator.badFrees(), 0);
}

TEST(SubStream, OpeningDuringTheNoteSectionLeavesItAsIfUninterrupted) {
  std::string text;
  for (int n = 0; n < 60; ++n)
    text += "w{FN1" + std::string(300, static_cast<char>('a' + n % 26)) + "{DA}}";
  const std::string bytes = doc("{RHA1;head}" + text);
  const Outcome whole = readDoc(bytes);
  ASSERT_TRUE(whole.ok);

  Session d(bytes);
  std::string tokens;
  ReaderContext &ctx = *d.context();
  // Into the section, then open and close the header between calls.
  int calls = 0;
  while (ctx.main.stage != xyw::Stage::InNote) {
    ASSERT_LT(++calls, 1000);
    const auto call = d.fill(&tokens);
    ASSERT_EQ(call.result, 1);
    ASSERT_LT(call.percent, 100u) << "the section ended before a note was cut";
  }
  ASSERT_EQ(d.open(0, 1), 1);
  std::string header;
  d.fillToEnd(&header);
  EXPECT_EQ(header, xyw::test::text("head"));
  ASSERT_EQ(d.close(0), 1);
  d.fillToEnd(&tokens);
  EXPECT_EQ(mergeTexts(tokens), mergeTexts(whole.tokens));
}

TEST(SubStream, NotesOfAHeaderMayMoveTheTableWithoutHarmToTheMainOnes) {
  // The header records enough notes to move the table more than once.
  std::string header;
  for (int i = 0; i < 40; ++i)
    header += "{FN1h" + std::to_string(i) + "}";
  const std::string bytes =
      doc("{RHA1;" + header + "}a{FN1one}" + std::string(5000, 'b') + "{FN2two}");
  Session d(bytes);
  std::string tokens;
  d.fill(&tokens); // the first note is recorded
  ASSERT_EQ(d.context()->doc.noteCount, 1);
  ASSERT_EQ(d.open(0, 1), 1);
  std::string sub;
  d.fillToEnd(&sub);
  ASSERT_EQ(d.close(0), 1);
  d.fillToEnd(&tokens);
  const std::string expectedEnd =
      sectionStart() + sectionNote(1, text("one")) + sectionNote(2, text("two"));
  ASSERT_GE(tokens.size(), expectedEnd.size());
  EXPECT_EQ(tokens.substr(tokens.size() - expectedEnd.size()), expectedEnd);
  d.free();
  EXPECT_EQ(d.allocator.liveBlocks(), 0u);
  EXPECT_EQ(d.allocator.badFrees(), 0);
}

TEST(SubStream, SwitchingAndFreeingWhileOpen) {
  Session d(doc("{RHA1;one}{RFA1;two}x"));
  std::string tokens;
  d.fillToEnd(&tokens);
  ASSERT_EQ(d.open(0, 1), 1);
  std::string part;
  d.fill(&part);
  // Another open switches streams; the main document stays saved.
  ASSERT_EQ(d.open(0, 2), 1);
  std::string second;
  d.fillToEnd(&second);
  EXPECT_EQ(second, text("two"));
  ASSERT_EQ(d.open(0, 1), 1);
  std::string first;
  d.fill(&first);
  EXPECT_EQ(first, text("one"));
  // Freed with the stream still open: nothing is left.
  d.free();
  EXPECT_EQ(d.allocator.liveBlocks(), 0u);
  EXPECT_EQ(d.allocator.badFrees(), 0);
}

// Every allocation of a reading with headers, footers, notes and dates
// fails in turn: the reading fails or completes, and nothing leaks. When
// the range table cannot be had, the header stays out of the main text and
// cannot be opened.
TEST(SubStream, EveryAllocationFailingInTurn) {
  std::string bytes = "{RHA1;head {DA} {FN1hn} er}{RFO1;foot}a{FN1one {DAd-MMM-yy}}";
  bytes += std::string(4500, 'm');
  bytes += "{FN3" + std::string(5000, 'n') + "}{RHE1;late}{DA}";
  bytes = doc(bytes);
  bool rangeMissing = false;
  for (int k = 1; k < 1000; ++k) {
    SCOPED_TRACE(k);
    xyw::host::Allocator allocator;
    xyw::host::FontTable fonts;
    allocator.failAt(k);
    const auto reading = xyw::host::readDocument(bytes, allocator, fonts);
    EXPECT_EQ(allocator.liveBlocks(), 0u);
    EXPECT_EQ(allocator.badFrees(), 0);
    if (reading.main.ok) {
      const std::string &main = reading.main.tokens;
      EXPECT_EQ(main.find("head"), std::string::npos);
      EXPECT_EQ(main.find("foot"), std::string::npos);
      EXPECT_EQ(main.find("late"), std::string::npos);
      const char *texts[] = {"head ", "foot", "late"};
      for (std::size_t i = 0; i < reading.subDocuments.size(); ++i) {
        const auto &sub = reading.subDocuments[i];
        if (sub.calls.empty()) {
          rangeMissing = true;
        } else if (sub.ok) {
          EXPECT_EQ(allText(sub.tokens).substr(0, std::strlen(texts[i])), texts[i]);
        }
      }
    }
    if (allocator.failures() == 0) {
      // No allocation was left to fail: the reading must be whole.
      EXPECT_TRUE(reading.main.ok);
      ASSERT_EQ(reading.subDocuments.size(), 3u);
      for (const auto &sub : reading.subDocuments)
        EXPECT_TRUE(sub.ok);
      break;
    }
  }
  EXPECT_TRUE(rangeMissing) << "no run lost the range table";
}

TEST(SubStream, WithoutARangeTableNoNumberOpens) {
  // Fail each allocation until one leaves the announced headers without a
  // table; then every number fails to open and the text stays hidden.
  // The context itself is the first allocation.
  for (int k = 2; k < 100; ++k) {
    Session probe(doc("{RHA1;one}{RHA1;two}x"));
    probe.allocator.failAt(k);
    std::string tokens;
    const auto calls = probe.fillToEnd(&tokens);
    if (probe.allocator.failures() == 0)
      break;
    ReaderContext &ctx = *probe.context();
    if (calls.back().result != 1 || ctx.doc.streams != nullptr)
      continue;
    SCOPED_TRACE(k);
    EXPECT_EQ(ctx.doc.streamCount, 2);
    EXPECT_EQ(afterDefaults(tokens),
              streamReference(0, 2, 1) + streamReference(0, 2, 2) + text("x"));
    EXPECT_EQ(probe.open(0, 1), 0);
    EXPECT_EQ(probe.open(0, 2), 0);
    EXPECT_EQ(ctx.text, &ctx.main);
    return;
  }
  FAIL() << "no allocation failure left the range table absent";
}

} // namespace
