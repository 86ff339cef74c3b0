#include "libreoffice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "office_folder.h"
#include "signal_cleanup.h"

extern char **environ;

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

// How often a run is looked at: whether it has ended, and every fifth
// time which results have begun.
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr int kLooks = 5;

// The lines LibreOffice printed that say something about a document: not
// its warnings about Java, nor the line it prints for each conversion.
std::string account(const fs::path &log) {
  std::ifstream in(log);
  std::string line, lines;
  while (std::getline(in, line)) {
    if (line.empty() || line.find("javaldx") != std::string::npos || line.rfind("convert ", 0) == 0)
      continue;
    if (!lines.empty())
      lines += "; ";
    lines += line;
    if (lines.size() > 300)
      break;
  }
  return lines;
}

std::string tail(const std::string &path, std::size_t size) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in)
    return {};
  const std::streamoff length = in.tellg();
  const std::streamoff from = length > static_cast<std::streamoff>(size)
                                  ? length - static_cast<std::streamoff>(size)
                                  : std::streamoff{0};
  in.seekg(from);
  std::string bytes(static_cast<std::size_t>(length - from), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Whether a result is all there: a zip package ends with its central
// directory's end record (within its last 64 KiB and 22 bytes), a PDF with
// %%EOF. What a killed LibreOffice was writing is neither.
bool whole(const std::string &path, const std::string &format) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec)
    return false;
  if (format == "pdf") {
    std::ifstream in(path, std::ios::binary);
    char head[5] = {};
    in.read(head, 5);
    return std::memcmp(head, "%PDF-", 5) == 0 &&
           tail(path, 1024).find("%%EOF") != std::string::npos;
  }
  return tail(path, 65536 + 22).rfind(std::string("PK\x05\x06", 4)) != std::string::npos;
}

std::string seconds(std::chrono::seconds limit) {
  const long n = static_cast<long>(limit.count());
  if (n % 60 == 0)
    return std::to_string(n / 60) + (n == 60 ? " minute" : " minutes");
  return std::to_string(n) + (n == 1 ? " second" : " seconds");
}

// The tool's environment with LibreOffice's temporaries in our folder.
std::vector<std::string> environment(const std::string &temporaries) {
  std::vector<std::string> env;
  for (char **e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0)
      env.emplace_back(*e);
  env.push_back("TMPDIR=" + temporaries);
  return env;
}

std::vector<char *> pointers(std::vector<std::string> &strings) {
  std::vector<char *> out;
  for (std::string &s : strings)
    out.push_back(s.data());
  out.push_back(nullptr);
  return out;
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

std::string resultPath(const std::string &outputs, const std::string &document,
                       const std::string &format) {
  return (fs::path(outputs) / fs::path(document).stem()).string() + "." + format;
}

namespace {

// The child of a run: it waits, in a process group of its own, until the
// tool has recorded that group where a signal's handler and the guard find
// it; only then does it become LibreOffice. Should the tool end before
// that, the child finds the pipe closed and ends without starting
// anything, so no LibreOffice can outlive the tool however a signal falls.
// Only calls that are safe after fork in a program with threads.
[[noreturn]] void becomeLibreOffice(int gate, int logFd, const char *program, char *const *argv,
                                    char *const *envp) {
  // The tool's handlers, which remove the tool's own files, are not this
  // process's business; a signal its parent ignores stays ignored.
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction action {};
    if (::sigaction(sig, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
      action = {};
      action.sa_handler = SIG_DFL;
      ::sigaction(sig, &action, nullptr);
    }
  }
  ::setpgid(0, 0);
  char go = 0;
  ssize_t n;
  do
    n = ::read(gate, &go, 1);
  while (n < 0 && errno == EINTR);
  if (n != 1)
    ::_exit(127);
  const int in = ::open("/dev/null", O_RDONLY);
  if (in < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(logFd, STDOUT_FILENO) < 0 ||
      ::dup2(logFd, STDERR_FILENO) < 0)
    ::_exit(127);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(program, argv, envp);
  ::_exit(127);
}

// Starts LibreOffice converting the documents, its output to `log`; its
// process group is held for a signal's clean-up in `running` and recorded
// in the folder. The group's id, or -1 with `why`.
pid_t start(const OfficeFolder &folder, unsigned worker, const std::string &soffice,
            const std::string &format, const std::vector<std::string> &documents,
            const std::string &outputs, const fs::path &log, host::SignalCleanup &running,
            std::string &why) {
  const std::string filter = format == "pdf" ? "pdf:writer_pdf_Export" : "docx:MS Word 2007 XML";
  std::vector<std::string> args = {
      soffice,        "-env:UserInstallation=" + profileUrl(folder.profile(worker)),
      "--headless",   "--invisible",
      "--norestore",  "--nolockcheck",
      "--nodefault",  "--nologo",
      "--convert-to", filter,
      "--outdir",     outputs};
  args.insert(args.end(), documents.begin(), documents.end());
  std::vector<char *> argv = pointers(args);
  std::vector<std::string> env = environment(folder.temporaries());
  std::vector<char *> envp = pointers(env);

  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int gate[2] = {-1, -1};
  if (logFd < 0 || ::pipe2(gate, O_CLOEXEC) != 0) {
    why = std::string("cannot start LibreOffice: ") + std::strerror(errno);
    if (logFd >= 0)
      ::close(logFd);
    return -1;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(gate[1]);
    becomeLibreOffice(gate[0], logFd, soffice.c_str(), argv.data(), envp.data());
  }
  ::close(gate[0]);
  ::close(logFd);
  if (pid < 0) {
    why = std::string("cannot run ") + soffice + ": " + std::strerror(errno);
    ::close(gate[1]);
    return -1;
  }
  // Both sides set the group, so that it exists before it is recorded.
  ::setpgid(pid, pid);
  // Killed with the tool: in a group of its own, Ctrl-C does not reach it.
  running.holdGroup(pid);
  folder.started(pid);
  const char go = 1;
  const bool released = ::write(gate[1], &go, 1) == 1;
  ::close(gate[1]);
  if (released)
    return pid;
  ::kill(-pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  folder.ended(pid);
  why = std::string("cannot start LibreOffice: ") + std::strerror(errno);
  return -1;
}

// Watches a run until it ends, calling `look` every few polls, and kills
// it when `lastDone` (which `look` moves on) is more than `limit` ago. Its
// exit status, and whether it hung.
int watch(pid_t pid, std::chrono::seconds limit, const std::function<void()> &look,
          const std::chrono::steady_clock::time_point &lastDone, bool &hung) {
  siginfo_t info{};
  int polls = 0;
  for (;;) {
    // Seen to end, not yet reaped: its group cannot be another's yet.
    info.si_pid = 0;
    const int waited = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if ((waited == 0 && info.si_pid == pid) || (waited != 0 && errno != EINTR))
      break;
    if (++polls % kLooks == 0)
      look();
    if (std::chrono::steady_clock::now() - lastDone > limit) {
      hung = true;
      ::kill(-pid, SIGKILL);
    }
    std::this_thread::sleep_for(kPoll);
  }
  // What it left running (a helper of its own, a stand-in's child) ends
  // with it.
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// How a run that has been reaped ended, and what to say of it.
void judge(OfficeRun &run, int status, bool hung, const std::string &soffice,
           const std::string &format, std::chrono::seconds limit, const std::string &why) {
  if (hung) {
    run.end = OfficeRun::End::Hung;
    run.account =
        "LibreOffice did not finish the conversion within " + seconds(limit) + " and was ended";
  } else if (WIFSIGNALED(status)) {
    run.end = OfficeRun::End::Crashed;
    run.account = "LibreOffice could not convert the document to " + format + " (ended by signal " +
                  std::to_string(WTERMSIG(status)) + ")" + (why.empty() ? "" : ": " + why);
  } else if (WEXITSTATUS(status) == 127 && why.empty()) {
    run.end = OfficeRun::End::Finished;
    run.account = "cannot run " + soffice; // the program would not start
  } else {
    run.end = OfficeRun::End::Finished;
    run.account = "LibreOffice could not convert the document to " + format + " (exit status " +
                  std::to_string(WEXITSTATUS(status)) + ")" + (why.empty() ? "" : ": " + why);
  }
}

} // namespace

OfficeRun runLibreOffice(const OfficeFolder &folder, unsigned worker, const std::string &format,
                         const std::vector<std::string> &documents, const std::string &outputs,
                         std::chrono::seconds limit, const std::function<void(std::size_t)> &done) {
  OfficeRun run;
  run.converted.assign(documents.size(), false);
  const std::string soffice = findSoffice();
  if (soffice.empty()) {
    run.account = "LibreOffice's soffice is not on PATH (Debian: apt-get install "
                  "libreoffice-writer-nogui)";
    return run;
  }
  const fs::path log = fs::path(folder.workerFolder(worker)) / "log";
  host::SignalCleanup running;
  const pid_t pid =
      start(folder, worker, soffice, format, documents, outputs, log, running, run.account);
  if (pid < 0)
    return run;

  std::size_t next = 0; // the first document whose result has not begun
  auto lastDone = std::chrono::steady_clock::now();
  const auto look = [&] {
    for (std::size_t k = next; k < documents.size(); ++k) {
      std::error_code ec;
      if (fs::exists(resultPath(outputs, documents[k], format), ec)) {
        for (; next <= k; ++next)
          if (done)
            done(next);
        lastDone = std::chrono::steady_clock::now();
      }
    }
  };
  bool hung = false;
  const int status = watch(pid, limit, look, lastDone, hung);
  running.release();
  folder.ended(pid);
  removeOfficeSockets(folder.profile(worker));
  look();

  // A run that ended by itself finished what it wrote; one that was
  // killed or crashed may have left its last result cut short.
  const bool finished = !hung && WIFEXITED(status);
  for (std::size_t k = 0; k < documents.size(); ++k) {
    const std::string result = resultPath(outputs, documents[k], format);
    std::error_code ec;
    run.converted[k] = finished ? fs::is_regular_file(result, ec) && fs::file_size(result, ec) > 0
                                : whole(result, format);
  }
  judge(run, status, hung, soffice, format, limit, account(log));
  return run;
}

} // namespace xyw::cli
