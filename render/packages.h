// Documents written as packages through the Document Liberation Project's
// generators: OpenDocument text through libodfgen's text generator, EPUB
// through libepubgen, each packed with libzip (the mimetype entry first
// and stored, then the rest). What the xyw tool's odt and epub commands
// write, from a document source
// (the file a conversion reads); the package is built whole in memory
// before anything is written.
#pragma once

#include <string>

#include "document_source.h"
#include "xywreader/revenge.h"

namespace xyw::render {

// On success `package` holds the bytes of the .odt or .epub file; on
// failure it is empty and the result says why (the reading's reason, or
// the packing's), unless the options salvage what was read: a result with
// `salvaged` set fails with the package of what was read, its cut marked.
revenge::ParseResult writeOdt(host::DocumentSource &source, const revenge::ParseOptions &options,
                              std::string &package);
revenge::ParseResult writeEpub(host::DocumentSource &source, const revenge::ParseOptions &options,
                               std::string &package);

} // namespace xyw::render
