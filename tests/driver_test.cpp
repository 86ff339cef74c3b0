// The host driver: what it hands on (calls, sections, tokens), what it
// keeps, the host rules it checks, the stream faults it shows the reader,
// and the reason it gives for a failure. The checks are shown against a
// scripted reader that breaks one rule at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;
namespace host = xyw::host;
using host::Section;

// ---- what the driver hands on

struct Event {
  std::string what; // "begin", "end ok", "end failed"
  std::string section;
  bool operator==(const Event &) const = default;
};

TEST(Driver, HandsOnEachSectionItsCallsAndItsTokens) {
  const std::string bytes = doc("{RHA1;head}{RFO1;foot}body{FN1note}");
  host::Allocator allocator;
  host::FontTable fonts;
  std::vector<Event> events;
  std::vector<std::string> tokensOf(3);   // re-encoded, per section
  std::vector<std::size_t> nextOffset(3); // where each section's next token must start
  std::vector<std::uint64_t> callsOf(3);
  // Main text goes to slot 0, the header to slot 1 and the footer to slot 2, by stream number. The
  // three vectors have room for these alone, so a document with a third stream needs larger ones.
  const auto index = [](const Section &s) { return s.kind == Section::Kind::Main ? 0 : s.stream; };
  host::Callbacks callbacks;
  callbacks.beginSection = [&](const Section &s) { events.push_back({"begin", sectionTitle(s)}); };
  callbacks.endSection = [&](const host::StreamReading &r) {
    events.push_back({r.ok ? "end ok" : "end failed", sectionTitle(r.section)});
  };
  callbacks.call = [&](const Section &s, const host::FillCall &, std::string_view) {
    ++callsOf[index(s)];
  };
  callbacks.token = [&](const Section &s, const host::Token &t) {
    // A token must start where the one before it in its section ended: one of 4 bytes at offset 0
    // makes the next due at 4. A gap, an overlap or a restart at 0 would fail.
    const std::size_t i = index(s);
    EXPECT_EQ(t.offset, nextOffset[i]) << "offsets run on through the section";
    nextOffset[i] = t.offset + t.size;
    tokensOf[i] += host::encodeToken(t.value);
  };
  const host::DocumentReading r = host::readDocument(bytes, allocator, fonts, {}, callbacks);

  ASSERT_TRUE(r.main.ok);
  EXPECT_EQ(events, (std::vector<Event>{{"begin", "main text"},
                                        {"end ok", "main text"},
                                        {"begin", "header 1 (all pages)"},
                                        {"end ok", "header 1 (all pages)"},
                                        {"begin", "footer 2 (odd pages)"},
                                        {"end ok", "footer 2 (odd pages)"}}));
  EXPECT_EQ(tokensOf[0], r.main.tokens);
  ASSERT_EQ(r.subDocuments.size(), 2u);
  EXPECT_EQ(tokensOf[1], text("head"));
  EXPECT_EQ(tokensOf[2], text("foot"));
  EXPECT_EQ(r.subDocuments[1].section.kind, Section::Kind::Footer);
  EXPECT_EQ(r.subDocuments[1].section.pages, 1);
  EXPECT_EQ(callsOf[0], r.main.callCount);
  EXPECT_EQ(r.main.calls.size(), r.main.callCount);
  EXPECT_EQ(r.main.byteCount, r.main.tokens.size());
  EXPECT_EQ(r.freeResult, 1);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST(Driver, WhatItDoesNotKeepItStillCounts) {
  // More text than one 12288-byte buffer can take, so the main text needs several calls and the
  // counts compared below are not trivially one.
  const std::string bytes = doc("{RHA1;head}") + std::string(20000, 'x');
  host::Allocator kept, dropped;
  host::FontTable fonts, moreFonts;
  const host::DocumentReading whole = host::readDocument(bytes, kept, fonts);
  host::ReadOptions lean;
  lean.keepTokens = false;
  lean.keepCalls = false;
  const host::DocumentReading counted = host::readDocument(bytes, dropped, moreFonts, lean);
  ASSERT_TRUE(counted.main.ok);
  EXPECT_TRUE(counted.main.tokens.empty());
  EXPECT_TRUE(counted.main.calls.empty());
  EXPECT_EQ(counted.main.callCount, whole.main.callCount);
  EXPECT_EQ(counted.main.byteCount, whole.main.byteCount);
  EXPECT_GT(whole.main.callCount, 1u);
  // The header is still found, from the tokens decoded as they come.
  ASSERT_EQ(counted.subDocuments.size(), 1u);
  EXPECT_EQ(counted.subDocuments[0].byteCount, text("head").size());
}

TEST(Driver, AFailedSubDocumentEndsTheReadingOnlyWhenAskedTo) {
  // The first header fails on its unit; the footer after it is sound.
  const std::string bytes = doc("{RHA1;a{LM1XX}b}{RFO1;foot}body");
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stop at the failure" : "read on");
    host::Allocator allocator;
    host::FontTable fonts;
    host::ReadOptions options;
    options.stopAtFailure = stop;
    const host::DocumentReading r = host::readDocument(bytes, allocator, fonts, options);
    ASSERT_TRUE(r.main.ok);
    // A failed sub-document stays in the result: stopping leaves one entry, the failed header,
    // while reading on adds the footer. The main text is read before both, so it is ok either way.
    ASSERT_EQ(r.subDocuments.size(), stop ? 1u : 2u);
    EXPECT_TRUE(r.subDocuments[0].failed);
    if (!stop) {
      EXPECT_TRUE(r.subDocuments[1].ok);
    }
    EXPECT_EQ(allocator.liveBlocks(), 0u);
  }
}

TEST(Driver, StepByStepItReadsWhatRunReadsAtMostOneCallAStep) {
  // A main text of several calls, a header that fails and a footer after
  // it: stepping must go through the same cycle and stop where run() stops.
  const std::string bytes =
      doc("{RHA1;a{LM1XX}b}{RFO1;foot}") + std::string(30000, 'x') + doc("{FN1note}");
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stop at the failure" : "read on");
    host::ReadOptions options;
    options.stopAtFailure = stop;
    host::Allocator ranAllocator, steppedAllocator;
    host::FontTable ranFonts, steppedFonts;
    const host::DocumentReading ran = host::readDocument(bytes, ranAllocator, ranFonts, options);

    host::MemoryStream stream(bytes);
    std::uint64_t calls = 0;
    host::Callbacks callbacks;
    callbacks.call = [&](const Section &, const host::FillCall &, std::string_view) { ++calls; };
    host::Driver driver(stream.stream(), steppedAllocator, steppedFonts, options, callbacks);
    std::uint64_t steps = 0;
    // The bound is on running totals: after the third step there may have been three fill calls at
    // most. The count takes in the calls for header and footer too, as the callback does not look
    // at the section.
    while (driver.step()) {
      ++steps;
      EXPECT_LE(calls, steps) << "one fill call a step at most";
    }
    EXPECT_FALSE(driver.step());
    const host::DocumentReading stepped = driver.result();

    EXPECT_GT(ran.main.callCount, 1u);
    EXPECT_EQ(stepped.main.tokens, ran.main.tokens);
    EXPECT_EQ(stepped.main.callCount, ran.main.callCount);
    ASSERT_EQ(stepped.subDocuments.size(), ran.subDocuments.size());
    ASSERT_EQ(stepped.subDocuments.size(), stop ? 1u : 2u);
    for (std::size_t i = 0; i < ran.subDocuments.size(); ++i) {
      EXPECT_EQ(stepped.subDocuments[i].tokens, ran.subDocuments[i].tokens);
      EXPECT_EQ(stepped.subDocuments[i].ok, ran.subDocuments[i].ok);
    }
    EXPECT_EQ(stepped.freeResult, 1);
    EXPECT_EQ(steppedAllocator.liveBlocks(), 0u);
  }
}

// ---- the host rules, against a reader that breaks them

// A reader that writes what its script says: one step per fill call, then
// nothing at 100 per cent (or what afterEnd says).
struct Step {
  std::string bytes = {};
  std::uint32_t percent = 100;
  int result = 1;
  std::uint32_t claimed = 0; // a length reported instead of the bytes' own
  std::size_t strayAt = 0;   // a byte written here too (0: none)
};

// The tests set the first fields; the scripted functions fill in the running state as the driver
// calls them. steps points at main or header of this same object, so a Script must stay in place
// while it is played.
struct Script {
  std::vector<Step> main = {};
  std::vector<Step> header = {}; // stream 1, when the main text announces it
  bool opens = true;
  bool leaks = false;
  int initResult = 1;
  std::string afterEnd = {};
  // Running state.
  XywFontCallback fontCallback = nullptr;
  std::uintptr_t fontData = 0;
  HostServices *services = nullptr;
  void *block = nullptr;
  std::vector<Step> *steps = nullptr;
  std::size_t next = 0;
};

// The reader's functions are plain function pointers and cannot carry a Script, so they find it
// here. Two scripts cannot be played at the same time; play() sets it before the driver is made
// and clears it at the end.
Script *script = nullptr; // the one the scripted reader plays

// Keeps what the driver hands over for the calls to come: the font callback with its data for
// scriptedInit, the services for scriptedFree. The context returned is the script's own address, a
// non-null handle that the scripted functions ignore.
ReaderContext *XYW_CALL scriptedAllocate(std::uintptr_t fontData, XywFontCallback fontCallback,
                                         std::uint32_t *flag, HostServices *services,
                                         std::uint32_t) {
  *flag = 1;
  script->fontCallback = fontCallback;
  script->fontData = fontData;
  script->services = services;
  // One block of 16 bytes, to be given back in scriptedFree; left there, it is the "1 blocks (16
  // bytes)" of the leak case.
  script->block = services->alloc(&services->allocator, 16);
  return reinterpret_cast<ReaderContext *>(script);
}
std::int32_t XYW_CALL scriptedFree(ReaderContext *) {
  if (!script->leaks)
    script->services->free(&script->services->allocator, script->block);
  return 1;
}
std::int32_t XYW_CALL scriptedInit(ReaderContext *, std::uint32_t, std::uint32_t, HostStream *) {
  script->steps = &script->main;
  script->next = 0;
  // Font index 0 of the scripted tokens.
  char descriptor[XYW_FONT_DESCRIPTOR_SIZE] = {};
  std::memcpy(descriptor + XYW_FONT_FACE_OFFSET, "Courier New", 11);
  script->fontCallback(script->fontData, 1, descriptor);
  return script->initResult;
}
std::int32_t XYW_CALL scriptedFill(ReaderContext *, std::uint8_t *buffer, std::uint32_t *length,
                                   std::uint32_t *percent, std::uint32_t) {
  // Past the last step the reader stays finished: success, 100 per cent and no bytes. afterEnd
  // makes it break that, which shows when the driver calls once more after 100 per cent.
  if (script->next >= script->steps->size()) {
    std::memcpy(buffer, script->afterEnd.data(), script->afterEnd.size());
    *length = static_cast<std::uint32_t>(script->afterEnd.size());
    *percent = 100;
    return 1;
  }
  const Step &step = (*script->steps)[script->next++];
  std::memcpy(buffer, step.bytes.data(), step.bytes.size());
  // Written after the bytes, so that the stray lands in memory the reported length does not cover.
  // Offset 0 cannot be asked for, as 0 means none.
  if (step.strayAt != 0)
    buffer[step.strayAt] = 'x';
  *length = step.claimed != 0 ? step.claimed : static_cast<std::uint32_t>(step.bytes.size());
  *percent = step.percent;
  return step.result;
}
// Stream 1 is the one sub-document a script has. Opening turns the fill calls over to the header's
// steps, from the first; a refusal leaves the main steps in place.
std::int32_t XYW_CALL scriptedOpen(ReaderContext *, std::uint32_t, std::uint32_t number) {
  if (!script->opens || number != 1)
    return 0;
  script->steps = &script->header;
  script->next = 0;
  return 1;
}
std::int32_t XYW_CALL scriptedClose(ReaderContext *, std::uint32_t) {
  script->steps = &script->main;
  return 1;
}

// The entries go by position and must follow the order of ReaderInterface; the fifth and sixth are
// left null, since the scripted reader offers nothing for them.
const ReaderInterface kScripted = {&scriptedAllocate, &scriptedFree, &scriptedInit, &scriptedFill,
                                   nullptr,           nullptr,       &scriptedOpen, &scriptedClose};

// Runs one script through a driver of its own. The stream is there because the driver takes one;
// the scripted reader does not look at it.
host::DocumentReading play(Script &s, const host::ReadOptions &options) {
  script = &s;
  host::Allocator allocator;
  host::FontTable fonts;
  host::MemoryStream stream("unused");
  host::Driver driver(stream.stream(), allocator, fonts, options, {}, kScripted);
  host::DocumentReading r = driver.run();
  // The leaking script leaves its block behind, so the allocator is emptied here, after run() has
  // counted what was left.
  allocator.releaseAll();
  script = nullptr;
  return r;
}

const std::string kSoundStart = defaultTokens();

struct Broken {
  const char *name;
  Script script;
  bool host::Checks::*check; // the one check that catches it
  const char *violation;     // part of what it reports
};

TEST(DriverChecks, EachRuleIsCaughtByItsCheck) {
  // The start of a text token without its end. A fill call must hand over whole tokens, so a
  // reading that gets this at the end of a call finds the stream malformed, though the next call
  // goes on.
  const std::string cut = text("abc").substr(0, 3);
  // Offset 200 is past the reported bytes but inside the buffer; 12298 is past the buffer itself,
  // and a claimed 13000 is more than its 12288. These three show the parts of one check, as the
  // two percentage cases do of another.
  const Broken cases[] = {
      {"writes past its length",
       {.main = {{.bytes = kSoundStart, .strayAt = 200}}},
       &host::Checks::outputBound,
       "wrote past the length it reported"},
      {"writes past the buffer",
       {.main = {{.bytes = kSoundStart, .strayAt = XYW_MIN_OUTPUT_BUFFER + 10}}},
       &host::Checks::outputBound,
       "wrote past the 12288-byte buffer"},
      {"claims more than the buffer",
       {.main = {{.bytes = kSoundStart, .claimed = 13000}}},
       &host::Checks::outputBound,
       "reported length 13000"},
      {"percentage falls",
       {.main = {{.bytes = kSoundStart, .percent = 50}, {.bytes = text("a"), .percent = 40}}},
       &host::Checks::monotonePercent,
       "reported 40 per cent after 50"},
      {"percentage above 100",
       {.main = {{.bytes = kSoundStart, .percent = 101}}},
       &host::Checks::monotonePercent,
       "reported 101 per cent"},
      {"a cut token",
       {.main = {{.bytes = kSoundStart + cut, .percent = 50}, {.bytes = "c", .percent = 100}}},
       &host::Checks::wholeTokens,
       "malformed token stream"},
      {"a font never registered",
       {.main = {{.bytes = font(7, 10)}}},
       &host::Checks::registeredFonts,
       "font index 7 that was never registered"},
      {"writes after 100 per cent",
       {.main = {{.bytes = kSoundStart}}, .afterEnd = paraEnd()},
       &host::Checks::staysFinished,
       "a call after 100 per cent wrote or failed"},
      {"binding fails",
       {.main = {{.bytes = kSoundStart}}, .initResult = 0},
       &host::Checks::hostCalls,
       "xywInitDoc failed"},
      {"an announced header does not open",
       {.main = {{.bytes = streamReference(0, 2, 1)}}, .opens = false},
       &host::Checks::hostCalls,
       "announced stream 1 could not be opened"},
      {"leaks",
       {.main = {{.bytes = kSoundStart}}, .leaks = true},
       &host::Checks::noLeak,
       "1 blocks (16 bytes) left after xywFreeContext"},
      {"never ends",
       {.main = std::vector<Step>(10, Step{.bytes = "", .percent = 10})},
       &host::Checks::ends,
       "no end after 5 calls"},
  };
  for (const Broken &c : cases) {
    SCOPED_TRACE(c.name);
    host::ReadOptions only;
    // Ten steps that stay at 10 per cent run into this limit after five calls, which is what the
    // case that never ends reports. The other scripts have two steps at most.
    only.maxCalls = 5;
    only.checks.*c.check = true;
    Script caught = c.script;
    const std::string found = play(caught, only).violation;
    EXPECT_NE(found.find(c.violation), std::string::npos) << found;
    // Without the check the reading goes as far as it can, unreported
    // (with room for the stray byte past the buffer).
    host::ReadOptions none;
    none.maxCalls = 5;
    // 12288 + 4096 is 16384 bytes, enough for the stray at 12298 and the claim of 13000: both then
    // fall inside the buffer.
    none.bufferSize = XYW_MIN_OUTPUT_BUFFER + 4096;
    Script unchecked = c.script;
    EXPECT_EQ(play(unchecked, none).violation, "");
  }
}

TEST(DriverChecks, ASoundReadingBreaksNoRule) {
  Script sound{.main = {{.bytes = kSoundStart + streamReference(0, 2, 1), .percent = 40},
                        {.bytes = text("body"), .percent = 100}},
               .header = {{.bytes = text("head"), .percent = 100}}};
  const host::DocumentReading r = play(sound, host::checkedOptions(100));
  EXPECT_EQ(r.violation, "");
  EXPECT_TRUE(r.main.ok);
  ASSERT_EQ(r.subDocuments.size(), 1u);
  EXPECT_EQ(r.subDocuments[0].tokens, text("head"));

  // The real reader over a document with every kind of section.
  const host::DocumentReading real =
      checkedReading(doc("{RHA1;head {DA}}{RFE1;foot}{MDBO}body{MDNM}{FN1note}\r\nend"));
  EXPECT_EQ(real.violation, "");
  EXPECT_TRUE(real.main.ok);
  EXPECT_EQ(real.subDocuments.size(), 2u);
}

TEST(DriverChecks, WhatARuleBreakLeavesInTheReading) {
  // The reading stops at the call that could not be taken and says why.
  Script claims{.main = {{.bytes = kSoundStart, .claimed = 13000}}};
  // No check is switched on here: a length beyond the buffer is refused anyway, as its bytes
  // cannot be taken. The claimed length is kept in overrun and nothing from the call reaches
  // tokens.
  const host::DocumentReading overrun = play(claims, {});
  EXPECT_EQ(overrun.main.overrun, 13000u);
  EXPECT_FALSE(overrun.main.ok);
  EXPECT_TRUE(overrun.main.tokens.empty());

  const std::string cut = kSoundStart + text("abc").substr(0, 3);
  Script malformed{.main = {{.bytes = cut, .percent = 50}, {.bytes = "c"}}};
  const host::DocumentReading r = play(malformed, {});
  EXPECT_TRUE(r.main.malformed);
  // The fault is found after the first call, so the second step is not played. The offset is that
  // of the cut token's first byte, right after the sound start, not where the bytes run out.
  EXPECT_EQ(r.main.callCount, 1u);
  EXPECT_EQ(r.main.decodeError.tokenOffset, kSoundStart.size());
  EXPECT_EQ(r.main.tokens, cut) << "what the call wrote is kept whole";
}

// ---- stream faults

TEST(DriverFaults, ShortReadsAskForNoMoreThanTheirSize) {
  const std::string bytes(10000, 'x');
  for (std::uint32_t most : {1u, 7u, 4095u}) {
    SCOPED_TRACE(most);
    host::MemoryStream stream(bytes);
    host::Allocator allocator;
    host::FontTable fonts;
    host::ReadOptions options;
    options.faults.shortReads = most;
    host::readDocument(stream.stream(), allocator, fonts, options);
    // The stream under the faults records the sizes it is asked for, so this measures what reaches
    // it rather than what the reader wanted. The count of reads keeps the test from passing when
    // nothing was read.
    EXPECT_LE(stream.largestRead(), most);
    EXPECT_GT(stream.readCalls(), 0);
  }
}

TEST(DriverFaults, AFailingReadFailsTheReading) {
  std::string bytes;
  // The lines come to 9890 bytes (7 each besides the digits), enough that the reading asks for a
  // second read, the first to fail.
  for (int i = 0; i < 1000; ++i)
    bytes += "line " + std::to_string(i) + "\r\n";
  host::Allocator allocator;
  host::FontTable fonts;
  host::ReadOptions options;
  options.faults.failReadsFrom = 2;
  const host::DocumentReading r = host::readDocument(bytes, allocator, fonts, options);
  EXPECT_TRUE(r.main.failed);
  EXPECT_FALSE(r.main.ok);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

// A read that returns fewer bytes than asked is no end of the stream: the
// reading goes on and gives the same text as reads of whole blocks.
TEST(DriverFaults, ShortReadsGiveTheSameTokens) {
  std::string body;
  for (int i = 0; i < 400; ++i)
    body += "line " + std::to_string(i) + " {MDBO}of{MDNM} text\r\n";
  const std::string bytes = doc(body + "{FN1a note}");
  const Outcome whole = readDoc(bytes);
  ASSERT_TRUE(whole.ok);
  // Reads of one byte put a boundary between any two bytes, inside commands and line ends alike;
  // the larger sizes move the cuts elsewhere.
  for (std::uint32_t most : {1u, 7u, 100u, 4095u}) {
    SCOPED_TRACE(most);
    host::ReadOptions options;
    options.faults.shortReads = most;
    const Outcome shortReads = readDoc(bytes, options);
    EXPECT_TRUE(shortReads.ok);
    // Where a read ends may decide where a text token ends, so neighbouring texts are merged
    // before comparing. EXPECT_TRUE keeps a failure from printing both token lists; the sizes of
    // the text are shown instead.
    EXPECT_TRUE(mergeTexts(shortReads.tokens) == mergeTexts(whole.tokens))
        << allText(shortReads.tokens).size() << " bytes of text instead of "
        << allText(whole.tokens).size();
  }
}

// ---- why a reading failed

TEST(DriverFailure, AReaderThisProgramDidNotLinkGivesNoReason) {
  // Result 0 is a failed fill call. That much the driver learns from the interface, so failed is
  // set, while the reason stays unknown.
  Script failing{.main = {{.bytes = kSoundStart, .result = 0}}};
  const host::DocumentReading r = play(failing, {});
  EXPECT_TRUE(r.main.failed);
  EXPECT_FALSE(r.main.failure.known);
}

TEST(DriverFailure, TheLinkedReaderSaysWhyAndWhere) {
#if defined(XYW_HOST_USES_DLL)
  GTEST_SKIP() << "the DLL's exports give no reason";
#endif
  const Outcome r = readDoc(doc("before{LM1XX}after"));
  ASSERT_FALSE(r.ok);
  const host::FailureReason &why = r.reading.main.failure;
  EXPECT_TRUE(why.known);
  EXPECT_EQ(why.what, "unknown unit");
  // "before" takes offsets 0 to 5, so 6 is where the command begins, not where its unit stands.
  EXPECT_EQ(why.offset, 6u);
  EXPECT_EQ(why.mnemonic, "LM");
}

} // namespace
