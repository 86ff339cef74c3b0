// A file made ready for reading, as xyw makes it: copied first when it
// cannot be read in place (a pipe, a device, a process substitution), and
// looked at to tell whether it is a document.
#pragma once

#include <optional>
#include <string>

#include "content_check.h"
#include "input_copy.h"

namespace xyw::python {

class Source {
public:
  // False with `error` (naming path) when the file needed a copy and it
  // failed.
  bool prepare(const std::string &path, std::string &error);
  // The file to read: the path, or its copy.
  const std::string &readable() const { return copy_.path().empty() ? path_ : copy_.path(); }
  bool copied() const { return !copy_.path().empty(); }
  // What the first bytes look like; nothing when they cannot be read (the
  // reading then says why).
  std::optional<host::ContentCheck> check() const;

private:
  std::string path_;
  cli::InputCopy copy_;
};

// The first bytes of a file, as many as the content check looks at, and
// whether they are all of it; false with errno's value when it cannot be
// read.
bool readSample(const std::string &path, std::string &head, bool &whole, int &errorNumber);

} // namespace xyw::python
