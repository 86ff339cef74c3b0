#include "commands/arguments.h"

#include <cstring>

#include "commands/command_table.h"
#include "core/host.h"
#include "core/window.h"

namespace xyw {

namespace {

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
  if (c.tabCommaPending != 0) {
    // A TS comma ended the last window: a capital letter after it ends the
    // text before the comma, which has been consumed but not copied.
    if (windowExhausted(t))
      return Collect::Pending;
    c.tabCommaPending = 0;
    c.boundaryPending = 0;
    if (isCapital(*t.in))
      return Collect::Done;
    const std::uint8_t comma = ',';
    if (!appendArguments(ctx, &comma, 1))
      return failCollection(ctx, FailureKind::NoMemory);
    c.afterCopiedByte = 1;
  }
  ArgumentScan scan{c.fieldCount, c.afterCopiedByte != 0};
  const std::uint8_t *stop = t.in;
  const ArgumentsEnd how = scanArguments(*c.row, scan, stop, t.windowEnd);
  // Every byte the rule passed is the text's.
  if (!appendArguments(ctx, t.in, static_cast<std::uint32_t>(stop - t.in)))
    return failCollection(ctx, FailureKind::NoMemory);
  t.in = stop;
  c.fieldCount = scan.fieldCount;
  c.afterCopiedByte = scan.afterCopiedByte ? 1 : 0;
  switch (how) {
  case ArgumentsEnd::WindowEnd:
    return Collect::Pending;
  case ArgumentsEnd::CommaAtWindowEnd:
    consume(t);
    c.tabCommaPending = 1;
    c.boundaryPending = 1;
    return Collect::Pending;
  case ArgumentsEnd::Here:
    break;
  }
  if (*t.in == kEndOfFile)
    return failCollection(ctx, FailureKind::CutCommand);
  if (*t.in == ';')
    consume(t);
  return Collect::Done;
}

void beginFootnoteText(ReaderContext &ctx) {
  Text &t = *ctx.text;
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
      return Collect::Done;
    }
    depth = t.in[n] == kCommandOpen ? depth + 1 : depth - 1;
    if (!appendArguments(ctx, t.in, n + 1))
      return failCollection(ctx, FailureKind::NoMemory);
    advance(t, n + 1);
  }
  t.cmd.footnoteDepth = depth;
  return Collect::Pending;
}

} // namespace xyw
