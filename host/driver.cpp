/*
 * Drives the reader through one document and records what it reports. step() is a state machine
 * over the cycle of main text, announced sub-documents and freeing; it is built on the same open,
 * fill, close and free that a program may call by hand. Each fill call writes into one shared
 * buffer, is checked, decoded if anything needs its tokens, and added to the reading that current_
 * points at, the main text's or sub_. The first broken rule is kept in violation_, which ends the
 * loops, and over() copies it into the result.
 */
#include "driver.h"

#include <cstring>
#include <utility>

#if !defined(XYW_HOST_USES_DLL)
#include "reader/failure.h"
#endif

namespace xyw::host {

namespace {

// Bytes past the buffer that the output-bound check watches, and the fill
// of the buffer before each call.
constexpr std::size_t kGuard = 4096;
// A byte in the buffer that no longer has this value after a call was written by the reader.
constexpr std::uint8_t kCanary = 0xCD;

std::string callText(std::uint64_t call) { return "call " + std::to_string(call); }

} // namespace

const char *sectionKindName(Section::Kind kind) {
  switch (kind) {
  case Section::Kind::Main:
    return "main";
  case Section::Kind::Header:
    return "header";
  case Section::Kind::Footer:
    return "footer";
  }
  return "?";
}

std::string sectionTitle(const Section &section) {
  if (section.kind == Section::Kind::Main)
    return "main text";
  const char *pages = section.pages == 0   ? "even pages"
                      : section.pages == 1 ? "odd pages"
                      : section.pages == 2 ? "all pages"
                                           : "pages code ?";
  return std::string(sectionKindName(section.kind)) + " " + std::to_string(section.stream) + " (" +
         pages + ")";
}

ReadOptions checkedOptions(std::uint64_t inputSize) {
  ReadOptions options;
  // For 1000 bytes of input this allows 8256 calls in each section.
  options.maxCalls = 256 + 8 * inputSize;
  options.checks = Checks::all();
  return options;
}

ReadOptions streamingOptions(std::uint64_t inputSize) {
  ReadOptions options;
  // For 1000 bytes of input this allows 5000 calls in each section.
  options.maxCalls = 1000 + 4 * inputSize;
  options.stopAtFailure = true;
  options.keepTokens = false;
  options.keepCalls = false;
  return options;
}

Driver::Driver(HostStream *stream, Allocator &allocator, FontTable &fonts, ReadOptions options,
               Callbacks callbacks, const ReaderInterface &table)
    : table_(table), allocator_(&allocator), services_(allocator.services()), fonts_(fonts),
      options_(std::move(options)), callbacks_(std::move(callbacks)) {
  start(stream);
}

Driver::Driver(HostStream *stream, HostServices *services, FontTable &fonts, ReadOptions options,
               Callbacks callbacks, const ReaderInterface &table)
    : table_(table), services_(services), fonts_(fonts), options_(std::move(options)),
      callbacks_(std::move(callbacks)) {
  start(stream);
}

Driver::~Driver() { free(); }

// Shared by both constructors. The buffer and the decoding flags are set before the reader is
// called, and the context must exist before a stream can be bound to it. Nothing is thrown for a
// refusal: step() looks at ctx_ and initResult later.
void Driver::start(HostStream *stream) {
#if defined(XYW_HOST_USES_DLL)
  linked_ = false;
#else
  // The table counts as the linked library when its fill function is the library's own. failure()
  // relies on this before it looks into the context, whose layout is known for that library alone.
  linked_ = table_.fillBuffer == &xywFillBuffer;
#endif
  bufferBytes_ = options_.bufferSize + (options_.checks.outputBound ? kGuard : 0);
  // Not cleared: the reader writes what a call reports, and nothing else
  // is read.
  buffer_.reset(new std::uint8_t[bufferBytes_ == 0 ? 1 : bufferBytes_]);
  // Tokens are decoded where anything needs them: the callback, the
  // checks, and in the main text the announcements of sub-documents.
  decodeSub_ =
      callbacks_.token != nullptr || options_.checks.wholeTokens || options_.checks.registeredFonts;
  decodeMain_ = decodeSub_ || options_.readSubDocuments;
  decoding_ = decodeMain_;
  // The wrapper takes the stream's place before the reader sees it, and is a member because the
  // context goes on reading through it.
  if (options_.faults.any()) {
    faulty_ = std::make_unique<FaultyStream>(stream, options_.faults);
    stream = faulty_->stream();
  }
  ctx_ = table_.allocateContext(fonts_.data(), fonts_.callback(), &document_.flag, services_, 0);
  document_.allocated = ctx_ != nullptr;
  if (ctx_ != nullptr)
    document_.initResult = table_.initDoc(ctx_, 0, 0, stream);
}

bool Driver::allocationFailed() const {
  // Without the kit's allocator a failure cannot be ruled out.
  return allocator_ == nullptr || allocator_->failures() > 0;
}

// Keeps the first broken rule; those found later, often its consequences, are dropped.
void Driver::broke(std::string rule) {
  if (violation_.empty())
    violation_ = std::move(rule);
}

FailureReason Driver::failure() const {
  FailureReason reason;
#if !defined(XYW_HOST_USES_DLL)
  if (ctx_ != nullptr && linked_) {
    const Failure recorded = readerFailure(*ctx_);
    if (recorded.kind != FailureKind::None) {
      reason.known = true;
      reason.kind = static_cast<std::uint8_t>(recorded.kind);
      reason.what = failureKindName(recorded.kind);
      reason.offset = recorded.offset;
      // The length is bounded by the array, as a mnemonic that fills it may have no terminating
      // NUL.
      reason.mnemonic.assign(recorded.mnemonic,
                             strnlen(recorded.mnemonic, sizeof recorded.mnemonic));
    }
  }
#endif
  return reason;
}

// The output-bound checks of one call: false when the call's bytes cannot
// be taken (it claimed more than the buffer).
bool Driver::checkCall(const FillCall &call) {
  const Checks &checks = options_.checks;
  // fill() has already counted this call, so the first one is named "call 0".
  const std::uint64_t index = current_->callCount - 1;
  if (checks.outputBound) {
    for (std::size_t i = options_.bufferSize; i < bufferBytes_; ++i)
      if (buffer_[i] != kCanary) {
        broke(callText(index) + " wrote past the " + std::to_string(options_.bufferSize) +
              "-byte buffer");
        break;
      }
  }
  // Checked whatever the options say: fill() must not view more bytes than the buffer holds. The
  // claimed length is kept in overrun, which also ends the section.
  if (call.length > options_.bufferSize) {
    current_->overrun = call.length;
    if (checks.outputBound)
      broke(callText(index) + " reported length " + std::to_string(call.length));
    return false;
  }
  // A failed call's bytes are not the host's to read; only a sound one is
  // held to the length it reports.
  if (checks.outputBound && call.result != 0) {
    for (std::size_t i = call.length; i < options_.bufferSize; ++i)
      if (buffer_[i] != kCanary) {
        broke(callText(index) + " wrote past the length it reported");
        break;
      }
  }
  return true;
}

// Decodes a call's bytes and hands the tokens on; false when they do not
// decode.
bool Driver::decode(std::string_view bytes) {
  StreamReading &r = *current_;
  const bool isMain = current_ == &document_.main;
  const Checks &checks = options_.checks;
  Decoded decoded = decodeTokens(bytes);
  for (Token &token : decoded.tokens) {
    // byteCount still excludes this call, so it is where the call's bytes start in the section: a
    // token at 12 after 300 earlier bytes gets offset 312.
    token.offset += r.byteCount;
    // Announcements are collected from the main text alone; a reference inside a header or footer
    // adds nothing to the list.
    if (isMain && token.is<token::Reference>()) {
      const auto &ref = token.as<token::Reference>();
      if (ref.isStream())
        announced_.push_back(Section{ref.kind == XYW_REFERENCE_HEADER ? Section::Kind::Header
                                                                      : Section::Kind::Footer,
                                     ref.pagesOrFormat, ref.stream});
    }
    if (checks.registeredFonts && token.is<token::Font>()) {
      const std::uint32_t index = token.as<token::Font>().index;
      // 0xFFFFFFFF is exempt from the check; other indexes must be below the number of names
      // registered so far.
      if (index != 0xFFFFFFFFu && index >= fonts_.names().size())
        broke(callText(r.callCount - 1) + " names font index " + std::to_string(index) +
              " that was never registered");
    }
    if (callbacks_.token)
      callbacks_.token(r.section, token);
  }
  if (decoded.ok)
    return true;
  r.malformed = true;
  r.decodeError = decoded.error;
  // Worded before the offsets are shifted, so the message counts from the start of the call it
  // names, while decodeError ends up counting from the start of the section.
  if (checks.wholeTokens)
    broke(callText(r.callCount - 1) + " wrote a malformed token stream: " + decoded.error.message +
          " at " + std::to_string(decoded.error.offset));
  r.decodeError.offset += r.byteCount;
  r.decodeError.tokenOffset += r.byteCount;
  return false;
}

// Makes one call and books it. The order matters: the bounds are checked before the bytes are
// viewed, and the tokens are decoded before byteCount grows, since decode() uses it as their base.
FillCall Driver::fill(std::string *append) {
  StreamReading &r = *current_;
  FillCall call;
  // A call that fails before its report leaves the percentage as it was.
  call.percent = r.percent;
  if (ctx_ == nullptr)
    return call;
  if (r.callCount == 0 && callbacks_.beginSection)
    callbacks_.beginSection(r.section);
  // Refilled before each call, or bytes left by the previous one would look like writes past the
  // reported length.
  if (options_.checks.outputBound)
    std::memset(buffer_.get(), kCanary, bufferBytes_);
  call.result = table_.fillBuffer(ctx_, buffer_.get(), &call.length, &call.percent, 0);
  ++r.callCount;
  if (options_.keepCalls)
    r.calls.push_back(call);
  // The previous percentage is kept for the comparison below: 35 after 40 breaks the rule, 40
  // after 40 does not.
  const std::uint32_t before = r.percent;
  r.percent = call.percent;
  if (call.result == 0) {
    r.failed = true;
    // Asked right after the failed call, before another call into the reader could change its
    // record.
    r.failure = failure();
  }
  // After an overrun nothing of the call is kept, decoded or handed on, and byteCount stays as it
  // was.
  if ((options_.checks.outputBound || call.length > options_.bufferSize) && !checkCall(call))
    return call;
  const std::string_view bytes(reinterpret_cast<const char *>(buffer_.get()), call.length);
  if (call.result != 0) {
    if (options_.checks.monotonePercent && (call.percent > 100 || call.percent < before))
      broke(callText(r.callCount - 1) + " reported " + std::to_string(call.percent) +
            " per cent after " + std::to_string(before));
    // A section that has had a failed call never becomes ok, even if a later call made by hand
    // reports 100.
    if (call.percent >= 100 && !r.failed)
      r.ok = true;
  }
  if (options_.keepTokens)
    r.tokens.append(bytes);
  if (append != nullptr)
    append->append(bytes);
  const bool whole = !decoding_ || decode(bytes);
  r.byteCount += bytes.size();
  if (whole && callbacks_.call)
    callbacks_.call(r.section, call, bytes);
  return call;
}

bool Driver::fillStep() {
  StreamReading &r = *current_;
  if (ctx_ == nullptr)
    return false;
  // Tested before the call, so exactly maxCalls calls are made at most; the section then ends as
  // capped, which is a broken rule only under the ends check.
  if (r.callCount >= options_.maxCalls) {
    r.capped = true;
    if (options_.checks.ends)
      broke("no end after " + std::to_string(options_.maxCalls) + " calls");
    return false;
  }
  const FillCall call = fill();
  return violation_.empty() && r.overrun == 0 && !r.malformed && call.result != 0 && !r.ok;
}

void Driver::endFill() {
  StreamReading &r = *current_;
  // This extra call bypasses fill(), so that it is neither counted nor added to the section's
  // reading.
  if (r.ok && violation_.empty() && options_.checks.staysFinished) {
    // A finished stream writes nothing more and stays at 100.
    std::uint32_t length = 0;
    std::uint32_t percent = 0;
    if (table_.fillBuffer(ctx_, buffer_.get(), &length, &percent, 0) == 0 || length != 0 ||
        percent != 100)
      broke("a call after 100 per cent wrote or failed");
  }
  if (callbacks_.endSection)
    callbacks_.endSection(r);
}

const StreamReading &Driver::fillToEnd() {
  while (fillStep()) {
  }
  endFill();
  return *current_;
}

int Driver::open(std::uint32_t mode, std::uint32_t number) {
  if (ctx_ == nullptr)
    return 0;
  const int result = table_.openStream(ctx_, mode, number);
  // Other modes are passed to the reader but leave the current section alone.
  if (result != 0 && (mode == 0 || mode == 1)) {
    sub_ = StreamReading{};
    // Stands for a number the main text did not announce, which a program may open by hand: it is
    // taken for a header on all pages.
    sub_.section = Section{Section::Kind::Header, 2, number};
    // The loop runs to the end, so when a number was announced twice the later announcement gives
    // the kind and pages.
    for (const Section &s : announced_)
      if (s.stream == number)
        sub_.section = s;
    current_ = &sub_;
    decoding_ = decodeSub_;
  }
  return result;
}

int Driver::close(std::uint32_t mode) {
  if (ctx_ == nullptr)
    return 0;
  const int result = table_.closeStream(ctx_, mode);
  // Reading returns to the main text even when the close failed. sub_ keeps its content, for
  // step() to move into the result.
  if (mode == 0 || mode == 1) {
    sub_.closeResult = result;
    current_ = &document_.main;
    decoding_ = decodeMain_;
  }
  return result;
}

// Clearing ctx_ makes a second call harmless, so the destructor can call this whether or not the
// cycle has already done so.
std::int32_t Driver::free() {
  if (ctx_ == nullptr)
    return 0;
  document_.freeResult = table_.freeContext(ctx_);
  ctx_ = nullptr;
  current_ = &document_.main;
  decoding_ = decodeMain_;
  // Can be judged only now, as the context's own blocks are live until it is freed.
  if (options_.checks.noLeak && allocator_ != nullptr) {
    if (allocator_->liveBlocks() != 0)
      broke(std::to_string(allocator_->liveBlocks()) + " blocks (" +
            std::to_string(allocator_->liveBytes()) + " bytes) left after xywFreeContext");
    if (allocator_->badFrees() != 0)
      broke(std::to_string(allocator_->badFrees()) + " frees of blocks not allocated");
  }
  return document_.freeResult;
}

// Returns true while there is more to do, even on a turn that merely changes the state. A broken
// rule leads to Free rather than straight to Over, so the context is released by the cycle too.
bool Driver::step() {
  const Checks &checks = options_.checks;
  switch (cycle_) {
  case Cycle::Start:
    if (ctx_ == nullptr) {
      if (checks.hostCalls && !allocationFailed())
        broke("no context without an allocation failure");
      return over();
    }
    if (checks.hostCalls && document_.initResult == 0)
      broke("xywInitDoc failed");
    // A failed bind stops the cycle here only under the hostCalls check; otherwise the main text
    // is tried and its first call shows the outcome.
    cycle_ = violation_.empty() ? Cycle::Main : Cycle::Free;
    return true;
  case Cycle::Main:
    if (fillStep())
      return true;
    endFill();
    // The list is fixed once the main text has ended. It is read in order of announcement, and a
    // number announced twice is read twice.
    toRead_ = announced_;
    nextSection_ = 0;
    // Sub-documents are read only after a main text that reached 100 per cent with no broken rule.
    cycle_ = document_.main.ok && options_.readSubDocuments && violation_.empty()
                 ? Cycle::SubDocuments
                 : Cycle::Free;
    return true;
  case Cycle::SubDocuments: {
    if (inSubDocument_) {
      if (fillStep())
        return true;
      endFill();
      // Must come before sub_ is moved away, because close() stores its result there.
      if (close(0) == 0 && checks.hostCalls && !allocationFailed())
        broke("xywCloseStream failed without an allocation failure");
      document_.subDocuments.push_back(std::move(sub_));
      inSubDocument_ = false;
      return afterSubDocument();
    }
    if (nextSection_ == toRead_.size()) {
      cycle_ = Cycle::Free;
      return true;
    }
    const Section section = toRead_[nextSection_];
    if (open(0, section.stream) != 0) {
      inSubDocument_ = true;
      return true;
    }
    // A stream that did not open still gets an entry, with opened and ok false, so the result
    // shows the gap and stopAtFailure sees a failure.
    StreamReading unopened;
    unopened.section = section;
    unopened.opened = false;
    unopened.failure = failure();
    document_.subDocuments.push_back(std::move(unopened));
    if (checks.hostCalls && !allocationFailed())
      broke("announced stream " + std::to_string(section.stream) + " could not be opened");
    return afterSubDocument();
  }
  case Cycle::Free:
    free();
    // Catches a main text that stopped for another reason, such as an overrun or malformed tokens
    // whose own checks are off.
    if (checks.ends && !document_.main.ok && !document_.main.failed)
      broke("the reading neither completed nor failed");
    return over();
  case Cycle::Over:
    break;
  }
  return false;
}

// Looks at the entry just added, so it must run after the push. It returns true even when the
// reading is to stop, for step() still has to free the context.
bool Driver::afterSubDocument() {
  ++nextSection_;
  if (!violation_.empty() || (options_.stopAtFailure && !document_.subDocuments.back().ok))
    cycle_ = Cycle::Free;
  return true;
}

bool Driver::over() {
  // Copied last, so that a leak found by free() is reported as well.
  document_.violation = violation_;
  current_ = &document_.main;
  cycle_ = Cycle::Over;
  return false;
}

// Take it once: the driver's own reading is left moved from.
DocumentReading Driver::result() { return std::move(document_); }

DocumentReading Driver::run() {
  while (step()) {
  }
  return result();
}

DocumentReading readDocument(HostStream *stream, Allocator &allocator, FontTable &fonts,
                             const ReadOptions &options, const Callbacks &callbacks) {
  Driver driver(stream, allocator, fonts, options, callbacks);
  return driver.run();
}

DocumentReading readDocument(const std::string &bytes, Allocator &allocator, FontTable &fonts,
                             const ReadOptions &options, const Callbacks &callbacks) {
  // The stream lives just for this call, which is enough because run() frees the context before it
  // returns.
  MemoryStream stream(bytes);
  return readDocument(stream.stream(), allocator, fonts, options, callbacks);
}

std::vector<std::uint32_t> announcedStreams(const std::string &tokens) {
  // A malformed stream announces what its well-formed part announces.
  std::vector<std::uint32_t> numbers;
  // Numbers are kept as they come, so one that is announced twice appears twice.
  for (const Token &t : decodeTokens(tokens).tokens)
    if (t.is<token::Reference>() && t.as<token::Reference>().isStream())
      numbers.push_back(t.as<token::Reference>().stream);
  return numbers;
}

} // namespace xyw::host
