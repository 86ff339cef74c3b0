// The one wording of a reading that did not complete: the reader's own
// account of real failures (cause, command, offset, text), and what the
// host saw when the reader gave none.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "failure_text.h"
#include "support/reading.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;
namespace host = xyw::host;

TEST(FailureText, TheReadersAccountOfARealFailure) {
#if defined(XYW_HOST_USES_DLL)
  // GTEST_SKIP returns from the test at once, so in a DLL build the cases below are still compiled
  // but none is run.
  GTEST_SKIP() << "the DLL's exports give no reason";
#endif
  host::ReadOptions failingRead;
  // The first read succeeds and the second one fails, so the failure falls at byte 4096, where the
  // second block begins, and not at byte 0.
  failingRead.faults.failReadsFrom = 2;
  std::string long_;
  // The text has to outgrow one block of 4096 bytes, or the second read would not fall in its
  // middle. These lines make 10 x 8 + 90 x 9 + 900 x 10 = 9890 bytes.
  for (int i = 0; i < 1000; ++i)
    long_ += "line " + std::to_string(i) + "\r\n";
  const struct {
    const char *name;
    // Offsets count from the start of the whole document, even inside a header or footer.
    // "Start\r\n" is 7 bytes, so PW is at 7; "{RHA1;" fills bytes 0 to 5, so the LS in the
    // header's text is at 6, not 0.
    std::string document;
    host::ReadOptions options;
    // The beginning of the expected text, not all of it: the footnote case stops before the offset
    // and the failing read before whatever follows 4096.
    std::string line;
  } cases[] = {
      {"unknown unit",
       doc("Start\r\n{PW1XX}After\r\n\x1a"),
       {},
       "unknown unit in PW at byte 7 (main text)"},
      {"a command cut by the end",
       doc("text {LM1IN"),
       {},
       "the text ends inside a command in LM at byte 5 (main text)"},
      {"a header's command",
       doc("{RHA1;{LS2XX}head}Body\r\n\x1a"),
       {},
       "unknown unit in LS at byte 6 (header 1)"},
      {"a footer's command",
       doc("{RFO2;x{LS2XX}}Body\r\n\x1a"),
       {},
       "unknown unit in LS at byte 7 (footer 1)"},
      {"a note never closed", doc("Body{FN1note"), {}, "the text ends inside a footnote in FN"},
      {"a failing read", long_, failingRead, "the document could not be read at byte 4096"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = readDoc(c.document, c.options);
    // The main text is looked at first, then the sub-documents in order. Once a failed reading is
    // held the condition stays false, so the first failure is the one kept. If every reading
    // succeeded, the assertion after the loop ends the test.
    const host::StreamReading *failed = &r.reading.main;
    for (const host::StreamReading &sub : r.reading.subDocuments)
      if (failed->ok)
        failed = &sub;
    ASSERT_FALSE(failed->ok);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(host::failureText(*failed).rfind(c.line, 0), 0u) << host::failureText(*failed);
  }
}

// What the host alone can tell: a reader that gave no reason, a text it
// could not open, a call that broke the host's rules.
TEST(FailureText, WhatTheHostSaw) {
  // Each case changes a copy of the same base, 3 fill calls and 40%, so a 3 or a 40% in an
  // expected line comes from here.
  const auto reading = [](auto change) {
    host::StreamReading r;
    r.callCount = 3;
    r.percent = 40;
    change(r);
    return r;
  };
  host::Section header;
  header.kind = host::Section::Kind::Header;
  // This number is what the expected lines show as "header 2".
  header.stream = 2;
  const struct {
    host::StreamReading reading;
    std::string streamError;
    std::string line;
  } cases[] = {
      {reading([](host::StreamReading &) {}), "", "the reader failed at 40% (main text)"},
      {reading([](host::StreamReading &) {}), "Input/output error",
       "the reader failed at 40% (main text): Input/output error"},
      {reading([&](host::StreamReading &r) {
         r.section = header;
         r.opened = false;
       }),
       "", "the reader could not open header 2"},
      {reading([&](host::StreamReading &r) {
         r.section = header;
         // An unopened text is named within the sentence, with no percentage and no label in
         // brackets at the end.
         r.opened = false;
         r.failure = {true, 4, "out of memory", 0, ""};
       }),
       "", "the reader could not open header 2: out of memory"},
      {reading([](host::StreamReading &r) { r.overrun = 9000; }), "",
       "the reader overran its buffer, claiming 9000 bytes in fill call 3 (main text)"},
      {reading([](host::StreamReading &r) {
         r.malformed = true;
         // Of the two numbers the line gives the first, 120; the 118 must not appear in it.
         r.decodeError = {120, 118, "unknown token code 99"};
       }),
       "",
       "the reader wrote a malformed token at byte 120 of its output: unknown token code 99 "
       "(main text)"},
      {reading([](host::StreamReading &r) { r.capped = true; }), "",
       "the reader made no end after 3 fill calls, at 40% (main text)"},
      {reading([](host::StreamReading &r) {
         // With no mnemonic and offset 0, the line names neither a command nor a byte.
         r.failure = {true, 4, "out of memory", 0, ""};
       }),
       "", "out of memory (main text)"},
      {reading([](host::StreamReading &r) {
         // With a mnemonic, offset 0 is a real place, the document's first byte, and has to be
         // printed.
         r.failure = {true, 5, "unknown unit", 0, "LM"};
       }),
       "", "unknown unit in LM at byte 0 (main text)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // The whole line is compared here, unlike the prefix test above. A stream error follows after
    // a colon, and an empty one adds nothing, not even the colon.
    EXPECT_EQ(host::failureText(c.reading, c.streamError), c.line);
  }
}

// A document that could not be read at all, or not to its end: the line
// every program gives (xyw's "letter.xyw: ..."), and the cause in a word.
TEST(FailureText, WhyADocumentWasNotRead) {
  using Cause = host::DocumentFailure::Cause;
  const auto failure = [](Cause cause, auto change) {
    host::DocumentFailure f;
    f.cause = cause;
    change(f);
    return f;
  };
  const auto none = [](host::DocumentFailure &) {};
  // The wording of system errors differs between platforms, so the expected lines take it from the
  // library at run time.
  const auto message = [](int err) { return std::generic_category().message(err); };
  const struct {
    host::DocumentFailure failure;
    std::string line;
    std::string kind;
  } cases[] = {
      {failure(Cause::Missing, none), "memo.xyw: no such file", "failed"},
      {failure(Cause::Directory, none), "memo.xyw: is a directory, not a document", "failed"},
      {failure(Cause::CannotOpen, [](auto &f) { f.errorNumber = EACCES; }),
       "memo.xyw: cannot open: " + message(EACCES), "failed"},
      {failure(Cause::CannotCopy, [](auto &f) { f.errorNumber = ENOSPC; }),
       "memo.xyw: cannot make a temporary copy: " + message(ENOSPC), "failed"},
      {failure(Cause::ReadError, [](auto &f) { f.errorNumber = EIO; }),
       "memo.xyw: read error: " + message(EIO), "failed"},
      {failure(Cause::TooLarge, [](auto &f) { f.size = 3000000000u; }),
       "memo.xyw: too large for the reader (3000000000 bytes)", "too large"},
      {failure(Cause::TooLarge,
               [](auto &f) {
                 f.size = 2147483647u;
                 // The same size field is now a lower bound, so the line says "more than
                 // 2147483647 bytes" where the case before gives an exact count.
                 f.sizeKnown = false;
               }),
       "memo.xyw: too large for the reader (more than 2147483647 bytes)", "too large"},
      {failure(Cause::StreamFailed, [](auto &f) { f.readError = "cannot be read: gone"; }),
       "memo.xyw: cannot be read: gone", "stream failed"},
      {failure(Cause::NoContext, none),
       "memo.xyw: out of memory: the reader could not allocate its context", "no context"},
      {failure(Cause::Failed,
               [](auto &f) {
                 // The reader's account comes first and the stream's is added after it. The kind
                 // is then the failure's own text, "unknown unit", and not the plain "failed" of
                 // the cases above.
                 f.reading.failure = {true, 5, "unknown unit", 18, "PW"};
                 f.readError = "the stream's own account";
               }),
       "memo.xyw: unknown unit in PW at byte 18 (main text): the stream's own account",
       "unknown unit"},
      {failure(Cause::NoEnd,
               [](auto &f) {
                 // The percentage is left at its default, hence "at 0%" in the line.
                 f.reading.capped = true;
                 f.reading.callCount = 7;
               }),
       "memo.xyw: the reader made no end after 7 fill calls, at 0% (main text)", "no end"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.failure.describe("memo.xyw"), c.line);
    EXPECT_EQ(c.failure.kind(), c.kind);
  }
}

} // namespace
