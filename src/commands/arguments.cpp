#include "commands/arguments.h"

#include <cstring>

#include "commands/command_table.h"
#include "core/host.h"
#include "core/window.h"

namespace xyw {

namespace {

// appendArguments for the argument reader's runs: the usual short run,
// with room for it and the terminator, is copied here without a call.
inline bool appendRun(ReaderContext &ctx, const std::uint8_t *bytes, std::uint32_t count) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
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
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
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

Collect collectArguments(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  const bool isTS = c.row->form == ArgumentForm::TabStops;
  const bool isFM = c.row->form == ArgumentForm::OneByte;
  const std::uint32_t maxFields = c.row->maxFields;
  for (;;) {
    if (c.tabCommaPending != 0) {
      // A TS comma ended the last window: a capital letter after it ends
      // the text before the comma, which has been consumed but not copied.
      if (windowExhausted(t))
        break;
      c.tabCommaPending = 0;
      c.boundaryPending = 0;
      if (isCapital(*t.in)) {
        t.cmd.argsContinued = 0;
        return Collect::Done;
      }
      const std::uint8_t comma = ',';
      if (!appendArguments(ctx, &comma, 1))
        return failCollection(ctx, FailureKind::NoMemory);
      c.afterCopiedByte = 1;
    }
    if (windowExhausted(t))
      break;
    const std::uint8_t b = *t.in;
    if (c.afterCopiedByte != 0) {
      // Each byte after a copied byte is looked at before it is copied.
      c.afterCopiedByte = 0;
      if (b == ',') {
        ++c.fieldCount;
        if (c.fieldCount < maxFields && isTS) {
          if (windowLeft(t) == 1) {
            consume(t);
            c.tabCommaPending = 1;
            c.boundaryPending = 1;
            break;
          }
          if (isCapital(t.in[1]))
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
      const std::uint32_t left = windowLeft(t);
      while (n < left && !kArgumentStops.stop[t.in[n]])
        ++n;
    }
    if (!appendRun(ctx, t.in, n))
      return failCollection(ctx, FailureKind::NoMemory);
    advance(t, n);
    c.afterCopiedByte = 1;
  }
  if (windowExhausted(t)) {
    t.cmd.argsContinued = 1;
    return Collect::Pending;
  }
  if (*t.in == kEndOfFile)
    return failCollection(ctx, FailureKind::CutCommand);
  if (*t.in == ';')
    consume(t);
  t.cmd.argsContinued = 0;
  return Collect::Done;
}

void beginFootnoteText(ReaderContext &ctx) {
  Text &t = *ctx.text;
  t.cmd.cmdState = 2;
  t.cmd.argsContinued = 0;
  t.cmd.footnoteStart = inputOffset(t);
  t.cmd.footnoteDepth = 1;
}

Collect collectFootnoteText(ReaderContext &ctx) {
  Text &t = *ctx.text;
  std::uint32_t depth = t.cmd.footnoteDepth;
  while (!windowExhausted(t)) {
    const std::uint32_t left = windowLeft(t);
    std::uint32_t n = 0;
    while (n < left && t.in[n] != kCommandOpen && t.in[n] != kCommandClose)
      ++n;
    if (n == left) {
      if (!appendArguments(ctx, t.in, n))
        return failCollection(ctx, FailureKind::NoMemory);
      advance(t, n);
      break;
    }
    // t.in[n] is a delimiter: copy up to and including it, unless it is
    // the 0xAF that balances the command's opening 0xAE.
    if (t.in[n] == kCommandClose && depth == 1) {
      if (!appendArguments(ctx, t.in, n))
        return failCollection(ctx, FailureKind::NoMemory);
      advance(t, n);
      t.cmd.footnoteDepth = depth;
      t.cmd.argsContinued = 0;
      return Collect::Done;
    }
    depth = t.in[n] == kCommandOpen ? depth + 1 : depth - 1;
    if (!appendArguments(ctx, t.in, n + 1))
      return failCollection(ctx, FailureKind::NoMemory);
    advance(t, n + 1);
  }
  t.cmd.footnoteDepth = depth;
  t.cmd.argsContinued = 1;
  return Collect::Pending;
}

} // namespace xyw
