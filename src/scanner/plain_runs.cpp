#include "scanner/plain_runs.h"

namespace xyw {

const std::uint8_t *copyPlainRun(RunScan scan, const std::uint8_t *p, const std::uint8_t *end,
                                 std::uint8_t *to) {
#if defined(XYW_X86)
  if (scan == RunScan::Avx2)
    return Avx2Runs::copyRun(p, end, to);
  if (scan == RunScan::Sse2)
    return Sse2Runs::copyRun(p, end, to);
#endif
  static_cast<void>(scan);
  return WordRuns::copyRun(p, end, to);
}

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
