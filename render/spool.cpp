/*
 * Collects output in memory and moves it to a temporary file once it would pass the limit. After
 * spill() has opened the file, small writes gather in pending_ while large ones go straight out.
 * copy() reads a range back from wherever the bytes are, so it flushes pending_ before it reads
 * the file. The first error is kept, and from then on write() and copy() return false at once.
 */
#include "spool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

#include "fd_io.h"
#include "signal_cleanup.h"

namespace xyw::render {

Spool::~Spool() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool Spool::fail(const char *what, int err) {
  if (error_.empty())
    error_ = std::string(what) + ": " + host::errnoMessage(err);
  return false;
}

bool Spool::spill() {
  const char *dir = std::getenv("TMPDIR");
  std::string name =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/xyw-spool-XXXXXX";
  // Held until its name is gone, so that a signal leaves nothing behind
  // either.
  host::SignalCleanup held;
  fd_ = held.makeTemporary(name);
  if (fd_ < 0)
    return fail("cannot create a temporary file", errno);
  ::unlink(held.path().c_str());
  // The name is already unlinked; the open descriptor keeps the data alive until the destructor
  // closes it.
  held.release();
  pending_ = std::move(memory_);
  memory_ = std::string();
  return flushPending();
}

bool Spool::flushPending() {
  int err = 0;
  if (!pending_.empty() && !host::writeAll(fd_, pending_.data(), pending_.size(), err))
    return fail("cannot write a temporary file", err);
  pending_.clear();
  return true;
}

bool Spool::write(const char *data, std::size_t size) {
  if (!ok())
    return false;
  if (size == 0)
    return true;
  size_ += size;
  last_ = static_cast<unsigned char>(data[size - 1]);
  if (fd_ < 0) {
    // With a limit of 10 and 8 bytes held, 2 more still fit, while 3 more send the 8 to the file
    // first.
    if (memory_.size() + size <= limit_) {
      memory_.append(data, size);
      return true;
    }
    if (!spill())
      return false;
  }
  // Older bytes must reach the file before a large block is written directly below, or the output
  // would be out of order.
  if (pending_.size() + size > host::kWriteChunk && !flushPending())
    return false;
  if (size >= host::kWriteChunk) {
    int err = 0;
    return host::writeAll(fd_, data, size, err) || fail("cannot write a temporary file", err);
  }
  pending_.append(data, size);
  return true;
}

bool Spool::copy(std::uint64_t from, std::uint64_t to, const Sink &sink) {
  if (!ok())
    return false;
  // A range past the end is cut short, and one that starts there succeeds without calling the
  // sink.
  if (to > size_)
    to = size_;
  if (fd_ < 0) {
    for (; from < to; from += host::kWriteChunk) {
      const std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(host::kWriteChunk, to - from));
      if (!sink(memory_.data() + from, n))
        return false;
    }
    return true;
  }
  if (!flushPending())
    return false;
  std::vector<char> chunk(host::kWriteChunk);
  while (from < to) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(host::kWriteChunk, to - from));
    // pread leaves the file offset where it is, so writes after a copy still continue at the end.
    const ssize_t n = ::pread(fd_, chunk.data(), want, static_cast<off_t>(from));
    if (n <= 0) {
      if (n < 0 && errno == EINTR)
        continue;
      // A read of 0 bytes means the file is shorter than size_; it sets no errno, so EIO stands
      // in.
      return fail("cannot read a temporary file", n < 0 ? errno : EIO);
    }
    if (!sink(chunk.data(), static_cast<std::size_t>(n)))
      return false;
    from += static_cast<std::uint64_t>(n);
  }
  return true;
}

} // namespace xyw::render
