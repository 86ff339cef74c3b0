// ParseOptions::graphics for a host that reads its documents from files:
// the graphics found in the document's folder (host/graphic_finder.h),
// taken in with the type their first bytes give.
#pragma once

#include <string>

#include "xywreader/revenge.h"

namespace xyw::revenge {

// A loader of the graphics beside the document at `documentPath`.
// `webTypesOnly`: PNG, JPEG and GIF only, for readers that show nothing
// else.
GraphicLoader graphicsBeside(const std::string &documentPath, bool webTypesOnly);

} // namespace xyw::revenge
