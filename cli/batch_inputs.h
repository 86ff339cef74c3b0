// The files a conversion run reads: those named on the command line, "-"
// for standard input, and the files found in named folders (at their top
// level, or the whole tree with recursion), chosen by glob patterns, hidden
// names left out unless asked for, the run's own output folder and the
// tool's earlier outputs never taken.
#pragma once

#include <string>
#include <vector>

namespace xyw::cli {

struct Input {
  std::string path;     // as given or found; "-" for standard input
  std::string display;  // for messages: the path, or "standard input"
  std::string relative; // below the folder it was found in ("a/b.xyw"); a named file's name
  bool named = false;   // given on the command line, not found in a folder
  bool standardInput = false;
};

struct InputSelection {
  bool recursive = false;
  bool hidden = false;
  // Glob patterns. One without "/" matches a file's or folder's name, one
  // with "/" its path below the named folder; letters match in either case
  // (DOS wrote names in capitals). Excludes prune folders too; files named
  // on the command line are taken whatever the patterns say.
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  // A folder never walked: the output folder of the run, when it exists;
  // and a file never taken from a folder: the run's manifest.
  std::string skipDirectory;
  std::string skipFile;
};

// What a folder holds that gives no input (a link to a folder, a link to
// nothing, a FIFO, a socket, a device), and a folder that gives none it
// should: one that cannot be listed, or, without recursion, one that holds
// only folders. Hidden and excluded names are the user's choice and are
// not among them.
struct PassedOver {
  std::string path;
  std::string reason;  // "a symbolic link to a folder, not followed"
  bool failed = false; // a folder that gave no input it should have
};

struct CollectedInputs {
  std::vector<Input> inputs;
  std::vector<PassedOver> passedOver; // in the order met
  bool sawDirectory = false;
};

// Folders are listed in name order, depth first. A file in a folder that
// the tool wrote (it carries the mark of output_mark.h) is no input.
CollectedInputs collectInputs(const std::vector<std::string> &arguments,
                              const InputSelection &selection);

// A stream named twice among the arguments (standard input as "-" and as
// /dev/stdin, one pipe or FIFO by two names), which only the first
// reading would get: the line that says so, naming the second; empty when
// there is none.
std::string streamNamedTwice(const std::vector<std::string> &arguments);

// Whether a glob pattern matches, in the sense above.
bool globMatches(const std::string &pattern, const std::string &name, const std::string &relative);

} // namespace xyw::cli
