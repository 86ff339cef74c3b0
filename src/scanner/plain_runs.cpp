/*
 * Picks a scanning way at run time: the probe names the best one the processor has, and the
 * dispatchers turn that name into a call. A caller must pass only a way its processor supports, as
 * the vector branches run their instructions unchecked.
 */
#include "scanner/plain_runs.h"

namespace xyw {

std::uint64_t stopsOf(RunScan scan, const std::uint8_t *p) {
#if defined(__x86_64__)
  if (scan == RunScan::Avx512)
    return Avx512Stops::stops(p);
#endif
#if defined(XYW_X86)
  if (scan == RunScan::Avx2)
    return Avx2Stops::stops(p);
  if (scan == RunScan::Sse2)
    return Sse2Stops::stops(p);
#endif
  static_cast<void>(scan);
  return WordStops::stops(p);
}

void copyRun(RunScan scan, std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
#if defined(__x86_64__)
  if (scan == RunScan::Avx512)
    return Avx512Stops::copy(to, from, n);
#endif
#if defined(XYW_X86)
  if (scan == RunScan::Avx2)
    return Avx2Stops::copy(to, from, n);
  if (scan == RunScan::Sse2)
    return Sse2Stops::copy(to, from, n);
#endif
  static_cast<void>(scan);
  WordStops::copy(to, from, n);
}

RunScan runScanOfProcessor() {
#if defined(XYW_X86)
  __builtin_cpu_init();
#if defined(__x86_64__)
  // All three are asked for because Avx512Stops is built for them together; its copy makes the
  // byte mask with a BMI2 instruction.
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("bmi2"))
    return RunScan::Avx512;
#endif
  if (__builtin_cpu_supports("avx2"))
    return RunScan::Avx2;
  if (__builtin_cpu_supports("sse2"))
    return RunScan::Sse2;
#endif
  return RunScan::Words;
}

} // namespace xyw
