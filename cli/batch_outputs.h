// Where each input's output goes in an output folder: the input's name
// with the format's extension, in the folder that mirrors the input's own
// below the folder it was found in (with recursion) or at the top. Names
// that meet are told apart as before: the whole input name plus the
// extension ("report.xyw.html", "report.doc.html"), then a number
// ("a-2.html"); and no output takes the name of an input of the run.
#pragma once

#include <string>
#include <vector>

#include "batch_inputs.h"

namespace xyw::cli {

struct PlannedOutput {
  std::string path;
  std::string clash; // the name it would have had, when that was taken
};

std::vector<PlannedOutput> planOutputs(const std::vector<Input> &inputs, const std::string &root,
                                       bool mirror, const std::string &extension);

} // namespace xyw::cli
