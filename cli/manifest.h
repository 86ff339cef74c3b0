// The manifest of a run: one JSON object a line (JSON Lines) per input, in
// the order of the inputs, written as the run goes so that an interrupted
// run leaves the lines of the files it finished.
//
//   {"input":"OLD/a.xyw","output":"NEW/a.html","status":"converted",
//    "warnings":[],"bytes":5120,"time":0.004}
//
// status: "converted", "salvaged" (written in part; "error" says why),
// "failed" ("error"), "skipped" ("reason"). bytes: the output's size;
// time: seconds spent on the file. "clash": the name the output would
// have had, when another input or a file already there took it.
#pragma once

#include <cstdio>
#include <map>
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

  // "-" is standard output. On failure `error` names the path.
  bool open(const std::string &path, std::string &error);
  // What open() would say, as far as can be told without opening (a dry
  // run): the file or its folder refuses writing.
  static bool check(const std::string &path, std::string &error);
  bool active() const { return file_ != nullptr; }
  // The entry of input number `index`; lines go out in index order, each
  // once every entry before it is in.
  void add(std::size_t index, const ManifestEntry &entry);
  // False when a write failed; `error` says so.
  bool close(std::string &error);

private:
  std::mutex mutex_;
  std::FILE *file_ = nullptr;
  bool ownsFile_ = false;
  std::string path_;
  std::size_t next_ = 0;
  std::map<std::size_t, std::string> waiting_;
  bool failed_ = false;
};

} // namespace xyw::cli
