#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "descriptor_path.h"
#include "fd_io.h"
#include "output_mark.h"

namespace xyw::cli {

namespace {

// The file a path names with every link followed; empty when a link
// leads nowhere.
std::string followLinks(const std::string &path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr)
    return {};
  return resolved;
}

// Renames `from` to `to` unless `to` is there: 0, or -1 with errno
// (EEXIST: it is).
int renameNoReplace(const std::string &from, const std::string &to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return -1;
  // A file system without that kind of rename: a hard link fails just as
  // surely on a name that is taken.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
    return -1;
  // Nor hard links: a look first, which leaves only a moment to chance.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
}

} // namespace

bool existingRegularFile(const std::string &path) {
  struct stat st {};
  return namedDescriptor(path) < 0 && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0)
    ::close(fd_);
  if (!temp_.empty())
    ::unlink(temp_.c_str());
}

bool OutputFile::decide(const std::string &path, const OutputRules &rules, std::string &error) {
  path_ = path;
  target_ = path;
  rules_ = rules;
  mode_ = rules.newMode;
  descriptor_ = -1;
  replaces_ = special_ = existed_ = false;
  const auto fail = [&](const std::string &why) {
    error = path + ": " + why;
    return false;
  };

  // /dev/stdout and its kind: what the descriptor is, written into.
  const int descriptor = namedDescriptor(path);
  if (descriptor >= 0) {
    if (::fcntl(descriptor, F_GETFD) < 0)
      return fail("cannot write: " + host::errnoMessage(errno));
    descriptor_ = descriptor;
    special_ = true;
    return true;
  }

  struct stat st {};
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    target_ = followLinks(path);
    if (target_.empty() || ::stat(target_.c_str(), &st) != 0)
      return fail("is a symbolic link to a file that is not there; not writing through it");
  }
  if (!exists)
    return true;
  if (S_ISDIR(st.st_mode))
    return fail("is a folder; not replaced");
  if (rules.isProtected && rules.isProtected(st.st_dev, st.st_ino))
    return fail("is an input of this run; not replaced");
  if (!S_ISREG(st.st_mode)) {
    if (rules.ownOnly)
      return fail("is a special file, not an output of this document; left alone");
    // A device, a FIFO, a socket: written into, never replaced.
    if (::access(target_.c_str(), W_OK) != 0)
      return fail("cannot write: " + host::errnoMessage(errno));
    special_ = true;
    return true;
  }
  if (rules.noClobber) {
    existed_ = true;
    return fail("exists; left alone (--no-clobber)");
  }
  if (rules.ownOnly && !isOutputOf(target_, rules.mark))
    return fail("exists and is not an output of this document; left alone");
  if (::access(target_.c_str(), W_OK) != 0)
    return fail("cannot write: " + host::errnoMessage(errno));
  mode_ = st.st_mode & 07777;
  owner_ = st.st_uid;
  group_ = st.st_gid;
  replaces_ = true;
  return true;
}

bool OutputFile::check(const std::string &path, const OutputRules &rules, std::string &error) {
  return decide(path, rules, error);
}

bool OutputFile::open(const std::string &path, const OutputRules &rules, std::string &error) {
  namespace fs = std::filesystem;
  if (!decide(path, rules, error))
    return false;
  const auto fail = [&](const std::string &why) {
    error = path + ": " + why;
    return false;
  };
  if (descriptor_ >= 0) {
    // The same open file the descriptor is: its offset, its O_APPEND.
    fd_ = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0)
      return fail("cannot write: " + host::errnoMessage(errno));
    return true;
  }
  if (special_) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
      return fail("cannot write: " + host::errnoMessage(errno));
    return true;
  }

  const fs::path target(target_);
  fs::path dir = target.parent_path();
  if (dir.empty())
    dir = ".";
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // "literal" + std::string, which inserts at the front.
  std::string leaf = ".";
  leaf += target.filename().string();
  leaf += ".XXXXXX";
  fd_ = held_.makeTemporary((dir / leaf).string());
  if (fd_ < 0)
    return fail("cannot write: " + host::errnoMessage(errno));
  temp_ = held_.path();
  if (replaces_ && (owner_ != ::geteuid() || group_ != ::getegid())) {
    // The replacement keeps the owner where this process may give it.
    [[maybe_unused]] const int ignored = ::fchown(fd_, owner_, group_);
  }
  if (!rules.mark.empty())
    markError_ = setMark(fd_, rules.mark);
  return true;
}

bool OutputFile::flush() {
  if (errno_ != 0)
    return false;
  if (!buffer_.empty() && !host::writeAll(fd_, buffer_.data(), buffer_.size(), errno_))
    return false;
  buffer_.clear();
  return true;
}

bool OutputFile::write(const char *data, std::size_t size) {
  if (errno_ != 0 || fd_ < 0)
    return false;
  if (buffer_.size() + size > host::kWriteChunk && !flush())
    return false;
  if (size >= host::kWriteChunk)
    return host::writeAll(fd_, data, size, errno_);
  buffer_.append(data, size);
  return true;
}

std::string OutputFile::writeError() const {
  return path_ + ": cannot write: " + host::errnoMessage(errno_ != 0 ? errno_ : EIO);
}

bool OutputFile::commit(std::string &error) {
  if (fd_ < 0 || !flush()) {
    error = writeError();
    return false;
  }
  if (special_) {
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
      error = path_ + ": cannot write: " + host::errnoMessage(errno);
      return false;
    }
    return true;
  }
  // The mode of the file replaced, or the usual one for a new file (not
  // mkstemp's 0600).
  ::fchmod(fd_, mode_);
  if (rules_.setModified) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, rules_.modified};
    ::futimens(fd_, times);
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) {
    error = path_ + ": cannot write: " + host::errnoMessage(errno);
    return false;
  }
  // Into place only if nothing took the name meanwhile, unless the file
  // there is the one to replace.
  const bool keep = rules_.noClobber || (rules_.ownOnly && !replaces_);
  const int renamed =
      keep ? renameNoReplace(temp_, target_) : std::rename(temp_.c_str(), target_.c_str());
  if (renamed != 0) {
    const int err = errno;
    // The temporary may have been taken away by a signal's clean-up.
    host::waitIfEnding();
    existed_ = err == EEXIST && rules_.noClobber;
    if (err != EEXIST)
      error = path_ + ": cannot write: " + host::errnoMessage(err);
    else if (rules_.noClobber)
      error = path_ + ": exists; left alone (--no-clobber)";
    else
      error = path_ + ": another file took this name while the tool ran; left alone";
    return false;
  }
  held_.release();
  temp_.clear();
  return true;
}

} // namespace xyw::cli
