// The input window as the command reader and the handlers see it: the bytes
// of the current window from `in` on, consumed one by one.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

inline std::uint32_t windowLeft(const ReaderContext &ctx) { return ctx.blockLen - ctx.blockPos; }

inline bool windowExhausted(const ReaderContext &ctx) { return ctx.blockPos >= ctx.blockLen; }

// Consumes n bytes of the window (n at most windowLeft).
inline void advance(ReaderContext &ctx, std::uint32_t n) {
  if (n == 0)
    return;
  ctx.in += n;
  ctx.blockPos += n;
  ctx.cmd.lastByte = ctx.in[-1];
}

inline void consume(ReaderContext &ctx) { advance(ctx, 1); }

// File offset (within the current stream's file) of the byte at `in`.
inline std::uint32_t inputOffset(const ReaderContext &ctx) {
  if (ctx.atTextEnd != 0)
    return ctx.input.readOffset;
  return ctx.input.readOffset - (ctx.blockLen - ctx.blockPos);
}

inline bool isCapital(std::uint8_t b) { return b >= 'A' && b <= 'Z'; }
inline bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }

inline constexpr std::uint8_t kCommandOpen = 0xAE;
inline constexpr std::uint8_t kCommandClose = 0xAF;
inline constexpr std::uint8_t kEndOfFile = 0x1A;

} // namespace xyw
