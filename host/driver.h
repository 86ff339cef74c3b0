// The host driver: the one loop of fill calls that every program of this
// project reads a document with. It allocates a context, binds a stream,
// fills the main text to 100 per cent, reads each header and footer that
// the main text announces as a sub-document, and frees the context. On the
// way it can hand on each call, each section and each decoded token, keep
// or drop what the reader wrote, and check the rules a host relies on.
//
// Every call goes through an interface table: the host kit's own (reader())
// unless the program gives another, as a test of a separately loaded DLL
// does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host_kit.h"
#include "token_decoder.h"
#include "xywreader/xywreader.h"

namespace xyw::host {

// The part of a document that fill calls are reading: the main text (with
// its note section) or one announced header or footer.
struct Section {
  enum class Kind { Main, Header, Footer };
  Kind kind = Kind::Main;
  std::uint8_t pages = 2;   // headers and footers: 0 even, 1 odd, 2 all
  std::uint32_t stream = 0; // headers and footers: the announced number
};

// "main", "header", "footer".
const char *sectionKindName(Section::Kind kind);
// "main text", "header 1 (all pages)", "footer 2 (odd pages)".
std::string sectionTitle(const Section &section);

// Why the reader failed, as the reader itself recorded it (failure_text.h
// words it). Only a program linked with the library can ask; through the
// DLL's exports alone (or an interface table the program loaded itself)
// the reason stays unknown.
struct FailureReason {
  bool known = false;
  std::uint8_t kind = 0;    // the library's failure kind; 0 = none recorded
  std::string what;         // "unknown unit"
  std::uint32_t offset = 0; // file offset of the command or byte at fault
  std::string mnemonic;     // the item that failed, or empty
};

struct FillCall {
  int result = 0;
  std::uint32_t length = 0;
  std::uint32_t percent = 0;
};

// One section's reading.
struct StreamReading {
  Section section;
  bool opened = true;          // sub-documents: xywOpenStream accepted the number
  std::string tokens;          // every call's bytes, concatenated (ReadOptions::keepTokens)
  std::vector<FillCall> calls; // every call (ReadOptions::keepCalls)
  std::uint64_t callCount = 0;
  std::uint64_t byteCount = 0; // token bytes of every call
  std::uint32_t percent = 0;   // as the last call reported it
  bool ok = false;             // reached 100 per cent with no failed call
  bool failed = false;         // a call returned 0
  bool capped = false;         // stopped by the call cap
  std::uint32_t overrun = 0;   // the length of a call that claimed more than the buffer
  bool malformed = false;      // a call's bytes did not decode; see decodeError
  DecodeError decodeError;     // offsets from the start of the section
  FailureReason failure;       // the reader's account of a failed call or open
  int closeResult = 0;         // sub-documents: what xywCloseStream returned
};

struct DocumentReading {
  bool allocated = false; // xywAllocateContext gave a context
  std::uint32_t flag = 0; // the flag xywAllocateContext set
  int initResult = 0;
  StreamReading main;
  // Each announced header or footer, in order of their numbers.
  std::vector<StreamReading> subDocuments;
  std::int32_t freeResult = 0;
  // The first host rule the reading broke (ReadOptions::checks), or empty.
  std::string violation;
};

// Host rules checked as the reading goes; the first one broken ends the
// reading and is reported in DocumentReading::violation.
struct Checks {
  // A canary after the buffer and after each call's length: nothing is
  // written past the buffer, nor (by a call that succeeds) past the length
  // it reports.
  bool outputBound = false;
  // Percentages stay within 0..100 and never fall within a section.
  bool monotonePercent = false;
  // Each call's bytes are whole tokens.
  bool wholeTokens = false;
  // Every Font token names a font the host registered.
  bool registeredFonts = false;
  // A call after 100 per cent writes nothing and reports 100 again.
  bool staysFinished = false;
  // The context comes, the stream binds, every announced sub-document
  // opens and closes, unless an allocation failed.
  bool hostCalls = false;
  // After xywFreeContext nothing is left allocated and nothing was freed
  // that was not allocated (with the kit's Allocator).
  bool noLeak = false;
  // The main text completes or fails within the call cap (reaching the
  // cap is a broken rule, not only a stop).
  bool ends = false;

  static Checks all() { return {true, true, true, true, true, true, true, true}; }
};

struct ReadOptions {
  std::uint64_t maxCalls = 100000;                  // per section
  std::uint32_t bufferSize = XYW_MIN_OUTPUT_BUFFER; // the host buffer of each call
  bool readSubDocuments = true;
  // A failed section or a sub-document that cannot be opened ends the
  // whole reading (otherwise the other sub-documents are still read).
  bool stopAtFailure = false;
  bool keepTokens = true;
  bool keepCalls = true;
  Checks checks;
  StreamFaults faults; // applied to the document's stream
};

// Every check on, and a call cap that any sound reading of inputSize bytes
// stays far below (each call consumes input or writes output).
ReadOptions checkedOptions(std::uint64_t inputSize);

// The most bytes a document stream the reader takes may hold: it refuses
// one of 2 GiB or more.
constexpr std::uint64_t kLargestDocument = 0x7FFFFFFFu;

// A reading that hands each token on as it comes and keeps nothing, as a
// program that converts documents reads: the first failed section ends it,
// and its call cap is one that a sound reading of inputSize bytes stays far
// below (a section's calls end at 100 per cent; this many without that is
// a fault of the reader).
ReadOptions streamingOptions(std::uint64_t inputSize);

struct Callbacks {
  // A section begins, before its first call.
  std::function<void(const Section &)> beginSection;
  // After each fill call, with what it wrote (not for a call whose tokens
  // did not decode).
  std::function<void(const Section &, const FillCall &, std::string_view bytes)> call;
  // Each token as it is decoded, its offset counted from the start of the
  // section. Tokens before a malformed one are still handed on.
  std::function<void(const Section &, const Token &)> token;
  // A section ends, however it ended (see its reading).
  std::function<void(const StreamReading &)> endSection;
};

class Driver {
public:
  // Allocates a context (with the allocator's services) and binds stream
  // to it. The allocator, font table and stream must outlive the driver.
  Driver(HostStream *stream, Allocator &allocator, FontTable &fonts, ReadOptions options = {},
         Callbacks callbacks = {}, const ReaderInterface &table = reader());
  // The same with services that the kit does not account for (no leak
  // check, and allocation failures cannot be told).
  Driver(HostStream *stream, HostServices *services, FontTable &fonts, ReadOptions options = {},
         Callbacks callbacks = {}, const ReaderInterface &table = reader());
  Driver(const Driver &) = delete;
  Driver &operator=(const Driver &) = delete;
  ~Driver(); // frees the context if it is still held

  bool allocated() const { return ctx_ != nullptr; }
  ReaderContext *context() const { return ctx_; }

  // The whole cycle: the main text to its end, every announced header and
  // footer, then the context freed.
  DocumentReading run();

  // The same cycle one step at a time, for a program that takes the tokens
  // when it wants them: a step makes one fill call, or opens or closes a
  // header or footer, or frees the context at the end. False once the
  // cycle is over; result() then gives the reading. run() is step() until
  // false, then result().
  bool step();
  // After step() returned false: the reading (moved out).
  DocumentReading result();

  // Step by step. One fill call into the current section, its bytes also
  // appended to *append when given; without a context, a failed call.
  FillCall fill(std::string *append = nullptr);
  // Fill calls until 100 per cent, a failure, a broken rule or the cap.
  const StreamReading &fillToEnd();
  // xywOpenStream and xywCloseStream; a successful open of mode 0 or 1
  // starts the number's section, a close returns to the main text.
  int open(std::uint32_t mode, std::uint32_t number);
  int close(std::uint32_t mode);
  // xywFreeContext (once); later calls return 0.
  std::int32_t free();

  // The section being read, so far.
  const StreamReading &reading() const { return *current_; }
  // Headers and footers the main text announced so far.
  const std::vector<Section> &announced() const { return announced_; }
  const std::string &violation() const { return violation_; }
  // What the reader recorded about its failure, when this program can ask.
  FailureReason failure() const;

private:
  void start(HostStream *stream);
  bool allocationFailed() const;
  void broke(std::string rule);
  bool checkCall(const FillCall &call);
  bool decode(std::string_view bytes);
  // One turn of fillToEnd's loop: false when the section has ended.
  bool fillStep();
  // What ends a section after its last call.
  void endFill();
  // The cycle after a header or footer: on to the next one, or to the end.
  bool afterSubDocument();
  bool over();

  // Where step() stands in the cycle.
  enum class Cycle { Start, Main, SubDocuments, Free, Over };

  const ReaderInterface &table_;
  Allocator *allocator_ = nullptr;
  HostServices *services_ = nullptr;
  FontTable &fonts_;
  ReadOptions options_;
  Callbacks callbacks_;
  std::unique_ptr<FaultyStream> faulty_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t bufferBytes_ = 0;
  bool linked_ = false; // the table is the library this program links
  ReaderContext *ctx_ = nullptr;
  DocumentReading document_;
  StreamReading sub_;
  StreamReading *current_ = &document_.main;
  bool decodeMain_ = false; // whether the main text's calls are decoded
  bool decodeSub_ = false;  // and a sub-document's
  bool decoding_ = false;   // the current section's
  std::vector<Section> announced_;
  std::string violation_;
  Cycle cycle_ = Cycle::Start;
  std::vector<Section> toRead_; // the headers and footers the cycle reads
  std::size_t nextSection_ = 0;
  bool inSubDocument_ = false;
};

// The whole cycle over one document stream.
DocumentReading readDocument(HostStream *stream, Allocator &allocator, FontTable &fonts,
                             const ReadOptions &options = {}, const Callbacks &callbacks = {});
DocumentReading readDocument(const std::string &bytes, Allocator &allocator, FontTable &fonts,
                             const ReadOptions &options = {}, const Callbacks &callbacks = {});

// The stream numbers that a token stream announces (Reference tokens of
// kind 0 and 1), in order of appearance; decoding stops at a malformed token.
std::vector<std::uint32_t> announcedStreams(const std::string &tokens);

} // namespace xyw::host
