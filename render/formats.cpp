/*
 * Holds the table of output formats and hands it out as a read-only view. Each row joins a
 * format's name, extension and help text to its settings and to the function that makes its
 * conversion, so a caller picks a row and calls through it.
 */
#include "formats.h"

#include "office_conversion.h"

namespace xyw::render {

namespace {

// The table's function pointers take the row as well as the options; this wrapper and the next
// drop the row, which their makers have no use for.
std::unique_ptr<Conversion> makeText(const OutputFormat &, const RenderOptions &options) {
  return makeTextConversion(options);
}

std::unique_ptr<Conversion> makeHtml(const OutputFormat &, const RenderOptions &options) {
  return makeHtmlConversion(options);
}

// Fields are matched by position, so the three bare flags must keep their order. There are two
// rows or six, depending on the build, so look a format up by name and not by index. The odt, docx
// and pdf rows share one maker, which is handed the row and can tell them apart by it.
constexpr OutputFormat kFormats[] = {
    {"text", ".txt",
     "Convert documents to UTF-8 plain text: paragraphs end with a newline, page breaks are form "
     "feeds, headers and footers stand before and after the body under a \"--- header 1 (all "
     "pages) ---\" line, notes follow the text",
     false, false, true, DatesAsText::Always, GraphicsRule::Named, &makeText},
    {"html", ".html",
     "Convert documents to standalone HTML5 pages: page size and margins, paragraph layout, tab "
     "stops, fonts and colours, tables and columns, headers and footers, linked footnotes; "
     "graphics shown from their files beside the page (which are never read), or as labelled "
     "boxes",
     false, false, false, DatesAsText::Always, GraphicsRule::BesidePage, &makeHtml},
#if defined(XYW_HAVE_PACKAGES)
    {"odt", ".odt",
     "Convert documents to OpenDocument text (.odt) for LibreOffice and other word processors: "
     "page size and margins, headers and footers, paragraph layout and tab stops, fonts, "
     "colours, tables, columns, footnotes, page numbers and dates as fields, graphics found "
     "beside the document",
     true, false, false, DatesAsText::Never, GraphicsRule::Embedded, &makeOdtConversion},
    {"epub", ".epub", "Convert documents to EPUB 3 books, with linked footnotes", true, false,
     false, DatesAsText::Always, GraphicsRule::EmbeddedWebImages, &makeEpubConversion},
    {"docx", ".docx",
     "Convert documents to Word (.docx) through LibreOffice (soffice), from the ODT that xyw odt "
     "writes",
     true, true, false, DatesAsText::WhenFixed, GraphicsRule::Embedded, &makeOdtConversion},
    {"pdf", ".pdf",
     "Convert documents to PDF through LibreOffice (soffice), from the ODT that xyw odt writes",
     true, true, false, DatesAsText::WhenFixed, GraphicsRule::Embedded, &makeOdtConversion},
#endif
};

} // namespace

// The view covers static data, so it stays valid for the whole run, and its length follows the
// array.
std::span<const OutputFormat> outputFormats() { return kFormats; }

} // namespace xyw::render
