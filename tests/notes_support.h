// Helpers shared by the note and sub-document tests: the tokens a note
// format writes, a reading of only the Text tokens, and a host that drives
// the reader call by call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/context.h"
#include "support/tokens.h"

namespace xyw::test {

// The ten default tab stops, as the TabStops token lists them.
inline std::string defaultStops() {
  std::vector<std::pair<std::uint8_t, std::int32_t>> stops;
  for (int k = 0; k < 10; ++k)
    stops.emplace_back(0, 720 + 1440 * k);
  return tabStops(stops);
}

// The tokens of the default note format ("Courier New" is font 1).
inline std::string defaultNoteFormat() {
  return paraIndent(0, 0, 0, 0) + paraSpacing(0) + lineSpacing(0) + defaultStops() + font(0, 10);
}

inline std::string noteMark(int number) {
  return attribute(0x8010) + text(std::to_string(number)) + attribute(0x10);
}

inline std::string sectionStart() { return paraEnd() + paraEnd() + text(std::string(20, '-')); }

// One note in the section, its text given as the tokens it reads as.
inline std::string sectionNote(int number, const std::string &body,
                               const std::string &format = defaultNoteFormat()) {
  return paraEnd() + format + text(std::to_string(number)) + text(".") + paraEnd() + body;
}

// The size of each token by its leading code, for the tokens these tests
// meet; 0 for an unknown code or a token cut short.
inline std::size_t tokenSize(const std::string &tokens, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(tokens[at + i]); };
  const auto u32 = [&](std::size_t i) {
    return static_cast<std::uint32_t>(byte(i)) | static_cast<std::uint32_t>(byte(i + 1)) << 8 |
           static_cast<std::uint32_t>(byte(i + 2)) << 16 |
           static_cast<std::uint32_t>(byte(i + 3)) << 24;
  };
  const std::size_t left = tokens.size() - at;
  std::size_t size = 0;
  switch (byte(0)) {
  case XYW_TOKEN_TEXT:
    size = left >= 5 ? 5 + u32(1) : 0;
    break;
  case XYW_TOKEN_PARA_END:
  case XYW_TOKEN_PAGE_BREAK:
    size = 1;
    break;
  case XYW_TOKEN_TAB:
  case XYW_TOKEN_LINE_SPACING:
    size = 2;
    break;
  case XYW_TOKEN_ATTRIBUTE:
    size = 5;
    break;
  case XYW_TOKEN_FONT:
  case XYW_TOKEN_PARA_SPACING:
    size = 9;
    break;
  case XYW_TOKEN_COLOR:
    size = 6;
    break;
  case XYW_TOKEN_PARA_INDENT:
    size = 14;
    break;
  case XYW_TOKEN_TAB_STOPS:
    size = left >= 5 ? 5 + 5 * u32(1) : 0;
    break;
  case XYW_TOKEN_PAGE_LAYOUT:
    size = 34;
    break;
  case XYW_TOKEN_REFERENCE:
    if (left >= 2)
      size = byte(1) <= 1 ? 7 : byte(1) == XYW_REFERENCE_DATE ? 83 : 23;
    break;
  default:
    break;
  }
  return size <= left ? size : 0;
}

// The bytes of every Text token, joined; fails the test on a token it
// cannot step over.
inline std::string joinedText(const std::string &tokens) {
  std::string joined;
  std::size_t at = 0;
  while (at < tokens.size()) {
    const std::size_t size = tokenSize(tokens, at);
    if (size == 0) {
      ADD_FAILURE() << "unknown token at " << at;
      break;
    }
    if (tokens[at] == XYW_TOKEN_TEXT)
      joined += tokens.substr(at + 5, size - 5);
    at += size;
  }
  return joined;
}

// Adjacent Text tokens joined into one, so that streams cut at different
// places compare equal when they say the same.
inline std::string mergeTexts(const std::string &tokens) {
  std::string merged;
  std::string run;
  bool inRun = false;
  const auto endRun = [&] {
    if (inRun)
      merged += text(run);
    run.clear();
    inRun = false;
  };
  std::size_t at = 0;
  while (at < tokens.size()) {
    const std::size_t size = tokenSize(tokens, at);
    if (size == 0) {
      ADD_FAILURE() << "unknown token at " << at;
      break;
    }
    if (tokens[at] == XYW_TOKEN_TEXT) {
      run += tokens.substr(at + 5, size - 5);
      inRun = true;
    } else {
      endRun();
      merged += tokens.substr(at, size);
    }
    at += size;
  }
  endRun();
  return merged;
}

// A host that drives one context call by call.
class Driver {
public:
  explicit Driver(const std::string &bytes) : stream_(bytes) {
    xywGetReaderInterface(&reader_);
    std::uint32_t flag = 0;
    ctx_ =
        reader_.allocateContext(fonts_.data(), fonts_.callback(), &flag, allocator_.services(), 0);
    if (ctx_ != nullptr)
      reader_.initDoc(ctx_, 0, 0, stream_.stream());
  }
  Driver(const Driver &) = delete;
  Driver &operator=(const Driver &) = delete;
  ~Driver() { free(); }

  ReaderContext *context() { return ctx_; }
  xyw::host::Allocator &allocator() { return allocator_; }
  xyw::host::MemoryStream &stream() { return stream_; }

  // One fill call into a fresh buffer; its bytes are appended to *tokens.
  xyw::host::FillCall fill(std::string *tokens) {
    xyw::host::FillCall call;
    std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER);
    call.result = reader_.fillBuffer(ctx_, buffer.data(), &call.length, &call.percent, 0);
    if (call.length <= buffer.size())
      tokens->append(reinterpret_cast<const char *>(buffer.data()), call.length);
    else
      ADD_FAILURE() << "a call claims more than the buffer holds";
    return call;
  }

  // Fill calls until 100 per cent, a failure or the call limit; returns
  // every call.
  std::vector<xyw::host::FillCall> fillToEnd(std::string *tokens, int limit = 10000) {
    std::vector<xyw::host::FillCall> calls;
    for (int i = 0; i < limit; ++i) {
      calls.push_back(fill(tokens));
      if (calls.back().result == 0 || calls.back().percent >= 100)
        break;
    }
    return calls;
  }

  int open(std::uint32_t mode, std::uint32_t number) {
    return reader_.openStream(ctx_, mode, number);
  }
  int close(std::uint32_t mode) { return reader_.closeStream(ctx_, mode); }

  // Frees the context; afterwards nothing may be left allocated.
  void free() {
    if (ctx_ != nullptr)
      reader_.freeContext(ctx_);
    ctx_ = nullptr;
  }

private:
  xyw::host::Allocator allocator_;
  xyw::host::FontTable fonts_;
  xyw::host::MemoryStream stream_;
  ReaderInterface reader_{};
  ReaderContext *ctx_ = nullptr;
};

} // namespace xyw::test
