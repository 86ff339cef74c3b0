// The life of a ReaderContext: allocation, the release of what a document
// owns, and the sub-document switch.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

ReaderContext *allocateContext(std::uintptr_t fontCallbackData, XywFontCallback fontCallback,
                               HostServices *host);

// Releases every block the document owns (styles and their names, notes,
// header and footer ranges, argument texts, saved or current), leaving the
// references absent.
void releaseDocument(ReaderContext &ctx);

// The first fill call of a reading sets up the whole document: the main text
// at the start of the stream, the defaults written at once. False (the
// reading failed, its cause recorded) for a stream too long or no memory.
bool startDocument(ReaderContext &ctx);

// Releases the document's blocks and the context; returns the result of
// the last free call.
std::int32_t freeContext(ReaderContext *ctx);

int openSubStream(ReaderContext &ctx, std::int32_t number);
int closeSubStream(ReaderContext &ctx);

} // namespace xyw
