#include "reading.h"

#include <cstddef>
#include <vector>

#include "reader/failure.h"

namespace xyw::revenge::detail {

namespace {

// A section's fill calls end at 100 per cent; this many calls without
// that, for the size of the file, is a fault of the reader.
std::uint64_t callLimit(std::uint64_t size) { return 1000 + 4 * size; }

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
  explicit CountingServices(HostServices *inner) : inner_(inner) {
    services_.base.alloc = &CountingServices::alloc;
    services_.base.free = &CountingServices::free;
    services_.base.realloc = &CountingServices::realloc;
    services_.self = this;
  }
  CountingServices(const CountingServices &) = delete;
  CountingServices &operator=(const CountingServices &) = delete;
  HostServices *services() { return &services_.base; }
  int refusals() const { return refusals_; }

private:
  struct Services {
    HostServices base;
    CountingServices *self;
  };
  static CountingServices *from(void *slot) {
    auto *base = reinterpret_cast<HostServices *>(static_cast<char *>(slot) -
                                                  offsetof(HostServices, allocator));
    return reinterpret_cast<Services *>(base)->self;
  }
  static void *XYW_CALL alloc(void *slot, std::uint32_t size) {
    CountingServices *self = from(slot);
    void *block = self->inner_->alloc(&self->inner_->allocator, size);
    self->refusals_ += block == nullptr ? 1 : 0;
    return block;
  }
  static std::int32_t XYW_CALL free(void *slot, void *block) {
    CountingServices *self = from(slot);
    return self->inner_->free(&self->inner_->allocator, block);
  }
  static void *XYW_CALL realloc(void *slot, void *block, std::uint32_t size) {
    CountingServices *self = from(slot);
    void *moved = self->inner_->realloc(&self->inner_->allocator, block, size);
    self->refusals_ += moved == nullptr ? 1 : 0;
    return moved;
  }

  Services services_{};
  HostServices *inner_;
  int refusals_ = 0;
};

// The reader's account of a failed call, as one line.
Reading failed(ReaderContext *ctx, const Section &section, const CountingServices &memory) {
  Reading r;
  const Failure f = readerFailure(*ctx);
  if (f.kind == FailureKind::NoMemory || (f.kind == FailureKind::None && memory.refusals() > 0)) {
    r.status = ParseStatus::NoMemory;
    r.message = "out of memory while reading the " + where(section);
    return r;
  }
  if (f.kind == FailureKind::StreamRead || f.kind == FailureKind::StreamSeek ||
      f.kind == FailureKind::StreamTooLong) {
    r.status = ParseStatus::StreamError;
    r.message = std::string(failureKindName(f.kind));
    return r;
  }
  r.status = ParseStatus::ReaderFailed;
  r.message = f.kind == FailureKind::None ? std::string("the reader failed")
                                          : std::string(failureKindName(f.kind));
  if (f.mnemonic[0] != '\0')
    r.message += std::string(" in ") + f.mnemonic;
  if (f.offset != 0 || f.mnemonic[0] != '\0') {
    r.message += " at byte " + std::to_string(f.offset);
    r.offset = f.offset;
  }
  r.message += " (" + where(section) + ")";
  return r;
}

Reading fillSection(const ReaderInterface &reader, ReaderContext *ctx, const Section &section,
                    std::uint64_t size, const SectionHandlers &handlers,
                    std::vector<Section> *announced, const CountingServices &memory) {
  if (handlers.begin)
    handlers.begin(section);
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER);
  for (std::uint64_t call = 1;; ++call) {
    if (call > callLimit(size)) {
      Reading r;
      r.status = ParseStatus::ReaderFailed;
      r.message = "the reader made no end of the " + where(section);
      return r;
    }
    std::uint32_t length = 0, percent = 0;
    const int result = reader.fillBuffer(ctx, buffer.data(), &length, &percent, 0);
    if (length > buffer.size()) {
      Reading r;
      r.status = ParseStatus::ReaderFailed;
      r.message = "the reader overran its buffer in the " + where(section);
      return r;
    }
    const host::Decoded decoded =
        host::decodeTokens({reinterpret_cast<const char *>(buffer.data()), length});
    for (const host::Token &token : decoded.tokens) {
      if (announced != nullptr && token.is<host::token::Reference>()) {
        const auto &ref = token.as<host::token::Reference>();
        if (ref.isStream())
          announced->push_back(Section{ref.kind == XYW_REFERENCE_HEADER ? Section::Kind::Header
                                                                        : Section::Kind::Footer,
                                       ref.pagesOrFormat, ref.stream});
      }
      if (handlers.token)
        handlers.token(token);
    }
    if (!decoded.ok) {
      Reading r;
      r.status = ParseStatus::ReaderFailed;
      r.message =
          "malformed token from the reader in the " + where(section) + ": " + decoded.error.message;
      return r;
    }
    if (section.kind == Section::Kind::Main && handlers.progress)
      handlers.progress(percent);
    if (result == 0)
      return failed(ctx, section, memory);
    if (percent >= 100)
      return {};
  }
}

} // namespace

Reading readSections(HostStream *stream, std::uint64_t size, HostServices *memory,
                     host::FontTable &fonts, const SectionHandlers &handlers) {
  if (size > 0x7FFFFFFFu) {
    Reading r;
    r.status = ParseStatus::StreamError;
    r.message = "the document is 2 GiB or longer";
    return r;
  }
  std::optional<host::Allocator> heap;
  if (memory == nullptr)
    memory = heap.emplace().services();
  CountingServices counted(memory);

  const ReaderInterface &reader = host::reader();
  std::uint32_t flag = 0;
  ReaderContext *ctx =
      reader.allocateContext(fonts.data(), fonts.callback(), &flag, counted.services(), 0);
  if (ctx == nullptr) {
    Reading r;
    r.status = ParseStatus::NoMemory;
    r.message = "out of memory: no room for the reader";
    return r;
  }
  struct Release {
    const ReaderInterface &reader;
    ReaderContext *ctx;
    ~Release() { reader.freeContext(ctx); }
  } release{reader, ctx};
  reader.initDoc(ctx, 0, 0, stream);

  std::vector<Section> announced;
  Reading r = fillSection(reader, ctx, Section{}, size, handlers, &announced, counted);
  if (r.status != ParseStatus::Ok)
    return r;
  for (const Section &section : announced) {
    if (reader.openStream(ctx, 0, section.stream) == 0) {
      r = failed(ctx, section, counted);
      if (r.status == ParseStatus::ReaderFailed)
        r.message = "the reader could not open " + where(section);
      return r;
    }
    r = fillSection(reader, ctx, section, size, handlers, nullptr, counted);
    reader.closeStream(ctx, 0);
    if (r.status != ParseStatus::Ok)
      return r;
  }
  return r;
}

} // namespace xyw::revenge::detail
