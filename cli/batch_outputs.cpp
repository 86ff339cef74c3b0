/*
 * Plans one output path per input, in the order of the inputs, without creating anything. A first
 * pass picks each folder and counts the stems that meet there; a second picks names, testing
 * candidates against the set of paths taken, which starts with the inputs and grows with each
 * choice. Both passes compare paths in the form that normal gives.
 */
#include "batch_outputs.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

// Works on the text of the path, so an output need not exist yet; links are not resolved.
std::string normal(const fs::path &p) {
  std::error_code ec;
  fs::path absolute = fs::absolute(p, ec);
  return (ec ? p : absolute).lexically_normal().string();
}

} // namespace

std::vector<PlannedOutput> planOutputs(const std::vector<Input> &inputs, const std::string &root,
                                       bool mirror, const std::string &extension) {
  // The folder of each output, and the stems that meet in each folder.
  std::vector<fs::path> folders;
  std::map<std::string, std::map<std::string, int>> stems; // folder -> stem -> count
  for (const Input &in : inputs) {
    const fs::path relative(in.relative);
    fs::path folder(root);
    if (mirror && !in.named)
      folder /= relative.parent_path();
    folders.push_back(folder);
    ++stems[normal(folder)][relative.stem().string()];
  }
  // Paths that no output may take: the inputs themselves.
  std::set<std::string> taken;
  for (const Input &in : inputs)
    if (!in.standardInput)
      taken.insert(normal(in.path));

  std::vector<PlannedOutput> planned;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const fs::path relative(inputs[i].relative);
    const std::string folder = normal(folders[i]);
    std::string stem = relative.stem().string();
    // The counts are complete by now, so the first of the inputs that meet gets the longer name
    // too.
    const bool stemsMeet = stems[folder][stem] > 1;
    std::string name = stemsMeet ? relative.filename().string() : stem;
    if (name.empty())
      name = "document";
    const std::string plain = stem.empty() ? "document" + extension : stem + extension;
    std::string candidate = name + extension;
    if (taken.count(normal(folders[i] / candidate)) != 0 && !stemsMeet &&
        !relative.extension().empty()) {
      // "letter.txt" is itself an input: its text goes to "letter.txt.txt".
      name = relative.filename().string();
      candidate = name + extension;
    }
    // Two inputs named x.xyw bound for one folder as .html: the first takes x.xyw.html, the second
    // finds it taken and gets x.xyw-2.html.
    for (int k = 2; taken.count(normal(folders[i] / candidate)) != 0; ++k)
      candidate = name + "-" + std::to_string(k) + extension;
    taken.insert(normal(folders[i] / candidate));
    PlannedOutput out;
    out.path = (folders[i] / candidate).string();
    if (candidate != plain)
      out.clash = plain;
    planned.push_back(std::move(out));
  }
  return planned;
}

} // namespace xyw::cli
