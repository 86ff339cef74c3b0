/*
 * Runs the host kit's reading of a source with the caller's handlers and turns a failure into a
 * status, a message and, where one is known, an offset. The handlers are called while the reading
 * runs, so by the time a failure is returned they may already have received tokens.
 */
#include "reading.h"

#include "failure_text.h"
#include "source_reading.h"
#include "xywreader/failure.h"

namespace xyw::revenge::detail {

namespace {

using Cause = host::DocumentFailure::Cause;

// The status of a reading that did not complete, and its one line.
Reading failed(const host::DocumentFailure &failure) {
  Reading r;
  r.message = failure.text();
  r.status = ParseStatus::ReaderFailed;
  switch (failure.cause) {
  case Cause::TooLarge:
  case Cause::StreamFailed:
    r.status = ParseStatus::StreamError;
    return r;
  case Cause::NoContext:
    r.status = ParseStatus::NoMemory;
    return r;
  case Cause::Unopened:
  case Cause::Failed:
    break;
  default:
    return r;
  }
  // These causes leave the status to the reader's own reason. Memory must stay distinct from the
  // rest, because parse() salvages after reader and stream failures but not after a refused
  // allocation.
  const host::FailureReason &f = failure.reading.failure;
  const auto is = [&](FailureKind kind) {
    return f.known && f.kind == static_cast<std::uint8_t>(kind);
  };
  // An offset is reported only for a reader fault; offset 0 without a mnemonic counts as no
  // position.
  if (is(FailureKind::NoMemory))
    r.status = ParseStatus::NoMemory;
  else if (is(FailureKind::StreamRead) || is(FailureKind::StreamSeek) ||
           is(FailureKind::StreamTooLong))
    r.status = ParseStatus::StreamError;
  else if (f.known && (f.offset != 0 || !f.mnemonic.empty()))
    r.offset = f.offset;
  return r;
}

} // namespace

Reading readSections(host::DocumentSource &source, HostServices *memory, host::FontTable &fonts,
                     const SectionHandlers &handlers) {
  host::DocumentHandlers documentHandlers;
  documentHandlers.beginSection = handlers.begin;
  // An unset handler stays unset, since calling an empty std::function would throw.
  if (handlers.token)
    documentHandlers.token = [&](const Section &, const host::Token &t) { handlers.token(t); };
  // The bytes are kept only for a handler that takes them at the end.
  if (handlers.end) {
    documentHandlers.endSection = [&](const host::StreamReading &r) {
      handlers.end(r.section, r.tokens);
    };
    documentHandlers.keepBytes = true;
  }
  documentHandlers.progress = handlers.progress;
  host::DocumentFailure failure;
  if (!host::readSource(source, fonts, documentHandlers, failure, memory))
    return failed(failure);
  return {};
}

} // namespace xyw::revenge::detail
