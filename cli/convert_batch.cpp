#include "convert_batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "convert_fields.h"
#include "convert_office.h"
#include "convert_render.h"
#include "spool.h"

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

struct Job {
  std::string input;
  std::string output; // empty: standard output
};

// Progress on stderr when it is a terminal: a bar over all files, driven
// by the reader's percentage of the files in hand. Errors are printed
// through it so that they do not mix with the bar.
class Progress {
public:
  Progress(std::size_t files, bool enabled) : percents_(files, 0), enabled_(enabled) {}

  void update(std::size_t file, unsigned percent) {
    std::lock_guard lock(mutex_);
    if (percent <= percents_[file])
      return;
    percents_[file] = percent;
    const auto now = std::chrono::steady_clock::now();
    if (percent < 100 && now - lastDraw_ < std::chrono::milliseconds(50))
      return;
    lastDraw_ = now;
    draw();
  }

  void done(std::size_t file) {
    std::lock_guard lock(mutex_);
    percents_[file] = 100;
    ++done_;
    draw();
  }

  void error(const std::string &line) {
    std::lock_guard lock(mutex_);
    clear();
    std::fprintf(stderr, "xyw: %s\n", line.c_str());
    draw();
  }

  void finish() {
    std::lock_guard lock(mutex_);
    clear();
  }

private:
  void clear() {
    if (enabled_ && drawn_)
      std::fputs("\r\x1b[2K", stderr);
    drawn_ = false;
  }

  void draw() {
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

  std::mutex mutex_;
  std::vector<unsigned> percents_;
  std::size_t done_ = 0;
  bool enabled_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

// Well-formed UTF-8 kept, any other byte as U+FFFD (file names may hold
// anything).
std::string validUtf8(const std::string &s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k)
      ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok && c >= 0x20 && c != 0x7F) {
      out.append(s, i, n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// Output names in a directory: the input's name with the extension
// replaced; when two inputs would meet, the whole input name plus the
// extension, then a number.
std::vector<std::string> outputNames(const std::vector<std::string> &inputs,
                                     const std::string &ext) {
  std::map<std::string, int> stems;
  for (const std::string &in : inputs)
    ++stems[fs::path(in).stem().string()];
  std::vector<std::string> names;
  std::map<std::string, int> used;
  for (const std::string &in : inputs) {
    const fs::path p(in);
    std::string name = stems[p.stem().string()] > 1 ? p.filename().string() : p.stem().string();
    if (name.empty())
      name = "document";
    std::string candidate = name + ext;
    for (int k = 2; used.count(candidate) != 0; ++k)
      candidate = name + "-" + std::to_string(k) + ext;
    used[candidate] = 1;
    names.push_back(candidate);
  }
  return names;
}

} // namespace

void addConvertOptions(CLI::App &command, ConvertOptions &options) {
  command
      .add_option("FILE", options.inputs,
                  "XyWrite documents, or directories: every regular file at the top level of a "
                  "directory (hidden files aside) is converted")
      ->required();
  command.add_option("-o,--output", options.output,
                     "Output file for one document, or output directory (created if missing) "
                     "for several or for a directory; standard output when left out");
  command.add_option("-j,--jobs", options.jobs, "Documents converted at the same time")
      ->check(CLI::Range(1u, 256u));
  command.add_option("--date", options.date,
                     "The date that date fields show, as YYYY-MM-DD (default: today)");
}

int runConversion(OutputFormat format, const ConvertOptions &options) {
  RenderOptions render;
  render.placeholders = options.placeholders;
  if (options.date.empty()) {
    render.date = today();
  } else if (!parseDate(options.date, render.date)) {
    std::fprintf(stderr, "xyw: --date %s: not a date of the form YYYY-MM-DD\n",
                 options.date.c_str());
    return 2;
  }
  const std::string ext = isDocumentFormat(format)       ? documentExtension(format)
                          : format == OutputFormat::Html ? ".html"
                                                         : ".txt";

  // The files to convert; a directory stands for its regular files.
  std::vector<std::string> files;
  std::vector<std::string> failures; // reported before any work
  bool sawDirectory = false;
  for (const std::string &arg : options.inputs) {
    std::error_code ec;
    if (!fs::is_directory(arg, ec)) {
      files.push_back(arg);
      continue;
    }
    if (options.output.empty()) {
      failures.push_back(arg + ": is a directory (give -o DIR to convert the files in it)");
      continue;
    }
    sawDirectory = true;
    std::vector<std::string> found;
    fs::directory_iterator it(arg, ec), end;
    if (ec) {
      failures.push_back(arg + ": cannot list the directory: " + ec.message());
      continue;
    }
    for (; it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code typeError;
      if (!name.empty() && name[0] != '.' && it->is_regular_file(typeError))
        found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }

  const std::size_t total = files.size() + failures.size();
  bool toDirectory = false;
  if (options.output.empty()) {
    if (files.size() > 1) {
      std::fprintf(stderr, "xyw: %zu files need an output directory: give -o DIR\n", files.size());
      return 2;
    }
  } else {
    std::error_code ec;
    toDirectory = sawDirectory || files.size() > 1 || fs::is_directory(options.output, ec) ||
                  options.output.back() == '/';
    if (toDirectory) {
      fs::create_directories(options.output, ec);
      if (ec || !fs::is_directory(options.output)) {
        std::fprintf(stderr, "xyw: %s: cannot create the output directory%s%s\n",
                     options.output.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
        return 1;
      }
    }
  }

  std::vector<Job> jobs;
  const std::vector<std::string> names = outputNames(files, ext);
  for (std::size_t i = 0; i < files.size(); ++i) {
    Job job{files[i], {}};
    if (toDirectory)
      job.output = (fs::path(options.output) / names[i]).string();
    else if (!options.output.empty())
      job.output = options.output;
    jobs.push_back(job);
  }

  Progress progress(jobs.size(), isatty(STDERR_FILENO) != 0);
  for (const std::string &f : failures)
    progress.error(f);

  // The umask is read once, before any thread runs.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t fileMode = 0666 & ~mask;

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> converted{0};
  std::mutex stdoutMutex;
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const Job &job = jobs[i];
      std::string error;
      const auto update = [&](std::uint32_t percent) { progress.update(i, percent); };
      RenderOptions mine = render;
      mine.title = validUtf8(fs::path(job.input).filename().string());
      // The document is rendered into spools as it is read; nothing is
      // written until it has been read to the end without a fault.
      std::unique_ptr<Conversion> conversion =
          isDocumentFormat(format) ? makeDocumentConversion(format, mine, !options.date.empty())
          : format == OutputFormat::Html ? makeHtmlConversion(mine)
                                         : makeTextConversion(mine);
      if (!conversion->read(job.input, error, update)) {
        progress.error(error);
        progress.done(i);
        continue;
      }
      bool ok = true;
      if (job.output.empty()) {
        std::lock_guard lock(stdoutMutex);
        bool written = true;
        ok = conversion->writeTo(
            [&](const char *data, std::size_t size) {
              written = std::fwrite(data, 1, size, stdout) == size;
              return written;
            },
            error);
        ok = ok && std::fflush(stdout) == 0;
        if (!ok && (error.empty() || !written))
          error = "standard output: write failed";
        else if (!ok)
          error = job.input + ": " + error;
      } else {
        OutputFile file;
        ok = file.open(job.output, fileMode, error);
        if (ok) {
          ok = conversion->writeTo(
              [&](const char *data, std::size_t size) { return file.write(data, size); }, error);
          if (!ok)
            error = error.empty() ? file.writeError() : job.input + ": " + error;
          else
            ok = file.commit(error);
        }
      }
      if (ok)
        ++converted;
      else
        progress.error(error);
      progress.done(i);
    }
  };
  const unsigned threads = static_cast<unsigned>(
      std::max<std::size_t>(1, std::min<std::size_t>(options.jobs, jobs.size())));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t)
    pool.emplace_back(work);
  work();
  for (std::thread &t : pool)
    t.join();
  progress.finish();

  const std::size_t failed = total - converted;
  if (toDirectory || total > 1)
    std::fprintf(stderr, "converted %zu of %zu file%s%s\n", converted.load(), total,
                 total == 1 ? "" : "s",
                 failed == 0 ? "" : ("; " + std::to_string(failed) + " failed").c_str());
  return failed == 0 ? 0 : 1;
}

} // namespace xyw::cli
