// The files that a document's graphics name, found beside the document.
// XyWrite wrote a DOS path (a drive, backslashes) in upper or lower case:
// only its last part is looked up, in the document's own directory, as
// written or in small or capital letters. The type comes from the file's
// first bytes, never from its name.
#pragma once

#include <string>

#include "xywreader/revenge.h"

namespace xyw::revenge {

// The last part of a graphic's name as the document writes it; empty when
// that part could name anything but a file in the document's directory
// (nothing, a dot file, control bytes).
std::string graphicFileName(const std::string &name);

// "image/png", "image/jpeg", "image/gif", "image/bmp", "image/tiff" or
// "image/x-pcx" from a file's first bytes; "" for anything else.
std::string imageType(const std::string &head);

// A loader for ParseOptions::graphics that reads the graphics beside the
// document at `documentPath` (regular files up to 32 MiB). `webTypesOnly`:
// PNG, JPEG and GIF only, for readers that show nothing else.
GraphicLoader graphicsBeside(const std::string &documentPath, bool webTypesOnly);

} // namespace xyw::revenge
