#include "manifest.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "descriptor_path.h"

namespace xyw::cli {

namespace {

std::string line(const ManifestEntry &e) {
  nlohmann::ordered_json j;
  j["input"] = e.input;
  j["output"] =
      e.output.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.output);
  j["status"] = e.status;
  j["warnings"] = e.warnings;
  if (!e.error.empty())
    j["error"] = e.error;
  if (!e.reason.empty())
    j["reason"] = e.reason;
  if (!e.clash.empty())
    j["clash"] = e.clash;
  j["bytes"] = e.bytes;
  j["time"] = std::round(e.seconds * 1000.0) / 1000.0;
  // File names may hold any byte; JSON wants UTF-8.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace

Manifest::~Manifest() {
  std::string ignored;
  close(ignored);
}

bool Manifest::open(const std::string &path, std::string &error) {
  path_ = path;
  if (path == "-") {
    file_ = stdout;
    return true;
  }
  // /dev/stdout and its kind: the descriptor as it is (appended to, a
  // pipe), not the file behind it opened afresh and emptied.
  const int descriptor = namedDescriptor(path);
  if (descriptor >= 0) {
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    file_ = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (file_ == nullptr && fd >= 0)
      ::close(fd);
  } else {
    file_ = std::fopen(path.c_str(), "w");
  }
  if (file_ == nullptr) {
    error = path + ": cannot write the manifest: " + std::generic_category().message(errno);
    return false;
  }
  ownsFile_ = true;
  return true;
}

bool Manifest::check(const std::string &path, std::string &error) {
  if (path == "-")
    return true;
  int err = 0;
  struct stat st {};
  const int descriptor = namedDescriptor(path);
  if (descriptor >= 0) {
    if (::fcntl(descriptor, F_GETFD) < 0)
      err = errno;
  } else if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode))
      err = EISDIR;
    else if (::access(path.c_str(), W_OK) != 0)
      err = errno;
  } else {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
      err = errno;
  }
  if (err != 0)
    error = path + ": cannot write the manifest: " + std::generic_category().message(err);
  return err == 0;
}

void Manifest::add(std::size_t index, const ManifestEntry &entry) {
  std::lock_guard lock(mutex_);
  if (file_ == nullptr)
    return;
  waiting_[index] = line(entry);
  for (auto it = waiting_.find(next_); it != waiting_.end(); it = waiting_.find(next_)) {
    failed_ = failed_ || std::fputs(it->second.c_str(), file_) == EOF;
    waiting_.erase(it);
    ++next_;
  }
  failed_ = failed_ || std::fflush(file_) != 0;
}

bool Manifest::close(std::string &error) {
  std::lock_guard lock(mutex_);
  if (file_ == nullptr)
    return true;
  for (const auto &[index, text] : waiting_)
    failed_ = failed_ || std::fputs(text.c_str(), file_) == EOF;
  waiting_.clear();
  failed_ = failed_ || std::fflush(file_) != 0;
  if (ownsFile_)
    failed_ = std::fclose(file_) != 0 || failed_;
  file_ = nullptr;
  if (failed_)
    error = path_ + ": cannot write the manifest";
  return !failed_;
}

} // namespace xyw::cli
