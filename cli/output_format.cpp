#include "output_format.h"

#include <cstdlib>

namespace xyw::cli {

namespace {

std::unique_ptr<Conversion> makeRendered(OutputFormat format, const RenderOptions &options) {
  return format == OutputFormat::Html ? makeHtmlConversion(options) : makeTextConversion(options);
}

constexpr FormatDescriptor kFormats[] = {
    {OutputFormat::Text, "text", ".txt", false, &makeRendered},
    {OutputFormat::Html, "html", ".html", false, &makeRendered},
};

} // namespace

const FormatDescriptor &describeFormat(OutputFormat format) {
  for (const FormatDescriptor &d : kFormats)
    if (d.format == format)
      return d;
  std::abort(); // every format has its row
}

} // namespace xyw::cli
