// The output formats of the conversion commands, one descriptor each: the
// command's name, the extension of its files, whether its output is for a
// terminal, and the factory of its conversions. The batch layer
// (convert_batch.h) gives every format the same inputs, output rules,
// manifest and options; a new format is an enum value and a row in
// output_format.cpp.
#pragma once

#include <memory>

#include "convert_render.h"

namespace xyw::cli {

enum class OutputFormat { Text, Html, Odt, Epub, Docx, Pdf };

struct FormatDescriptor {
  OutputFormat format;
  const char *command;   // "text"
  const char *extension; // ".txt"
  // Bytes that a terminal cannot show: standard output on a terminal is
  // refused.
  bool binary;
  // A conversion of one document with these options.
  std::unique_ptr<Conversion> (*make)(OutputFormat format, const RenderOptions &options);
};

const FormatDescriptor &describeFormat(OutputFormat format);

} // namespace xyw::cli
