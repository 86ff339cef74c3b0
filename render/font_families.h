// The generic family that a document's font falls back on where a reader
// may not have the font (an HTML page, an EPUB book): letters all as wide
// stay so, so that what is drawn with characters and spaces keeps its
// shape.
#pragma once

#include <string_view>

namespace xyw::render {

// "monospace", "sans-serif" or "serif", from the font's name in any
// capitals: Courier and LineDraw are monospace, Arial and Helvetica sans
// serif, a font the names tell nothing of serif.
const char *genericFamily(std::string_view name);

// Whether the font's letters are all as wide (its generic family is
// monospace).
bool isMonospace(std::string_view name);

} // namespace xyw::render
