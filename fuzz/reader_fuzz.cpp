// Runs the whole host cycle on each input and aborts when a host rule is
// broken (see checked_cycle.h). A leading control byte may inject a fault:
// 0xF1 n fails allocation n + 1, 0xF3 lo hi fails allocation 1 + (hi lo % 1024),
// 0xF2 n fails every stream read from read n % 8 + 1 on. Any other first
// byte begins the document itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "checked_cycle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  xyw::fuzz::CycleOptions options;
  std::size_t skip = 0;
  if (size >= 2 && data[0] == 0xF1) {
    options.failAllocationAt = data[1] + 1;
    skip = 2;
  } else if (size >= 3 && data[0] == 0xF3) {
    options.failAllocationAt = 1 + ((data[1] | data[2] << 8) % 1024);
    skip = 3;
  } else if (size >= 2 && data[0] == 0xF2) {
    options.failReadFrom = data[1] % 8 + 1;
    skip = 2;
  }
  const std::string document(reinterpret_cast<const char *>(data) + skip, size - skip);
  const xyw::fuzz::CycleResult result = xyw::fuzz::runCheckedCycle(document, options);
  if (!result.violation.empty()) {
    std::fprintf(stderr, "host rule broken: %s\n", result.violation.c_str());
    std::abort();
  }
  return 0;
}
