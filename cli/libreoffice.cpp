/*
 * Converts a document by running soffice as a child process and polling it until it exits or its
 * time is up. All files pass through one private directory: the ODT goes in, the child's profile,
 * log and output land beside it, and the result is read into memory before WorkDir's destructor
 * removes the directory. An exit status of 0 is not enough for success, since the output file must
 * also exist and not be empty.
 */
#include "libreoffice.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "signal_cleanup.h"

extern char **environ;

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

// How long one conversion may take before LibreOffice is ended.
constexpr auto kTimeLimit = std::chrono::minutes(5);

// A file URL for a local path: every byte but the unreserved ones and "/"
// percent-encoded.
std::string fileUrl(const std::string &path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Taken as unsigned, because a negative char would index outside kHex. The byte 0xC3 gives
  // kHex[12] and kHex[3], so "%C3"; a space gives "%20".
  for (unsigned char c : path) {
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

// A private directory, removed with everything in it at the end.
class WorkDir {
public:
  // A constructor cannot return failure, so an empty path_ stands for it and errno_ keeps the
  // reason. mkdtemp writes the real name over the X's in pattern.
  WorkDir() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "xyw-office-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
    else
      errno_ = errno;
  }
  ~WorkDir() {
    // With an error_code remove_all reports failure there instead of throwing a filesystem_error
    // out of the destructor.
    std::error_code ec;
    if (!path_.empty())
      fs::remove_all(path_, ec);
  }
  const fs::path &path() const { return path_; }
  int error() const { return errno_; }

private:
  fs::path path_;
  int errno_ = 0;
};

// The first line LibreOffice printed that says something about the
// document (its warnings about Java do not).
std::string firstLine(const std::string &text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line.find("javaldx") == std::string::npos)
      return line;
  return {};
}

std::string readAll(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

} // namespace

std::string findSoffice() {
  const char *env = std::getenv("PATH");
  const std::string path = env != nullptr ? env : "/usr/bin:/bin";
  std::size_t start = 0;
  // The bound includes path.size() so that an empty last entry counts: in "/usr/bin:" the second
  // round starts at 9, the size, and finds an empty entry, which means the current directory.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos)
      end = path.size();
    const std::string dir = end > start ? path.substr(start, end - start) : ".";
    const std::string candidate = (fs::path(dir) / "soffice").string();
    struct stat st {};
    // A folder can pass the X_OK test as well, hence the test for a regular file.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

bool convertWithLibreOffice(const std::string &odt, const std::string &format,
                            std::string &converted, std::string &error) {
  const std::string soffice = findSoffice();
  if (soffice.empty()) {
    error = "LibreOffice's soffice is not on PATH (Debian: apt-get install "
            "libreoffice-writer-nogui)";
    return false;
  }
  WorkDir work;
  if (work.path().empty()) {
    error = std::string("cannot make a temporary directory: ") + std::strerror(work.error());
    return false;
  }
  const fs::path input = work.path() / "document.odt";
  const fs::path outdir = work.path() / "out";
  const fs::path log = work.path() / "log";
  {
    std::ofstream out(input, std::ios::binary);
    out.write(odt.data(), static_cast<std::streamsize>(odt.size()));
    // Flushed here so that a full disk shows up before the child starts; the end of the block then
    // closes the file.
    if (!out.flush()) {
      error = "cannot write a temporary file in " + work.path().string();
      return false;
    }
  }
  // Any format but "pdf" gets the Word filter, and format is also the extension looked for in the
  // result, so a new format needs its own filter here.
  const std::string filter = format == "pdf" ? "pdf:writer_pdf_Export" : "docx:MS Word 2007 XML";
  std::vector<std::string> args = {
      soffice,        "-env:UserInstallation=" + fileUrl((work.path() / "profile").string()),
      "--headless",   "--invisible",
      "--norestore",  "--nolockcheck",
      "--nodefault",  "--nologo",
      "--convert-to", filter,
      "--outdir",     outdir.string(),
      input.string()};
  // These pointers lead into the strings of args, which must stay unchanged until posix_spawn has
  // returned.
  std::vector<char *> argv;
  for (std::string &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added, so standard output is already the log when
  // standard error is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so that a hung conversion ends with all its
  // processes.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child the leader of a new group whose id is its own pid; kill(-pid) below
  // relies on that.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, soffice.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    error = "cannot run " + soffice + ": " + std::strerror(spawned);
    return false;
  }
  // Killed with the tool: in a group of its own, Ctrl-C does not reach it.
  SignalCleanup running;
  running.holdGroup(pid);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  for (;;) {
    // With WNOHANG waitpid returns 0 while the child still runs, and the loop then checks the
    // deadline and sleeps 20 ms.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid)
      break;
    if (done < 0 && errno != EINTR) {
      error = std::string("lost LibreOffice: ") + std::strerror(errno);
      return false;
    }
    // The negative pid ends the whole group, and the blocking waitpid after it reaps the child so
    // that no zombie stays behind.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      error = "LibreOffice did not finish the conversion within 5 minutes";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Once the child is reaped the system may give its pid to another process, so the group must not
  // be held any longer.
  running.release();
  const fs::path result = outdir / ("document." + format);
  std::error_code ec;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::is_regular_file(result, ec) ||
      fs::file_size(result, ec) == 0) {
    // The log is read now because it goes with the work directory on return.
    std::string why = firstLine(readAll(log));
    error = "LibreOffice could not convert the document to " + format +
            (WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")"
                               : std::string(" (ended by a signal)")) +
            (why.empty() ? "" : ": " + why);
    return false;
  }
  converted = readAll(result);
  return true;
}

} // namespace xyw::cli
