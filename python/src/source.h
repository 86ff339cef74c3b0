// A file opened for reading as xyw opens it (host/document_source.h:
// copied first when it cannot be read in place, a pipe, a device, a
// process substitution) and, when asked, looked at to tell whether it is a
// document.
#pragma once

#include <optional>
#include <string>

#include "content_check.h"
#include "document_source.h"

namespace xyw::python {

// Opens the file at path ("-" is a file of that name here, not standard
// input). False when it cannot be read at all (source.failure() says
// why), or, with `check`, when its first bytes show that it is no document
// (`notDocument` says what it looks like). A sample that cannot be read is
// left to the reading, which says why.
bool openSource(host::FileSource &source, const std::string &path, bool check,
                std::optional<host::ContentCheck> &notDocument);

} // namespace xyw::python
