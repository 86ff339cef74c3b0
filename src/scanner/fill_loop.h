// The fill loop: reads the current stream block by block and turns its
// bytes into tokens until the output holds 4096 bytes or more.
#pragma once

#include <cstdint>

#include "reader/context.h"

namespace xyw {

// The engine behind xywFillBuffer: writes tokens at `out`, stores the
// number of bytes written into *length and the progress into *percent.
int fillLoop(ReaderContext &ctx, std::uint32_t *length, std::uint32_t *percent);

// Scans the current text (the main document, a sub-document or a note's
// text) from where it stopped: at most one block is read. Stores the bytes
// written into *length. Returns 1, 0 on failure, or kReadFailed when the
// host stream failed (the length is then left as it was).
inline constexpr int kReadFailed = -1;
int scanText(ReaderContext &ctx, std::uint32_t *length);

// Reads the next block of the current stream; 0 when the host failed.
int readBlock(ReaderContext &ctx);

// Empties the block and the window so that the next scan starts by reading
// at input.readOffset, and forgets bytes carried from the last window.
void resetWindow(ReaderContext &ctx);

// Forgets every construct that a text left open (command, escape), so that
// the next text starts clean: a sub-document, a note's text, a document.
void startCleanText(ReaderContext &ctx);

// Points the input at `length` bytes of the file from `start`.
void pointInputAt(ReaderContext &ctx, std::uint32_t start, std::uint32_t length);

} // namespace xyw
