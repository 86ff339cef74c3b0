// The fill loop: reads the current text block by block and turns its bytes
// into tokens until the output holds 4096 bytes or more.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

// The engine behind xywFillBuffer: writes tokens at `out`, stores the
// number of bytes written into *length and the progress into *percent, and
// moves the text in use through its stages.
int fillLoop(ReaderContext &ctx, std::uint32_t *length, std::uint32_t *percent);

// How a scan of the current text ended.
enum class Scan : std::uint8_t {
  Failed, // a step failed, its cause recorded; the output ends before it
  More,   // the text goes on in a later call
  Ended,  // the text is complete
};

// Scans the current text (the main text, a sub-document or a note's text)
// from where it stopped: at most one block is read. When a command fails,
// the output is cut back to where that command began in this call.
Scan scanText(ReaderContext &ctx);

// Reads the next block of the current text; 0 when the host failed.
int readBlock(ReaderContext &ctx);

// Points a text at `length` bytes of the file from `start`, with an empty
// window and nothing left open: the next scan starts by reading. Its
// formatting, stage and failure record are the caller's affair.
void startText(Text &t, std::uint32_t start, std::uint32_t length);

} // namespace xyw
