#include "reading.h"

#include <string_view>

#include "failure_text.h"
#include "xywreader/failure.h"

namespace xyw::revenge::detail {

namespace {

// The host's allocator as the reader sees it, with a count of the
// requests it refused, so that a failure for want of memory is told as
// such whatever allocator the caller gave.
class CountingServices {
public:
  explicit CountingServices(HostServices *inner) : inner_(inner) {}
  HostServices *services() { return services_.services(); }
  int refusals() const { return refusals_; }

private:
  friend class host::BoundServices<CountingServices>;
  void *allocate(std::uint32_t size) {
    void *block = inner_->alloc(&inner_->allocator, size);
    refusals_ += block == nullptr ? 1 : 0;
    return block;
  }
  std::int32_t release(void *block) { return inner_->free(&inner_->allocator, block); }
  void *resize(void *block, std::uint32_t size) {
    void *moved = inner_->realloc(&inner_->allocator, block, size);
    refusals_ += moved == nullptr ? 1 : 0;
    return moved;
  }

  host::BoundServices<CountingServices> services_{*this};
  HostServices *inner_;
  int refusals_ = 0;
};

// The reader's account of a section that did not reach its end: its
// status, and the one line failure_text.h words.
Reading failed(host::StreamReading reading, const CountingServices &memory) {
  Reading r;
  r.status = ParseStatus::ReaderFailed;
  host::FailureReason &f = reading.failure;
  // A refused request is why the reader stopped where it did not say.
  if (!f.known && memory.refusals() > 0)
    f = {true, static_cast<std::uint8_t>(FailureKind::NoMemory),
         failureKindName(FailureKind::NoMemory), 0, ""};
  r.message = host::failureText(reading);
  const auto is = [&](FailureKind kind) {
    return f.known && f.kind == static_cast<std::uint8_t>(kind);
  };
  if (reading.capped || reading.overrun != 0 || reading.malformed)
    return r;
  if (is(FailureKind::NoMemory)) {
    r.status = ParseStatus::NoMemory;
    return r;
  }
  if (is(FailureKind::StreamRead) || is(FailureKind::StreamSeek) ||
      is(FailureKind::StreamTooLong)) {
    r.status = ParseStatus::StreamError;
    return r;
  }
  if (f.known && (f.offset != 0 || !f.mnemonic.empty()))
    r.offset = f.offset;
  return r;
}

} // namespace

Reading readSections(HostStream *stream, std::uint64_t size, HostServices *memory,
                     host::FontTable &fonts, const SectionHandlers &handlers) {
  if (size > host::kLargestDocument) {
    Reading r;
    r.status = ParseStatus::StreamError;
    r.message = "the document is 2 GiB or longer";
    return r;
  }
  std::optional<host::Allocator> heap;
  if (memory == nullptr)
    memory = heap.emplace().services();
  CountingServices counted(memory);

  host::Callbacks callbacks;
  callbacks.beginSection = handlers.begin;
  if (handlers.end)
    callbacks.endSection = [&](const host::StreamReading &r) { handlers.end(r.section, r.tokens); };
  if (handlers.token)
    callbacks.token = [&](const Section &, const host::Token &t) { handlers.token(t); };
  if (handlers.progress)
    callbacks.call = [&](const Section &s, const host::FillCall &call, std::string_view) {
      if (s.kind == Section::Kind::Main)
        handlers.progress(call.percent);
    };
  host::ReadOptions options = host::streamingOptions(size);
  // The bytes are kept only for a handler that takes them at the end.
  options.keepTokens = handlers.end != nullptr;
  host::Driver driver(stream, counted.services(), fonts, options, callbacks);
  if (!driver.allocated()) {
    Reading r;
    r.status = ParseStatus::NoMemory;
    r.message = "out of memory: no room for the reader";
    return r;
  }
  const host::DocumentReading reading = driver.run();
  if (!reading.main.ok)
    return failed(reading.main, counted);
  for (const host::StreamReading &sub : reading.subDocuments)
    if (!sub.ok)
      return failed(sub, counted);
  return {};
}

} // namespace xyw::revenge::detail
