// The manifest of a run: one JSON object a line (JSON Lines) per input,
// each line written whole as its input ends (in the order the inputs end,
// which with -j is not always theirs), so that a run ended by a signal
// leaves a line for every file it finished.
//
//   {"input":"OLD/a.xyw","output":"NEW/a.html","status":"converted",
//    "warnings":[],"bytes":5120,"time":0.004}
//
// status: "converted", "salvaged" (written in part; "error" says why),
// "failed" ("error"), "skipped" ("reason"). bytes: the output's size;
// time: seconds spent on the file. "clash": the name the output would
// have had, when another input or a file already there took it. A folder that could not be listed
// is a failed input; what a folder holds that is no file to read (a link
// to a folder, a link to nothing, a FIFO) a skipped one. Names are shown
// as shown_names.h shows them; one that had to be escaped has its exact
// bytes beside it in base64 ("input_base64", "output_base64",
// "clash_base64").
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace xyw::cli {

struct ManifestEntry {
  std::string input;
  std::string output; // empty: none ("-" for standard output)
  std::string status;
  std::vector<std::string> warnings;
  std::string error;  // failed, salvaged
  std::string reason; // skipped
  std::string clash;
  std::uint64_t bytes = 0;
  double seconds = 0;
};

class Manifest {
public:
  Manifest() = default;
  ~Manifest();
  Manifest(const Manifest &) = delete;
  Manifest &operator=(const Manifest &) = delete;

  // "-" is standard output. On failure `error` names the path and why.
  bool open(const std::string &path, std::string &error);
  // What open() would say, as far as can be told without opening (a dry
  // run): the file or its folder refuses writing.
  static bool check(const std::string &path, std::string &error);
  // Writes the entry's line at once, in one write.
  void add(const ManifestEntry &entry);
  // False when a write failed; `error` then names the path and the cause.
  bool close(std::string &error);

private:
  std::mutex mutex_;
  int fd_ = -1;
  bool ownsFile_ = false;
  std::string path_;
  int writeError_ = 0; // the errno of the first write that failed
};

} // namespace xyw::cli
