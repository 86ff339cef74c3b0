/*
 * Presents a librevenge stream as one with a known size and its own read position. The constructor
 * measures the input and rewinds it; seekTo() then only moves position_, and readBytes() brings
 * the underlying stream there when bytes are wanted.
 */
#include "input_stream.h"

#include <cstring>

namespace xyw::revenge::detail {

using librevenge::RVNG_SEEK_END;
using librevenge::RVNG_SEEK_SET;

InputStreamAdapter::InputStreamAdapter(librevenge::RVNGInputStream &input) : input_(input) {
  if (input_.seek(0, RVNG_SEEK_END) == 0 && input_.tell() >= 0) {
    size_ = static_cast<std::uint64_t>(input_.tell());
  } else {
    // A stream that cannot seek to its end is measured by reading it.
    input_.seek(0, RVNG_SEEK_SET);
    for (;;) {
      unsigned long got = 0;
      // Reads of up to 64 KiB are counted and dropped until one brings nothing.
      const unsigned char *data = input_.read(1 << 16, got);
      if (data == nullptr || got == 0)
        break;
      size_ += got;
    }
  }
  if (input_.seek(0, RVNG_SEEK_SET) != 0)
    error_ = "the document cannot be positioned";
}

std::uint32_t InputStreamAdapter::readBytes(void *buffer, std::uint32_t count) {
  if (position_ >= size_ || count == 0)
    return 0;
  // Sequential reads find the stream already in place and skip the seek.
  if (input_.tell() != static_cast<long>(position_) &&
      input_.seek(static_cast<long>(position_), RVNG_SEEK_SET) != 0)
    return 0;
  std::uint32_t done = 0;
  auto *out = static_cast<unsigned char *>(buffer);
  // A single read may bring fewer bytes than asked for, so it is repeated until the count or the
  // end is reached.
  while (done < count && position_ < size_) {
    unsigned long got = 0;
    const unsigned char *data = input_.read(count - done, got);
    // A block larger than the room left would overrun the buffer in memcpy.
    if (data == nullptr || got == 0 || got > count - done)
      break;
    std::memcpy(out + done, data, got);
    done += static_cast<std::uint32_t>(got);
    position_ += got;
  }
  // The input ended before its measured end: the document cannot be read.
  if (done < count && position_ < size_)
    return 0;
  // With 10 bytes in all and position 8, a request for 5 returns 2.
  return done;
}

std::int32_t InputStreamAdapter::seekTo(std::int32_t offset, std::uint32_t origin) {
  // Origin 2 counts from the end, so an offset of -4 in 10 bytes gives 6; other origins count from
  // the start.
  const std::int64_t base = origin == 2 ? static_cast<std::int64_t>(size_) : 0;
  const std::int64_t target = base + offset;
  if (target < 0)
    return 0;
  // A target past the end is accepted, and the next readBytes() then returns 0.
  position_ = static_cast<std::uint64_t>(target);
  return 1;
}

std::uint32_t InputStreamAdapter::position() { return static_cast<std::uint32_t>(position_); }

} // namespace xyw::revenge::detail
