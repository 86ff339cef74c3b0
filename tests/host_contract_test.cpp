// What a host may do and what it can rely on, through the public interface:
// streams that give fewer bytes than asked, a reading that has failed, a
// buffer that already holds bytes; and the content that the formatting
// given before it must precede, whatever window cuts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host_kit.h"
#include "stream_binding.h"
#include "support/documents.h"
#include "support/tokens.h"
#include "token_decoder.h"

namespace {

namespace fs = std::filesystem;
using namespace xyw::test;
using xyw::host::Allocator;
using xyw::host::DocumentReading;
using xyw::host::FontTable;
using xyw::host::MemoryStream;

// A stream over bytes that gives at most `cap` bytes a read, and stops a
// read at each of `cuts` (file offsets), as a pipe or a socket may: a short
// read is not the end of the stream.
class ChunkedStream {
public:
  ChunkedStream(std::string bytes, std::uint32_t cap, std::vector<std::uint32_t> cuts = {})
      : bytes_(std::move(bytes)), cap_(cap), cuts_(std::move(cuts)) {}
  ChunkedStream(const ChunkedStream &) = delete;
  ChunkedStream &operator=(const ChunkedStream &) = delete;

  HostStream *stream() { return stream_.stream(); }

private:
  friend class xyw::host::BoundStream<ChunkedStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count) {
    std::uint64_t n = std::min<std::uint64_t>({count, cap_, bytes_.size() - position_});
    for (const std::uint32_t cut : cuts_)
      if (cut > position_ && cut - position_ < n)
        n = cut - position_;
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<std::uint32_t>(n);
  }
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin) {
    const std::int64_t base = origin == 2 ? static_cast<std::int64_t>(bytes_.size()) : 0;
    const std::int64_t target = base + offset;
    if (target < 0 || target > static_cast<std::int64_t>(bytes_.size()))
      return 0;
    position_ = static_cast<std::uint64_t>(target);
    return 1;
  }
  std::uint32_t position() { return static_cast<std::uint32_t>(position_); }

  xyw::host::BoundStream<ChunkedStream> stream_{*this};
  std::string bytes_;
  std::uint32_t cap_;
  std::vector<std::uint32_t> cuts_;
  std::uint64_t position_ = 0;
};

// A whole reading, main text and every header and footer, call by call:
// each call's result, length, percentage and bytes.
struct Calls {
  std::vector<xyw::host::FillCall> calls;
  std::string tokens;
  bool operator==(const Calls &) const = default;
};

struct Reading {
  bool ok = false;
  Calls main;
  std::vector<Calls> subs;
  std::size_t leaks = 0;
  int badFrees = 0;
};

std::ostream &operator<<(std::ostream &os, const Calls &c) {
  for (const auto &call : c.calls)
    os << "(" << call.result << ", " << call.length << ", " << call.percent << "%) ";
  return os << "\n" << xyw::host::describeTokens(c.tokens);
}

Calls callsOf(const xyw::host::StreamReading &r) { return {r.calls, r.tokens}; }

Reading readAll(HostStream *stream, const xyw::host::StreamFaults &faults = {}) {
  Allocator allocator;
  FontTable fonts;
  xyw::host::ReadOptions options;
  options.faults = faults;
  const DocumentReading r = xyw::host::readDocument(stream, allocator, fonts, options);
  Reading m;
  m.ok = r.main.ok;
  m.main = callsOf(r.main);
  for (const auto &sub : r.subDocuments)
    m.subs.push_back(callsOf(sub));
  m.leaks = allocator.liveBlocks();
  m.badFrees = allocator.badFrees();
  return m;
}

Reading readWhole(const std::string &bytes) {
  MemoryStream stream(bytes);
  return readAll(stream.stream());
}

// The same calls, bytes and percentages, not only the same tokens: where
// the host's reads end changes nothing the host sees.
void expectSameReading(const Reading &got, const Reading &want) {
  EXPECT_EQ(got.ok, want.ok);
  EXPECT_EQ(got.main, want.main);
  EXPECT_EQ(got.subs, want.subs);
  EXPECT_EQ(got.leaks, 0u);
  EXPECT_EQ(got.badFrees, 0);
}

// A document of about 10 KB with something of everything across its blocks.
std::string mixedDocument() {
  const std::string escapes = std::string("\xFF") + "9C\x82" + std::string("\xFE\x27\x00", 3);
  std::string d = doc("{RHA1;Page header {MDBO}bold{MDNM}}{FM2SZ8}");
  for (int i = 0; i < 60; ++i) {
    d += "Line " + std::to_string(i) + doc(" with {MDIT}some{MDNM} text,\ttabbed");
    if (i % 7 == 0)
      d += doc("{FN2 a note of line " + std::to_string(i) + "}");
    if (i % 5 == 0)
      d += doc("{LM1IN;TS1IN,2INR}") + escapes;
    d += "\r\n";
  }
  return d + "\x1A";
}

TEST(ShortReads, ChangeNoFillCall) {
  auto documents = shippedDocuments({"examples", "tests/fixtures", "fuzz/corpus"});
  documents.push_back({"mixed", mixedDocument()});
  documents.push_back({"failing", std::string(6000, 'a') + doc("{MDBO,LM1XX}after")});
  ASSERT_GT(documents.size(), 40u);
  for (const auto &[name, bytes] : documents) {
    const Reading whole = readWhole(bytes);
    for (const std::uint32_t cap : {1u, 7u, 100u, 4095u}) {
      SCOPED_TRACE(name + ", reads of at most " + std::to_string(cap) + " bytes");
      ChunkedStream chunked(bytes, cap);
      expectSameReading(readAll(chunked.stream()), whole);
      MemoryStream memory(bytes);
      expectSameReading(readAll(memory.stream(), {.shortReads = cap}), whole);
    }
  }
}

// "w1 w2 ... wn ".
std::string words(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "w" + std::to_string(i) + " ";
  return s;
}

// A damaged document gives every token before the faulty command, whatever
// the host's reads: the call that meets the fault returns 1, below 100 per
// cent, with what it wrote before the command (not the tokens of the
// command's earlier items), and the next call returns 0. The checked
// reading holds the calls to that.
TEST(DamagedDocument, GivesEveryTokenBeforeTheFaultWhateverTheReads) {
  const std::string section = std::string(20, '-');
  const struct {
    const char *name;
    std::string bytes;
    bool inHeader;      // the fault is in the first header, the main text sound
    std::string before; // the text of the section before the fault
  } cases[] = {
      {"after one word", doc(words(1) + "{MDBO,PW14XX}after"), false, words(1)},
      {"after 600 words", doc(words(600) + "{MDBO,PW14XX}after"), false, words(600)},
      {"after 2000 words", doc(words(2000) + "{MDBO,PW14XX}after"), false, words(2000)},
      {"at the start of a call", std::string(4096, 'a') + doc("{MDBO,PW14XX}after"), false,
       std::string(4096, 'a')},
      {"in a header", doc("{RHA1;header " + words(3) + "{MDBO,LM1XX} more}body"), true,
       "header " + words(3)},
      {"in a note", doc("text{FN1 note " + words(3) + "{MDBO,LM2XX} rest}after"), false,
       "text1after" + section + "1. note " + words(3)},
  };
  for (const auto &c : cases) {
    std::string delivered;
    for (const std::uint32_t cap : {0u, 4095u, 1000u, 7u}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of at most " + std::to_string(cap) + " bytes");
      Allocator allocator;
      FontTable fonts;
      xyw::host::ReadOptions options = xyw::host::checkedOptions(c.bytes.size());
      options.faults.shortReads = cap;
      const DocumentReading r = xyw::host::readDocument(c.bytes, allocator, fonts, options);
      EXPECT_EQ(r.violation, "");
      ASSERT_EQ(r.subDocuments.size(), c.inHeader ? 1u : 0u);
      EXPECT_EQ(r.main.ok, c.inHeader);
      const xyw::host::StreamReading &s = c.inHeader ? r.subDocuments[0] : r.main;
      EXPECT_TRUE(s.failed);
      ASSERT_GE(s.calls.size(), 2u);
      const xyw::host::FillCall &last = s.calls.back();
      const xyw::host::FillCall &lastGood = s.calls[s.calls.size() - 2];
      EXPECT_EQ(last.result, 0);
      EXPECT_EQ(last.length, 0u);
      EXPECT_EQ(lastGood.result, 1);
      EXPECT_LT(lastGood.percent, 100u);
      EXPECT_EQ(allText(s.tokens), c.before);
      for (const auto &t : xyw::host::decodeTokens(s.tokens).tokens)
        EXPECT_FALSE(t.is<xyw::host::token::Attribute>() &&
                     t.as<xyw::host::token::Attribute>().code == 0x8001)
            << "a token of the faulty command";
      if (cap == 0)
        delivered = s.tokens;
      EXPECT_EQ(s.tokens, delivered);
    }
  }
}

// A stream that claims more bytes than it holds: the read at its real end
// returns 0.
class TruncatedStream {
public:
  TruncatedStream(std::string bytes, std::uint32_t claimed)
      : bytes_(std::move(bytes)), claimed_(claimed) {}
  HostStream *stream() { return stream_.stream(); }

private:
  friend class xyw::host::BoundStream<TruncatedStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count) {
    const auto n = std::min<std::uint64_t>(count, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<std::uint32_t>(n);
  }
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin) {
    atClaimedEnd_ = origin == 2;
    position_ = origin == 2 ? bytes_.size() : std::min<std::uint64_t>(offset, bytes_.size());
    return 1;
  }
  std::uint32_t position() {
    return atClaimedEnd_ ? claimed_ : static_cast<std::uint32_t>(position_);
  }

  xyw::host::BoundStream<TruncatedStream> stream_{*this};
  std::string bytes_;
  std::uint32_t claimed_;
  std::uint64_t position_ = 0;
  bool atClaimedEnd_ = false;
};

TEST(ShortReads, AReadOfNothingBeforeTheEndStillFails) {
  // 6000 bytes claimed, 5000 held: the read at 5000 gives nothing, which is
  // a failure, not the end of the text.
  TruncatedStream stream(std::string(5000, 'a'), 6000);
  Allocator allocator;
  FontTable fonts;
  const DocumentReading r = xyw::host::readDocument(stream.stream(), allocator, fonts);
  EXPECT_FALSE(r.main.ok);
  ASSERT_FALSE(r.main.calls.empty());
  EXPECT_EQ(r.main.calls.back().result, 0);
  EXPECT_LT(r.main.calls.back().percent, 100u);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

// Documents whose reading fails, each at some call.
struct FailingCase {
  const char *name;
  std::string bytes;
  int failReadsFrom = 0; // the stream's n-th read and later ones fail
};

void PrintTo(const FailingCase &c, std::ostream *os) { *os << c.name; }

class FailedReading : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FailedReading, StaysFailedUntilTheNextDocument) {
  const FailingCase &c = GetParam();
  MemoryStream stream(c.bytes);
  stream.failReadsFrom(c.failReadsFrom);
  Session s(stream.stream());
  ASSERT_NE(s.context(), nullptr);
  const auto calls = s.fillToEnd([] { return 0; });
  ASSERT_FALSE(calls.empty());
  ASSERT_EQ(calls.back().result, 0) << "the reading was expected to fail";

  // Every later call fails too and touches nothing: no text after the fault
  // comes out as if the document went on from there.
  ReaderInterface reader = xyw::host::reader();
  for (int again = 0; again < 3; ++again) {
    std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER, 0xEE);
    std::uint32_t length = 0, percent = 42;
    EXPECT_EQ(reader.fillBuffer(s.context(), buffer.data(), &length, &percent, 0), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(percent, 42u);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xEE), static_cast<long>(buffer.size()));
  }

  // A new document on the same context reads as on a fresh one.
  MemoryStream next(doc("fresh {MDBO}start{MDNM}\r\n"));
  ASSERT_EQ(reader.initDoc(s.context(), 0, 0, next.stream()), 1);
  const auto again = s.fillToEnd([] { return 0; });
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.back().result, 1);
  EXPECT_EQ(again.back().percent, 100u);
  EXPECT_EQ(describe(mergedTokens(afterDefaults(concatenated(again)))),
            describe(mergedTokens(mainTokens("fresh {MDBO}start{MDNM}\r\n"))));

  s.free();
  EXPECT_EQ(s.allocator.liveBlocks(), 0u);
  EXPECT_EQ(s.allocator.badFrees(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedReading,
    ::testing::Values(FailingCase{"unknown_unit", doc("before{LM1XX}after")},
                      FailingCase{"unknown_unit_in_a_later_block",
                                  std::string(5000, 'a') + doc("{LM1XX}") + std::string(5000, 'b')},
                      FailingCase{"text_ends_inside_arguments", doc("text{LM1IN")},
                      FailingCase{"note_never_closed", doc("text{FN1 open note")},
                      FailingCase{"stream_fails", std::string(9000, 'a'), 2},
                      FailingCase{"inside_a_note", doc("x{FN1 note {LM2XX} text}y\r\n")}),
    [](const ::testing::TestParamInfo<FailingCase> &info) { return std::string(info.param.name); });

TEST(HeldBytes, UpToTheLimitTheCallAppends) {
  // 4096 held bytes are still a buffer with room for one step: the call
  // appends its tokens and leaves the held ones alone.
  MemoryStream stream("x");
  Session s(stream.stream());
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER, 0xEE);
  ReaderInterface reader = xyw::host::reader();
  std::uint32_t length = XYW_OUTPUT_LIMIT, percent = 0;
  ASSERT_EQ(reader.fillBuffer(s.context(), buffer.data(), &length, &percent, 0), 1);
  EXPECT_GT(length, XYW_OUTPUT_LIMIT);
  EXPECT_LE(length, XYW_MIN_OUTPUT_BUFFER);
  EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + XYW_OUTPUT_LIMIT, 0xEE),
            static_cast<long>(XYW_OUTPUT_LIMIT));
}

// Every cut of a document into two reads, at each of its bytes, reads as
// the uncut document.
void expectEveryCutReadsAsWhole(const std::string &bytes) {
  const Reading whole = readWhole(bytes);
  ASSERT_TRUE(whole.ok);
  for (std::uint32_t cut = 1; cut < bytes.size(); ++cut) {
    SCOPED_TRACE("read cut before byte " + std::to_string(cut));
    ChunkedStream stream(bytes, 4096, {cut});
    expectSameReading(readAll(stream.stream()), whole);
  }
}

struct ContentCase {
  const char *name;
  std::string document; // readable delimiters
  std::string expected; // main tokens after the defaults
};

void PrintTo(const ContentCase &c, std::ostream *os) { *os << c.name; }

class Content : public ::testing::TestWithParam<ContentCase> {};

TEST_P(Content, ComesOutAsExpectedHoweverCut) {
  const ContentCase &c = GetParam();
  EXPECT_EQ(hex(mainTokens(c.document)), hex(c.expected));
  expectEveryCutReadsAsWhole(doc(c.document));
}

// The host kit's font table numbers the fonts from 1 in the order of their
// registration: Courier New 1, MS LineDraw 2, Symbol 3, Wingdings 4.
constexpr std::uint32_t kCourier = 0;
constexpr std::uint32_t kLineDraw = 1;
constexpr std::uint32_t kSymbol = 2;
const std::string big = font(kCourier, 24);

// The note section of a document with one note in the default format.
std::string noteSection(const std::string &noteText) {
  std::vector<std::pair<std::uint8_t, std::int32_t>> stops;
  for (int k = 0; k < 10; ++k)
    stops.emplace_back(0, 720 + 1440 * k);
  return paraEnd() + paraEnd() + text(std::string(20, '-')) + paraEnd() + paraIndent(0, 0, 0, 0) +
         paraSpacing(0) + lineSpacing(0) + tabStops(stops) + font(kCourier, 10) + text("1") +
         text(".") + paraEnd() + text(noteText);
}

INSTANTIATE_TEST_SUITE_P(
    HexEscapes, Content,
    ::testing::Values(ContentCase{"plain_character",
                                  "VAT at 17\xFF"
                                  "2E"
                                  "5 per cent",
                                  text("VAT at 17") + text(".") + text("5 per cent")},
                      ContentCase{"pound_sign",
                                  "\xFF"
                                  "9C5",
                                  text("\xA3") + text("5")},
                      ContentCase{"tilde_is_a_character",
                                  "a\xFF"
                                  "7Eb",
                                  text("a") + text("~") + text("b")},
                      ContentCase{"line_drawing",
                                  "\xFF"
                                  "C4",
                                  font(kLineDraw, 10) + text("\xC4") + font(kCourier, 10)},
                      ContentCase{"delimiters_are_characters",
                                  "\xFF"
                                  "AE"
                                  "MDBO\xFF"
                                  "AFx",
                                  text("\xAB") + text("MDBO") + text("\xBB") + text("x")},
                      ContentCase{"named_end_of_file_byte_ends_nothing",
                                  "a\xFF"
                                  "1Ab",
                                  text("a") + text("b")},
                      ContentCase{"named_carriage_return_is_dropped",
                                  "a\xFF"
                                  "0Db",
                                  text("a") + text("b")}),
    [](const ::testing::TestParamInfo<ContentCase> &info) { return std::string(info.param.name); });

// A font size pending before each kind of content is written before it.
INSTANTIATE_TEST_SUITE_P(
    FormattingFirst, Content,
    ::testing::Values(
        ContentCase{"translated_byte", "{SZ24PT}\x8E", big + text("\xC4")},
        ContentCase{"drawn_byte", "{SZ24PT}\xC4",
                    big + font(kLineDraw, 24) + text("\xC4") + font(kCourier, 24)},
        ContentCase{"extended_character", std::string("{SZ24PT}\xFE\x27\x00", 11),
                    big + font(kSymbol, 24) + text("A") + font(kCourier, 24)},
        ContentCase{"hex_escape",
                    "{SZ24PT}\xFF"
                    "41",
                    big + text("A")},
        ContentCase{"date", "{FC}{DA}", paraIndent(0, 0, 0, 2) + fieldReference(5, 4)},
        ContentCase{"page_number", "{SZ24PT}{PN}", big + fieldReference(3, 0)},
        ContentCase{"second_page_number", "{SZ24PT}{FP}", big + fieldReference(4, 0)},
        ContentCase{"note_mark", "{SZ24PT}{FN1 n}",
                    big + attribute(0x8010) + text("1") + attribute(0x10) + noteSection(" n")},
        ContentCase{"counter", "{SZ24PT}{C1}", big + text("1")},
        ContentCase{"graphic", "{SZ24PT}{IGp.pcx,1,A 1INx1IN}",
                    big + std::string("\x14p.pcx\0", 7) + u32le(1440) + u32le(1440) + u32le(1) +
                        u32le(0) + u32le(100) + u32le(100) + std::string(32, '\0')},
        // Announcements and style application still write where they stand.
        ContentCase{"header_announcement", "{SZ24PT}{RHA1;h}x",
                    streamReference(0, 2, 1) + big + text("x")}),
    [](const ::testing::TestParamInfo<ContentCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    RightMargin, Content,
    ::testing::Values(ContentCase{"seven_inches", "{RM7IN}x",
                                  pageLayout(12240, 15840, 1440, 1440, 720, 1152) + text("x")},
                      ContentCase{"with_a_left_margin", "{LM1.25IN;RM7.25IN}x",
                                  pageLayout(12240, 15840, 3240, 1440, 360, 1152) + text("x")}),
    [](const ::testing::TestParamInfo<ContentCase> &info) { return std::string(info.param.name); });

} // namespace
