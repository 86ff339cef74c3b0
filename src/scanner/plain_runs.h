// Plain bytes: those that simply join the pending text run, 0x1F to 0x7F
// but "~". Every other byte stops a run. Most of a document is plain runs,
// so the scanner takes the stops of 64 bytes at a time as the bits of a
// mask and walks from one stop to the next through the mask: the next
// stop's place does not wait for a load, and a block's bytes are looked at
// once however many stops it holds. The mask is made with AVX-512 (x86-64),
// AVX2 or SSE2 where the processor has them, as the context's `runScan`
// says (every x86-64 processor has SSE2), else eight bytes at a time in a
// 64-bit word.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/context.h"
#include "platform/bytes.h"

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

// The stops among the `count` bytes at p (fewer than 64), one byte at a
// time, with every place from `count` on a stop as well: the end of the
// window stops a run.
inline std::uint64_t tailStops(const std::uint8_t *p, std::size_t count) {
  std::uint64_t stops = ~std::uint64_t{0} << count;
  for (std::size_t i = 0; i < count; ++i)
    if (!isPlain(p[i]))
      stops |= std::uint64_t{1} << i;
  return stops;
}

// Each way of finding stops is a struct with
//   stops(p): the stops among the 64 bytes at p, bit i for p[i];
//   copy(to, from, n): n bytes copied, nothing written past them.
// The text loop is instantiated with one of them inside a function built
// for its instructions (see fill_loop.cpp).

struct WordStops {
  // The high bit of each of the eight bytes at p that is not plain: at or
  // above 0x80, below 0x1F (adding 0x61 to its low seven bits leaves their
  // high bit clear), or "~" (zero once 0x7E is taken away).
  static std::uint64_t highBits(const std::uint8_t *p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = kOnes * 0x80;
    constexpr std::uint64_t kLow = kOnes * 0x7F;
    const std::uint64_t below = ~((v & kLow) + kOnes * 0x61) & kHigh;
    const std::uint64_t x = v ^ (kOnes * '~');
    const std::uint64_t tilde = ~(((x & kLow) + kLow) | x) & kHigh;
    return (v & kHigh) | below | tilde;
  }
  static std::uint64_t stops(const std::uint8_t *p) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 8; ++i) {
      std::uint64_t bits = highBits(p + 8 * i);
      if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap64(bits);
      // Bit 7 of byte j to bit j.
      mask |= ((bits >> 7) * 0x0102040810204080u >> 56) << (8 * i);
    }
    return mask;
  }
  static void copy(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
    copyBytes(to, from, n);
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
// are negative) and not "~": the lanes below 0x1F or equal to "~" stop.
XYW_SSE2_FUNCTION std::uint32_t stopBits16(const std::uint8_t *p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  const __m128i stops =
      _mm_or_si128(_mm_cmpgt_epi8(_mm_set1_epi8(0x1F), v), _mm_cmpeq_epi8(v, _mm_set1_epi8('~')));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
}

XYW_AVX2_FUNCTION std::uint32_t stopBits32(const std::uint8_t *p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
  const __m256i stops = _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x1F), v),
                                        _mm256_cmpeq_epi8(v, _mm256_set1_epi8('~')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(stops));
}

XYW_SSE2_FUNCTION void copy16(std::uint8_t *to, const std::uint8_t *from) {
  _mm_storeu_si128(reinterpret_cast<__m128i *>(to),
                   _mm_loadu_si128(reinterpret_cast<const __m128i *>(from)));
}

// n bytes as sixteen-byte moves: up to 64 bytes, four moves placed so that
// they cover the n bytes and stay within them, whatever n is.
XYW_SSE2_FUNCTION void copyVectors(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
  if (n < 16) {
    copyShort(to, from, n);
    return;
  }
  if (n > 64) {
    std::memcpy(to, from, n);
    return;
  }
  const std::size_t last = n - 16;
  const std::size_t second = last < 16 ? last : 16;
  const std::size_t third = last < 32 ? last : 32;
  copy16(to, from);
  copy16(to + second, from + second);
  copy16(to + third, from + third);
  copy16(to + last, from + last);
}

struct Sse2Stops {
  XYW_SSE2_FUNCTION static std::uint64_t stops(const std::uint8_t *p) {
    return std::uint64_t{stopBits16(p)} | std::uint64_t{stopBits16(p + 16)} << 16 |
           std::uint64_t{stopBits16(p + 32)} << 32 | std::uint64_t{stopBits16(p + 48)} << 48;
  }
  XYW_SSE2_FUNCTION static void copy(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
    copyVectors(to, from, n);
  }
};

struct Avx2Stops {
  XYW_AVX2_FUNCTION static std::uint64_t stops(const std::uint8_t *p) {
    return std::uint64_t{stopBits32(p)} | std::uint64_t{stopBits32(p + 32)} << 32;
  }
  XYW_AVX2_FUNCTION static void copy(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
    copyVectors(to, from, n);
  }
};

#if defined(__x86_64__)

#define XYW_AVX512_FUNCTION __attribute__((target("avx512bw,avx512vl,bmi2"))) inline

// One compare for the 64 bytes; a run of up to 64 bytes copied with one
// masked load and store, whatever its length.
struct Avx512Stops {
  XYW_AVX512_FUNCTION static std::uint64_t stops(const std::uint8_t *p) {
    const __m512i v = _mm512_loadu_si512(p);
    return _mm512_cmpgt_epi8_mask(_mm512_set1_epi8(0x1F), v) |
           _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('~'));
  }
  XYW_AVX512_FUNCTION static void copy(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
    if (n > 64) {
      std::memcpy(to, from, n);
      return;
    }
    const __mmask64 bytes = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(n));
    _mm512_mask_storeu_epi8(to, bytes, _mm512_maskz_loadu_epi8(bytes, from));
  }
};

#endif
#endif

// For the tests: each way's stops of the 64 bytes at p, and its copy.
std::uint64_t stopsOf(RunScan scan, const std::uint8_t *p);
void copyRun(RunScan scan, std::uint8_t *to, const std::uint8_t *from, std::size_t n);

// The best way this processor has.
RunScan runScanOfProcessor();

} // namespace xyw
