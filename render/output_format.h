// An output format, as one row says it whole: the name of its command and
// the extension of its files, the command's description, whether its bytes
// are for a terminal, whether LibreOffice makes it, how it shows dates and
// graphics, and the factory of its conversions. The rows are in
// formats.h; a program that converts (xyw) makes a command of each and
// gives every format the same inputs, output rules and options. A new
// format is a row.
#pragma once

#include <cstdint>
#include <memory>

#include "renderer.h"

namespace xyw::render {

// Whether date fields are written as the text they show on the date of
// the conversion, or stay fields, which show the date chosen (--date) or,
// without one, the day the document is opened.
enum class DatesAsText : std::uint8_t {
  Always,    // text, HTML; EPUB, whose readers have no date fields
  WhenFixed, // DOCX, PDF: LibreOffice's DOCX shows a fixed date field as the
             // day of opening in some pictures, so a chosen date is text
  Never,     // ODT
};

// What becomes of a graphic (its file is found by host/graphic_finder.h).
enum class GraphicsRule : std::uint8_t {
  Named,             // its name in the text
  BesidePage,        // shown from its file beside the page, which is never read
  Embedded,          // any image found beside the document is taken in
  EmbeddedWebImages, // only PNG, JPEG and GIF beside the document are taken in
};

struct OutputFormat {
  const char *name;        // the command: "text"
  const char *extension;   // of its files: ".txt"
  const char *description; // the command's line in the help
  // Bytes that a terminal cannot show: standard output on a terminal is
  // refused.
  bool binary;
  // Docx, pdf: a conversion reads its document into ODT, which LibreOffice
  // turns into the output (Conversion::takeOdt, setOfficeResult).
  bool needsLibreOffice;
  // Text: fields may be shown as [page] and [date] (--placeholders).
  bool fieldPlaceholders;
  DatesAsText datesAsText;
  GraphicsRule graphics;
  // A conversion of one document in this format.
  std::unique_ptr<Conversion> (*make)(const OutputFormat &format, const RenderOptions &options);
};

} // namespace xyw::render
