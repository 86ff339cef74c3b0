// Reading documents in tests, all through the host driver (host/driver.h):
// a whole reading with its outcome, the checked reading of the fuzz
// targets, a session that drives one context call by call, and the views
// of a token stream that the tests compare.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "host_kit.h"
#include "token_model.h"

namespace xyw::test {

struct Outcome {
  xyw::host::DocumentReading reading;
  std::string tokens; // main text
  bool ok = false;
  int failedCall = -1; // index of the call that returned 0, or -1
  std::size_t leaks = 0;
  int badFrees = 0;
};

// Reads a document through the public interface with a fresh allocator and
// font table.
Outcome readDoc(const std::string &bytes, const xyw::host::ReadOptions &options = {});

// The main text's tokens after the defaults for a document in readable
// delimiters, expecting a clean reading (no failed call, no leak).
std::string mainTokens(const std::string &readable);

// The main text's tokens after the default tokens (which must be there).
std::string afterDefaults(const std::string &tokens);

// The whole host cycle with every host rule checked, as the fuzz targets
// run it (host::checkedOptions); size bounds the calls.
xyw::host::DocumentReading checkedReading(const std::string &document);
xyw::host::DocumentReading checkedReading(HostStream *stream, std::uint64_t size);

// The tokens with each run of adjacent Text tokens joined into one: where a
// run is cut (a window's end, a call's end) is not part of what it says.
// The bytes must decode.
std::vector<xyw::host::TokenValue> mergedTokens(const std::string &bytes);
// The same, encoded again.
std::string mergeTexts(const std::string &bytes);
// The bytes of every Text token, joined; the bytes must decode.
std::string allText(const std::string &bytes);
// One rendered token a line.
std::string describe(const std::vector<xyw::host::TokenValue> &tokens);

// One fill call as a session saw it.
struct Call {
  int result = 0;
  std::uint32_t length = 0;
  std::uint32_t percent = 0;
  int readsBefore = 0; // the stream's read calls before this fill call
  int readsAfter = 0;
  std::string bytes; // what the call wrote
};

// Every call's bytes, concatenated.
std::string concatenated(const std::vector<Call> &calls);

// One document driven call by call through the host driver, for tests that
// look at each fill call (lengths, percentages, reads) or between them.
class Session {
public:
  // Over a stream of the test's.
  explicit Session(HostStream *stream);
  // Over the bytes, through a MemoryStream of its own.
  explicit Session(const std::string &bytes);
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  ReaderContext *context() const { return driver_.context(); }
  // The session's own stream (the constructor from bytes only).
  xyw::host::MemoryStream &stream() { return *own_; }

  // One fill call with an empty buffer of the documented size; its bytes
  // are also appended to *append when given.
  Call fill(std::string *append = nullptr);
  // Fill calls up to 100 per cent, a failure, or maxCalls. `reads` (when
  // given, and by default for the session's own stream) reports the
  // stream's read count so far.
  std::vector<Call> fillToEnd(const std::function<int()> &reads = {}, int maxCalls = 100000);
  // The same, every call's bytes appended to *append.
  std::vector<Call> fillToEnd(std::string *append, int maxCalls = 10000);

  int open(std::uint32_t mode, std::uint32_t number) { return driver_.open(mode, number); }
  int close(std::uint32_t mode) { return driver_.close(mode); }
  // Frees the context; the result of xywFreeContext (0 once freed).
  std::int32_t free() { return driver_.free(); }

  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;

private:
  static xyw::host::ReadOptions stepOptions();
  std::vector<Call> run(const std::function<int()> &reads, std::string *append, int maxCalls);

  std::unique_ptr<xyw::host::MemoryStream> own_;
  xyw::host::Driver driver_;
};

} // namespace xyw::test
