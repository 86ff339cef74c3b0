#include "commands/arguments.h"

#include <cstring>

#include "commands/command_table.h"
#include "reader/host.h"
#include "scanner/window.h"

namespace xyw {

namespace {

// Bytes that end or may end the general form's text, or need a look.
constexpr auto kArgumentStops = [] {
  struct Table {
    bool stop[256];
  } table{};
  table.stop[kEndOfFile] = true;
  table.stop[kCommandOpen] = true;
  table.stop[kCommandClose] = true;
  table.stop[static_cast<unsigned char>(';')] = true;
  table.stop[static_cast<unsigned char>(',')] = true;
  return table;
}();

// appendArguments for the argument reader's runs: the usual short run,
// with room for it and the terminator, is copied here without a call.
inline bool appendRun(ReaderContext &ctx, const std::uint8_t *bytes, std::uint32_t count) {
  CommandGroup &c = ctx.text->cmd;
  if (c.cmdArgs != nullptr && count < c.cmdArgsCapacity - c.cmdArgsLength) {
    std::memcpy(c.cmdArgs + c.cmdArgsLength, bytes, count);
    c.cmdArgsLength += count;
    c.cmdArgs[c.cmdArgsLength] = '\0';
    return true;
  }
  return appendArguments(ctx, bytes, count);
}

Collect failCollection(ReaderContext &ctx, FailureKind kind) {
  recordFailure(ctx, kind);
  return Collect::Failed;
}

} // namespace

bool appendArguments(ReaderContext &ctx, const std::uint8_t *bytes, std::uint32_t count) {
  CommandGroup &c = ctx.text->cmd;
  if (count == 0)
    return true;
  if (c.cmdArgs != nullptr && count < c.cmdArgsCapacity - c.cmdArgsLength) {
    // Room for the bytes and the terminator: the usual short item.
    std::memcpy(c.cmdArgs + c.cmdArgsLength, bytes, count);
    c.cmdArgsLength += count;
    c.cmdArgs[c.cmdArgsLength] = '\0';
    return true;
  }
  const std::uint64_t needed = std::uint64_t{c.cmdArgsLength} + count + 1;
  if (needed > 0x7FFFFFFFu)
    return false;
  if (c.cmdArgs == nullptr || needed > c.cmdArgsCapacity) {
    // Grow geometrically so that a long text costs linear time.
    std::uint64_t capacity = c.cmdArgs == nullptr ? 64 : c.cmdArgsCapacity;
    while (capacity < needed)
      capacity *= 2;
    if (capacity > 0x7FFFFFFFu)
      capacity = needed;
    const auto size = static_cast<std::uint32_t>(capacity);
    void *grown = c.cmdArgs == nullptr ? hostAlloc(ctx, size) : hostRealloc(ctx, c.cmdArgs, size);
    if (grown == nullptr)
      return false;
    c.cmdArgs = static_cast<char *>(grown);
    c.cmdArgsCapacity = size;
  }
  std::memcpy(c.cmdArgs + c.cmdArgsLength, bytes, count);
  c.cmdArgsLength += count;
  c.cmdArgs[c.cmdArgsLength] = '\0';
  return true;
}

void beginArguments(ReaderContext &ctx) {
  CommandGroup &c = ctx.text->cmd;
  c.cmdState = 2;
  c.fieldCount = 0;
  c.afterCopiedByte = 0;
  c.tabCommaPending = 0;
  ctx.text->cmd.argsContinued = 0;
}

Collect collectArguments(ReaderContext &ctx) {
  CommandGroup &c = ctx.text->cmd;
  const bool isTS = c.row->form == ArgumentForm::TabStops;
  const bool isFM = c.row->form == ArgumentForm::OneByte;
  const std::uint32_t maxFields = c.row->maxFields;
  for (;;) {
    if (c.tabCommaPending != 0) {
      // A TS comma ended the last window: a capital letter after it ends
      // the text before the comma, which has been consumed but not copied.
      if (windowExhausted(ctx))
        break;
      c.tabCommaPending = 0;
      c.boundaryPending = 0;
      if (isCapital(*ctx.text->in)) {
        ctx.text->cmd.argsContinued = 0;
        return Collect::Done;
      }
      const std::uint8_t comma = ',';
      if (!appendArguments(ctx, &comma, 1))
        return failCollection(ctx, FailureKind::NoMemory);
      c.afterCopiedByte = 1;
    }
    if (windowExhausted(ctx))
      break;
    const std::uint8_t b = *ctx.text->in;
    if (c.afterCopiedByte != 0) {
      // Each byte after a copied byte is looked at before it is copied.
      c.afterCopiedByte = 0;
      if (b == ',') {
        ++c.fieldCount;
        if (c.fieldCount < maxFields && isTS) {
          if (windowLeft(ctx) == 1) {
            consume(ctx);
            c.tabCommaPending = 1;
            c.boundaryPending = 1;
            break;
          }
          if (isCapital(ctx.text->in[1]))
            break;
        }
      }
      if (isFM)
        c.fieldCount = maxFields;
    }
    if (c.fieldCount >= maxFields)
      break;
    if (b == kEndOfFile || b == kCommandOpen || b == kCommandClose || b == ';')
      break;
    // Copy a run of bytes that need no look, or the one byte at hand.
    std::uint32_t n = 1;
    if (!isFM && b != ',') {
      const std::uint32_t left = windowLeft(ctx);
      while (n < left && !kArgumentStops.stop[ctx.text->in[n]])
        ++n;
    }
    if (!appendRun(ctx, ctx.text->in, n))
      return failCollection(ctx, FailureKind::NoMemory);
    advance(ctx, n);
    c.afterCopiedByte = 1;
  }
  if (windowExhausted(ctx)) {
    ctx.text->cmd.argsContinued = 1;
    return Collect::Pending;
  }
  if (*ctx.text->in == kEndOfFile)
    return failCollection(ctx, FailureKind::CutCommand);
  if (*ctx.text->in == ';')
    consume(ctx);
  ctx.text->cmd.argsContinued = 0;
  return Collect::Done;
}

void beginFootnoteText(ReaderContext &ctx) {
  ctx.text->cmd.cmdState = 2;
  ctx.text->cmd.argsContinued = 0;
  ctx.text->cmd.footnoteStart = inputOffset(ctx);
  ctx.text->cmd.footnoteDepth = 1;
}

Collect collectFootnoteText(ReaderContext &ctx) {
  std::uint32_t depth = ctx.text->cmd.footnoteDepth;
  while (!windowExhausted(ctx)) {
    const std::uint32_t left = windowLeft(ctx);
    std::uint32_t n = 0;
    while (n < left && ctx.text->in[n] != kCommandOpen && ctx.text->in[n] != kCommandClose)
      ++n;
    if (n == left) {
      if (!appendArguments(ctx, ctx.text->in, n))
        return failCollection(ctx, FailureKind::NoMemory);
      advance(ctx, n);
      break;
    }
    // ctx.text->in[n] is a delimiter: copy up to and including it, unless it is
    // the 0xAF that balances the command's opening 0xAE.
    if (ctx.text->in[n] == kCommandClose && depth == 1) {
      if (!appendArguments(ctx, ctx.text->in, n))
        return failCollection(ctx, FailureKind::NoMemory);
      advance(ctx, n);
      ctx.text->cmd.footnoteDepth = depth;
      ctx.text->cmd.argsContinued = 0;
      return Collect::Done;
    }
    depth = ctx.text->in[n] == kCommandOpen ? depth + 1 : depth - 1;
    if (!appendArguments(ctx, ctx.text->in, n + 1))
      return failCollection(ctx, FailureKind::NoMemory);
    advance(ctx, n + 1);
  }
  ctx.text->cmd.footnoteDepth = depth;
  ctx.text->cmd.argsContinued = 1;
  return Collect::Pending;
}

} // namespace xyw
