/*
 * Turns formats and layout tokens measured in twips into librevenge property lists, one function
 * for each kind of element. Page geometry comes from a single bounded computation, so the margins
 * written and the text width they leave agree. Paragraphs take such widths as arguments, to bound
 * their indents and to lay out tab stops. Page margins, indents, column widths and frame sizes are
 * limited in twips before they become inches, and a code outside a lookup table takes the table's
 * first entry. Nothing is kept between calls, so they can come in any order.
 */
#include "properties.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xyw::revenge::detail {

namespace tk = host::token;
using librevenge::RVNGPropertyList;
using librevenge::RVNGPropertyListVector;

namespace {

constexpr double kInch = 1440.0;

double clampTwips(double v, double low, double high) { return std::clamp(v, low, high); }

// The lowest byte is red, so 0x0000FF gives "#ff0000". Seven characters and the terminator fill
// the buffer exactly.
std::string hexColor(std::uint32_t colorref) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colorref & 0xFFu, (colorref >> 8) & 0xFFu,
                (colorref >> 16) & 0xFFu);
  return buf;
}

// A page dimension: the document's when it is a size a printer knows (from
// one inch to a hundred), else the default.
double pageDimension(std::int32_t twips, double fallback) {
  // 12240 twips (8.5 inches) stay as they are; 1000, zero or a negative size give the fallback.
  return twips >= kInch && twips <= 100 * kInch ? twips : fallback;
}

} // namespace

// 720 twips give 0.5. librevenge reads a double inserted without a unit as inches, so results of
// this function go into the lists bare.
double inches(double twips) { return twips / kInch; }

namespace {

// The page as it is laid out: the document's size when a printer knows it,
// margins that keep at least half an inch of the page for the text.
struct Page {
  double width, length, left, right, top, bottom;
};

Page pageOf(const tk::PageLayout &layout) {
  Page g{};
  g.width = pageDimension(layout.width, tk::kDefaultPage.width);
  g.length = pageDimension(layout.length, tk::kDefaultPage.length);
  // Each second margin is bounded by what the first one left, so left must be set before right and
  // top before bottom. On a page 12240 wide, a left margin of 20000 becomes 11520 and the right
  // one can then only be 0, which leaves 720 for the text. A size accepted from the document is at
  // least 1440, so the upper bounds never fall below the lower ones, as std::clamp requires.
  g.left = clampTwips(layout.left, 0, g.width - 720);
  g.right = clampTwips(layout.right, 0, g.width - 720 - g.left);
  g.top = clampTwips(layout.top, 0, g.length - 720);
  g.bottom = clampTwips(layout.bottom, 0, g.length - 720 - g.top);
  return g;
}

} // namespace

double pageTextWidth(const tk::PageLayout &layout) {
  const Page g = pageOf(layout);
  return g.width - g.left - g.right;
}

RVNGPropertyList pageSpanProperties(const tk::PageLayout &layout, int pages) {
  const Page g = pageOf(layout);
  RVNGPropertyList p;
  p.insert("librevenge:num-pages", pages);
  p.insert("fo:page-width", inches(g.width));
  p.insert("fo:page-height", inches(g.length));
  // A square page counts as portrait.
  p.insert("style:print-orientation", g.width > g.length ? "landscape" : "portrait");
  p.insert("fo:margin-left", inches(g.left));
  p.insert("fo:margin-right", inches(g.right));
  p.insert("fo:margin-top", inches(g.top));
  p.insert("fo:margin-bottom", inches(g.bottom));
  return p;
}

RVNGPropertyList paragraphProperties(const ParagraphFormat &f, Break before, double pageWidthTwips,
                                     double textWidthTwips) {
  RVNGPropertyList p;
  // Indents may be negative, down to a page's width to the left. The floor of one inch keeps the
  // range valid for std::clamp even when the width passed in is zero or negative.
  const double reach = std::max(pageWidthTwips, kInch);
  const double left = clampTwips(f.left, -reach, reach);
  const double right = clampTwips(f.right, -reach, reach);
  p.insert("fo:margin-left", inches(left));
  p.insert("fo:margin-right", inches(right));
  p.insert("fo:text-indent", inches(clampTwips(f.firstLine, -reach, reach)));
  static const char *const kAlign[4] = {"left", "end", "center", "justify"};
  p.insert("fo:text-align", kAlign[f.alignment < 4 ? f.alignment : 0]);
  // Space between paragraphs goes wholly below them. The value is 0.0 and not 0 because an int
  // would be stored as a plain number, not as a length.
  p.insert("fo:margin-top", 0.0);
  p.insert("fo:margin-bottom", inches(clampTwips(f.spacing, 0, 10 * kInch)));
  // Percentages are given as fractions: 1.5 is written as 150%. Line codes above 1 all mean double
  // spacing here.
  p.insert("fo:line-height",
           f.lineCode == 0   ? 1.0
           : f.lineCode == 1 ? 1.5
                             : 2.0,
           librevenge::RVNG_PERCENT);
  // The stops count from the left margin (host/line_layout.h); the
  // interface measures them from the paragraph's left indent.
  RVNGPropertyListVector tabs;
  // A right indent narrows the width in which stops are laid out, but a negative one does not
  // widen it: with a text width of 9360, an indent of 720 gives 8640 and one of -720 still gives
  // 9360.
  for (const tk::TabStop &stop :
       host::lineTabStops(f.tabs, textWidthTwips - std::max(0.0, right))) {
    RVNGPropertyList t;
    static const char *const kKind[4] = {"left", "right", "center", "char"};
    t.insert("style:type", kKind[stop.kind < 4 ? stop.kind : 0]);
    if (stop.kind == 3)
      t.insert("style:char", ".");
    // With a left indent of 720, a stop at 1440 is written as 0.5 inch, and one at 360 as -0.25.
    // The indent subtracted is the clamped one, the same that was written as the margin.
    t.insert("style:position", inches(stop.position - left));
    tabs.append(t);
  }
  p.insert("style:tab-stops", tabs);
  if (before == Break::Page)
    p.insert("fo:break-before", "page");
  else if (before == Break::Column)
    p.insert("fo:break-before", "column");
  return p;
}

// A font name as the generators can carry it: letters, digits, spaces and
// "-_.+" (a name is written unescaped into some attributes and into style
// sheets, where a quote or "<" would end more than the name).
std::string safeFontName(const std::string &name) {
  // The filter works byte by byte, so each byte of a multi-byte character is dropped. "A&B <x> "
  // becomes "AB x", and a name with nothing usable becomes empty, which callers must expect.
  std::string out;
  for (char c : name)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
        c == '-' || c == '_' || c == '.' || c == '+')
      out += c;
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out.find_first_not_of(' ') == std::string::npos ? std::string() : out;
}

// Only departures from plain text are inserted: a missing font name, a size of zero or less, black
// text and a white background add no property, so the consumer's defaults apply.
RVNGPropertyList spanProperties(const CharacterFormat &f, const std::vector<std::string> &fonts) {
  RVNGPropertyList p;
  const std::string name = safeFontName(fontNameOf(fonts, f.font));
  if (!name.empty())
    p.insert("style:font-name", name.c_str());
  if (f.size > 0)
    p.insert("fo:font-size", static_cast<double>(std::min<std::int32_t>(f.size, 999)),
             librevenge::RVNG_POINT);
  if (f.bold)
    p.insert("fo:font-weight", "bold");
  if (f.italic)
    p.insert("fo:font-style", "italic");
  // When both underline flags are set, the double one wins.
  if (f.underline || f.doubleUnderline) {
    p.insert("style:text-underline-type", f.doubleUnderline ? "double" : "single");
    p.insert("style:text-underline-style", "solid");
    p.insert("style:text-underline-width", "auto");
    p.insert("style:text-underline-color", "font-color");
  }
  if (f.superscript)
    p.insert("style:text-position", "super 58%");
  if (f.color != 0)
    p.insert("fo:color", hexColor(f.color).c_str());
  if (f.background != 0xFFFFFF)
    p.insert("fo:background-color", hexColor(f.background).c_str());
  return p;
}

RVNGPropertyList pageNumberField(std::uint8_t format) {
  static const char *const kFormats[5] = {"1", "a", "A", "i", "I"};
  RVNGPropertyList p;
  p.insert("librevenge:field-type", "text:page-number");
  p.insert("style:num-format", kFormats[format < 5 ? format : 0]);
  return p;
}

namespace {

const char *valueType(host::DatePart::Kind kind) {
  switch (kind) {
  case host::DatePart::Kind::Day:
    return "day";
  case host::DatePart::Kind::Month:
    return "month";
  case host::DatePart::Kind::Year:
    return "year";
  case host::DatePart::Kind::Text:
    break;
  }
  return "text";
}

} // namespace

// The picture's parts become the format list in their own order, since that order is how the date
// is shown.
RVNGPropertyList dateField(std::uint8_t code, const std::optional<CalendarDate> &date) {
  RVNGPropertyList p;
  p.insert("librevenge:field-type", "text:date");
  p.insert("librevenge:value-type", "date");
  RVNGPropertyListVector format;
  const host::DatePicture &picture = host::datePicture(code);
  for (int i = 0; i < picture.count; ++i) {
    const host::DatePart &part = picture.parts[i];
    RVNGPropertyList item;
    item.insert("librevenge:value-type", valueType(part.kind));
    // A part with text is a literal and carries that text; a part without it is a number or name
    // whose length is chosen by the style.
    if (part.text != nullptr)
      item.insert("librevenge:text", part.text);
    else
      item.insert("number:style", part.longForm ? "long" : "short");
    if (part.textual)
      item.insert("number:textual", true);
    format.append(item);
  }
  p.insert("librevenge:format", format);
  // Without a date neither text:fixed nor a day is written, which leaves the field live.
  if (date) {
    p.insert("text:fixed", true);
    p.insert("librevenge:year", date->year);
    p.insert("librevenge:month", date->month);
    p.insert("librevenge:day", date->day);
  }
  return p;
}

RVNGPropertyList sectionProperties(const tk::Columns &c) {
  RVNGPropertyList p;
  RVNGPropertyListVector columns;
  const std::size_t n = c.measures.size();
  // The space between two columns is the second half gutter of the left one plus the first half
  // gutter of the right one, each at most an inch.
  const double gapBefore = std::min<double>(c.firstHalfGutter, kInch);
  const double gapAfter = std::min<double>(c.secondHalfGutter, kInch);
  for (std::size_t i = 0; i < n; ++i) {
    const double start = i == 0 ? 0 : gapBefore;
    const double end = i + 1 == n ? 0 : gapAfter;
    // A negative measure counts by its magnitude. The bounds are a tenth of an inch and twenty
    // inches.
    const double width = clampTwips(std::abs(static_cast<double>(c.measures[i])), 144, 20 * kInch);
    RVNGPropertyList column;
    // The relative width includes the indents, so the text keeps its measure. Three measures of
    // 4000 with half gutters of 360 give 4360, 4720 and 4360, because the outer edges have no
    // gutter.
    column.insert("style:rel-width", width + start + end, librevenge::RVNG_TWIP);
    column.insert("fo:start-indent", inches(start));
    column.insert("fo:end-indent", inches(end));
    columns.append(column);
  }
  // With one measure or none, the section carries no column list and only its margins matter.
  if (n > 1)
    p.insert("style:columns", columns);
  p.insert("fo:margin-left", inches(clampTwips(c.lead, 0, 4 * kInch)));
  p.insert("fo:margin-right", 0.0);
  p.insert("text:dont-balance-text-columns", false);
  // Separator lines need at least two columns; a height of 1.0 is the full 100%.
  if (c.tableFlag != 0 && n > 1) {
    p.insert("librevenge:colsep-width", 0.01);
    p.insert("librevenge:colsep-color", "#000000");
    p.insert("librevenge:colsep-height", 1.0, librevenge::RVNG_PERCENT);
    p.insert("librevenge:colsep-vertical-align", "top");
  }
  return p;
}

RVNGPropertyList tableProperties(const host::TableColumns &columns, Break before) {
  RVNGPropertyList p;
  RVNGPropertyListVector list;
  double total = 0;
  for (double width : columns.widths) {
    total += width;
    RVNGPropertyList column;
    column.insert("style:column-width", inches(width));
    list.append(column);
  }
  p.insert("librevenge:table-columns", list);
  p.insert("table:align", "left");
  p.insert("style:width", inches(total));
  // A column break adds nothing to a table; only a page break is passed on.
  if (before == Break::Page)
    p.insert("fo:break-before", "page");
  return p;
}

RVNGPropertyList cellProperties(const host::TableColumns &columns, std::uint8_t flags, int column,
                                int row) {
  RVNGPropertyList p;
  p.insert("librevenge:column", column);
  p.insert("librevenge:row", row);
  // The gutter is shared by both sides of the cell: 240 twips give 120 on each, and the cap of one
  // inch limits the padding to half an inch.
  const double pad = inches(std::min<double>(columns.gutter, kInch) / 2);
  p.insert("fo:padding-left", pad);
  p.insert("fo:padding-right", pad);
  if ((flags & 1) != 0) {
    for (const char *side :
         {"fo:border-left", "fo:border-right", "fo:border-top", "fo:border-bottom"})
      p.insert(side, "0.5pt solid #000000");
  }
  return p;
}

RVNGPropertyList frameProperties(const tk::Graphic &g) {
  RVNGPropertyList p;
  // A missing or negative size becomes a frame two inches wide and one high, each dimension judged
  // alone. A positive one is kept between a tenth of an inch and twenty inches, so 50 becomes 144.
  const double width = g.width > 0 ? clampTwips(g.width, 144, 20 * kInch) : 2 * kInch;
  const double height = g.height > 0 ? clampTwips(g.height, 144, 20 * kInch) : kInch;
  p.insert("text:anchor-type", "as-char");
  p.insert("style:vertical-rel", "baseline");
  p.insert("style:vertical-pos", "top");
  p.insert("svg:width", inches(width));
  p.insert("svg:height", inches(height));
  return p;
}

} // namespace xyw::revenge::detail
