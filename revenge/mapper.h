// From a document's tokens to the calls of a librevenge text interface.
// The whole document is at hand (its main text with the note section, its
// headers and footers), so that headers and footers go into the page spans
// before the body, and each note's text into a footnote at its mark.
#pragma once

#include <string>
#include <vector>

#include <librevenge/librevenge.h>

#include "reading.h"
#include "token_list.h"
#include "token_model.h"
#include "xywreader/revenge.h"

namespace xyw::revenge::detail {

struct SubText {
  Section section;
  TokenList tokens;
};

struct Collected {
  TokenList main;                     // with the note section
  std::vector<SubText> subs;          // headers and footers, in order of their numbers
  std::vector<std::string> fontNames; // by Font token index
  // Why the reading stopped short, when what was read is mapped all the
  // same: the body ends with a paragraph that says so.
  std::string cut;
};

// Drives the interface; gives the warnings for people (a table narrowed to
// fit the text).
std::vector<std::string> mapDocument(const Collected &document, librevenge::RVNGTextInterface &out,
                                     const ParseOptions &options);

} // namespace xyw::revenge::detail
