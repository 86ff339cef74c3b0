// The input window: the bytes of the text's block that this call has not
// consumed, from `in` on. The scanner fills it; the command reader and the
// handlers that look past their item consume it, byte by byte, and never
// look beyond its end.
#pragma once

#include <cstdint>

#include "core/context.h"
#include "core/format_bytes.h"

namespace xyw {

inline std::uint32_t windowLeft(const Text &t) {
  return static_cast<std::uint32_t>(t.windowEnd - t.in);
}

inline bool windowExhausted(const Text &t) { return t.in >= t.windowEnd; }

// Makes the `length` bytes at `start` the window, none of them consumed.
inline void setWindow(Text &t, const std::uint8_t *start, std::uint32_t length) {
  t.windowStart = start;
  t.in = start;
  t.windowEnd = start + length;
}

// Consumes n bytes of the window (n at most windowLeft).
inline void advance(Text &t, std::uint32_t n) { t.in += n; }

inline void consume(Text &t) { advance(t, 1); }

// The byte consumed last: the one before `in`, or, at the start of a
// window, the last byte of the window before, which the command reader
// keeps in cmd.lastByte when it returns (keepLastByte).
inline std::uint8_t lastConsumed(const Text &t) {
  return t.in > t.windowStart ? t.in[-1] : t.cmd.lastByte;
}
inline void keepLastByte(Text &t) {
  if (t.in > t.windowStart)
    t.cmd.lastByte = t.in[-1];
}

// File offset of the byte at `in`.
inline std::uint32_t inputOffset(const Text &t) {
  if (t.atTextEnd != 0)
    return t.input.readOffset;
  return t.input.readOffset - windowLeft(t);
}
inline std::uint32_t inputOffset(const ReaderContext &ctx) { return inputOffset(*ctx.text); }

} // namespace xyw
