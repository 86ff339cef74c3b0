// What the extension offers the package; xywreader/__init__.py wraps each
// function in the public one of its name. Every function takes the file's
// name as bytes and the path object the caller gave (for the exceptions).
#pragma once

#include <pybind11/pybind11.h>

namespace xyw::python {

namespace py = pybind11;

// tokens(path, given, check): an iterator of the document's tokens, read
// one fill call at a time; read(path, given, check): (main tokens,
// [(number, format, tokens)], [(section, tokens, from page)], font names).
void defineReading(py::module_ &m);

// convert(path, given, format, date, placeholders, salvage, check,
// directory, title): (output, [warnings], the salvaged ReadError or None);
// probe(path, given): the content check as a dict.
void defineConverting(py::module_ &m);

} // namespace xyw::python
