// The document's formatting as librevenge property lists: ODF names,
// measurements in inches (points for font sizes), as every generator of
// the interface reads them. Values from a document are kept inside what a
// word processor can lay out (no negative page, no margin wider than the
// page), so that a hostile document still gives a document that opens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <librevenge/librevenge.h>

#include "date_pictures.h"
#include "formatting.h"
#include "line_layout.h"
#include "token_model.h"

namespace xyw::revenge::detail {

using host::CalendarDate;

enum class Break { None, Page, Column };

double inches(double twips);

// fo:page-width, fo:page-height, fo:margin-* and librevenge:num-pages.
// Margins keep at least half an inch of the page for the text;
// pageTextWidth is what they leave.
librevenge::RVNGPropertyList pageSpanProperties(const host::token::PageLayout &layout, int pages);
double pageTextWidth(const host::token::PageLayout &layout);

// fo:margin-left/right, fo:text-indent, fo:text-align, fo:margin-bottom,
// fo:line-height, style:tab-stops, fo:break-before; the page's width bounds
// the indents, the text's width the tab stops.
librevenge::RVNGPropertyList paragraphProperties(const ParagraphFormat &format, Break before,
                                                 double pageWidthTwips, double textWidthTwips);

// style:font-name, fo:font-size, fo:font-weight, fo:font-style, the
// underline, style:text-position, fo:color, fo:background-color.
librevenge::RVNGPropertyList spanProperties(const CharacterFormat &format,
                                            const std::vector<std::string> &fontNames);

// A page number field in one of the reader's formats (0 "1", 1 "a",
// 2 "A", 3 "i", 4 "I").
librevenge::RVNGPropertyList pageNumberField(std::uint8_t format);

// A date field in one of the reader's date formats (date_pictures.h);
// fixed on `date` when given, otherwise showing the day the document is
// opened.
librevenge::RVNGPropertyList dateField(std::uint8_t code, const std::optional<CalendarDate> &date);

// A section with the columns of a Columns token.
librevenge::RVNGPropertyList sectionProperties(const host::token::Columns &columns);

// A table of these columns; its cells' properties (padding from the
// gutter, borders when the Table token's flags have bit 0).
librevenge::RVNGPropertyList tableProperties(const host::TableColumns &columns, Break before);
librevenge::RVNGPropertyList cellProperties(const host::TableColumns &columns, std::uint8_t flags,
                                            int column, int row);

// A frame of the graphic's size, anchored as a character.
librevenge::RVNGPropertyList frameProperties(const host::token::Graphic &graphic);

} // namespace xyw::revenge::detail
