// Output that may outgrow memory: a spool keeps what is written in memory
// up to a limit, then in an unlinked temporary file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace xyw::render {

// Where assembled output goes, a chunk at a time; false when it failed.
using Sink = std::function<bool(const char *data, std::size_t size)>;

class Spool {
public:
  explicit Spool(std::size_t memoryLimit = std::size_t{1} << 20) : limit_(memoryLimit) {}
  ~Spool();
  Spool(const Spool &) = delete;
  Spool &operator=(const Spool &) = delete;

  // False once a write to the temporary file failed (see error()).
  bool write(const char *data, std::size_t size);
  bool write(const std::string &s) { return write(s.data(), s.size()); }

  std::uint64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The last byte written, or -1.
  int last() const { return last_; }
  bool ok() const { return error_.empty(); }
  const std::string &error() const { return error_; }

  // Hands bytes [from, to) to the sink in chunks.
  bool copy(std::uint64_t from, std::uint64_t to, const Sink &sink);
  bool copyAll(const Sink &sink) { return copy(0, size_, sink); }

private:
  bool spill();
  bool flushPending();
  bool fail(const char *what, int err);

  std::size_t limit_;
  std::string memory_;  // everything, while there is no file
  std::string pending_; // written since the last write to the file
  int fd_ = -1;
  std::uint64_t size_ = 0;
  int last_ = -1;
  std::string error_;
};

} // namespace xyw::render
