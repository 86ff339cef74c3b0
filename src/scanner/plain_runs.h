// Plain bytes: those that simply join the pending text run, 0x1F to 0x7F
// but "~". Most of a document is such runs, so they are found and copied
// many bytes at a time: 32 with AVX2, 16 with SSE2 (every x86-64 processor
// has it; on 32-bit x86 both are used only where the processor has them,
// as the context's `runScan` says), else eight in a 64-bit word.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "reader/context.h"

#if defined(__x86_64__) || defined(__i386__)
#define XYW_X86 1
#include <immintrin.h>
#endif

namespace xyw {

inline constexpr auto kPlainBytes = [] {
  struct Table {
    bool plain[256];
  } table{};
  for (int b = 0x1F; b <= 0x7F; ++b)
    table.plain[b] = b != '~';
  return table;
}();

inline bool isPlain(std::uint8_t b) { return kPlainBytes.plain[b]; }

// The bytes of the eight at p that are not plain (at or above 0x80, below
// 0x1F, or "~"), as their high bits: zero when all are plain. A borrow only
// runs upward from a byte that is not plain, so the lowest bit set marks
// the first such byte.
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

// The first byte from p on that is not plain, or end, eight bytes at a
// time. Reads nothing at or past end.
inline const std::uint8_t *plainRunEnd(const std::uint8_t *p, const std::uint8_t *end) {
  while (end - p >= 8) {
    const std::uint64_t bits = nonPlainBits(p);
    if (bits != 0) {
      // On a little-endian host the first byte is the lowest; elsewhere the
      // bytes are taken one at a time below.
      if constexpr (std::endian::native == std::endian::little)
        return p + std::countr_zero(bits) / 8;
      break;
    }
    p += 8;
  }
  while (p < end && isPlain(*p))
    ++p;
  return p;
}

// Copies n bytes (fewer than 16) from `from` to `to` in moves that may
// overlap one another but stay within the n bytes.
inline void copyShort(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
  if (n >= 8) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i)
      to[i] = from[i];
  }
}

// Every copyPlainRun* copies the plain run at p to `to` and returns its
// end: the first byte from p on that is not plain, or end. They read
// nothing at or past end and write nothing past the run's copy.

inline const std::uint8_t *copyPlainRunWords(const std::uint8_t *p, const std::uint8_t *end,
                                             std::uint8_t *to) {
  const std::uint8_t *const stop = plainRunEnd(p, end);
  std::memcpy(to, p, static_cast<std::size_t>(stop - p));
  return stop;
}

#if defined(XYW_X86)

// SSE2 is always there on x86-64; a 32-bit build calls this only where
// the processor has it.
#if defined(__SSE2__)
#define XYW_SSE2_FUNCTION inline
#else
#define XYW_SSE2_FUNCTION __attribute__((target("sse2"))) inline
#endif

// Completes the copy of the run from start to stop, of which all but at
// most the last 15 bytes are copied: the sixteen bytes that end the run,
// over what was copied, or a short copy when the whole run is shorter.
XYW_SSE2_FUNCTION const std::uint8_t *finishRunSse2(const std::uint8_t *start,
                                                    const std::uint8_t *stop, std::uint8_t *to) {
  const auto length = static_cast<std::size_t>(stop - start);
  if (length >= 16)
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + length - 16),
                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(stop - 16)));
  else
    copyShort(to, start, length);
  return stop;
}

// A byte is plain when, as a signed byte, it is above 0x1E (0x80 and above
// are negative) and not "~": the lanes below 0x1F or equal to "~" stop.
XYW_SSE2_FUNCTION const std::uint8_t *copyPlainRunSse2(const std::uint8_t *p,
                                                       const std::uint8_t *end, std::uint8_t *to) {
  const std::uint8_t *const start = p;
  const __m128i low = _mm_set1_epi8(0x1F);
  const __m128i tilde = _mm_set1_epi8('~');
  while (end - p >= 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
    const __m128i stopsA = _mm_or_si128(_mm_cmpgt_epi8(low, a), _mm_cmpeq_epi8(a, tilde));
    const __m128i stopsB = _mm_or_si128(_mm_cmpgt_epi8(low, b), _mm_cmpeq_epi8(b, tilde));
    if (_mm_movemask_epi8(_mm_or_si128(stopsA, stopsB)) != 0) {
      const auto first = static_cast<std::uint32_t>(_mm_movemask_epi8(stopsA));
      if (first != 0)
        return finishRunSse2(start, p + std::countr_zero(first), to);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(to + (p - start)), a);
      const auto second = static_cast<std::uint32_t>(_mm_movemask_epi8(stopsB));
      return finishRunSse2(start, p + 16 + std::countr_zero(second), to);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + (p - start)), a);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + (p - start) + 16), b);
    p += 32;
  }
  if (end - p >= 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i stopsA = _mm_or_si128(_mm_cmpgt_epi8(low, a), _mm_cmpeq_epi8(a, tilde));
    const auto stops = static_cast<std::uint32_t>(_mm_movemask_epi8(stopsA));
    if (stops != 0)
      return finishRunSse2(start, p + std::countr_zero(stops), to);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + (p - start)), a);
    p += 16;
  }
  return finishRunSse2(start, plainRunEnd(p, end), to);
}

// Where the processor has AVX2 (plain_runs.cpp).
const std::uint8_t *copyPlainRunAvx2(const std::uint8_t *p, const std::uint8_t *end,
                                     std::uint8_t *to);

#endif

// The way the context was given when it was allocated.
inline const std::uint8_t *copyPlainRun(RunScan scan, const std::uint8_t *p,
                                        const std::uint8_t *end, std::uint8_t *to) {
#if defined(XYW_X86)
  if (scan == RunScan::Avx2)
    return copyPlainRunAvx2(p, end, to);
#if defined(__SSE2__)
  return copyPlainRunSse2(p, end, to);
#else
  if (scan == RunScan::Sse2)
    return copyPlainRunSse2(p, end, to);
#endif
#endif
  static_cast<void>(scan);
  return copyPlainRunWords(p, end, to);
}

// The best way this processor has.
RunScan runScanOfProcessor();

} // namespace xyw
