#include "scanner/fill_loop.h"

#include <bit>
#include <cstring>

#include "commands/input.h"
#include "commands/notes.h"
#include "commands/reader.h"
#include "reader/host.h"
#include "reader/lifecycle.h"
#include "scanner/translate.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// Bytes that simply join the pending text run: 0x1F to 0x7F but "~".
constexpr auto kPlainBytes = [] {
  struct Table {
    bool plain[256];
  } table{};
  for (int b = 0x1F; b <= 0x7F; ++b)
    table.plain[b] = b != '~';
  return table;
}();

// The bytes of the eight at p that are not plain (at or above 0x80, below
// 0x1F, or "~"), as their high bits: zero when all are plain (checked eight
// at a time, as prose is mostly plain). A borrow only runs upward from a
// byte that is not plain, so the lowest bit set marks the first such byte.
inline std::uint64_t nonPlainBits(const std::uint8_t *p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::uint64_t below = (v - kOnes * 0x1F) & ~v;
  const std::uint64_t tilde = v ^ (kOnes * '~');
  const std::uint64_t isTilde = (tilde - kOnes) & ~tilde;
  return (v | below | isTilde) & kHigh;
}

// After the last byte of a stream the scan is given this one byte, so that
// whatever the stream left open ends exactly as at an end-of-file byte.
constexpr std::uint8_t kEndOfText[1] = {kEndOfFile};

bool initialiseDocument(ReaderContext &ctx) {
  InputPosition &input = ctx.input;
  releaseDocument(ctx);
  resetWindow(ctx);
  input.readOffset = 0;
  input.bytesRead = 0;
  input.bytesLeft = input.streamLength;
  input.textEnded = 0;
  input.finished = 0;
  input.lastPercent = 0;

  startCleanText(ctx);
  ctx.streamCount = 0;
  ctx.inSubStream = 0;

  void *records = hostAlloc(ctx, kInitialStyles * sizeof(StyleRecord));
  if (records == nullptr) {
    recordFailure(ctx, FailureKind::NoMemory);
    return false;
  }
  ctx.styles = static_cast<StyleRecord *>(records);
  ctx.styleCapacity = kInitialStyles;
  std::memset(ctx.styles, 0, kInitialStyles * sizeof(StyleRecord));
  ctx.styleCount = 0;
  ctx.currentStyle = 0;
  ctx.styleFound = 0;
  ctx.lastOutlineCounter = 0;

  setDocumentDefaults(ctx);

  ctx.inNoteBody = 0;
  input.fillState = 1;
  ctx.footnoteDepth = 1;
  ctx.footnoteStart = 0;
  ctx.argsContinued = 0;
  ctx.nextNote = 0;
  ctx.noteProgress = NoteProgress{};
  input.firstFill = 0;
  return true;
}

// A CR or LF ends the paragraph; one LF right after it belongs to it.
void endParagraph(ReaderContext &ctx) {
  consume(ctx);
  writeParaEnd(ctx);
  if (ctx.page.pageBreakPending == 1) {
    writePageBreak(ctx);
    ctx.page.pageBreakPending = 0;
  }
  if (windowExhausted(ctx))
    ctx.carry.lfPending = 1;
  else if (*ctx.in == 0x0A)
    consume(ctx);
}

// Takes the bytes of an 0xFE triple that the window holds; translates it
// once complete. An end-of-file byte (a real one, or the one given at the
// end of the text) drops an unfinished triple and is left to end the text.
void continueTriple(ReaderContext &ctx) {
  ScanCarry &carry = ctx.carry;
  while (carry.tripleNeeded > 0 && !windowExhausted(ctx)) {
    if (*ctx.in == kEndOfFile) {
      carry.tripleNeeded = 0;
      return;
    }
    carry.tripleBytes[2 - carry.tripleNeeded] = *ctx.in;
    --carry.tripleNeeded;
    consume(ctx);
  }
  if (carry.tripleNeeded == 0)
    translateTriple(ctx, carry.tripleBytes[0], carry.tripleBytes[1]);
}

int runCommand(ReaderContext &ctx) {
  const int result = readEmbeddedCommand(ctx);
  if (ctx.cmd.inCommand == 0 && !windowExhausted(ctx) && *ctx.in == kCommandClose)
    consume(ctx);
  return result;
}

// The byte rules over the current window, from `in` to its end.
int scanWindow(ReaderContext &ctx, std::uint32_t *length) {
  int result = 1;
  const std::uint8_t *runStart = ctx.in;
  const auto writeRun = [&] {
    if (ctx.in > runStart) {
      flushPending(ctx);
      writeText(ctx, runStart, static_cast<std::uint32_t>(ctx.in - runStart));
    }
  };
  while (!windowExhausted(ctx) && result == 1 && !outputFull(ctx)) {
    // Constructs left open by the last window take its first bytes, the
    // end-of-file byte included.
    if (ctx.carry.lfPending != 0) {
      ctx.carry.lfPending = 0;
      if (*ctx.in == 0x0A)
        consume(ctx);
      runStart = ctx.in;
      continue;
    }
    if (ctx.carry.tripleNeeded != 0) {
      continueTriple(ctx);
      runStart = ctx.in;
      continue;
    }
    if (ctx.cmd.inCommand != 0) {
      result = runCommand(ctx);
      runStart = ctx.in;
      continue;
    }
    const std::uint8_t b = *ctx.in;
    if (b == kEndOfFile) {
      ctx.input.textEnded = 1;
      break;
    }
    if (ctx.chars.hexPending != 0) {
      readHexEscape(ctx);
      runStart = ctx.in;
      continue;
    }
    if (kPlainBytes.plain[b]) {
      // Plain bytes change nothing the loop checks: take the whole run.
      const std::uint32_t left = windowLeft(ctx);
      std::uint32_t n = 1;
      while (n + 8 <= left) {
        const std::uint64_t bits = nonPlainBits(ctx.in + n);
        if (bits != 0) {
          // On a little-endian host the first byte is the lowest; elsewhere
          // the bytes are taken one at a time below.
          if constexpr (std::endian::native == std::endian::little)
            n += static_cast<std::uint32_t>(std::countr_zero(bits)) / 8;
          break;
        }
        n += 8;
      }
      while (n < left && kPlainBytes.plain[ctx.in[n]])
        ++n;
      ctx.in += n;
      ctx.blockPos += n;
      continue;
    }
    writeRun();
    switch (b) {
    case 0xFF:
      consume(ctx);
      ctx.chars.hexPending = 1;
      readHexEscape(ctx);
      break;
    case kCommandOpen:
      result = runCommand(ctx);
      break;
    case 0x0D:
    case 0x0A:
      endParagraph(ctx);
      break;
    case 0x09:
      flushPending(ctx);
      writeTab(ctx);
      consume(ctx);
      break;
    case '~':
      flushPending(ctx);
      consume(ctx);
      break;
    case 0xFE:
      consume(ctx);
      ctx.carry.tripleNeeded = 2;
      continueTriple(ctx);
      break;
    default:
      // Control bytes and a stray 0xAF are dropped; the rest translated.
      if (b >= 0x80 && b != kCommandClose)
        translateSingle(ctx, b);
      consume(ctx);
      break;
    }
    runStart = ctx.in;
  }
  writeRun();
  *length = outputLength(ctx);
  return result;
}

std::uint32_t progressOf(const ReaderContext &ctx) {
  const InputPosition &input = ctx.input;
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

} // namespace

void resetWindow(ReaderContext &ctx) {
  std::memset(ctx.block, 0, sizeof ctx.block);
  ctx.blockDone = kBlockSize;
  ctx.windowStart = ctx.block;
  ctx.in = ctx.block;
  ctx.blockLen = 0;
  ctx.blockPos = 0;
  ctx.atTextEnd = 0;
  ctx.carry = ScanCarry{};
}

void startCleanText(ReaderContext &ctx) {
  resetCommandState(ctx);
  ctx.chars.hexPending = 0;
  ctx.chars.hexDigits[0] = 0xFF;
  ctx.chars.hexDigits[1] = 0xFF;
  ctx.tabParsing = 0;
}

void pointInputAt(ReaderContext &ctx, std::uint32_t start, std::uint32_t length) {
  InputPosition &input = ctx.input;
  input.readOffset = start;
  input.streamLength = static_cast<std::int32_t>(length);
  input.bytesLeft = static_cast<std::int32_t>(length);
  input.bytesRead = 0;
  input.textEnded = 0;
  input.finished = 0;
  input.lastPercent = 0;
  resetWindow(ctx);
}

int readBlock(ReaderContext &ctx) {
  InputPosition &input = ctx.input;
  if (input.bytesLeft <= 0)
    return 1;
  const std::uint32_t wanted = input.bytesLeft > static_cast<std::int32_t>(kBlockSize)
                                   ? kBlockSize
                                   : static_cast<std::uint32_t>(input.bytesLeft);
  HostStream *stream = ctx.stream;
  if (stream->seek(stream, static_cast<std::int32_t>(input.readOffset), 0) == 0)
    return recordFailure(ctx, FailureKind::StreamSeek);
  std::uint32_t n = stream->read(stream, ctx.block, wanted);
  if (n == 0)
    return recordFailure(ctx, FailureKind::StreamRead);
  if (n > wanted)
    n = wanted; // a host that claims more than it was asked for
  // A pipe or a network stream may give fewer bytes than asked: the window
  // is then shorter, and the next call reads on from where this read ended.
  input.blockOffset = input.readOffset;
  input.readOffset = stream->tell(stream);
  input.bytesRead += static_cast<std::int32_t>(n);
  input.bytesLeft -= static_cast<std::int32_t>(n);
  ctx.blockDone = kBlockSize - n;
  ctx.windowStart = ctx.block;
  return 1;
}

int scanText(ReaderContext &ctx, std::uint32_t *length) {
  if (ctx.blockDone >= kBlockSize && readBlock(ctx) == 0)
    return kReadFailed;
  ctx.in = ctx.windowStart;
  ctx.blockLen = kBlockSize - ctx.blockDone;
  ctx.blockPos = 0;
  ctx.atTextEnd = 0;
  int result = scanWindow(ctx, length);
  ctx.blockDone += ctx.blockPos;
  ctx.windowStart += ctx.blockPos;

  const bool streamDone = windowExhausted(ctx) && ctx.input.bytesLeft <= 0;
  if (result == 1 && ctx.input.textEnded == 0 && streamDone && !outputFull(ctx)) {
    ctx.in = kEndOfText;
    ctx.blockLen = 1;
    ctx.blockPos = 0;
    ctx.atTextEnd = 1;
    result = scanWindow(ctx, length);
    ctx.atTextEnd = 0;
    // A construct that cannot end at the end of the text (FN text) fails.
    if (ctx.cmd.inCommand != 0)
      result = recordFailure(ctx, FailureKind::UnclosedNote);
    ctx.input.textEnded = 1;
    ctx.in = ctx.windowStart;
    ctx.blockLen = 0;
    ctx.blockPos = 0;
  }
  return result;
}

int fillLoop(ReaderContext &ctx, std::uint32_t *length, std::uint32_t *percent) {
  InputPosition &input = ctx.input;
  const auto report = [&](std::uint32_t progress) {
    if (progress < input.lastPercent)
      progress = input.lastPercent;
    input.lastPercent = progress;
    if (progress == 100)
      input.finished = 1;
    *percent = progress;
    *length = outputLength(ctx);
  };
  // A reading that has failed stays failed: what follows the fault must not
  // come out as if the document went on from there.
  if (ctx.failure.kind != FailureKind::None)
    return 0;
  if (input.finished != 0) {
    report(100);
    return 1;
  }
  int result = 1;
  if (input.fillState != 2 && input.fillState != 3) {
    if (input.firstFill == 1) {
      // A length that does not fit the signed 32 bits (a file of 2 GiB or
      // more) would read as an empty document; it is refused instead.
      if (input.streamLength < 0)
        return recordFailure(ctx, FailureKind::StreamTooLong);
      if (!initialiseDocument(ctx))
        return 0;
    }
    if (input.textEnded == 0) {
      result = scanText(ctx, length);
      if (result == kReadFailed)
        return 0;
      if (input.textEnded == 0) {
        report(progressOf(ctx));
        return result;
      }
    }
    input.fillState = 0;
    const bool notesDue = ctx.inSubStream == 0 && ctx.page.noteCount > 0;
    if (!notesDue || result != 1) {
      report(100);
      return result;
    }
    if (outputFull(ctx)) {
      // The next call begins the note section.
      input.fillState = 2;
      ctx.nextNote = 0;
      report(95);
      return result;
    }
  }
  result = writeNoteSection(ctx, length);
  report(input.fillState == 2 || input.fillState == 3 ? 95 : 100);
  return result;
}

} // namespace xyw
