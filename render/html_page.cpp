/*
 * Builds the frame around the text as strings: the document head with its style sheet, and the
 * opening and closing tags of headers and footers. pageHead needs the page layout and the body's
 * font, so it can be called only when those are settled, even though its result comes first in the
 * output. runningOpen and runningClose both choose their element by the section's kind and must be
 * given the same section.
 */
#include "html_page.h"

#include <algorithm>

#include "html_markup.h"
#include "html_page_area.h"
#include "running_sections.h"

namespace xyw::render {

namespace {

// Goes into the style element as it stands, and its class names have to match those in the markup.
// A .tc box has no width and its span moves left by half its own width, which centres the text on
// that point. The --gutter variable is not set here, so the tables have to supply it. A
// .page-break breaks the page in print and is drawn as a dashed line only on screen.
const char kStyle[] = R"(p { margin: 0; white-space: pre-wrap; tab-size: 36pt; line-height: 1.2; }
.b { font-weight: bold; }
.i { font-style: italic; }
.u { text-decoration-line: underline; }
.dn { text-decoration-line: underline; text-decoration-style: double; }
.tab { white-space: pre; }
.tl, .tc, .tc > span { display: inline-block; text-indent: 0; }
.tr { display: inline-block; text-align: right; text-indent: 0; }
.tp { float: left; text-align: left; text-indent: 0; }
.ta { text-indent: 0; }
.tc { width: 0; }
.tc > span { white-space: pre; transform: translateX(-50%); }
.tsep { display: inline-block; width: 0; white-space: pre; }
.tn { white-space: pre; }
.page-break { break-after: page; }
@media screen { .page-break { border-top: 1px dashed #bbb; margin: 1em 0; } }
.column-break { break-after: column; }
.running { color: #333; margin-bottom: 1em; }
header.running { border-bottom: 1px solid #ddd; }
footer.running { border-top: 1px solid #ddd; margin-top: 1em; }
section.notes { margin-top: 1.5em; }
section.notes hr { width: 33%; margin: 0 0 0.5em 0; border: 0; border-top: 1px solid #000; }
sup.note-ref { line-height: 0; }
img.graphic { display: inline-block; vertical-align: top; }
.graphic-missing { display: inline-block; vertical-align: top; box-sizing: border-box;
  border: 1px dashed #888; background: #f4f4f4; color: #444; padding: 2pt 4pt;
  overflow: hidden; white-space: normal; font-size: 9pt; text-indent: 0; }
.graphic-missing .graphic-name { font-weight: bold; }
.xyw-cut { margin: 1em 0; padding: 4pt 6pt; border: 2px solid #b00; background: #fee;
  color: #600; font-family: sans-serif; white-space: normal; text-indent: 0; }
table.xy-table { border-collapse: collapse; table-layout: fixed; }
table.xy-table td { vertical-align: top; padding: 0 var(--gutter) 0 0; overflow-wrap: anywhere; }
table.xy-table td:last-child { padding-right: 0; }
.columns { max-width: 100%; box-sizing: border-box; }
)";

// Any value other than 0 and 1 counts as all pages.
const char *pagesName(std::uint8_t pages) {
  return pages == 0 ? "even" : pages == 1 ? "odd" : "all";
}

} // namespace

std::string pageHead(const std::string &title, const host::token::PageLayout &layout,
                     const Inline &base, const std::vector<std::string> &fonts) {
  const host::token::PageLayout L = usablePage(layout);
  // At least an inch, though usablePage accepts half of one: a text width of 1000 twips is raised
  // to 1440, or 72pt. The function needs its namespace here because the new variable already hides
  // its name.
  const double textWidth = std::max(1440.0, render::textWidth(L));
  std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"generator\" content=\"xyw\">\n<title>";
  head += htmlEscape(title);
  head += "</title>\n<style>\n@page { size: ";
  head += cssPoints(std::max(1, L.width)) + " " + cssPoints(std::max(1, L.length));
  // Negative margins are written as zero, just as textWidth counts them, so the page box and the
  // body's width agree.
  head += "; margin: " + cssPoints(std::max(0, L.top)) + " " + cssPoints(std::max(0, L.right)) +
          " " + cssPoints(std::max(0, L.bottom)) + " " + cssPoints(std::max(0, L.left)) + "; }\n";
  head += "body { margin: 0 auto; padding: 0; max-width: " + cssPoints(textWidth) +
          "; color: #000; background: #fff; font-size: " +
          std::to_string(std::min<std::int32_t>(base.size, 1000)) + "pt; ";
  // With no font known, the declaration is left out and the browser's own font applies. An index
  // past the end of the list gives an empty name instead of reading beyond it.
  if (base.font != kNoFont)
    head +=
        "font-family: " + fontFamily(base.font < fonts.size() ? fonts[base.font] : std::string()) +
        "; ";
  // Must follow the body rule: both have the same specificity, so the later padding wins on screen
  // while print keeps zero.
  head += "}\n@media screen { body { padding: 2em 1em; } }\n";
  head += kStyle;
  head += "</style>\n</head>\n<body>\n";
  return head;
}

std::string runningOpen(const Section &s, std::optional<std::uint32_t> fromPage) {
  const bool header = s.kind == Section::Kind::Header;
  std::string open = std::string(header ? "<header" : "<footer") +
                     " class=\"running\" data-pages=\"" + pagesName(s.pages) + "\"";
  // The attribute is present only when a starting page is given.
  if (fromPage)
    open += " data-from-page=\"" + std::to_string(*fromPage) + "\"";
  // The title lands in an attribute and is escaped for it; the other values are fixed words or
  // digits.
  open += " aria-label=\"" + htmlEscape(runningTitle(s, fromPage)) + "\">\n";
  return open;
}

const char *runningClose(const Section &s) {
  return s.kind == Section::Kind::Header ? "</header>\n" : "</footer>\n";
}

} // namespace xyw::render
