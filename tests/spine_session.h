// One document driven call by call through the public interface, for tests
// that look at each fill call (lengths, percentages, reads).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_kit.h"
#include "token_decoder.h"
#include "xywreader/xywreader.h"

namespace xyw::test {

struct Call {
  int result = 0;
  std::uint32_t length = 0;
  std::uint32_t percent = 0;
  int readsBefore = 0; // the stream's read calls before this fill call
  int readsAfter = 0;
  std::string bytes; // what the call wrote
};

class Session {
public:
  explicit Session(HostStream *stream) : stream_(stream) {
    reader_ = xyw::host::reader();
    ctx_ = reader_.allocateContext(fonts.data(), fonts.callback(), &flag_, allocator.services(), 0);
    if (ctx_ != nullptr)
      reader_.initDoc(ctx_, 0, 0, stream_);
  }
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;
  ~Session() { free(); }

  ReaderContext *context() const { return ctx_; }

  // One fill call with an empty buffer of the documented size.
  Call fill(int readCalls = 0) {
    Call call;
    call.readsBefore = readCalls;
    std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER);
    call.result = reader_.fillBuffer(ctx_, buffer.data(), &call.length, &call.percent, 0);
    if (call.length <= buffer.size())
      call.bytes.assign(reinterpret_cast<const char *>(buffer.data()), call.length);
    else
      ADD_FAILURE() << "a fill call claimed " << call.length << " bytes";
    return call;
  }

  // Fill calls up to 100 per cent, a failure, or maxCalls. `reads` (when
  // given) reports the stream's read count so far.
  template <typename Reads> std::vector<Call> fillToEnd(Reads reads, int maxCalls = 100000) {
    std::vector<Call> calls;
    for (int i = 0; i < maxCalls; ++i) {
      Call call = fill(reads());
      call.readsAfter = reads();
      calls.push_back(std::move(call));
      if (calls.back().result == 0 || calls.back().percent >= 100)
        break;
    }
    return calls;
  }

  std::int32_t free() {
    std::int32_t result = 0;
    if (ctx_ != nullptr)
      result = reader_.freeContext(ctx_);
    ctx_ = nullptr;
    return result;
  }

  host::Allocator allocator;
  host::FontTable fonts;

private:
  HostStream *stream_;
  ReaderInterface reader_{};
  ReaderContext *ctx_ = nullptr;
  std::uint32_t flag_ = 0;
};

inline std::string concatenated(const std::vector<Call> &calls) {
  std::string all;
  for (const Call &c : calls)
    all += c.bytes;
  return all;
}

// The tokens with each run of adjacent Text tokens merged into one: where a
// run is cut (a window's end, a call's end) is not part of what it means.
inline std::vector<host::TokenValue> mergedTokens(const std::string &bytes) {
  const host::Decoded decoded = host::decodeTokens(bytes);
  EXPECT_TRUE(decoded.ok) << "at byte " << decoded.error.offset << ": " << decoded.error.message;
  std::vector<host::TokenValue> out;
  for (const host::Token &t : decoded.tokens) {
    if (t.is<host::token::Text>() && !out.empty() &&
        std::holds_alternative<host::token::Text>(out.back()))
      std::get<host::token::Text>(out.back()).bytes += t.as<host::token::Text>().bytes;
    else
      out.push_back(t.value);
  }
  return out;
}

inline std::string describe(const std::vector<host::TokenValue> &tokens) {
  std::string s;
  for (const host::TokenValue &t : tokens)
    s += host::renderToken(t) + "\n";
  return s;
}

} // namespace xyw::test
