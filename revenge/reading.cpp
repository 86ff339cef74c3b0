#include "reading.h"

#include <string_view>

#include "reader/failure.h"

namespace xyw::revenge::detail {

namespace {

const char *sectionName(const Section &s) {
  switch (s.kind) {
  case Section::Kind::Main:
    return "main text";
  case Section::Kind::Header:
    return "header";
  case Section::Kind::Footer:
    return "footer";
  }
  return "text";
}

std::string where(const Section &s) {
  std::string w = sectionName(s);
  // Appended piece by piece: GCC 12 at -O3 takes " " + std::to_string()
  // for an overlapping copy (a false -Wrestrict).
  if (s.kind != Section::Kind::Main) {
    w += ' ';
    w += std::to_string(s.stream);
  }
  return w;
}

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

// The reader's account of a section that did not reach its end, as one
// line.
Reading failed(const host::StreamReading &reading, const CountingServices &memory) {
  const Section &section = reading.section;
  Reading r;
  r.status = ParseStatus::ReaderFailed;
  if (reading.capped) {
    r.message = "the reader made no end of the " + where(section);
    return r;
  }
  if (reading.overrun != 0) {
    r.message = "the reader overran its buffer in the " + where(section);
    return r;
  }
  if (reading.malformed) {
    r.message = "malformed token from the reader in the " + where(section) + ": " +
                reading.decodeError.message;
    return r;
  }
  const host::FailureReason &f = reading.failure;
  const auto is = [&](FailureKind kind) {
    return f.known && f.kind == static_cast<std::uint8_t>(kind);
  };
  if (is(FailureKind::NoMemory) || (!f.known && memory.refusals() > 0)) {
    r.status = ParseStatus::NoMemory;
    r.message = "out of memory while reading the " + where(section);
    return r;
  }
  if (is(FailureKind::StreamRead) || is(FailureKind::StreamSeek) ||
      is(FailureKind::StreamTooLong)) {
    r.status = ParseStatus::StreamError;
    r.message = f.what;
    return r;
  }
  if (!reading.opened) {
    r.message = "the reader could not open " + where(section);
    return r;
  }
  r.message = f.known ? f.what : std::string("the reader failed");
  if (!f.mnemonic.empty())
    r.message += " in " + f.mnemonic;
  if (f.offset != 0 || !f.mnemonic.empty()) {
    r.message += " at byte " + std::to_string(f.offset);
    r.offset = f.offset;
  }
  r.message += " (" + where(section) + ")";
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
