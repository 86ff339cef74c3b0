#include "descriptor_path.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace xyw::cli {

namespace {

namespace fs = std::filesystem;

// The number a name of decimal digits gives, or -1.
int number(const std::string &digits) {
  if (digits.empty() || digits.size() > 9)
    return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool startsWith(const std::string &s, const std::string &prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The descriptor a full path with its folders resolved names, or -1: the
// names the shell gives them, and this process's own folder of them in
// /proc (its threads' too), which /dev/fd and /proc/self lead to.
int descriptorAt(const std::string &full) {
  if (full == "/dev/stdin")
    return 0;
  if (full == "/dev/stdout")
    return 1;
  if (full == "/dev/stderr")
    return 2;
  const std::size_t slash = full.rfind('/');
  const std::string folder = full.substr(0, slash + 1);
  const int n = number(full.substr(slash + 1));
  if (n < 0)
    return -1;
  if (folder == "/dev/fd/" || folder == "/proc/self/fd/" || folder == "/proc/thread-self/fd/")
    return n;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
  if (folder == own + "fd/")
    return n;
  if (startsWith(folder, own + "task/")) {
    const std::string rest = folder.substr(own.size() + 5);
    const std::size_t cut = rest.find('/');
    if (cut != std::string::npos && number(rest.substr(0, cut)) >= 0 && rest.substr(cut) == "/fd/")
      return n;
  }
  return -1;
}

} // namespace

int namedDescriptor(const std::string &path) {
  std::string current = path;
  // As many links as the system follows.
  for (int hop = 0; hop < 40; ++hop) {
    const fs::path p(current);
    const std::string name = p.filename().string();
    if (name.empty() || name == "." || name == "..")
      return -1;
    // The shell's names hold even where the system has no such files.
    if (p.is_absolute()) {
      const int named = descriptorAt(p.lexically_normal().string());
      if (named >= 0)
        return named;
    }
    const std::string parent = p.has_parent_path() ? p.parent_path().string() : ".";
    char resolved[PATH_MAX];
    if (::realpath(parent.c_str(), resolved) == nullptr)
      return -1;
    const std::string folder = resolved;
    const std::string full = (folder == "/" ? "" : folder) + "/" + name;
    const int n = descriptorAt(full);
    if (n >= 0)
      return n;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return -1;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(full.c_str(), target, sizeof target - 1);
    if (length <= 0)
      return -1;
    const std::string link(target, static_cast<std::size_t>(length));
    current = link[0] == '/' ? link : folder + "/" + link;
  }
  return -1;
}

} // namespace xyw::cli
