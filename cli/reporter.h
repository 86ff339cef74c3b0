// Everything the tool tells its user, and what a command prints as its
// own output: error lines ("xyw: ..."), warnings, with -v a line per file,
// the summary, the progress bar of a conversion run. Names from outside
// in a line are shown as shown_names.h shows them. The bar is drawn only
// on a terminal that receives nothing else of the run (no document, no
// manifest), and cleared before any line is printed, so that a line never
// lands inside it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xyw::cli {

class Reporter {
public:
  // A command's, which draws no bar.
  Reporter() : Reporter(0, false) {}
  // A conversion run's. `bar`: draw the progress bar on standard error;
  // `files`: how many the bar counts.
  Reporter(std::size_t files, bool bar);

  // The bar belongs on standard error when that is a terminal and none of
  // the run's destinations ("-": standard output; a path; "": none) is
  // that terminal, or the controlling terminal (/dev/tty).
  static bool barWanted(const std::vector<std::string> &destinations);

  void update(std::size_t file, unsigned percent);
  void done(std::size_t file);
  // "xyw: <line>" on standard error.
  void error(const std::string &line);
  // A line as it stands, on standard error or standard output.
  void line(const std::string &line, std::FILE *stream = stderr);
  // A command's own output on standard output (dump's tokens), as it
  // stands and unflushed; false when the write failed. A command that
  // prints so draws no bar.
  bool print(std::string_view text);
  // Flushes the output; false, with `errorNumber`, when a write of it failed.
  bool endOutput(int &errorNumber);
  // Clears the bar for good.
  void finish();

private:
  void clear();
  void draw();

  std::mutex mutex_;
  std::vector<unsigned> percents_;
  std::size_t done_ = 0;
  bool enabled_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace xyw::cli
