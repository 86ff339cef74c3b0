#include "batch_outputs.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <tuple>

#include <sys/stat.h>

#include "output_mark.h"

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

// Where a path leads, there or still to be made: the device and inode of
// the deepest part of it that exists, and the names below that. Two paths
// that reach one folder or file through links (or hard links) have one
// place.
struct Place {
  dev_t device = 0;
  ino_t inode = 0;
  std::string below; // "/deep/a.txt"
  bool operator<(const Place &o) const {
    return std::tie(device, inode, below) < std::tie(o.device, o.inode, o.below);
  }
  bool operator==(const Place &o) const {
    return device == o.device && inode == o.inode && below == o.below;
  }
};

Place placeOf(const fs::path &path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec)
    p = path;
  p = p.lexically_normal();
  if (!p.has_filename() && p != p.root_path())
    p = p.parent_path(); // "out/" is "out"
  std::string below;
  for (;;) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0)
      return {st.st_dev, st.st_ino, below};
    const fs::path parent = p.parent_path();
    if (parent == p)
      return {0, 0, p.string() + below};
    // Built piece by piece: GCC 12 at -O3 takes "/" + std::string for an
    // overlapping copy (a false -Wrestrict).
    std::string part = "/";
    part += p.filename().string();
    part += below;
    below = std::move(part);
    p = parent;
  }
}

// Whether an output with `mark` may take the name: nothing is there, or an
// earlier output of the same document. A name that cannot be looked at
// (its folder is a file, or closed to us) is left to the writing, which
// says why it fails. Where no file can carry a mark, --no-clobber takes a
// file there for an earlier output, which the run then leaves alone, so
// that a stopped run is taken up again there too.
bool freeFor(const fs::path &path, const std::string &mark, bool noClobber) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || isOutputOf(path.string(), mark))
    return true;
  return noClobber && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         !keepsMarks(path.string());
}

} // namespace

bool samePlace(const std::string &a, const std::string &b) { return placeOf(a) == placeOf(b); }

std::vector<PlannedOutput> planOutputs(const std::vector<Input> &inputs, const std::string &root,
                                       bool mirror, const std::string &extension, bool noClobber) {
  // The folder of each output, and the stems that meet in each folder.
  std::vector<fs::path> folders;
  std::map<Place, std::map<std::string, int>> stems; // folder -> stem -> count
  std::vector<Place> folderPlaces;
  for (const Input &in : inputs) {
    const fs::path relative(in.relative);
    fs::path folder(root);
    if (mirror && !in.named)
      folder /= relative.parent_path();
    folders.push_back(folder);
    folderPlaces.push_back(placeOf(folder));
    ++stems[folderPlaces.back()][relative.stem().string()];
  }
  // Places that no output may take: the inputs themselves, and then each
  // output planned.
  std::set<Place> taken;
  for (const Input &in : inputs)
    if (!in.standardInput)
      taken.insert(placeOf(in.path));

  std::vector<PlannedOutput> planned;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Input &in = inputs[i];
    const std::string mark = sourceMark(in.path, in.standardInput);
    const auto takenName = [&](const std::string &candidate) {
      const fs::path path = folders[i] / candidate;
      return taken.count(placeOf(path)) != 0 || !freeFor(path, mark, noClobber);
    };
    const fs::path relative(in.relative);
    std::string stem = relative.stem().string();
    const bool stemsMeet = stems[folderPlaces[i]][stem] > 1;
    std::string name = stemsMeet ? relative.filename().string() : stem;
    if (name.empty())
      name = "document";
    const std::string plain = stem.empty() ? "document" + extension : stem + extension;
    std::string candidate = name + extension;
    if (takenName(candidate) && !stemsMeet && !relative.extension().empty()) {
      // The name is an input's ("letter.txt" itself) or the user's: the
      // whole name is kept ("letter.txt.txt", "letter.xyw.txt").
      name = relative.filename().string();
      candidate = name + extension;
    }
    for (int k = 2; takenName(candidate); ++k)
      candidate = name + "-" + std::to_string(k) + extension;
    taken.insert(placeOf(folders[i] / candidate));
    PlannedOutput out;
    out.path = (folders[i] / candidate).string();
    if (candidate != plain)
      out.clash = plain;
    planned.push_back(std::move(out));
  }
  return planned;
}

} // namespace xyw::cli
