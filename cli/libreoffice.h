// LibreOffice's headless converter, run over many documents at once: the
// program is started without a shell (its arguments a vector, the
// documents under names of our own in a private folder), in a worker's
// own profile so that runs go side by side, in a process group of its own
// that is killed when it hangs or the tool ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace xyw::cli {

class OfficeFolder;

// The path of LibreOffice's soffice on PATH, or "".
std::string findSoffice();

struct OfficeRun {
  enum class End {
    Finished,   // it ended by itself with a status
    Hung,       // no document done within the time limit: killed
    Crashed,    // ended by a signal
    NotStarted, // could not be run
  };
  End end = End::NotStarted;
  // For each document: whether its result is there and whole.
  std::vector<bool> converted;
  // What to say about a document it did not convert ("LibreOffice could
  // not convert the document to docx: ...").
  std::string account;
};

// Converts `documents` (ODT files named N.odt, N distinct) in the folder of
// `worker` of `folder` to `format` ("docx" or "pdf") in one run; the result
// of N.odt is resultPath(folder of outputs, N.odt, format). LibreOffice is
// ended when `limit` passes without another document done. `done(k)`:
// the result of documents[k] has begun (called in order).
OfficeRun runLibreOffice(const OfficeFolder &folder, unsigned worker, const std::string &format,
                         const std::vector<std::string> &documents, const std::string &outputs,
                         std::chrono::seconds limit, const std::function<void(std::size_t)> &done);

// Where LibreOffice writes the result of `document` in `outputs`.
std::string resultPath(const std::string &outputs, const std::string &document,
                       const std::string &format);

} // namespace xyw::cli
