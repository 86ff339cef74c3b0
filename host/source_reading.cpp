#include "source_reading.h"

#include <string_view>
#include <utility>

#include "services_binding.h"

#if !defined(XYW_HOST_USES_DLL)
// The library's names of its failures, which only a program linked with it
// can ask for.
#include "xywreader/failure.h"
#endif

namespace xyw::host {

namespace {

using Cause = DocumentFailure::Cause;

// What a section that did not reach its end says of itself.
Cause causeOf(const StreamReading &reading) {
  if (!reading.opened)
    return Cause::Unopened;
  if (reading.overrun != 0)
    return Cause::Overrun;
  if (reading.malformed)
    return Cause::Malformed;
  if (reading.capped)
    return Cause::NoEnd;
  return Cause::Failed;
}

} // namespace

// The reader's allocator with a count of the requests it refused, so that
// a failure for want of memory is told as such whatever allocator serves.
class SourceReading::Counted {
public:
  explicit Counted(HostServices *inner) : inner_(inner) {}
  HostServices *services() { return services_.services(); }
  int refusals() const { return refusals_; }

private:
  friend class BoundServices<Counted>;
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

  BoundServices<Counted> services_{*this};
  HostServices *inner_;
  int refusals_ = 0;
};

SourceReading::SourceReading(DocumentSource &source, FontTable &fonts, DocumentHandlers handlers,
                             HostServices *memory)
    : source_(source), fonts_(fonts), handlers_(std::move(handlers)) {
  if (source.size() > kLargestDocument) {
    failure_.cause = Cause::TooLarge;
    failure_.size = source.size();
    return;
  }
  if (std::string error = source.streamError(); !error.empty()) {
    failure_.cause = Cause::StreamFailed;
    failure_.readError = std::move(error);
    return;
  }
  if (memory == nullptr)
    memory = heap_.emplace().services();
  memory_ = std::make_unique<Counted>(memory);

  Callbacks callbacks;
  callbacks.beginSection = handlers_.beginSection;
  callbacks.token = handlers_.token;
  if (handlers_.progress)
    callbacks.call = [this](const Section &section, const FillCall &call, std::string_view) {
      if (section.kind == Section::Kind::Main)
        handlers_.progress(call.percent);
    };
  callbacks.endSection = handlers_.endSection;
  ReadOptions options = streamingOptions(source.size());
  options.keepTokens = handlers_.keepBytes;
  driver_ = std::make_unique<Driver>(source.stream(), memory_->services(), fonts_, options,
                                     std::move(callbacks));
}

SourceReading::~SourceReading() = default;

bool SourceReading::step() {
  if (driver_ == nullptr)
    return false;
  if (driver_->step())
    return true;
  DocumentReading reading = driver_->result();
  driver_.reset();
  finish(std::move(reading));
  return false;
}

void SourceReading::finish(DocumentReading reading) {
  StreamReading *failed = nullptr;
  if (!reading.allocated) {
    failure_.cause = Cause::NoContext;
    return;
  }
  if (!reading.main.ok) {
    failed = &reading.main;
  } else {
    for (StreamReading &sub : reading.subDocuments)
      if (!sub.ok) {
        failed = &sub;
        break;
      }
  }
  if (failed == nullptr)
    return;
  failure_.cause = causeOf(*failed);
  failure_.reading = std::move(*failed);
  failure_.readError = source_.streamError();
#if !defined(XYW_HOST_USES_DLL)
  // A refused request is why the reader stopped where it did not say.
  FailureReason &f = failure_.reading.failure;
  if (!f.known && memory_->refusals() > 0)
    f = {true, static_cast<std::uint8_t>(FailureKind::NoMemory),
         failureKindName(FailureKind::NoMemory), 0, ""};
#endif
}

bool readSource(DocumentSource &source, FontTable &fonts, const DocumentHandlers &handlers,
                DocumentFailure &failure, HostServices *memory) {
  SourceReading reading(source, fonts, handlers, memory);
  while (reading.step()) {
  }
  failure = reading.failure();
  return !failure.failed();
}

} // namespace xyw::host
