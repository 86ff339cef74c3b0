// Running small documents through the librevenge interface in tests.
#pragma once

#include <string>

#include "recorder.h"
#include "xywreader/revenge.h"

namespace xyw::revenge::test {

struct Parsed {
  ParseResult result;
  Recorder recorder;
};

// Parses bytes held in memory into a recorder.
Parsed parseBytes(const std::string &bytes, const ParseOptions &options = {});

// An input stream over bytes that gives at most `chunk` bytes a read and,
// from read number `failFrom` on (1-based; 0 never), nothing.
class ChoppyStream final : public librevenge::RVNGInputStream {
public:
  ChoppyStream(std::string bytes, unsigned long chunk, int failFrom = 0)
      : bytes_(std::move(bytes)), chunk_(chunk), failFrom_(failFrom) {}
  bool isStructured() override { return false; }
  unsigned subStreamCount() override { return 0; }
  const char *subStreamName(unsigned) override { return nullptr; }
  bool existsSubStream(const char *) override { return false; }
  librevenge::RVNGInputStream *getSubStreamByName(const char *) override { return nullptr; }
  librevenge::RVNGInputStream *getSubStreamById(unsigned) override { return nullptr; }
  const unsigned char *read(unsigned long numBytes, unsigned long &numBytesRead) override;
  int seek(long offset, librevenge::RVNG_SEEK_TYPE seekType) override;
  long tell() override { return static_cast<long>(position_); }
  bool isEnd() override { return position_ >= bytes_.size(); }
  int reads() const { return reads_; }

private:
  std::string bytes_;
  unsigned long chunk_;
  int failFrom_;
  int reads_ = 0;
  std::size_t position_ = 0;
};

} // namespace xyw::revenge::test
