// The scan of the text: byte rules, blocks, the output limit, progress.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stream_binding.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;
using xyw::host::MemoryStream;
using xyw::host::TokenValue;

struct ByteRule {
  const char *name;
  std::string input;
  std::string expected; // tokens after the defaults
};

// Built by count, not from a literal, so that b(0) is a string of one zero byte and not an empty
// one.
std::string b(int byte) { return std::string(1, static_cast<char>(byte)); }

TEST(ByteRules, EachByteClassGivesItsTokens) {
  // The line-end cases follow one rule: a CR or LF ends a paragraph, and an LF straight after it
  // belongs to the same end. In CR CR LF the second CR starts a new end and takes the LF with it.
  // After 0x1A nothing counts, not even a command or the LF of a CR LF pair.
  const ByteRule rules[] = {
      {"two words", "Dear\r\nSir", text("Dear") + paraEnd() + text("Sir")},
      {"lone CR", "a\rb", text("a") + paraEnd() + text("b")},
      {"lone LF", "a\nb", text("a") + paraEnd() + text("b")},
      {"LF LF is one end", "a\n\nb", text("a") + paraEnd() + text("b")},
      {"CR CR LF is two", "a\r\r\nb", text("a") + paraEnd() + paraEnd() + text("b")},
      {"LF CR is two", "a\n\rb", text("a") + paraEnd() + paraEnd() + text("b")},
      {"CR LF CR LF is two", "a\r\n\r\nb", text("a") + paraEnd() + paraEnd() + text("b")},
      {"end first", "\r\nb", paraEnd() + text("b")},
      {"CR last", "a\r", text("a") + paraEnd()},
      {"tab", "a\tb", text("a") + tab() + text("b")},
      {"tabs alone", "\t\t", tab() + tab()},
      {"tilde splits and goes", "a~b", text("a") + text("b")},
      {"tilde alone", "~~", ""},
      {"0x1F stays", "a" + b(0x1F) + "b", text("a" + b(0x1F) + "b")},
      {"0x7F stays", "a" + b(0x7F) + "b", text("a" + b(0x7F) + "b")},
      {"space and punctuation", " !\"#}{", text(" !\"#}{")},
      {"stray command end", "a" + b(0xAF) + "b", text("a") + text("b")},
      {"end of file", "a" + b(0x1A) + "b\r\n" + b(0xAE) + "MDBO", text("a")},
      {"end of file first", b(0x1A) + "abc", ""},
      {"end of file after CR", "a\r" + b(0x1A) + "\n", text("a") + paraEnd()},
      {"empty", "", ""},
  };
  for (const ByteRule &rule : rules) {
    SCOPED_TRACE(rule.name);
    const Outcome r = readDoc(rule.input);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(afterDefaults(r.tokens), rule.expected)
        << xyw::host::describeTokens(afterDefaults(r.tokens));
    EXPECT_EQ(r.reading.main.calls.size(), 1u);
    EXPECT_EQ(r.leaks, 0u);
  }
}

TEST(ByteRules, ControlBytesAreDropped) {
  // The loop stops short of 0x1F, which the table above keeps as text.
  for (int c = 0; c < 0x1F; ++c) {
    // Tab, LF, CR and the end-of-file byte have rules of their own.
    if (c == 0x09 || c == 0x0A || c == 0x0D || c == 0x1A)
      continue;
    SCOPED_TRACE(c);
    const Outcome r = readDoc("ab" + b(c) + "cd");
    ASSERT_TRUE(r.ok);
    // The tokens are compared unmerged: a dropped byte still cuts the run, so two Text tokens are
    // due and not one "abcd".
    EXPECT_EQ(afterDefaults(r.tokens), text("ab") + text("cd"));
  }
}

TEST(ByteRules, TabAndTildeFlushTheFormattingAParagraphEndDoesNot) {
  // The left margin of one inch moves the PageLayout's left edge to 2880.
  const std::string layout = pageLayout(12240, 15840, 2880, 1440, 1440, 1152);
  // A margin command writes nothing itself; the new layout stays due until something flushes it.
  // The tilde case shows a flush with no token of its own, and the paragraph end comes out ahead
  // of the layout that was set before it.
  const ByteRule rules[] = {
      {"tab", doc("{LM1IN}\t"), layout + tab()},
      {"tilde", doc("{LM1IN}~"), layout},
      {"paragraph end waits for text", doc("{LM1IN}\r\nx"), paraEnd() + layout + text("x")},
      {"stray end waits too", doc("{LM1IN}") + b(0xAF) + "x", layout + text("x")},
  };
  for (const ByteRule &rule : rules) {
    SCOPED_TRACE(rule.name);
    const Outcome r = readDoc(rule.input);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(afterDefaults(r.tokens), rule.expected)
        << xyw::host::describeTokens(afterDefaults(r.tokens));
  }
}

// A document of numbered lines, long enough for many blocks and calls.
std::string numberedLines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += "line " + std::to_string(i) + " of the document\r\n";
  return s;
}

// Returned merged, because a line that crosses a block boundary arrives as two Text tokens.
// Compare it only with merged output.
std::vector<TokenValue> linesTokens(int count) {
  std::string expected = defaultTokens();
  for (int i = 0; i < count; ++i)
    expected += text("line " + std::to_string(i) + " of the document") + paraEnd();
  return mergedTokens(expected);
}

// What every reading must keep: at most one block read per call, no read
// above the block size, no call beyond the documented buffer, a call that
// stops short of the output limit only when its window ran out (so the
// next call reads), and percentages that never fall, with 100 only last.
void checkCalls(const std::vector<Call> &calls, const MemoryStream &stream, bool streamDone) {
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_FALSE(calls.empty());
  EXPECT_LE(stream.largestRead(), 4096u);
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    const Call &c = calls[i];
    EXPECT_EQ(c.result, 1);
    EXPECT_LE(c.readsAfter - c.readsBefore, 1) << "more than one block in one call";
    EXPECT_LE(c.length, XYW_MIN_OUTPUT_BUFFER);
    EXPECT_GE(c.percent, last) << "progress fell";
    last = c.percent;
    const bool isLast = i + 1 == calls.size();
    // Checked as an equality, so it fails both when 100 comes early and when the last call lacks
    // it.
    EXPECT_EQ(c.percent == 100, isLast);
    // The last call is left out because the check looks at calls[i + 1]. Passing streamDone as
    // true turns the check off.
    if (!isLast && c.length < XYW_OUTPUT_LIMIT && !streamDone) {
      EXPECT_EQ(calls[i + 1].readsAfter - calls[i + 1].readsBefore, 1)
          << "a call stopped early with bytes left in its window";
    }
  }
}

TEST(Blocks, ALongDocumentReadsOneBlockPerCallAtMost) {
  // 150 and 151 lines come to 3790 and 3816 bytes and fit in one block. 400 lines make 10290
  // bytes, three blocks, and 2000 make 52890, thirteen.
  for (int lines : {1, 150, 151, 400, 2000}) {
    SCOPED_TRACE(lines);
    const std::string doc = numberedLines(lines);
    MemoryStream stream(doc);
    Session s(stream.stream());
    const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
    checkCalls(calls, stream, false);
    EXPECT_EQ(mergedTokens(concatenated(calls)), linesTokens(lines));
    // The division rounds up, and the count is exact: a further read that only finds the end of
    // the stream would fail here.
    EXPECT_EQ(stream.readCalls(), static_cast<int>((doc.size() + 4095) / 4096));
    // The last block asks for what is left of the stream, no more.
    EXPECT_EQ(stream.largestRead(), std::min<std::size_t>(doc.size(), 4096));
    // Free by hand before counting blocks, as the context's own memory is live until then. The
    // session forgets the context, so its destructor does not free it twice.
    EXPECT_EQ(s.free(), 1);
    EXPECT_EQ(s.allocator.liveBlocks(), 0u);
    EXPECT_EQ(s.allocator.badFrees(), 0);
  }
}

TEST(Blocks, ExactMultiplesOfTheBlockSize) {
  // Windows that end exactly at a block, and a last block that is full.
  for (std::size_t size : {4096u, 8192u, 4095u, 4097u}) {
    SCOPED_TRACE(size);
    std::string doc(size, 'x');
    // Each 61st byte is a line feed, which gives lines of 60 letters. No two line feeds touch, so
    // each one is a paragraph end of its own.
    for (std::size_t i = 60; i < size; i += 61)
      doc[i] = '\n';
    MemoryStream stream(doc);
    Session s(stream.stream());
    const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
    checkCalls(calls, stream, false);
    std::string expected = defaultTokens();
    std::size_t start = 0;
    // Runs one past the last byte to close the text after the final line feed. For size 4096 that
    // feed is at 4086 and nine letters remain.
    for (std::size_t i = 0; i <= size; ++i)
      if (i == size || doc[i] == '\n') {
        // An empty run has no Text token, so none is expected for it.
        if (i > start)
          expected += text(doc.substr(start, i - start));
        if (i < size)
          expected += paraEnd();
        start = i + 1;
      }
    EXPECT_EQ(mergedTokens(concatenated(calls)), mergedTokens(expected));
  }
}

struct Expansion {
  const char *name;
  std::string unit;     // input repeated
  std::string expected; // its tokens
  int repeats;
  // The limit is checked between steps, so a call may stand one byte below it and still write a
  // whole step. That is why the test allows less than the limit plus this number. For "a" and a
  // paragraph end it is 7: a Text token of five bytes and the letter, then one byte for the end.
  std::uint32_t step; // the most that one step of the scan writes
};

TEST(OutputLimit, CallsStayBoundedAndResumeWhereTheyStopped) {
  // Input that grows in the output: tabs double, paragraph ends with text
  // grow five-fold, and one long command writes a token per item.
  std::string longCommand = b(0xAE);
  std::string longCommandTokens;
  // Each round switches an attribute on and off again. The 1500 rounds make one command of 15001
  // bytes, so it is cut by block boundaries as well as by the output limit, and the scan has to
  // resume in the middle of it.
  for (int i = 0; i < 1500; ++i) {
    longCommand += i == 0 ? "MDBO" : ",MDBO";
    longCommand += ",MDNM";
    longCommandTokens += attribute(0x8001) + attribute(0x0001);
  }
  longCommand += b(0xAF);
  const Expansion cases[] = {
      {"tabs", "\t", tab(), 9000, 2},
      {"short paragraphs", "a\r\n", text("a") + paraEnd(), 3000, 7},
      {"tabs between letters", "a\t", text("a") + tab(), 5000, 8},
      {"one long command", longCommand + "z", longCommandTokens + text("z"), 3, 6},
  };
  for (const Expansion &c : cases) {
    SCOPED_TRACE(c.name);
    std::string doc, expected = defaultTokens();
    for (int i = 0; i < c.repeats; ++i) {
      doc += c.unit;
      expected += c.expected;
    }
    MemoryStream stream(doc);
    Session s(stream.stream());
    const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
    checkCalls(calls, stream, false);
    EXPECT_GT(calls.size(), 2u) << "the output limit never came into play";
    // A call stops at the first check that finds the limit reached.
    for (const Call &call : calls)
      EXPECT_LT(call.length, XYW_OUTPUT_LIMIT + c.step);
    EXPECT_EQ(mergedTokens(concatenated(calls)), mergedTokens(expected));
    EXPECT_EQ(s.free(), 1);
    EXPECT_EQ(s.allocator.liveBlocks(), 0u);
  }
}

TEST(OutputLimit, TheLastBlockReadIsNotYetTheEnd) {
  // 3000 tabs fit in one block but need two calls: the first has read the
  // whole stream, yet must not report 100 while text is left.
  MemoryStream stream(std::string(3000, '\t'));
  Session s(stream.stream());
  const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
  ASSERT_EQ(calls.size(), 2u);
  // All 3000 bytes are read, which would be 100 per cent, but the value is held at 95 until the
  // last call.
  EXPECT_EQ(calls[0].percent, 95u);
  EXPECT_EQ(calls[1].percent, 100u);
  EXPECT_EQ(calls[1].readsAfter, 1) << "the second call goes on in the same block";
  std::string expected = defaultTokens();
  for (int i = 0; i < 3000; ++i)
    expected += tab();
  // Compared byte for byte, without merging: there are no Text tokens here that a cut could split.
  EXPECT_EQ(concatenated(calls), expected);
}

struct CutPair {
  const char *name;
  std::string ends; // the bytes that end the paragraph(s)
  // How many paragraph ends the bytes make when no boundary cuts them.
  int paraEnds;
};

TEST(Blocks, ParagraphEndsCutByTheBlockBoundaryReadAsUncut) {
  const CutPair pairs[] = {
      {"CR LF", "\r\n", 1}, {"LF LF", "\n\n", 1}, {"CR CR LF", "\r\r\n", 2},
      {"LF CR", "\n\r", 2}, {"CR CR", "\r\r", 2}, {"CR then text", "\r", 1},
  };
  for (const CutPair &p : pairs) {
    // The cut falls after each byte of the ending in turn.
    for (std::size_t cut = 1; cut <= p.ends.size(); ++cut) {
      // The letters and the first `cut` bytes of the ending fill block one exactly. With CR CR LF
      // cut after 2, the LF opens the next block and must still join the second CR. A cut after
      // the last byte leaves the whole ending in block one and starts the next with "after".
      SCOPED_TRACE(std::string(p.name) + ", cut after byte " + std::to_string(cut));
      const std::string before(4096 - cut, 'a');
      const std::string doc = before + p.ends + "after";
      std::string expected = defaultTokens() + text(before);
      for (int i = 0; i < p.paraEnds; ++i)
        expected += paraEnd();
      expected += text("after");
      MemoryStream stream(doc);
      Session s(stream.stream());
      const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
      checkCalls(calls, stream, false);
      EXPECT_EQ(mergedTokens(concatenated(calls)), mergedTokens(expected))
          << describe(mergedTokens(concatenated(calls)));
    }
  }
}

TEST(Progress, RisesWithTheBytesReadAndReaches100OnlyAtTheEnd) {
  const std::string doc = numberedLines(3000); // about 25 blocks
  MemoryStream stream(doc);
  Session s(stream.stream());
  const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
  checkCalls(calls, stream, false);
  for (const Call &c : calls) {
    if (c.percent == 100)
      continue;
    // The last block is shorter than 4096 bytes, so the product is capped at the document's size.
    const std::uint64_t read = std::min<std::uint64_t>(doc.size(), 4096ull * c.readsAfter);
    // The division rounds down: the first block of these 79890 bytes gives 409600 / 79890, which
    // is 5.
    EXPECT_EQ(c.percent, std::min<std::uint64_t>(95, read * 100 / doc.size()));
  }
}

TEST(Progress, EndOfFileByteFinishesWithoutReadingFurther) {
  std::string doc = "short text" + b(0x1A) + std::string(20000, 'z');
  MemoryStream stream(doc);
  Session s(stream.stream());
  const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
  // The end-of-file byte lies in the first block, so one call finishes and reports 100 although
  // most of the 20011 bytes were never read.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].percent, 100u);
  EXPECT_EQ(stream.readCalls(), 1);
  EXPECT_EQ(afterDefaults(calls[0].bytes), text("short text"));
}

// A stream that makes its bytes up from their offsets: a long document
// without the memory.
class GeneratedStream {
public:
  static constexpr char kLine[] = "The quick brown fox jumps over the lazy dog.\r\n";
  // sizeof counts the literal's terminator, which is not part of the line: 44 characters plus CR
  // LF make 46.
  static constexpr std::uint64_t kLineLength = sizeof kLine - 1;

  explicit GeneratedStream(std::uint64_t length) : length_(length) {}
  HostStream *stream() { return stream_.stream(); }
  std::uint64_t bytesServed() const { return served_; }
  int reads() const { return reads_; }
  std::uint32_t largestRead() const { return largest_; }

private:
  // Gives the binding access to the private functions below.
  friend class xyw::host::BoundStream<GeneratedStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count) {
    ++reads_;
    largest_ = std::max(largest_, count);
    // A seek may leave the position past the end. Without this test the unsigned subtraction below
    // would wrap to a huge count.
    if (position_ >= length_)
      return 0;
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, length_ - position_));
    auto *out = static_cast<char *>(buffer);
    // Each byte depends on its offset alone, so reading a place again after a seek gives the same
    // bytes.
    for (std::uint32_t i = 0; i < n; ++i)
      out[i] = kLine[(position_ + i) % kLineLength];
    position_ += n;
    served_ += n;
    return n;
  }
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin) {
    // Origin 2 counts from the end, other values from the start. The sum needs 64 bits, since a
    // length of 0x80000000 does not fit in 32 signed ones.
    const std::int64_t target = (origin == 2 ? static_cast<std::int64_t>(length_) : 0) + offset;
    // A target before the start is refused and the position stays where it was.
    if (target < 0)
      return 0;
    position_ = static_cast<std::uint64_t>(target);
    return 1;
  }
  std::uint32_t position() { return static_cast<std::uint32_t>(position_); }

  // Initialised before the members below it, so their values must not be used while it is being
  // constructed.
  xyw::host::BoundStream<GeneratedStream> stream_{*this};
  std::uint64_t length_;
  std::uint64_t position_ = 0;
  std::uint64_t served_ = 0;
  int reads_ = 0;
  std::uint32_t largest_ = 0;
};

// At the end the product is 3,000,000,000, above the signed 32-bit maximum of 2,147,483,647. Each
// call is checked and then dropped, so the output is never held as a whole.
TEST(Progress, ADocumentAbove21MillionBytesDoesNotOverflow) {
  // bytesRead x 100 leaves 32 bits above 21,474,836 bytes.
  const std::uint64_t length = 30'000'000;
  GeneratedStream stream(length);
  Session s(stream.stream());
  std::uint32_t last = 0;
  std::uint64_t textBytes = 0, paraEnds = 0;
  int calls = 0;
  bool sawMiddle = false;
  for (;; ++calls) {
    // Ends the test if 100 never comes; the document needs about 7300 blocks.
    ASSERT_LT(calls, 100000);
    const int readsBefore = stream.reads();
    const Call c = s.fill();
    ASSERT_EQ(c.result, 1);
    ASSERT_LE(stream.reads() - readsBefore, 1);
    ASSERT_GE(c.percent, last);
    last = c.percent;
    // Only text and paragraph ends follow the defaults; walked by hand, as
    // the decoder is slow for this many tokens in a debug build.
    std::size_t at = calls == 0 ? defaultTokens().size() : 0;
    if (calls == 0) {
      ASSERT_EQ(c.bytes.substr(0, at), defaultTokens());
    }
    while (at < c.bytes.size()) {
      const auto code = static_cast<unsigned char>(c.bytes[at]);
      if (code == XYW_TOKEN_PARA_END) {
        ++paraEnds;
        ++at;
        continue;
      }
      ASSERT_EQ(code, XYW_TOKEN_TEXT) << "at byte " << at << " of call " << calls;
      ASSERT_LE(at + 5, c.bytes.size());
      // The length is stored low byte first: 44 arrives as 2C 00 00 00. The cast to unsigned char
      // keeps bytes from 0x80 up from being sign-extended into the higher bits.
      std::uint32_t n = 0;
      for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(c.bytes[at + 1 + i])) << (8 * i);
      ASSERT_GT(n, 0u);
      textBytes += n;
      at += 5 + n;
    }
    // Catches a Text token whose length reaches beyond the bytes of its call.
    ASSERT_EQ(at, c.bytes.size());
    // Leave before the comparison below, whose formula stops at 95.
    if (c.percent == 100)
      break;
    ASSERT_EQ(c.percent, std::min<std::uint64_t>(95, stream.bytesServed() * 100 / length))
        << "after " << stream.bytesServed() << " bytes";
    // One block adds about 0.014 per cent, so no whole percentage up to 95 can be skipped and 50
    // must turn up.
    sawMiddle = sawMiddle || c.percent == 50;
  }
  EXPECT_TRUE(sawMiddle);
  EXPECT_EQ(stream.bytesServed(), length);
  EXPECT_LE(stream.largestRead(), 4096u);
  // 30,000,000 bytes hold 652,173 whole lines of 46 and 42 bytes more. The rest ends before the
  // line's CR, so all 42 count as text and add no paragraph end.
  const std::uint64_t lines = length / GeneratedStream::kLineLength;
  const std::uint64_t rest = length % GeneratedStream::kLineLength;
  EXPECT_EQ(paraEnds, lines);
  EXPECT_EQ(textBytes, lines * (GeneratedStream::kLineLength - 2) + rest);
  EXPECT_EQ(s.free(), 1);
  EXPECT_EQ(s.allocator.liveBlocks(), 0u);
}

} // namespace

namespace {

TEST(Progress, AStreamOf2GiBOrMoreIsRefusedNotReadAsEmpty) {
  // 2^31 bytes, the first length that a signed 32-bit number cannot hold. The refusal must come
  // before any read, and the context must still free normally.
  GeneratedStream tooLong(0x80000000ull);
  Session refused(tooLong.stream());
  const Call call = refused.fill();
  EXPECT_EQ(call.result, 0);
  EXPECT_EQ(call.length, 0u);
  EXPECT_EQ(tooLong.reads(), 0);
  EXPECT_EQ(refused.free(), 1);
  EXPECT_EQ(refused.allocator.liveBlocks(), 0u);

  // One byte less is a document like any other.
  GeneratedStream longest(0x7FFFFFFFull);
  Session s(longest.stream());
  const Call first = s.fill();
  EXPECT_EQ(first.result, 1);
  // 4096 bytes of nearly 2 GiB round down to 0. One call is enough here; the session's destructor
  // frees the context.
  EXPECT_EQ(first.percent, 0u);
  EXPECT_EQ(longest.reads(), 1);
}

} // namespace
