/*
 * Builds Python exception objects and leaves raising them to a separate step, so that a failure
 * can also be handed back as a value, as convert() does for a salvaged reading. failureObject()
 * sorts by cause: opening failures become an OSError, a copy or read error a plain Error, and the
 * rest a ReadError with details. Python objects are made throughout, so the GIL must be held.
 */
#include "failures.h"

#include <cerrno>
#include <cstring>

#include "objects.h"

namespace xyw::python {

namespace {

using namespace pybind11::literals;
using Cause = host::DocumentFailure::Cause;

} // namespace

py::object osErrorObject(int errorNumber, const py::object &given) {
  // PyExc_OSError is a borrowed reference, so the wrapper takes a reference of its own for the
  // call.
  return py::reinterpret_borrow<py::object>(PyExc_OSError)(errorNumber, std::strerror(errorNumber),
                                                           given);
}

py::object errorObject(const std::string &message, const py::object &given) {
  return classes().error(fsString(message), given);
}

py::object notADocumentObject(const host::ContentCheck &check, const std::string &path,
                              const py::object &given) {
  const std::string message =
      path + ": not a document (" + check.reason + "); check=False reads it anyway";
  return classes().notADocument(fsString(message), given, host::contentKindName(check.kind),
                                py::str(check.reason));
}

py::object failureObject(const host::DocumentFailure &failure, const std::string &path,
                         const py::object &given) {
  switch (failure.cause) {
  case Cause::Missing:
    return osErrorObject(ENOENT, given);
  case Cause::Directory:
    return osErrorObject(EISDIR, given);
  case Cause::Inaccessible:
  case Cause::CannotOpen:
    return osErrorObject(failure.errorNumber, given);
  case Cause::CannotCopy:
  case Cause::ReadError:
    return errorObject(failure.describe(path), given);
  default:
    break;
  }
  py::object section = py::none();
  py::object percent = py::none();
  py::object offset = py::none();
  py::object mnemonic = py::none();
  // The comparison relies on the order of the Cause values; a cause before Unopened leaves all
  // four details None.
  if (failure.cause >= Cause::Unopened) {
    section = sectionObject(failure.reading.section);
    if (failure.reading.opened)
      percent = py::int_(failure.reading.percent);
    const host::FailureReason &reason = failure.reading.failure;
    // Offset 0 without a mnemonic counts as no place and stays None; with a mnemonic, 0 is
    // reported as an offset.
    if (reason.known && (reason.offset != 0 || !reason.mnemonic.empty()))
      offset = py::int_(reason.offset);
    if (reason.known && !reason.mnemonic.empty())
      mnemonic = py::str(host::decodeToUtf8(host::Encoding::Windows1252, reason.mnemonic));
  }
  return classes().readError(fsString(failure.describe(path)), given, "kind"_a = failure.kind(),
                             "section"_a = section, "percent"_a = percent, "offset"_a = offset,
                             "mnemonic"_a = mnemonic);
}

void raise(const py::object &exception) {
  // PyErr_SetObject takes its own references, so the caller's object may go; error_already_set
  // then picks up the error just set.
  PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(exception.ptr())), exception.ptr());
  throw py::error_already_set();
}

} // namespace xyw::python
