/*
 * Turns command-line arguments into a flat list of inputs, walking the folders among them and
 * noting what was passed over and why. Standard input and files named outright go straight into
 * the list; a folder goes through one walker, shared by all arguments, which lists, sorts and
 * filters each level and appends to the same result. Selection rules such as patterns, hidden
 * names and skipped paths act only inside walked folders. A separate check finds arguments that
 * would read the same pipe or standard input twice.
 */
#include "batch_inputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "descriptor_path.h"
#include "output_mark.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

// Device and inode together name a file however its path is spelled, so "out", "./out" and a link
// to it compare equal. When known is false the numbers mean nothing and must not be compared.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
};

Identity identify(const std::string &path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return {};
  return {st.st_dev, st.st_ino, true};
}

// An empty list matches nothing, so a caller that wants "no patterns" to mean "take all" has to
// test for that first.
bool anyMatches(const std::vector<std::string> &patterns, const std::string &name,
                const std::string &relative) {
  for (const std::string &p : patterns)
    if (globMatches(p, name, relative))
      return true;
  return false;
}

// Keeps references to the selection and the result, so both must outlive it. The paths to skip are
// identified once, at construction; one that does not exist by then is never skipped.
class Walker {
public:
  Walker(const InputSelection &selection, CollectedInputs &out)
      : selection_(selection), out_(out), skip_(identify(selection.skipDirectory)),
        skipFile_(identify(selection.skipFile)) {}

  void walk(const fs::path &root) {
    // Inputs from earlier arguments are already in the list, so only growth past this count shows
    // that this folder gave something.
    const std::size_t found = out_.inputs.size();
    std::vector<std::string> folders;
    if (!walkDirectory(root, root, "", folders) || out_.inputs.size() > found || folders.empty())
      return;
    // Without recursion a folder of folders would give nothing, silently.
    std::string names;
    // Seven folders a to g give "a, b, c, d, e, ...".
    for (std::size_t i = 0; i < folders.size() && i < 5; ++i)
      names += (i == 0 ? "" : ", ") + folders[i];
    if (folders.size() > 5)
      names += ", ...";
    out_.passedOver.push_back({root.string(),
                               "no files to take at the top of the folder, only folders (" + names +
                                   "); -r takes the files in them",
                               true});
  }

private:
  // Not entered, not read: a link to a folder, a link to nothing, a FIFO,
  // a socket, a device. The reason, or empty for a file or a folder.
  static std::string notTaken(const fs::directory_entry &entry, bool &directory, bool &file,
                              bool &folderLink) {
    std::error_code ec;
    const fs::file_status own = entry.symlink_status(ec);
    const fs::file_status target = entry.status(ec);
    const bool link = fs::is_symlink(own);
    // Folders are entered only as themselves, never through a link, so
    // a link cannot lead the walk round in a circle.
    directory = fs::is_directory(own);
    // Tested on the target, so a link to a regular file is taken like the file itself.
    file = fs::is_regular_file(target);
    folderLink = link && fs::is_directory(target);
    if (directory || file)
      return {};
    if (link && !fs::exists(target))
      return "a symbolic link to nothing";
    if (folderLink)
      return "a symbolic link to a folder, not followed";
    if (fs::is_fifo(target))
      return "a FIFO, not read";
    if (fs::is_socket(target))
      return "a socket, not read";
    if (fs::is_block_file(target) || fs::is_character_file(target))
      return "a device, not read";
    return "neither a file nor a folder";
  }

  // False when the folder cannot be listed. `folders`: the subfolders it
  // would enter with recursion, when it has none.
  bool walkDirectory(const fs::path &root, const fs::path &dir, const std::string &prefix,
                     std::vector<std::string> &folders) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
      out_.passedOver.push_back({dir.string(), "cannot list the folder: " + ec.message(), true});
      return false;
    }
    struct Entry {
      std::string name;
      bool directory;
      bool folderLink;
      std::string notTaken; // why the entry gives no input, when it gives none
    };
    // The folder is read to its end before any entry is handled, so a listing that fails halfway
    // adds no inputs from it.
    std::vector<Entry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      bool directory = false, file = false, folderLink = false;
      std::string why = notTaken(*it, directory, file, folderLink);
      entries.push_back({it->path().filename().string(), directory, folderLink, std::move(why)});
      if (ec)
        break;
    }
    // A failed increment also moves the iterator to the end, so this test is what tells a broken
    // listing from a finished one.
    if (ec) {
      out_.passedOver.push_back({dir.string(), "cannot list the folder: " + ec.message(), true});
      return false;
    }
    // The iterator's order is unspecified; sorting by name gives the same input order on every
    // run.
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.name < b.name; });
    for (const Entry &e : entries) {
      if (!selection_.hidden && e.name[0] == '.')
        continue;
      const std::string relative = prefix.empty() ? e.name : prefix + "/" + e.name;
      // Comes before the folder case, so excluding a folder drops all below it. Include patterns
      // are tested later and never keep a folder from being entered.
      if (anyMatches(selection_.exclude, e.name, relative))
        continue;
      const fs::path path = dir / e.name;
      if (e.directory) {
        const Identity id = identify(path.string());
        if (skip_.known && id.known && id.device == skip_.device && id.inode == skip_.inode)
          continue;
        if (!selection_.recursive) {
          folders.push_back(e.name);
          continue;
        }
        std::vector<std::string> ignored;
        // The result can be dropped: a subfolder that cannot be listed has already been noted, and
        // its siblings are still walked.
        walkDirectory(root, path, relative, ignored);
        continue;
      }
      // A link to a folder is a folder that is not entered; without
      // recursion none is, and that is no news.
      if (e.folderLink) {
        if (selection_.recursive)
          out_.passedOver.push_back({path.string(), e.notTaken, false});
        continue;
      }
      // Tested before the entry's kind, so a FIFO or dead link that no include pattern asks for is
      // not reported.
      if (!selection_.include.empty() && !anyMatches(selection_.include, e.name, relative))
        continue;
      if (!e.notTaken.empty()) {
        out_.passedOver.push_back({path.string(), e.notTaken, false});
        continue;
      }
      if (skipFile_.known) {
        const Identity id = identify(path.string());
        if (id.known && id.device == skipFile_.device && id.inode == skipFile_.inode)
          continue;
      }
      // What an earlier run wrote here ("letter.txt.txt") is not converted
      // again.
      if (carriesMark(path.string()))
        continue;
      Input input;
      input.path = path.string();
      input.display = input.path;
      input.relative = relative;
      out_.inputs.push_back(std::move(input));
    }
    return true;
  }

  const InputSelection &selection_;
  CollectedInputs &out_;
  Identity skip_;
  Identity skipFile_;
};

} // namespace

bool globMatches(const std::string &pattern, const std::string &name, const std::string &relative) {
  const bool path = pattern.find('/') != std::string::npos;
  return ::fnmatch(pattern.c_str(), path ? relative.c_str() : name.c_str(),
                   (path ? FNM_PATHNAME : 0) | FNM_CASEFOLD) == 0;
}

// Returns the message for the first clash, or an empty string when there is none.
std::string streamNamedTwice(const std::vector<std::string> &arguments) {
  struct Stream {
    const std::string *argument;
    bool standardInput;
    bool known; // st holds what it is
    struct stat st;
  };
  std::vector<Stream> seen;
  for (const std::string &arg : arguments) {
    Stream s{&arg, arg == "-" || namedDescriptor(arg) == STDIN_FILENO, false, {}};
    s.known = (s.standardInput ? ::fstat(STDIN_FILENO, &s.st) : ::stat(arg.c_str(), &s.st)) == 0;
    // A file or a device can be read again; what comes down a pipe cannot.
    if (!s.standardInput && !(s.known && (S_ISFIFO(s.st.st_mode) || S_ISSOCK(s.st.st_mode))))
      continue;
    for (const Stream &earlier : seen) {
      if (s.standardInput && earlier.standardInput)
        return arg + ": standard input can be read only once";
      // Also catches one pipe reached under two names, or once as standard input and once by path.
      if (s.known && earlier.known && s.st.st_dev == earlier.st.st_dev &&
          s.st.st_ino == earlier.st.st_ino)
        return arg +
               (arg == *earlier.argument ? ": named twice"
                                         : ": the same pipe as " + *earlier.argument) +
               "; a pipe can be read only once";
    }
    seen.push_back(s);
  }
  return {};
}

CollectedInputs collectInputs(const std::vector<std::string> &arguments,
                              const InputSelection &selection) {
  CollectedInputs out;
  Walker walker(selection, out);
  for (const std::string &arg : arguments) {
    if (arg == "-") {
      Input input;
      input.path = "-";
      input.display = "standard input";
      input.relative = "stdin";
      input.named = true;
      input.standardInput = true;
      out.inputs.push_back(std::move(input));
      continue;
    }
    std::error_code ec;
    // Follows links, so a linked folder named as an argument is walked, though links met inside it
    // are not. On an error this is false, and a missing path becomes an input instead of vanishing
    // here.
    if (fs::is_directory(arg, ec)) {
      out.sawDirectory = true;
      walker.walk(arg);
      continue;
    }
    Input input;
    input.path = arg;
    input.display = arg;
    // Only the last part is kept: "a/x.txt" and "b/x.txt" both become "x.txt", so this is not
    // unique across inputs.
    input.relative = fs::path(arg).filename().string();
    input.named = true;
    out.inputs.push_back(std::move(input));
  }
  return out;
}

} // namespace xyw::cli
