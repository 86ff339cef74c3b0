/*
 * Keeps the first cause of a text's failure and hands it to the host. A failing step returns
 * recordFailure's 0 as its own result; the record stays with the text, xywReaderFailure copies it
 * out, and xywFailureKindName puts its kind into words.
 */
#include "core/failure.h"

#include <cstring>

#include "core/context.h"

namespace xyw {

int recordFailure(ReaderContext &ctx, FailureKind kind) {
  Failure &failure = ctx.text->failure;
  if (failure.kind != FailureKind::None)
    return 0;
  failure = Failure{};
  failure.kind = kind;
  const CommandGroup &c = ctx.text->cmd;
  // A stream fault belongs to the file, not to an item, so even inside a command it takes the read
  // offset and no mnemonic.
  const bool streamFault = kind == FailureKind::StreamRead || kind == FailureKind::StreamSeek ||
                           kind == FailureKind::StreamTooLong;
  if (c.inCommand != 0 && !streamFault) {
    failure.offset = c.commandOffset;
    // A name of five letters keeps its first three; one of two keeps both.
    const std::size_t length = c.nameLength < 3 ? c.nameLength : 3;
    std::memcpy(failure.mnemonic, c.cmdName, length);
  } else {
    failure.offset = ctx.text->input.readOffset;
  }
  return 0;
}

namespace {

const char *nameOf(FailureKind kind) {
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
  case FailureKind::TooManyNotes:
    return "too many footnotes";
  }
  return "unknown failure";
}

} // namespace

} // namespace xyw

extern "C" {

XywFailure xywReaderFailure(const ReaderContext *context) {
  XywFailure recorded{};
  if (context == nullptr)
    return recorded;
  // While a header or footer is open this is its own record, not the main text's.
  const xyw::Failure &failure = context->text->failure;
  recorded.kind = static_cast<std::uint8_t>(failure.kind);
  recorded.offset = failure.offset;
  std::memcpy(recorded.mnemonic, failure.mnemonic, sizeof recorded.mnemonic);
  return recorded;
}

const char *xywFailureKindName(std::uint32_t kind) {
  // The host may pass any number, so the range is tested before the cast. This relies on
  // TooManyNotes being the highest kind: one added after it would read as unknown.
  if (kind > static_cast<std::uint32_t>(xyw::FailureKind::TooManyNotes))
    return "unknown failure";
  return xyw::nameOf(static_cast<xyw::FailureKind>(kind));
}

} // extern "C"
