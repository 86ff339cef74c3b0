// The page around the rendered text: the head with its style sheet (the
// page box, the body's font, the classes the writer uses), the elements
// of the main text and of each header and footer, the page's end.
#pragma once

#include <string>
#include <vector>

#include "document.h"
#include "html_writer.h"
#include "token_decoder.h"

namespace xyw::cli {

// Everything up to and including <body>: the page box from the first page
// layout, the body's font from `base`.
std::string pageHead(const std::string &title, const host::token::PageLayout &layout,
                     const Inline &base, const std::vector<std::string> &fonts);

inline constexpr char kMainOpen[] = "<main>\n";
inline constexpr char kMainClose[] = "</main>\n";
inline constexpr char kPageClose[] = "</body>\n</html>\n";

// A header's or footer's element, which says what pages it is for.
std::string runningOpen(const Section &section);
const char *runningClose(const Section &section);

} // namespace xyw::cli
