// The null reader: what a reading costs at the least, the baseline of
// every shape. It reads the document as the reader does, 4096 bytes at a
// time through the host's stream (seek, read into its block, tell), and
// copies each block once into the host's output buffer, as a reader that
// wrote every byte as text and did nothing else would.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "shapes.h"
#include "xywreader/xywreader.h"

namespace xyw::bench {

struct NullReader {
  alignas(64) unsigned char block[4096];
  alignas(64) unsigned char output[XYW_MIN_OUTPUT_BUFFER];
};

// Reads the document once; returns the bytes it copied (the document's
// size, unless the stream failed).
inline std::uint64_t nullReading(const std::string &document, bool readAhead = false) {
  static NullReader reader;
  xyw::shapes::ViewStream view(document, readAhead);
  HostStream *stream = view.stream();
  std::uint64_t left = document.size();
  std::uint64_t copied = 0;
  std::int32_t offset = 0;
  while (left > 0) {
    const std::uint32_t wanted =
        left > sizeof reader.block ? sizeof reader.block : static_cast<std::uint32_t>(left);
    if (stream->seek(stream, offset, 0) == 0)
      break;
    const std::uint32_t n = stream->read(stream, reader.block, wanted);
    if (n == 0)
      break;
    offset = static_cast<std::int32_t>(stream->tell(stream));
    // One call's text: the block into the host's buffer, which the host
    // takes before the next call.
    std::memcpy(reader.output, reader.block, n);
    asm volatile("" : : "r"(reader.output) : "memory");
    left -= n;
    copied += n;
  }
  return copied;
}

} // namespace xyw::bench
