// A file made ready for reading, as xyw makes it: copied first when it
// cannot be read in place (a pipe, a device, a process substitution), and
// looked at to tell whether it is a document.
#pragma once

#include <optional>
#include <string>

#include "content_check.h"
#include "input_copy.h"

namespace xyw::python {

// Why a file was not read: the copy it needed failed, or its first bytes
// show that it is no document.
struct Refusal {
  std::string copyError; // names the path
  std::optional<host::ContentCheck> notDocument;
  explicit operator bool() const { return !copyError.empty() || notDocument.has_value(); }
};

class Source {
public:
  // False (refusal.copyError) when the file needed a copy and it failed.
  bool prepare(const std::string &path, Refusal &refusal);
  // The file to read: the path, or its copy.
  const std::string &readable() const { return copy_.path().empty() ? path_ : copy_.path(); }
  bool copied() const { return !copy_.path().empty(); }
  // With `check`, false (refusal.notDocument) when the first bytes show
  // that the file is no document. A sample that cannot be read is left to
  // the reading, which says why.
  bool admit(bool check, Refusal &refusal) const;

private:
  std::string path_;
  cli::InputCopy copy_;
};

// The first bytes of a file, as many as the content check looks at, and
// whether they are all of it; false with errno's value when it cannot be
// read.
bool readSample(const std::string &path, std::string &head, bool &whole, int &errorNumber);

} // namespace xyw::python
