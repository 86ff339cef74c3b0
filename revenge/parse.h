// The interface's two calls over a document source of the host kit
// (host/document_source.h): what detect and parse of xywreader/revenge.h
// do once a librevenge stream is adapted to one (input_stream.h), and what
// this project's own hosts call with the sources they read themselves
// (the tool's renderers a file, the LibreOffice extension LibreOffice's
// stream), so that every host has the same sample, size limit and account
// of a failure.
#pragma once

#include "document_source.h"
#include "xywreader/revenge.h"

namespace xyw::revenge {

// Looks at the first 64 KiB of the source.
Detection detect(host::DocumentSource &source);

// Reads the document from the source and drives the interface with it, as
// parse(RVNGInputStream &, ...) does; the message of a failure ends with
// the source's own account of a read that failed.
ParseResult parse(host::DocumentSource &source, librevenge::RVNGTextInterface &document,
                  const ParseOptions &options = {});

} // namespace xyw::revenge
