/*
 * Why a reading failed and where, kept in the context once a fill call has
 * met a fault (as a stream parser keeps its error code and byte position),
 * so that a host linked with the library can tell its user more than
 * "failed": the project's host kit, which links the library's objects. The
 * DLL and the shared library export neither function, and the header is
 * not installed: their host sees only the seven exports, where a failed
 * reading says 0.
 */
#ifndef XYWREADER_FAILURE_H
#define XYWREADER_FAILURE_H

#include <stdint.h>

#include "xywreader/xywreader.h"

#ifdef __cplusplus
extern "C" {
#endif

enum XywFailureKind {
  XYW_FAILURE_NONE = 0,          /* the reading has not failed */
  XYW_FAILURE_STREAM_READ = 1,   /* the host's read returned 0 before the stream's end */
  XYW_FAILURE_STREAM_SEEK = 2,   /* the host's seek failed */
  XYW_FAILURE_TOO_LONG = 3,      /* the stream is 2 GiB or longer */
  XYW_FAILURE_NO_MEMORY = 4,     /* the host's allocator returned null */
  XYW_FAILURE_UNKNOWN_UNIT = 5,  /* a measurement names a unit the reader does not know */
  XYW_FAILURE_BAD_ARGUMENT = 6,  /* a command's argument text cannot be used */
  XYW_FAILURE_CUT_COMMAND = 7,   /* the text ended inside a command's argument text */
  XYW_FAILURE_UNCLOSED_NOTE = 8, /* the text ended inside a footnote's text */
  XYW_FAILURE_TOO_MANY_NOTES = 9 /* the note count would overflow */
};

typedef struct XywFailure {
  uint8_t kind; /* XywFailureKind */
  /* File offset of the embedded command's opening 0xAE, or of the read at
   * fault when no command is involved; 0 when no position applies. */
  uint32_t offset;
  /* The mnemonic of the item that failed, zero-terminated; empty when the
   * failure is not a command's. */
  char mnemonic[4];
} XywFailure;

/* The failure recorded for the text being read (the main text, or the
 * header or footer open); kind XYW_FAILURE_NONE while it is sound. */
XywFailure xywReaderFailure(const ReaderContext *context);

/* A short English phrase for a kind ("unknown unit"), for messages. */
const char *xywFailureKindName(uint32_t kind);

#ifdef __cplusplus
} /* extern "C" */

#include <cstdint>

namespace xyw {

enum class FailureKind : std::uint8_t {
  None = XYW_FAILURE_NONE,
  StreamRead = XYW_FAILURE_STREAM_READ,
  StreamSeek = XYW_FAILURE_STREAM_SEEK,
  StreamTooLong = XYW_FAILURE_TOO_LONG,
  NoMemory = XYW_FAILURE_NO_MEMORY,
  UnknownUnit = XYW_FAILURE_UNKNOWN_UNIT,
  BadArgument = XYW_FAILURE_BAD_ARGUMENT,
  CutCommand = XYW_FAILURE_CUT_COMMAND,
  UnclosedNote = XYW_FAILURE_UNCLOSED_NOTE,
  TooManyNotes = XYW_FAILURE_TOO_MANY_NOTES,
};

// The record as the library keeps it, its kind typed.
struct Failure {
  FailureKind kind = FailureKind::None;
  std::uint32_t offset = 0;
  char mnemonic[4] = {};
};

inline Failure readerFailure(const ReaderContext &ctx) {
  const XywFailure recorded = xywReaderFailure(&ctx);
  Failure failure;
  failure.kind = static_cast<FailureKind>(recorded.kind);
  failure.offset = recorded.offset;
  for (int i = 0; i < 4; ++i)
    failure.mnemonic[i] = recorded.mnemonic[i];
  return failure;
}

inline const char *failureKindName(FailureKind kind) {
  return xywFailureKindName(static_cast<std::uint32_t>(kind));
}

} // namespace xyw
#endif

#endif /* XYWREADER_FAILURE_H */
