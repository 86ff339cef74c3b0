#include "output_format.h"

#include <cstdlib>

#include "convert_office.h"

namespace xyw::cli {

namespace {

std::unique_ptr<Conversion> makeRendered(OutputFormat format, const RenderOptions &options) {
  return format == OutputFormat::Html ? makeHtmlConversion(options) : makeTextConversion(options);
}

// Date fields in these stay fields (showing the day the document is opened)
// unless a date was chosen.
std::unique_ptr<Conversion> makeOffice(OutputFormat format, const RenderOptions &options) {
  return makeDocumentConversion(format, options, options.fixedDate);
}

constexpr FormatDescriptor kFormats[] = {
    {OutputFormat::Text, "text", ".txt", false, &makeRendered},
    {OutputFormat::Html, "html", ".html", false, &makeRendered},
    {OutputFormat::Odt, "odt", ".odt", true, &makeOffice},
    {OutputFormat::Epub, "epub", ".epub", true, &makeOffice},
    {OutputFormat::Docx, "docx", ".docx", true, &makeOffice},
    {OutputFormat::Pdf, "pdf", ".pdf", true, &makeOffice},
};

} // namespace

const FormatDescriptor &describeFormat(OutputFormat format) {
  for (const FormatDescriptor &d : kFormats)
    if (d.format == format)
      return d;
  std::abort(); // every format has its row
}

} // namespace xyw::cli
