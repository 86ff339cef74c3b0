// The page that the HTML lays its text out on: the document's, or the
// default page when the document's leaves no room for text.
#pragma once

#include <string>

#include "token_model.h"

namespace xyw::render {

// The document's page, or the default page when the document's leaves
// less than half an inch of width or length for text; `warning` then says
// so (it is left alone otherwise).
host::token::PageLayout usablePage(const host::token::PageLayout &layout,
                                   std::string *warning = nullptr);

// The width of the text on the page, in twips.
double textWidth(const host::token::PageLayout &layout);

} // namespace xyw::render
