// The reading the benchmarks time and the profiles count: the host cycle
// of a document's main text through the host driver, over bytes in memory,
// with malloc behind the host's allocator and nothing kept or checked.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "driver.h"
#include "host_kit.h"
#include "shapes.h"

namespace xyw::bench {

// malloc behind the host's allocator slots, with no accounting.
inline void *XYW_CALL plainAlloc(void *, std::uint32_t size) {
  return std::malloc(size == 0 ? 1 : size);
}
inline std::int32_t XYW_CALL plainFree(void *, void *block) {
  std::free(block);
  return 1;
}
inline void *XYW_CALL plainRealloc(void *, void *block, std::uint32_t size) {
  return std::realloc(block, size == 0 ? 1 : size);
}

struct PlainHost {
  HostServices services{};
  PlainHost() {
    services.alloc = &plainAlloc;
    services.free = &plainFree;
    services.realloc = &plainRealloc;
  }
};

struct Lean {
  std::uint64_t output = 0;
  bool ok = false;
};

// The host cycle of one document's main text through the host driver,
// output discarded; the stream reads ahead when asked (ViewStream).
inline Lean readOnce(const std::string &document, bool readAhead = false) {
  static PlainHost host;
  xyw::shapes::ViewStream stream(document, readAhead);
  xyw::host::FontTable fonts;
  xyw::host::ReadOptions options;
  options.maxCalls = ~std::uint64_t{0};
  options.readSubDocuments = false;
  options.keepTokens = false;
  options.keepCalls = false;
  xyw::host::Driver driver(stream.stream(), &host.services, fonts, options);
  const xyw::host::DocumentReading reading = driver.run();
  return Lean{reading.main.byteCount, reading.main.ok};
}

} // namespace xyw::bench
