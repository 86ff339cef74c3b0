/*
 * Spools an input into a temporary file so that it can be read with seeks. needsCopy() picks out
 * the paths that call for this, and make() opens the source, creates the file through held_ and
 * has copyAll() move the bytes. Each failing step fills in the caller's DocumentFailure and yields
 * false. The destructor removes the file.
 */
#include "input_copy.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fd_io.h"

namespace xyw::host {

namespace {

using Cause = DocumentFailure::Cause;

bool fail(DocumentFailure &failure, Cause cause, int errorNumber) {
  failure.cause = cause;
  failure.errorNumber = errorNumber;
  return false;
}

// Copies all of `in` to `out`, stopping past `limit` bytes.
bool copyAll(int in, int out, std::uint64_t limit, DocumentFailure &failure) {
  std::vector<char> chunk(std::size_t{64} << 10);
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return fail(failure, Cause::ReadError, errno);
    if (n == 0)
      return true;
    total += static_cast<std::uint64_t>(n);
    // Tested before writing, so the copy never exceeds the limit; exactly `limit` bytes still
    // pass. The true size is unknown at this point, so the limit is reported in its place.
    if (total > limit) {
      failure.cause = Cause::TooLarge;
      failure.size = limit;
      failure.sizeKnown = false;
      return false;
    }
    int err = 0;
    if (!writeAll(out, chunk.data(), static_cast<std::size_t>(n), err))
      return fail(failure, Cause::CannotCopy, err);
  }
}

} // namespace

// A path that stat cannot reach gives false, the same answer as for a regular file.
bool needsCopy(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

InputCopy::~InputCopy() {
  if (!path_.empty())
    ::unlink(path_.c_str());
}

bool InputCopy::make(const std::string &path, bool standardInput, std::uint64_t limit,
                     DocumentFailure &failure) {
  const int in = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return fail(failure, Cause::CannotOpen, errno);
  const char *dir = std::getenv("TMPDIR");
  const std::string name =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/xyw-input-XXXXXX";
  const int out = held_.makeTemporary(name);
  bool ok = out >= 0 || fail(failure, Cause::CannotCopy, errno);
  if (ok) {
    // Set before copying, so the destructor also removes a partial copy. A path that is not empty
    // is therefore no sign of success; the result of make() is.
    path_ = held_.path();
    ok = copyAll(in, out, limit, failure);
    // A delayed write error may show only at close, but an earlier failure keeps its own cause.
    if (::close(out) != 0 && ok)
      ok = fail(failure, Cause::CannotCopy, errno);
  }
  if (!standardInput)
    ::close(in);
  return ok;
}

} // namespace xyw::host
