// The output formats, one row each (output_format.h says what a row
// holds): text and html always, odt, epub, docx and pdf in builds with the
// librevenge interface.
#pragma once

#include <span>

#include "output_format.h"

namespace xyw::render {

// Every format of this build, in the order the help lists them.
std::span<const OutputFormat> outputFormats();

} // namespace xyw::render
