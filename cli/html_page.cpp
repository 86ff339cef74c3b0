/*
 * Builds the fixed parts of an HTML page as strings: the head with its stylesheet, and the tags
 * that wrap a running header or footer. pageHead ends with the body element open, so the caller
 * has to add the content and the closing tags. runningOpen and runningClose pick their tag by the
 * same test on the section's kind, so the tags match when both get the same section.
 */
#include "html_page.h"

#include <algorithm>

#include "html_markup.h"

namespace xyw::cli {

namespace {

// pre-wrap keeps runs of spaces that HTML would otherwise collapse. The dashed line at a page
// break is for screens only, where no real break shows.
const char kStyle[] = R"(p { margin: 0; white-space: pre-wrap; tab-size: 36pt; line-height: 1.2; }
.b { font-weight: bold; }
.i { font-style: italic; }
.u { text-decoration-line: underline; }
.dn { text-decoration-line: underline; text-decoration-style: double; }
.tab { white-space: pre; }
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
table.xy-table { border-collapse: collapse; table-layout: fixed; }
table.xy-table td { vertical-align: top; padding: 0 4pt; }
)";

const char *pagesName(std::uint8_t pages) {
  return pages == 0 ? "even" : pages == 1 ? "odd" : "all";
}

} // namespace

std::string pageHead(const std::string &title, const host::token::PageLayout &L, const Inline &base,
                     const std::vector<std::string> &fonts) {
  // The subtraction is done in double, so extreme layout values cannot overflow an integer. Width
  // 3000 with 1000 on each side leaves 1000, which is raised to 1440.
  const double textWidth = std::max(1440.0, static_cast<double>(L.width) - L.left - L.right);
  std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"generator\" content=\"xyw\">\n<title>";
  head += htmlEscape(title);
  head += "</title>\n<style>\n@page { size: ";
  head += cssPoints(std::max(1, L.width)) + " " + cssPoints(std::max(1, L.length));
  head += "; margin: " + cssPoints(std::max(0, L.top)) + " " + cssPoints(std::max(0, L.right)) +
          " " + cssPoints(std::max(0, L.bottom)) + " " + cssPoints(std::max(0, L.left)) + "; }\n";
  head += "body { margin: 0 auto; padding: 0; max-width: " + cssPoints(textWidth) +
          "; color: #000; background: #fff; font-size: " +
          std::to_string(std::min<std::int32_t>(base.size, 1000)) + "pt; ";
  // Without a base font no family is written; an index past the font table gives fontFamily an
  // empty name instead of reading outside it.
  if (base.font != kNoFont)
    head +=
        "font-family: " + fontFamily(base.font < fonts.size() ? fonts[base.font] : std::string()) +
        "; ";
  head += "}\n@media screen { body { padding: 2em 1em; } }\n";
  head += kStyle;
  head += "</style>\n</head>\n<body>\n";
  return head;
}

std::string runningOpen(const Section &s) {
  const bool header = s.kind == Section::Kind::Header;
  return std::string(header ? "<header" : "<footer") + " class=\"running\" data-pages=\"" +
         pagesName(s.pages) + "\" aria-label=\"" + htmlEscape(sectionTitle(s)) + "\">\n";
}

const char *runningClose(const Section &s) {
  return s.kind == Section::Kind::Header ? "</header>\n" : "</footer>\n";
}

} // namespace xyw::cli
