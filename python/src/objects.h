// The Python objects the module makes: the classes of the package's pure
// Python side (tokens, sections, exceptions), which the package hands over
// once at import, and the token objects built from the decoder's tokens.
#pragma once

#include <pybind11/pybind11.h>

#include "driver.h"
#include "encodings.h"
#include "host_kit.h"
#include "token_model.h"

namespace xyw::python {

namespace py = pybind11;

struct Classes {
  py::tuple kinds; // one class per token kind, in the order of host::TokenValue
  py::object tabStop;
  py::object section;
  py::object error;
  py::object notADocument;
  py::object readError;
};

// Takes the classes (checks that every token class has its kind's code).
void bind(py::tuple kinds, py::object tabStop, py::object section, py::object error,
          py::object notADocument, py::object readError);
// The classes bind() took; a RuntimeError when the package has not called it.
const Classes &classes();

// A Section object.
py::object sectionObject(const host::Section &section);

// A token object. `encoding` is the one its text is in (see TextEncodings);
// `fonts` names Font tokens.
py::object tokenObject(const host::Token &token, const py::object &section, host::Encoding encoding,
                       const host::FontTable &fonts);

// What a Text token's bytes show: the encoding of the font in use, as the
// renderers take it. The main text starts in Windows-1252; a header or
// footer starts in the font of the document's default formatting (the main
// text's first Font).
class TextEncodings {
public:
  void beginSection(const host::Section &section);
  // The encoding of this token's text, after a Font has been taken in.
  host::Encoding token(const host::Token &token, const host::FontTable &fonts);

private:
  bool main_ = true;
  bool defaultSeen_ = false;
  host::Encoding default_ = host::Encoding::Windows1252;
  host::Encoding current_ = host::Encoding::Windows1252;
};

// Bytes as a Python str: a file name or a message holding one, decoded as
// os.fsdecode() does, so that a path reads back as it was given.
py::str fsString(const std::string &bytes);

} // namespace xyw::python
