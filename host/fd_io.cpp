/*
 * Loops over write(2) until the whole buffer is out or the system refuses.
 */
#include "fd_io.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace xyw::host {

std::string errnoMessage(int err) { return std::generic_category().message(err); }

bool writeAll(int fd, const char *data, std::size_t size, int &err) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) {
      if (n < 0 && errno == EINTR)
        continue;
      err = n < 0 ? errno : EIO;
      return false;
    }
    // A short write is no failure: 4 bytes taken of 10 leave 6.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace xyw::host
