// Writing an output file without harm to what is there. A regular file (or
// one still to be made) is written under a temporary name in its folder and
// renamed into place only when it is complete, keeping the mode of the file
// it replaces; a symbolic link is followed, so the file it names is
// replaced and the link stays; a device, a FIFO or any other special file
// is written into as it is, never replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

#include "signal_cleanup.h"

namespace xyw::cli {

struct OutputRules {
  // The mode of a file that did not exist (the umask applied).
  mode_t newMode = 0644;
  // An existing regular file is never replaced: open() fails, with
  // existed() true.
  bool noClobber = false;
  // Files that must not be replaced (the inputs of the run): given the
  // device and inode of the existing target, true to refuse it.
  std::function<bool(dev_t, ino_t)> isProtected;
  // The modification time a regular file gets (when set).
  bool setModified = false;
  struct timespec modified {};
};

class OutputFile {
public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // On failure `error` names the path and the cause.
  bool open(const std::string &path, const OutputRules &rules, std::string &error);
  bool write(const char *data, std::size_t size);
  bool commit(std::string &error);
  // Why the last write failed, naming the path.
  std::string writeError() const;
  // open() found a regular file and the rules keep it.
  bool existed() const { return existed_; }
  // The output is a special file, written into directly.
  bool special() const { return special_; }

private:
  bool flush();

  std::string path_;   // as given, for messages
  std::string target_; // the file replaced: path_ with its links followed
  std::string temp_;   // the temporary beside target_, while it exists
  SignalCleanup held_; // temp_, while it exists
  int fd_ = -1;
  OutputRules rules_;
  mode_t mode_ = 0644;
  bool special_ = false;
  bool existed_ = false;
  std::string buffer_;
  int errno_ = 0;
};

// Whether path names a regular file (through its links) that an output
// would replace: what --no-clobber leaves alone.
bool existingRegularFile(const std::string &path);

} // namespace xyw::cli
