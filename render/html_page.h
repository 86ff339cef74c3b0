// The page around the rendered text: the head with its style sheet (the
// page box, the body's font, the classes the writer uses), the elements
// of the main text and of each header and footer, the page's end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "html_writer.h"
#include "token_model.h"

namespace xyw::render {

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
std::string runningOpen(const host::Section &section, std::optional<std::uint32_t> fromPage);
const char *runningClose(const host::Section &section);

} // namespace xyw::render
