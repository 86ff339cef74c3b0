/*
 * Copies standard input, a pipe or a device into a temporary file, in chunks of up to 64 KiB, and
 * removes that file when the object goes. needsCopy() tells which inputs want this; after make()
 * succeeds, path() names the copy to read instead.
 */
#include "input_copy.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xyw::cli {

namespace {

std::string message(int err) { return std::generic_category().message(err); }

} // namespace

// stat follows links, so a link to a regular file needs no copy; a path it cannot examine gives
// false.
bool needsCopy(const std::string &path) {
  if (path == "-")
    return true;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

InputCopy::~InputCopy() {
  if (!path_.empty())
    ::unlink(path_.c_str());
}

bool InputCopy::make(const std::string &path, const std::string &display, std::uint64_t limit,
                     std::string &error) {
  const bool standardInput = path == "-";
  const int in = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = display + ": cannot open: " + message(errno);
    return false;
  }
  const char *dir = std::getenv("TMPDIR");
  std::string name =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/xyw-input-XXXXXX";
  const int out = held_.makeTemporary(name);
  bool ok = out >= 0;
  if (!ok) {
    error = display + ": cannot make a temporary copy: " + message(errno);
  } else {
    // Recorded before the first byte is copied, so the destructor removes a partial copy after a
    // failure too.
    path_ = held_.path();
    std::vector<char> chunk(std::size_t{64} << 10);
    std::uint64_t total = 0;
    for (;;) {
      const ssize_t n = ::read(in, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0) {
        error = display + ": read error: " + message(errno);
        ok = false;
        break;
      }
      if (n == 0)
        break;
      total += static_cast<std::uint64_t>(n);
      // Tested before the chunk is written, so the copy never exceeds the limit. With a limit of
      // 100000, reads of 65536 and 34464 bytes pass and one byte more fails.
      if (total > limit) {
        error =
            display + ": too large for the reader (more than " + std::to_string(limit) + " bytes)";
        ok = false;
        break;
      }
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(out, chunk.data() + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR)
          continue;
        // A write that returns 0 sets no errno, hence EIO.
        if (w <= 0) {
          error = display + ": cannot make a temporary copy: " + message(w < 0 ? errno : EIO);
          ok = false;
          break;
        }
        done += w;
      }
      if (!ok)
        break;
    }
    // Closing can bring out a late write error. It is called whatever ok says, but an earlier
    // message is kept.
    if (::close(out) != 0 && ok) {
      error = display + ": cannot make a temporary copy: " + message(errno);
      ok = false;
    }
  }
  if (!standardInput)
    ::close(in);
  return ok;
}

} // namespace xyw::cli
