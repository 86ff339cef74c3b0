#include "scanner/fill_loop.h"

#include <bit>
#include <cstring>

#include "commands/item_reader.h"
#include "commands/modes.h"
#include "core/window.h"
#include "scanner/note_section.h"
#include "scanner/plain_runs.h"
#include "scanner/stages.h"
#include "scanner/translate.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// After the last byte of a stream the scan is given this one byte, so that
// whatever the stream left open ends exactly as at an end-of-file byte.
constexpr std::uint8_t kEndOfText[1] = {kEndOfFile};

// Takes the bytes of an 0xFE triple that the window holds; translates it
// once complete. An end-of-file byte (a real one, or the one given at the
// end of the text) drops an unfinished triple and is left to end the text.
void continueTriple(ReaderContext &ctx) {
  Text &t = *ctx.text;
  ScanCarry &carry = t.carry;
  while (carry.tripleNeeded > 0 && !windowExhausted(t)) {
    if (*t.in == kEndOfFile) {
      carry.tripleNeeded = 0;
      return;
    }
    carry.tripleBytes[2 - carry.tripleNeeded] = *t.in;
    --carry.tripleNeeded;
    consume(t);
  }
  if (carry.tripleNeeded == 0)
    translateTriple(ctx, carry.tripleBytes[0], carry.tripleBytes[1]);
}

int runCommand(ReaderContext &ctx) {
  Text &t = *ctx.text;
  const int result = readEmbeddedCommand(ctx);
  if (t.cmd.inCommand == 0 && !windowExhausted(t) && *t.in == kCommandClose)
    consume(t);
  return result;
}

// The text loop takes every byte but the end-of-file byte and those that
// open an escape (0xFF) or a triple (0xFE).
inline bool isTextByte(std::uint8_t b) { return b != kEndOfFile && b != 0xFE && b != 0xFF; }

// The stops of the 64 bytes from `block` that are at or after `from` (less
// than 64 bytes on); past the window's end every place is a stop.
template <typename Stops>
inline std::uint64_t stopsFrom(const std::uint8_t *block, const std::uint8_t *from,
                               const std::uint8_t *end) {
  const auto left = static_cast<std::size_t>(end - block);
  const std::uint64_t stops = left >= 64 ? Stops::stops(block) : tailStops(block, left);
  return stops & ~std::uint64_t{0} << (from - block);
}

// Ordinary text from `in` on: plain runs, tabs, paragraph ends, tildes,
// translated and dropped bytes, with their tokens, and the embedded
// commands between them, until the end-of-file byte, an escape, a triple,
// the end of the window, a full output or a failed command. Between two
// commands nothing raises a pending flag, so the formatting they gave is
// flushed once, before the first content after them (a paragraph end does
// not flush). Returns 0 when a command failed, else 1.
template <typename Stops> inline int takeTextWith(ReaderContext &ctx) {
  Text &t = *ctx.text;
  const std::uint8_t *p = t.in;
  const std::uint8_t *const end = t.windowEnd;
  const std::uint8_t *const limit = ctx.outStart + kOutputLimit;
  std::uint8_t *out = ctx.out;
  bool flushed = false;
  const auto flushOnce = [&] {
    if (!flushed) {
      ctx.out = out;
      flushPending(ctx);
      out = ctx.out;
      flushed = true;
    }
  };
  // The stops of the 64 bytes from `block`, those before p left out.
  const std::uint8_t *block = p;
  std::uint64_t stops = stopsFrom<Stops>(block, p, end);
  for (;;) {
    while (stops == 0) {
      block += 64;
      stops = stopsFrom<Stops>(block, block, end);
    }
    const std::uint8_t *const stop = block + std::countr_zero(stops);
    if (stop != p) {
      // The plain run up to the stop is a Text token.
      flushOnce();
      const auto count = static_cast<std::uint32_t>(stop - p);
      out = wire::Text::put(out, count);
      Stops::copy(out, p, count);
      out += count;
      p = stop;
      if (p == end)
        break;
    }
    const std::uint8_t b = *p;
    if (b == 0x09) {
      flushOnce();
      out = wire::Tab::put(out, std::uint8_t{0});
      ++p;
    } else if (b == 0x0D || b == 0x0A) {
      // A CR or LF ends the paragraph; one LF right after it belongs to it,
      // also when it comes with the next window.
      out = wire::ParaEnd::put(out);
      if (t.format.page.pageBreakPending == 1) {
        out = wire::PageBreak::put(out);
        t.format.page.pageBreakPending = 0;
      }
      ++p;
      if (p == end)
        t.carry.lfPending = 1;
      else if (*p == 0x0A)
        ++p;
    } else if (b == kCommandOpen) {
      // The text goes on after a command that ends in this window. A lone
      // mode change is taken here, the others by the command reader.
      ctx.out = out;
      int result = 1;
      if (const std::uint8_t *after = takeLoneMode(ctx, p, end)) {
        p = after;
      } else {
        t.in = p;
        result = runCommand(ctx);
        p = t.in;
      }
      out = ctx.out;
      flushed = false;
      if (result != 1 || t.cmd.inCommand != 0) {
        expectRoom(ctx, 0);
        return result;
      }
      if (p == end || out >= limit)
        break;
      block = p;
      stops = stopsFrom<Stops>(block, p, end);
      continue;
    } else if (b == '~') {
      // Dropped, after the formatting given before it.
      flushOnce();
      ++p;
    } else if (b >= 0x80 && b != kCommandClose && b != 0xFE && b != 0xFF) {
      // A byte of the code page above 0x7F is text (its flush included).
      flushOnce();
      out = putSingle(ctx, out, b);
      ++p;
    } else if (b != kEndOfFile && b != 0xFE && b != 0xFF) {
      // Control bytes and a stray 0xAF are dropped.
      ++p;
    } else {
      break;
    }
    if (p == end || out >= limit)
      break;
    // The stops after p: the rest of this block's, or the next block's.
    if (p - block < 64) {
      stops &= ~std::uint64_t{0} << (p - block);
    } else {
      block = p;
      stops = stopsFrom<Stops>(block, p, end);
    }
  }
  ctx.out = out;
  // One step writes at most a window's run and a few tokens.
  expectRoom(ctx, 0);
  t.in = p;
  return 1;
}

// takeTextWith for each way of finding runs, each built for the processor
// that has its instructions, everything it calls inlined.
[[gnu::flatten]] int takeTextWords(ReaderContext &ctx) { return takeTextWith<WordStops>(ctx); }
#if defined(XYW_X86)
__attribute__((target("sse2"), flatten)) int takeTextSse2(ReaderContext &ctx) {
  return takeTextWith<Sse2Stops>(ctx);
}
__attribute__((target("avx2"), flatten)) int takeTextAvx2(ReaderContext &ctx) {
  return takeTextWith<Avx2Stops>(ctx);
}
#endif
#if defined(__x86_64__)
__attribute__((target("avx512bw,avx512vl,bmi2"), flatten)) int takeTextAvx512(ReaderContext &ctx) {
  return takeTextWith<Avx512Stops>(ctx);
}
#endif

int takeText(ReaderContext &ctx) {
#if defined(__x86_64__)
  if (ctx.runScan == RunScan::Avx512)
    return takeTextAvx512(ctx);
#endif
#if defined(XYW_X86)
  if (ctx.runScan == RunScan::Avx2)
    return takeTextAvx2(ctx);
  if (ctx.runScan == RunScan::Sse2)
    return takeTextSse2(ctx);
#endif
  return takeTextWords(ctx);
}

// The byte rules over the current window, from `in` to its end. Sets
// *ended when the scan met the end-of-file byte.
int scanWindow(ReaderContext &ctx, bool *ended) {
  Text &t = *ctx.text;
  int result = 1;
  while (!windowExhausted(t) && result == 1 && !outputFull(ctx)) {
    // Constructs left open by the last window take its first bytes, the
    // end-of-file byte included.
    if (t.carry.lfPending != 0) {
      t.carry.lfPending = 0;
      if (*t.in == 0x0A)
        consume(t);
      continue;
    }
    if (t.carry.tripleNeeded != 0) {
      continueTriple(ctx);
      continue;
    }
    if (t.cmd.inCommand != 0) {
      result = runCommand(ctx);
      continue;
    }
    const std::uint8_t b = *t.in;
    if (b == kEndOfFile) {
      *ended = true;
      break;
    }
    if (t.carry.hexPending != 0) {
      readHexEscape(ctx);
      continue;
    }
    if (isTextByte(b)) {
      result = takeText(ctx);
      continue;
    }
    consume(t);
    if (b == 0xFF) {
      t.carry.hexPending = 1;
      readHexEscape(ctx);
    } else {
      t.carry.tripleNeeded = 2;
      continueTriple(ctx);
    }
  }
  return result;
}

std::uint32_t progressOf(const Text &t) {
  const InputPosition &input = t.input;
  if (input.streamLength <= 0)
    return 0;
  const auto read = static_cast<std::uint64_t>(input.bytesRead < 0 ? 0 : input.bytesRead);
  std::uint64_t percent = read * 100 / static_cast<std::uint64_t>(input.streamLength);
  // 100 is for a text whose every byte has been scanned; 95 and above
  // are kept for the note section.
  if (percent > 95)
    percent = 95;
  return static_cast<std::uint32_t>(percent);
}

void resetWindow(Text &t) {
  std::memset(t.block, 0, sizeof t.block);
  t.blockDone = kBlockSize;
  setWindow(t, t.block, 0);
  t.atTextEnd = 0;
  t.carry = ScanCarry{};
  t.carry.hexDigits[0] = 0xFF;
  t.carry.hexDigits[1] = 0xFF;
}

} // namespace

void startText(Text &t, std::uint32_t start, std::uint32_t length) {
  t.input = InputPosition{};
  t.input.readOffset = start;
  t.input.streamLength = static_cast<std::int32_t>(length);
  t.input.bytesLeft = static_cast<std::int32_t>(length);
  resetWindow(t);
  resetCommandState(t.cmd);
}

int readBlock(ReaderContext &ctx) {
  Text &t = *ctx.text;
  InputPosition &input = t.input;
  if (input.bytesLeft <= 0)
    return 1;
  const std::uint32_t wanted = input.bytesLeft > static_cast<std::int32_t>(kBlockSize)
                                   ? kBlockSize
                                   : static_cast<std::uint32_t>(input.bytesLeft);
  HostStream *stream = ctx.stream;
  if (stream->seek(stream, static_cast<std::int32_t>(input.readOffset), 0) == 0)
    return recordFailure(ctx, FailureKind::StreamSeek);
  // A pipe or a network stream may give fewer bytes than asked: the block
  // is read on until it holds them all, so that the calls, their tokens and
  // their percentages do not depend on where the host's reads end.
  std::uint32_t got = 0;
  while (got < wanted) {
    std::uint32_t n = stream->read(stream, t.block + got, wanted - got);
    if (n == 0) {
      // The read at fault is the one at this offset.
      input.readOffset += got;
      return recordFailure(ctx, FailureKind::StreamRead);
    }
    if (n > wanted - got)
      n = wanted - got; // a host that claims more than it was asked for
    got += n;
  }
  input.readOffset = stream->tell(stream);
  input.bytesRead += static_cast<std::int32_t>(got);
  input.bytesLeft -= static_cast<std::int32_t>(got);
  t.blockDone = kBlockSize - got;
  t.windowStart = t.block;
  return 1;
}

Scan scanText(ReaderContext &ctx) {
  Text &t = *ctx.text;
  if (t.blockDone >= kBlockSize && readBlock(ctx) == 0)
    return Scan::Failed;
  // What a command that an earlier call left open wrote is the host's
  // already; this call's part of it begins here.
  if (t.cmd.inCommand != 0)
    t.cmd.outputAtStart = outputLength(ctx);
  // The window: what the block holds that earlier calls left.
  setWindow(t, t.windowStart, kBlockSize - t.blockDone);
  t.atTextEnd = 0;
  bool ended = false;
  int result = scanWindow(ctx, &ended);
  t.blockDone += static_cast<std::uint32_t>(t.in - t.windowStart);
  const std::uint8_t *const next = t.in;

  const bool streamDone = windowExhausted(t) && t.input.bytesLeft <= 0;
  if (result == 1 && !ended && streamDone && !outputFull(ctx)) {
    setWindow(t, kEndOfText, 1);
    t.atTextEnd = 1;
    result = scanWindow(ctx, &ended);
    t.atTextEnd = 0;
    // A construct that cannot end at the end of the text (FN text) fails.
    if (t.cmd.inCommand != 0)
      result = recordFailure(ctx, FailureKind::UnclosedNote);
    ended = true;
  }
  // The next call's window starts where this one stopped.
  setWindow(t, next, 0);
  if (result != 1) {
    // Only commands fail here: what the faulty one wrote, whole tokens or
    // not, is taken back, and the output ends with the step before it.
    ctx.out = ctx.outStart + t.cmd.outputAtStart;
    return Scan::Failed;
  }
  return ended ? Scan::Ended : Scan::More;
}

int fillLoop(ReaderContext &ctx, std::uint32_t *length, std::uint32_t *percent) {
  Text &t = *ctx.text;
  const std::uint32_t held = outputLength(ctx);
  const auto report = [&](std::uint32_t progress) {
    if (progress < t.input.lastPercent)
      progress = t.input.lastPercent;
    t.input.lastPercent = progress;
    *percent = progress;
    *length = outputLength(ctx);
    return 1;
  };
  // A reading that has failed stays failed: what follows the fault must not
  // come out as if the document went on from there. The call that meets
  // the fault still gives the host what it wrote before the faulty step,
  // below 100 per cent; the next call returns 0. A call that wrote nothing
  // before the fault returns 0 at once, the length and percentage as given.
  const auto fail = [&](std::uint32_t progress) {
    failText(t);
    if (outputLength(ctx) == held)
      return 0;
    return report(progress);
  };
  switch (t.stage) {
  case Stage::Start: // the entry point sets the document up first
  case Stage::Failed:
    return 0;
  case Stage::Done:
    return report(100);
  case Stage::Text:
    switch (scanText(ctx)) {
    case Scan::Failed:
      return fail(progressOf(t));
    case Scan::More:
      return report(progressOf(t));
    case Scan::Ended:
      break;
    }
    // The note section follows the main text only.
    endText(t, &t == &ctx.main && ctx.doc.noteCount > 0);
    if (t.stage == Stage::Done)
      return report(100);
    if (outputFull(ctx))
      return report(95);
    [[fallthrough]];
  case Stage::BeforeNotes:
  case Stage::BetweenNotes:
  case Stage::InNote:
    if (writeNoteSection(ctx) == Scan::Failed)
      return fail(95);
    return report(t.stage == Stage::Done ? 100 : 95);
  }
  return 0;
}

} // namespace xyw
