// What went wrong, as the package's exceptions: a file that cannot be
// opened is the standard OSError (FileNotFoundError, IsADirectoryError,
// PermissionError, ...), one that is no document a NotADocumentError, a
// reading that did not complete a ReadError worded as xyw words it, and a
// copy that could not be made an Error.
//
// `path` is the file's name as bytes (for messages), `given` the path
// object the caller gave (the exceptions' path and filename).
#pragma once

#include <string>

#include <pybind11/pybind11.h>

#include "content_check.h"
#include "failure_text.h"

namespace xyw::python {

namespace py = pybind11;

// The exception a failure is (not raised).
py::object failureObject(const host::DocumentFailure &failure, const std::string &path,
                         const py::object &given);
// Error(message, path).
py::object errorObject(const std::string &message, const py::object &given);
// NotADocumentError for a content check that says no.
py::object notADocumentObject(const host::ContentCheck &check, const std::string &path,
                              const py::object &given);
// OSError(errno, strerror, filename): Python picks the subclass.
py::object osErrorObject(int errorNumber, const py::object &given);

// Raises an exception object.
[[noreturn]] void raise(const py::object &exception);

} // namespace xyw::python
