// Why a reading failed and where, kept in the context once a fill call has
// returned 0 (as a stream parser keeps its error code and byte position), so
// that a host linked with the library can tell its user more than "failed".
// The seven exports stay as they are: a host of the DLL alone sees only 0.
#pragma once

#include <cstdint>

struct ReaderContext;

namespace xyw {

enum class FailureKind : std::uint8_t {
  None = 0,      // the reading has not failed
  StreamRead,    // the host's read returned 0 before the stream's end
  StreamSeek,    // the host's seek failed
  StreamTooLong, // the stream is 2 GiB or longer
  NoMemory,      // the host's allocator returned null
  UnknownUnit,   // a measurement names a unit the reader does not know
  BadArgument,   // a command's argument text cannot be used (a 3-letter unit)
  CutCommand,    // the text ended inside a command's argument text
  UnclosedNote,  // the text ended inside a footnote's text
  TooManyNotes,  // the note count would overflow
};

struct Failure {
  FailureKind kind = FailureKind::None;
  // File offset of the embedded command's opening 0xAE (or of the byte at
  // fault when no command is involved); 0 when no position applies.
  std::uint32_t offset = 0;
  // The mnemonic of the item that failed, zero-terminated; empty when the
  // failure is not a command's.
  char mnemonic[4] = {};
};

// The failure recorded in a context; kind None while the reading is sound.
Failure readerFailure(const ReaderContext &ctx);

// A short English phrase for a kind ("unknown unit"), for messages.
const char *failureKindName(FailureKind kind);

// Records why the reading fails, unless an earlier failure is recorded
// already (the first cause is the one that counts), and returns 0, the
// result of the step that fails. Inside an embedded command the position is
// the command's opening 0xAE and the item's mnemonic is kept; outside one it
// is the file offset at which the stream was being read.
int recordFailure(ReaderContext &ctx, FailureKind kind);

} // namespace xyw
