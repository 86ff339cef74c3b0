// Where each input's output goes in an output folder: the input's name
// with the format's extension, in the folder that mirrors the input's own
// below the folder it was found in (with recursion) or at the top. Names
// that meet are told apart as before: the whole input name plus the
// extension ("report.xyw.html", "report.doc.html"), then a number
// ("a-2.html"). No output takes the name of an input of the run, nor of
// another output, nor of anything already there that is not an earlier
// output of the same document (output_mark.h): the user's own files, a
// link, a folder. Folders are told apart by their device and inode, so a
// link inside the output tree that leads to another of its folders does
// not let two inputs meet on one file.
#pragma once

#include <string>
#include <vector>

#include "batch_inputs.h"

namespace xyw::cli {

struct PlannedOutput {
  std::string path;
  std::string clash; // the name it would have had, when that was taken
};

// `noClobber`: the run leaves existing outputs alone (--no-clobber).
std::vector<PlannedOutput> planOutputs(const std::vector<Input> &inputs, const std::string &root,
                                       bool mirror, const std::string &extension, bool noClobber);

// Whether two paths lead to one file, there or still to be made (through
// links to folders, or as hard links).
bool samePlace(const std::string &a, const std::string &b);

} // namespace xyw::cli
