// Writing an output file without harm to what is there. A regular file (or
// one still to be made) is written under a temporary name in its folder and
// renamed into place only when it is complete, keeping the mode of the file
// it replaces, and carrying the mark of the document it was made from
// (output_mark.h); a symbolic link is followed, so the file it names is
// replaced and the link stays; a device, a FIFO or any other special file
// is written into as it is, never replaced, and so is one of the tool's
// own descriptors (/dev/stdout, /dev/fd/N), through the descriptor itself.
// In an output folder only an earlier output of the same document is
// replaced: anything else there is left alone.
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
  // The mark the file carries; empty: none.
  std::string mark;
  // The path lies in an output folder, not named by the user: a file
  // there is replaced only when it is an output of the document `mark`
  // names, and a new one never takes the place of a file that appeared
  // meanwhile. Special files there are not written into.
  bool ownOnly = false;
};

class OutputFile {
public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  // On failure `error` names the path and the cause.
  bool open(const std::string &path, const OutputRules &rules, std::string &error);
  // What open() would decide, making and writing nothing (a dry run).
  bool check(const std::string &path, const OutputRules &rules, std::string &error);
  bool write(const char *data, std::size_t size);
  bool commit(std::string &error);
  // Why the last write failed, naming the path.
  std::string writeError() const;
  // open() found a regular file and the rules keep it.
  bool existed() const { return existed_; }
  // The output is a special file, written into directly.
  bool special() const { return special_; }
  // Why the mark could not be set (0: it was, or none was asked for).
  int markError() const { return markError_; }

private:
  bool decide(const std::string &path, const OutputRules &rules, std::string &error);
  bool flush();

  std::string path_;         // as given, for messages
  std::string target_;       // the file replaced: path_ with its links followed
  std::string temp_;         // the temporary beside target_, while it exists
  host::SignalCleanup held_; // temp_, while it exists
  int fd_ = -1;
  int descriptor_ = -1; // the tool's own descriptor the path names
  OutputRules rules_;
  mode_t mode_ = 0644;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  bool replaces_ = false; // an existing regular file is replaced
  bool special_ = false;
  bool existed_ = false;
  std::string buffer_;
  int errno_ = 0;
  int markError_ = 0;
};

// Whether path names a regular file (through its links) that an output
// would replace: what --no-clobber leaves alone.
bool existingRegularFile(const std::string &path);

} // namespace xyw::cli
