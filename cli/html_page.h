// The page around the rendered text: the head with its style sheet (the
// page box, the body's font, the classes the writer uses), the elements
// of the main text and of each header and footer, the page's end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "html_writer.h"
#include "token_model.h"

namespace xyw::cli {

// The page that the HTML lays its text out on: the document's, or the
// default page (Letter, one-inch margins, as the reader begins a document)
// when the document's leaves less than half an inch of width or length for
// text; `warning` then says so (it is left alone otherwise).
host::token::PageLayout usablePage(const host::token::PageLayout &layout,
                                   std::string *warning = nullptr);

// The width of the text on the page, in twips.
double textWidth(const host::token::PageLayout &layout);

// Everything up to and including <body>: the page box from the first page
// layout, the body's font from `base`.
std::string pageHead(const std::string &title, const host::token::PageLayout &layout,
                     const Inline &base, const std::vector<std::string> &fonts);

// The main text's element is also where page 1 begins (each page break
// below it is the start of the next page, id "page-N").
inline constexpr char kMainOpen[] = "<main id=\"page-1\">\n";
inline constexpr char kMainClose[] = "</main>\n";
inline constexpr char kPageClose[] = "</body>\n</html>\n";

// A header's or footer's element, which says what pages it is for and,
// when it was announced after the text began, from which page.
std::string runningOpen(const Section &section, std::optional<std::uint32_t> fromPage);
const char *runningClose(const Section &section);

} // namespace xyw::cli
