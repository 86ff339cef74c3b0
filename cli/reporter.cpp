#include "reporter.h"

#include <cerrno>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "shown_names.h"

namespace xyw::cli {

Reporter::Reporter(std::size_t files, bool bar) : percents_(files, 0), enabled_(bar) {}

bool Reporter::barWanted(const std::vector<std::string> &destinations) {
  struct stat err {};
  if (isatty(STDERR_FILENO) == 0 || fstat(STDERR_FILENO, &err) != 0)
    return false;
  for (const std::string &d : destinations) {
    struct stat st {};
    if (d.empty() || (d == "-" ? fstat(STDOUT_FILENO, &st) : ::stat(d.c_str(), &st)) != 0)
      continue; // a file yet to be made is no terminal
    if (S_ISCHR(st.st_mode) && (st.st_rdev == err.st_rdev || st.st_rdev == makedev(5, 0)))
      return false;
  }
  return true;
}

void Reporter::update(std::size_t file, unsigned percent) {
  std::lock_guard lock(mutex_);
  if (file >= percents_.size() || percent <= percents_[file])
    return;
  percents_[file] = percent;
  const auto now = std::chrono::steady_clock::now();
  if (percent < 100 && now - lastDraw_ < std::chrono::milliseconds(50))
    return;
  lastDraw_ = now;
  draw();
}

void Reporter::done(std::size_t file) {
  std::lock_guard lock(mutex_);
  if (file < percents_.size())
    percents_[file] = 100;
  ++done_;
  draw();
}

void Reporter::error(const std::string &line) {
  std::lock_guard lock(mutex_);
  clear();
  std::fprintf(stderr, "xyw: %s\n", shownName(line).c_str());
  std::fflush(stderr);
  draw();
}

void Reporter::line(const std::string &line, std::FILE *stream) {
  std::lock_guard lock(mutex_);
  clear();
  std::fprintf(stream, "%s\n", shownName(line).c_str());
  std::fflush(stream);
  draw();
}

bool Reporter::print(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

bool Reporter::endOutput(int &errorNumber) {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
    return true;
  errorNumber = errno;
  return false;
}

void Reporter::finish() {
  std::lock_guard lock(mutex_);
  clear();
  enabled_ = false;
}

void Reporter::clear() {
  if (enabled_ && drawn_) {
    std::fputs("\r\x1b[2K", stderr);
    std::fflush(stderr);
  }
  drawn_ = false;
}

void Reporter::draw() {
  if (!enabled_)
    return;
  unsigned long total = 0;
  for (unsigned p : percents_)
    total += p;
  const std::size_t files = percents_.size();
  const unsigned overall = files == 0 ? 100 : static_cast<unsigned>(total / files);
  const int width = 30;
  const int filled = static_cast<int>(overall * width / 100);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(width - filled), '.');
  std::fprintf(stderr, "\r\x1b[2K[%s] %3u%%  %zu/%zu files", bar.c_str(), overall, done_, files);
  std::fflush(stderr);
  drawn_ = true;
}

} // namespace xyw::cli
