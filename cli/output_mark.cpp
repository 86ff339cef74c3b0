#include "output_mark.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace xyw::cli {

namespace {

// The mark at path, or empty when there is none (or it cannot be read).
std::string markAt(const std::string &path) {
  char value[PATH_MAX + 16];
  const ssize_t n = ::getxattr(path.c_str(), kMarkAttribute, value, sizeof value);
  return n > 0 ? std::string(value, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

std::string sourceMark(const std::string &path, bool standardInput) {
  if (standardInput)
    return "-";
  struct stat st {};
  char resolved[PATH_MAX];
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::realpath(path.c_str(), resolved) != nullptr)
    return resolved;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return "stream:" + (ec ? path : absolute.lexically_normal().string());
}

int setMark(int fd, const std::string &mark) {
  return ::fsetxattr(fd, kMarkAttribute, mark.data(), mark.size(), 0) == 0 ? 0 : errno;
}

bool carriesMark(const std::string &path) { return !markAt(path).empty(); }

bool isOutputOf(const std::string &path, const std::string &mark) {
  struct stat st {};
  if (mark.empty() || mark[0] != '/' || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  return markAt(path) == mark;
}

bool keepsMarks(const std::string &path) {
  return ::getxattr(path.c_str(), kMarkAttribute, nullptr, 0) >= 0 || !marksUnsupported(errno);
}

bool marksUnsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

} // namespace xyw::cli
