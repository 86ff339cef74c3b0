/*
 * Feeds in-memory bytes to the parser through a librevenge stream whose chunk size and point of
 * failure a test can choose. parseBytes covers the ordinary case, and a test of short or failing
 * reads builds a ChoppyStream itself.
 */
#include "support.h"

#include <algorithm>

namespace xyw::revenge::test {

Parsed parseBytes(const std::string &bytes, const ParseOptions &options) {
  Parsed run;
  ChoppyStream input(bytes, 1 << 20);
  run.result = parse(input, run.recorder, options);
  return run;
}

const unsigned char *ChoppyStream::read(unsigned long numBytes, unsigned long &numBytesRead) {
  numBytesRead = 0;
  ++reads_;
  // The call was counted first, so `failFrom_` 1 fails the very first read. Failure and end of
  // data look alike: null with a count of 0.
  if ((failFrom_ != 0 && reads_ >= failFrom_) || position_ >= bytes_.size())
    return nullptr;
  // With 10 bytes and a chunk of 4, large requests return 4, 4, 2 and then null.
  const unsigned long n =
      std::min({numBytes, chunk_, static_cast<unsigned long>(bytes_.size() - position_)});
  // Points into `bytes_`, which no method changes, so earlier results stay valid as long as the
  // stream lives.
  const auto *data = reinterpret_cast<const unsigned char *>(bytes_.data() + position_);
  position_ += n;
  numBytesRead = n;
  return data;
}

int ChoppyStream::seek(long offset, librevenge::RVNG_SEEK_TYPE seekType) {
  long target = offset;
  if (seekType == librevenge::RVNG_SEEK_CUR)
    target += static_cast<long>(position_);
  else if (seekType == librevenge::RVNG_SEEK_END)
    target += static_cast<long>(bytes_.size());
  // The end itself is a valid target. Anything outside is refused and the position stays where it
  // was.
  if (target < 0 || target > static_cast<long>(bytes_.size()))
    return -1;
  position_ = static_cast<std::size_t>(target);
  return 0;
}

} // namespace xyw::revenge::test
