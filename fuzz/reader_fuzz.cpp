// Runs the whole host cycle on each input with every host rule checked
// (host/driver.h: output bounds, whole tokens, percentages, registered
// fonts, the host calls, no leak) and aborts when one is broken. A leading
// control byte may inject a fault: 0xF1 n fails allocation n + 1, 0xF3 lo hi
// fails allocation 1 + (hi lo % 1024), 0xF2 n fails every stream read from
// read n % 8 + 1 on, 0xF4 n makes every read return at most n + 1 bytes.
// Any other first byte begins the document itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;
  xyw::host::ReadOptions options = xyw::host::checkedOptions(size);
  std::size_t skip = 0;
  if (size >= 2 && data[0] == 0xF1) {
    allocator.failAt(data[1] + 1);
    skip = 2;
  } else if (size >= 3 && data[0] == 0xF3) {
    allocator.failAt(1 + ((data[1] | data[2] << 8) % 1024));
    skip = 3;
  } else if (size >= 2 && data[0] == 0xF2) {
    options.faults.failReadsFrom = data[1] % 8 + 1;
    skip = 2;
  } else if (size >= 2 && data[0] == 0xF4) {
    options.faults.shortReads = data[1] + 1u;
    skip = 2;
  }
  const std::string document(reinterpret_cast<const char *>(data) + skip, size - skip);
  const xyw::host::DocumentReading reading =
      xyw::host::readDocument(document, allocator, fonts, options);
  if (!reading.violation.empty()) {
    std::fprintf(stderr, "host rule broken: %s\n", reading.violation.c_str());
    std::abort();
  }
  return 0;
}
