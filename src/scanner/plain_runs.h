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

#include "platform/bytes.h"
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

// Each way of finding plain runs is a struct whose copyRun copies the
// plain run at p to `to` and returns its end: the first byte from p on that
// is not plain, or end. It reads nothing at or past end and writes nothing
// past the run's copy. A loop over runs is instantiated with one of them
// inside a function built for its instructions (see fill_loop.cpp).

struct WordRuns {
  static const std::uint8_t *copyRun(const std::uint8_t *p, const std::uint8_t *end,
                                     std::uint8_t *to) {
    const std::uint8_t *const stop = plainRunEnd(p, end);
    std::memcpy(to, p, static_cast<std::size_t>(stop - p));
    return stop;
  }
};

#if defined(XYW_X86)

// SSE2 is always there on x86-64; a 32-bit build uses it only where the
// processor has it. AVX2 only where the processor has it.
#if defined(__SSE2__)
#define XYW_SSE2_FUNCTION inline
#else
#define XYW_SSE2_FUNCTION __attribute__((target("sse2"))) inline
#endif
#define XYW_AVX2_FUNCTION __attribute__((target("avx2"))) inline

// A byte is plain when, as a signed byte, it is above 0x1E (0x80 and above
// are negative) and not "~": these give the lanes below 0x1F or equal to
// "~" as the bits of a mask.
XYW_SSE2_FUNCTION std::uint32_t stopBits(const std::uint8_t *p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  const __m128i stops =
      _mm_or_si128(_mm_cmpgt_epi8(_mm_set1_epi8(0x1F), v), _mm_cmpeq_epi8(v, _mm_set1_epi8('~')));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
}

XYW_AVX2_FUNCTION std::uint32_t stopBitsAvx2(const std::uint8_t *p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
  const __m256i stops = _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x1F), v),
                                        _mm256_cmpeq_epi8(v, _mm256_set1_epi8('~')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(stops));
}

XYW_SSE2_FUNCTION void copy16(std::uint8_t *to, const std::uint8_t *from) {
  _mm_storeu_si128(reinterpret_cast<__m128i *>(to),
                   _mm_loadu_si128(reinterpret_cast<const __m128i *>(from)));
}

XYW_AVX2_FUNCTION void copy32(std::uint8_t *to, const std::uint8_t *from) {
  _mm256_storeu_si256(reinterpret_cast<__m256i *>(to),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from)));
}

// Once a whole vector of the run has been copied, the run's last bytes are
// the vector that ends with it, laid over what was copied already.
struct Sse2Runs {
  XYW_SSE2_FUNCTION static const std::uint8_t *copyRun(const std::uint8_t *p,
                                                       const std::uint8_t *end, std::uint8_t *to) {
    const std::uint8_t *const start = p;
    if (end - p < 16) {
      const std::uint8_t *const stop = plainRunEnd(p, end);
      copyShort(to, p, static_cast<std::size_t>(stop - p));
      return stop;
    }
    std::uint32_t stops = stopBits(p);
    if (stops != 0) {
      const auto length = static_cast<std::size_t>(std::countr_zero(stops));
      copyShort(to, p, length);
      return p + length;
    }
    for (;;) {
      copy16(to + (p - start), p);
      p += 16;
      if (end - p < 16)
        break;
      stops = stopBits(p);
      if (stops != 0) {
        const std::uint8_t *const stop = p + std::countr_zero(stops);
        copy16(to + (stop - start) - 16, stop - 16);
        return stop;
      }
    }
    const std::uint8_t *const stop = plainRunEnd(p, end);
    copy16(to + (stop - start) - 16, stop - 16);
    return stop;
  }
};

struct Avx2Runs {
  XYW_AVX2_FUNCTION static const std::uint8_t *copyRun(const std::uint8_t *p,
                                                       const std::uint8_t *end, std::uint8_t *to) {
    const std::uint8_t *const start = p;
    if (end - p < 32) {
      const std::uint8_t *const stop = plainRunEnd(p, end);
      const auto length = static_cast<std::size_t>(stop - p);
      if (length >= 16) {
        copy16(to, p);
        copy16(to + length - 16, stop - 16);
      } else {
        copyShort(to, p, length);
      }
      return stop;
    }
    std::uint32_t stops = stopBitsAvx2(p);
    if (stops != 0) {
      const auto length = static_cast<std::size_t>(std::countr_zero(stops));
      if (length >= 16) {
        copy16(to, p);
        copy16(to + length - 16, p + length - 16);
      } else {
        copyShort(to, p, length);
      }
      return p + length;
    }
    for (;;) {
      copy32(to + (p - start), p);
      p += 32;
      if (end - p < 32)
        break;
      stops = stopBitsAvx2(p);
      if (stops != 0) {
        const std::uint8_t *const stop = p + std::countr_zero(stops);
        copy32(to + (stop - start) - 32, stop - 32);
        return stop;
      }
    }
    const std::uint8_t *const stop = plainRunEnd(p, end);
    copy32(to + (stop - start) - 32, stop - 32);
    return stop;
  }
};

#endif

// Through the way the context was given (each way compiled for its own
// instructions, out of line): for the tests.
const std::uint8_t *copyPlainRun(RunScan scan, const std::uint8_t *p, const std::uint8_t *end,
                                 std::uint8_t *to);

// The best way this processor has.
RunScan runScanOfProcessor();

} // namespace xyw
