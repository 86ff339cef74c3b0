// The output formats, one row each (output_format.h says what a row
// holds): text and html always, odt, epub, docx and pdf in builds with the
// librevenge interface.
#pragma once

#include <span>
#include <string_view>

#include "output_format.h"

namespace xyw::render {

// Every format of this build, in the order the help lists them.
std::span<const OutputFormat> outputFormats();

// The format of this name, or null.
const OutputFormat *findFormat(std::string_view name);

} // namespace xyw::render
