// Which header and footer a page of the main text shows, as the main text
// announces them: a page shows the ones in force at its end for its side
// (odd or even), the all-pages one where its side has none; and which page
// breaks start a page (one inside a table does not, as in the word
// processor's documents, where a table is not cut). The text and HTML
// renderers and the librevenge interface's page spans count pages so.
#pragma once

#include <cstdint>

#include "token_model.h"

namespace xyw::host {

// The header and footer streams in force, by pages (0 even, 1 odd, 2 all);
// 0 for none.
struct RunningStreams {
  std::uint32_t headers[3] = {0, 0, 0};
  std::uint32_t footers[3] = {0, 0, 0};

  // Takes a header or footer announcement in: one for all pages replaces
  // the odd and the even one.
  void set(const token::Reference &ref);
  // The stream of the header (or footer) that an odd (or even) page shows.
  std::uint32_t shown(bool header, bool oddPage) const;

  bool operator==(const RunningStreams &) const = default;
};

// Follows the main text's tables as its tokens come.
class PageBreaks {
public:
  // Whether the token is a page break that starts a page.
  bool startsPage(const Token &t);

private:
  bool inTable_ = false;
};

} // namespace xyw::host
