/*
 * Gives a caller the failure recorded in a context and a fixed phrase for its kind, changing
 * neither.
 */
#include "reader/failure.h"

#include "reader/context.h"

namespace xyw {

// Returned by value, so the copy outlives the context.
Failure readerFailure(const ReaderContext &ctx) { return ctx.failure; }

// The phrases are string literals: callers must not free them.
const char *failureKindName(FailureKind kind) {
  switch (kind) {
  case FailureKind::None:
    return "no failure";
  case FailureKind::StreamRead:
    return "the document could not be read";
  case FailureKind::StreamSeek:
    return "the document could not be positioned";
  case FailureKind::StreamTooLong:
    return "the document is 2 GiB or longer";
  case FailureKind::NoMemory:
    return "out of memory";
  case FailureKind::UnknownUnit:
    return "unknown unit";
  case FailureKind::BadArgument:
    return "unusable argument";
  case FailureKind::CutCommand:
    return "the text ends inside a command";
  case FailureKind::UnclosedNote:
    return "the text ends inside a footnote";
  case FailureKind::HeldBytes:
    return "the output buffer is already full";
  case FailureKind::TooManyNotes:
    return "too many footnotes";
  }
  // Reached by a value no case lists, such as a cast 200; without it control would run off the
  // end.
  return "unknown failure";
}

} // namespace xyw
