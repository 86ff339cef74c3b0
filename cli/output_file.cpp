#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "fd_io.h"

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

} // namespace

bool existingRegularFile(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0)
    ::close(fd_);
  if (!temp_.empty())
    ::unlink(temp_.c_str());
}

bool OutputFile::open(const std::string &path, const OutputRules &rules, std::string &error) {
  namespace fs = std::filesystem;
  path_ = path;
  target_ = path;
  rules_ = rules;
  mode_ = rules.newMode;
  const auto fail = [&](const std::string &why) {
    error = path + ": " + why;
    return false;
  };

  struct stat st {};
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    target_ = followLinks(path);
    if (target_.empty() || ::stat(target_.c_str(), &st) != 0)
      return fail("is a symbolic link to a file that is not there; not writing through it");
  }
  if (exists) {
    if (S_ISDIR(st.st_mode))
      return fail("is a folder; not replaced");
    if (rules.isProtected && rules.isProtected(st.st_dev, st.st_ino))
      return fail("is an input of this run; not replaced");
    if (!S_ISREG(st.st_mode)) {
      // A device, a FIFO, a socket: written into, never replaced.
      fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0)
        return fail("cannot write: " + errnoMessage(errno));
      special_ = true;
      return true;
    }
    if (rules.noClobber) {
      existed_ = true;
      return fail("exists; left alone (--no-clobber)");
    }
    if (::access(target_.c_str(), W_OK) != 0)
      return fail("cannot write: " + errnoMessage(errno));
    mode_ = st.st_mode & 07777;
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
  std::string name = (dir / leaf).string();
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  fd_ = ::mkstemp(buf.data());
  if (fd_ < 0)
    return fail("cannot write: " + errnoMessage(errno));
  temp_.assign(buf.data());
  held_.holdFile(temp_.c_str());
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
    // The replacement keeps the owner where this process may give it.
    [[maybe_unused]] const int ignored = ::fchown(fd_, st.st_uid, st.st_gid);
  }
  return true;
}

bool OutputFile::flush() {
  if (errno_ != 0)
    return false;
  if (!buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size(), errno_))
    return false;
  buffer_.clear();
  return true;
}

bool OutputFile::write(const char *data, std::size_t size) {
  if (errno_ != 0 || fd_ < 0)
    return false;
  if (buffer_.size() + size > kWriteChunk && !flush())
    return false;
  if (size >= kWriteChunk)
    return writeAll(fd_, data, size, errno_);
  buffer_.append(data, size);
  return true;
}

std::string OutputFile::writeError() const {
  return path_ + ": cannot write: " + errnoMessage(errno_ != 0 ? errno_ : EIO);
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
      error = path_ + ": cannot write: " + errnoMessage(errno);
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
    error = path_ + ": cannot write: " + errnoMessage(errno);
    return false;
  }
  int renamed = 0;
  if (!rules_.noClobber) {
    renamed = std::rename(temp_.c_str(), target_.c_str());
  } else {
    // Into place only if nothing took the name meanwhile; a file system
    // without that kind of rename gets a hard link, which fails just as
    // surely on a name that is taken.
    renamed = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
      renamed = ::link(temp_.c_str(), target_.c_str());
      if (renamed == 0)
        ::unlink(temp_.c_str());
    }
  }
  if (renamed != 0) {
    existed_ = errno == EEXIST;
    error = path_ + (existed_ ? ": exists; left alone (--no-clobber)"
                              : ": cannot write: " + errnoMessage(errno));
    return false;
  }
  held_.release();
  temp_.clear();
  return true;
}

} // namespace xyw::cli
