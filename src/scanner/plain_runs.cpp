#include "scanner/plain_runs.h"

namespace xyw {

#if defined(XYW_X86)

namespace {

// Completes the copy of the run from start to stop, of which all but at
// most the last 31 bytes are copied.
__attribute__((target("avx2"))) const std::uint8_t *
finishRunAvx2(const std::uint8_t *start, const std::uint8_t *stop, std::uint8_t *to) {
  const auto length = static_cast<std::size_t>(stop - start);
  if (length >= 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + length - 32),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i *>(stop - 32)));
  } else if (length >= 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(start)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + length - 16),
                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(stop - 16)));
  } else {
    copyShort(to, start, length);
  }
  return stop;
}

} // namespace

__attribute__((target("avx2"))) const std::uint8_t *
copyPlainRunAvx2(const std::uint8_t *p, const std::uint8_t *end, std::uint8_t *to) {
  const std::uint8_t *const start = p;
  const __m256i low = _mm256_set1_epi8(0x1F);
  const __m256i tilde = _mm256_set1_epi8('~');
  while (end - p >= 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
    const __m256i stopsA = _mm256_or_si256(_mm256_cmpgt_epi8(low, a), _mm256_cmpeq_epi8(a, tilde));
    const __m256i stopsB = _mm256_or_si256(_mm256_cmpgt_epi8(low, b), _mm256_cmpeq_epi8(b, tilde));
    if (!_mm256_testz_si256(_mm256_or_si256(stopsA, stopsB), _mm256_or_si256(stopsA, stopsB))) {
      const auto first = static_cast<std::uint32_t>(_mm256_movemask_epi8(stopsA));
      if (first != 0)
        return finishRunAvx2(start, p + std::countr_zero(first), to);
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + (p - start)), a);
      const auto second = static_cast<std::uint32_t>(_mm256_movemask_epi8(stopsB));
      return finishRunAvx2(start, p + 32 + std::countr_zero(second), to);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + (p - start)), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + (p - start) + 32), b);
    p += 64;
  }
  if (end - p >= 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    const __m256i stopsA = _mm256_or_si256(_mm256_cmpgt_epi8(low, a), _mm256_cmpeq_epi8(a, tilde));
    const auto stops = static_cast<std::uint32_t>(_mm256_movemask_epi8(stopsA));
    if (stops != 0)
      return finishRunAvx2(start, p + std::countr_zero(stops), to);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + (p - start)), a);
    p += 32;
  }
  return finishRunAvx2(start, plainRunEnd(p, end), to);
}

#endif

RunScan runScanOfProcessor() {
#if defined(XYW_X86)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2"))
    return RunScan::Avx2;
  if (__builtin_cpu_supports("sse2"))
    return RunScan::Sse2;
#endif
  return RunScan::Words;
}

} // namespace xyw
