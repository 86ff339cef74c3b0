#include "office_folder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <md5.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

constexpr char kPrefix[] = "xyw-office-";

std::string temporaryDirectory() {
  const char *tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// The PID in a folder name of ours (xyw-office-PID-XXXXXX), or 0.
pid_t ownerOf(const std::string &name) {
  const std::size_t prefix = sizeof kPrefix - 1;
  if (name.compare(0, prefix, kPrefix) != 0)
    return 0;
  std::size_t end = prefix;
  long pid = 0;
  while (end < name.size() && name[end] >= '0' && name[end] <= '9' && pid < (1L << 30))
    pid = pid * 10 + (name[end++] - '0');
  if (end == prefix || end + 7 != name.size() || name[end] != '-')
    return 0;
  return static_cast<pid_t>(pid);
}

// Removes a folder of ours and the sockets of the profiles in it.
void removeFolder(const fs::path &folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("profile-", 0) == 0)
      removeOfficeSockets(it->path().string());
  fs::remove_all(folder, ec);
}

// The folders that runs of this user left when they were killed with their
// guard: their tool is gone. A folder whose PID lives is left alone, even
// if another program has that PID now.
void removeLeftovers(const std::string &directory) {
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t owner = ownerOf(name);
    struct stat st {};
    if (owner <= 0 || owner == ::getpid() || ::lstat(it->path().c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH)
      continue;
    removeFolder(it->path());
  }
}

// The guard's life: it waits for the tool's end, then cleans up what the
// tool could not.
[[noreturn]] void guard(int tool, const std::string &folder) {
  // A terminal's Ctrl-C or a hang-up ends the tool; this must go on.
  for (int s : {SIGHUP, SIGINT, SIGPIPE, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU})
    std::signal(s, SIG_IGN);
  ::setpgid(0, 0);
  // Nothing of the tool's is held open: not its standard output, which a
  // reader waits on, nor the tool's end of the socket.
  ::dup2(tool, STDIN_FILENO);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  ::close_range(3, ~0U, 0);
  std::set<pid_t> running;
  for (;;) {
    std::int32_t record = 0;
    const ssize_t n = ::read(STDIN_FILENO, &record, sizeof record);
    if (n < 0 && errno == EINTR)
      continue;
    if (n != static_cast<ssize_t>(sizeof record))
      break; // the tool has ended
    if (record > 0)
      running.insert(record);
    else
      running.erase(-record);
  }
  for (pid_t group : running)
    ::kill(-group, SIGKILL);
  // The killed processes are reaped by whoever took them over; they write
  // nothing more, but wait until they are gone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (pid_t group : running)
    while (::kill(-group, 0) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  removeFolder(folder);
  ::_exit(0);
}

} // namespace

std::string profileUrl(const std::string &profile) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : profile) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
        c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::string officeSocket(const std::string &profile, const char *directory) {
  // LibreOffice names it by the MD5 of the profile's URL in UTF-16 (an
  // ASCII URL: each byte and a zero), each byte of the digest in hex
  // without its leading zero.
  const std::string url = profileUrl(profile);
  std::string wide;
  for (char c : url) {
    wide += c;
    wide += '\0';
  }
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const std::uint8_t *>(wide.data()), wide.size());
  std::uint8_t digest[MD5_DIGEST_LENGTH];
  MD5Final(digest, &context);
  static const char kHex[] = "0123456789abcdef";
  std::string name =
      std::string(directory) + "/OSL_PIPE_" + std::to_string(::getuid()) + "_SingleOfficeIPC_";
  for (std::uint8_t b : digest) {
    if (b >= 16)
      name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name;
}

void removeOfficeSockets(const std::string &profile) {
  for (const char *directory : {"/tmp", "/var/tmp"}) {
    const std::string socket = officeSocket(profile, directory);
    struct stat st {};
    if (::lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid())
      ::unlink(socket.c_str());
  }
}

bool OfficeFolder::make(unsigned workers, std::string &error) {
  const std::string directory = temporaryDirectory();
  removeLeftovers(directory);
  std::string pattern =
      (fs::path(directory) / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary folder in " + directory + ": " + std::strerror(errno);
    return false;
  }
  path_ = pattern;
  workers_ = workers;
  std::error_code ec;
  fs::create_directory(temporaries(), ec);
  for (unsigned w = 0; !ec && w < workers; ++w)
    fs::create_directory(workerFolder(w), ec);
  if (ec) {
    error = "cannot make a temporary folder in " + path_ + ": " + ec.message();
    removeFolder(path_);
    path_.clear();
    return false;
  }
  // A socket rather than a pipe: a write to a guard that was killed fails
  // (MSG_NOSIGNAL) instead of ending the tool with SIGPIPE.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    error = std::string("cannot make a socket pair: ") + std::strerror(errno);
    removeFolder(path_);
    path_.clear();
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[1]);
    guard(fds[0], path_);
  }
  ::close(fds[0]);
  if (pid < 0) {
    error = std::string("cannot start a process: ") + std::strerror(errno);
    ::close(fds[1]);
    removeFolder(path_);
    path_.clear();
    return false;
  }
  guard_ = fds[1];
  guardPid_ = pid;
  return true;
}

OfficeFolder::~OfficeFolder() {
  if (!path_.empty())
    removeFolder(path_);
  if (guard_ >= 0)
    ::close(guard_);
  if (guardPid_ > 0)
    while (::waitpid(guardPid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::string OfficeFolder::workerFolder(unsigned worker) const {
  return path_ + "/" + std::to_string(worker);
}

std::string OfficeFolder::profile(unsigned worker) const {
  return path_ + "/profile-" + std::to_string(worker);
}

std::string OfficeFolder::temporaries() const { return path_ + "/tmp"; }

void OfficeFolder::started(pid_t group) const { tell(group); }

void OfficeFolder::ended(pid_t group) const { tell(-group); }

void OfficeFolder::tell(pid_t record) const {
  if (guard_ < 0)
    return;
  const std::int32_t value = record;
  // One record is one small send, whole even when workers send at once.
  while (::send(guard_, &value, sizeof value, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

} // namespace xyw::cli
