/*
 * Turns each input's entry into one line of JSON and writes it to a descriptor: standard output, a
 * copy of a descriptor the path names, or a file emptied on opening. open() comes first; add() may
 * then be called from several threads, since one mutex guards the descriptor and the error state.
 * The first write error is kept and silences later lines until close() reports it. check() touches
 * none of this state.
 */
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
#include "shown_names.h"
#include "signal_cleanup.h"

namespace xyw::cli {

namespace {

void putName(nlohmann::ordered_json &j, const std::string &key, const std::string &name) {
  j[key] = shownName(name);
  if (const std::string bytes = nameBytes(name); !bytes.empty())
    j[key + "_base64"] = bytes;
}

// ordered_json keeps keys in the order they are set, so the order of these statements is the order
// in the line.
std::string line(const ManifestEntry &e) {
  nlohmann::ordered_json j;
  putName(j, "input", e.input);
  if (e.output.empty())
    j["output"] = nullptr;
  else
    putName(j, "output", e.output);
  j["status"] = e.status;
  j["warnings"] = nlohmann::ordered_json::array();
  for (const std::string &w : e.warnings)
    j["warnings"].push_back(shownName(w));
  if (!e.error.empty())
    j["error"] = shownName(e.error);
  if (!e.reason.empty())
    j["reason"] = shownName(e.reason);
  if (!e.clash.empty())
    putName(j, "clash", e.clash);
  j["bytes"] = e.bytes;
  // Rounded to whole milliseconds: 0.00449 becomes 4.49, then 4, then 0.004.
  j["time"] = std::round(e.seconds * 1000.0) / 1000.0;
  return j.dump() + "\n";
}

std::string cause(int error) { return std::generic_category().message(error); }

} // namespace

Manifest::~Manifest() {
  std::string ignored;
  close(ignored);
}

bool Manifest::open(const std::string &path, std::string &error) {
  path_ = path;
  if (path == "-") {
    fd_ = STDOUT_FILENO;
    return true;
  }
  // /dev/stdout and its kind: the descriptor as it is (appended to, a
  // pipe), not the file behind it opened afresh and emptied.
  const int descriptor = namedDescriptor(path);
  // The copy is ours to close; the descriptor the path names stays open.
  fd_ = descriptor >= 0 ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0)
                        : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error = shownName(path) + ": cannot write the manifest: " + cause(errno);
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
    // With no file to ask, its folder must allow creating one. A bare m.jsonl has an empty parent,
    // so the current folder is asked.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
      err = errno;
  }
  if (err != 0)
    error = shownName(path) + ": cannot write the manifest: " + cause(err);
  return err == 0;
}

void Manifest::add(const ManifestEntry &entry) {
  const std::string text = line(entry);
  std::lock_guard lock(mutex_);
  if (fd_ < 0 || writeError_ != 0)
    return;
  // The line is written whole or not at all when a signal ends the tool.
  const host::WholeWrite whole;
  // write() may take only part: if 120 of 200 bytes go, the next turn sends the other 80.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      writeError_ = n < 0 ? errno : EIO;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

// A second call finds fd_ at -1 and returns true, so the destructor does nothing after an explicit
// close, and only the first call tells of a failure. Standard output is not closed.
bool Manifest::close(std::string &error) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0)
    return true;
  if (ownsFile_ && ::close(fd_) != 0 && writeError_ == 0)
    writeError_ = errno;
  fd_ = -1;
  if (writeError_ != 0)
    error = (path_ == "-" ? std::string("standard output") : shownName(path_)) +
            ": cannot write the manifest: " + cause(writeError_);
  return writeError_ == 0;
}

} // namespace xyw::cli
