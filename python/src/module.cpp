// xywreader._xywreader: the extension behind the xywreader package.
#include <pybind11/pybind11.h>

#include "functions.h"
#include "objects.h"

PYBIND11_MODULE(_xywreader, m) {
  namespace py = pybind11;
  m.doc() = "The reader, the host driver and the renderers behind the xywreader package.";
  m.attr("version") = XYW_VERSION;
  // The package must call this before tokens, sections or its own exceptions can be made, since
  // classes() throws a RuntimeError until then.
  m.def("bind", &xyw::python::bind,
        "Takes the package's token, section and exception classes (at import).");
  xyw::python::defineReading(m);
  xyw::python::defineConverting(m);
}
