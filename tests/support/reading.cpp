/*
 * Runs documents through the host driver either whole, summed up in an Outcome, or one fill call
 * at a time through a Session, so that a test can act between calls. Both ways yield token bytes,
 * which the other helpers decode, join and encode again for comparison. Mismatches are reported as
 * non-fatal gtest failures, so a helper still returns a value and its caller carries on.
 */
#include "support/reading.h"

#include <gtest/gtest.h>

#include "support/tokens.h"

namespace xyw::test {

namespace host = xyw::host;

Outcome readDoc(const std::string &bytes, const host::ReadOptions &options) {
  Outcome result;
  host::Allocator allocator;
  host::FontTable fonts;
  result.reading = host::readDocument(bytes, allocator, fonts, options);
  result.tokens = result.reading.main.tokens;
  result.ok = result.reading.main.ok;
  // Only the first call that returned 0 is recorded; with none, failedCall keeps its -1.
  for (std::size_t i = 0; i < result.reading.main.calls.size(); ++i)
    if (result.reading.main.calls[i].result == 0) {
      result.failedCall = static_cast<int>(i);
      break;
    }
  // Counted once readDocument has returned and while the local allocator still exists, so a block
  // still live here was not given back by the reading.
  result.leaks = allocator.liveBlocks();
  result.badFrees = allocator.badFrees();
  return result;
}

std::string afterDefaults(const std::string &tokens) {
  const std::string defaults = defaultTokens();
  EXPECT_EQ(tokens.substr(0, defaults.size()), defaults) << "the defaults do not lead";
  // The expectation above does not stop the function, and substr throws when its start lies past
  // the end, so a stream shorter than the defaults gives an empty string instead.
  return tokens.size() >= defaults.size() ? tokens.substr(defaults.size()) : std::string();
}

std::string mainTokens(const std::string &readable) {
  const Outcome outcome = readDoc(doc(readable));
  EXPECT_TRUE(outcome.ok) << readable;
  EXPECT_EQ(outcome.leaks, 0u) << readable;
  return afterDefaults(outcome.tokens);
}

host::DocumentReading checkedReading(HostStream *stream, std::uint64_t size) {
  host::Allocator allocator;
  host::FontTable fonts;
  return host::readDocument(stream, allocator, fonts, host::checkedOptions(size));
}

host::DocumentReading checkedReading(const std::string &document) {
  host::MemoryStream stream(document);
  return checkedReading(stream.stream(), document.size());
}

namespace {

host::Decoded decodedWhole(const std::string &bytes) {
  host::Decoded decoded = host::decodeTokens(bytes);
  EXPECT_TRUE(decoded.ok) << "at byte " << decoded.error.offset << ": " << decoded.error.message;
  return decoded;
}

} // namespace

std::vector<host::TokenValue> mergedTokens(const std::string &bytes) {
  return host::joinTexts(decodedWhole(bytes).tokens);
}

// Two streams that differ only in where text was cut become equal: Text "ab" then Text "c" encodes
// the same as a single Text "abc".
std::string mergeTexts(const std::string &bytes) { return host::encodeTokens(mergedTokens(bytes)); }

std::string allText(const std::string &bytes) {
  std::string joined;
  for (const host::Token &t : decodedWhole(bytes).tokens)
    if (t.is<host::token::Text>())
      joined += t.as<host::token::Text>().bytes;
  return joined;
}

std::string describe(const std::vector<host::TokenValue> &tokens) {
  std::string s;
  for (const host::TokenValue &t : tokens)
    s += host::renderToken(t) + "\n";
  return s;
}

std::string concatenated(const std::vector<Call> &calls) {
  std::string all;
  for (const Call &c : calls)
    all += c.bytes;
  return all;
}

host::ReadOptions Session::stepOptions() {
  host::ReadOptions options;
  // The largest 64-bit value, which leaves the practical limit to the maxCalls of run.
  options.maxCalls = ~std::uint64_t{0};
  options.readSubDocuments = false;
  options.keepTokens = false;
  options.keepCalls = false;
  return options;
}

Session::Session(HostStream *stream) : driver_(stream, allocator, fonts, stepOptions()) {}

// The driver takes its stream from own_, so own_ must stay declared before driver_: members are
// initialised in declaration order and destroyed in reverse.
Session::Session(const std::string &bytes)
    : own_(std::make_unique<host::MemoryStream>(bytes)),
      driver_(own_->stream(), allocator, fonts, stepOptions()) {}

Call Session::fill(std::string *append) {
  Call call;
  const host::FillCall made = driver_.fill(&call.bytes);
  call.result = made.result;
  call.length = made.length;
  call.percent = made.percent;
  if (call.length > XYW_MIN_OUTPUT_BUFFER)
    ADD_FAILURE() << "a fill call claimed " << call.length << " bytes";
  if (append != nullptr)
    *append += call.bytes;
  return call;
}

std::vector<Call> Session::run(const std::function<int()> &reads, std::string *append,
                               int maxCalls) {
  // The caller's counter wins, then the session's own stream; over a foreign stream without a
  // counter, both read counts are 0.
  const std::function<int()> count =
      reads  ? reads
      : own_ ? std::function<int()>([this] { return own_->readCalls(); })
             : std::function<int()>([] { return 0; });
  std::vector<Call> calls;
  for (int i = 0; i < maxCalls; ++i) {
    const int before = count();
    Call call = fill(append);
    call.readsBefore = before;
    call.readsAfter = count();
    // Stored before the end test, so the failing or 100 per cent call is the last element of the
    // result.
    calls.push_back(std::move(call));
    if (calls.back().result == 0 || calls.back().percent >= 100)
      break;
  }
  return calls;
}

std::vector<Call> Session::fillToEnd(const std::function<int()> &reads, int maxCalls) {
  return run(reads, nullptr, maxCalls);
}

std::vector<Call> Session::fillToEnd(std::string *append, int maxCalls) {
  return run({}, append, maxCalls);
}

} // namespace xyw::test
