// Window splits do not change the reading: a document behind a filler line
// gives, after the filler's ParaEnd, the same tokens (note section and
// sub-documents included) whatever the filler's length, so that every
// construct of the document is cut by the 4096-byte block boundary and by
// the output limit at some filler length. A text run is cut where a window
// ends, so adjacent Text tokens are joined before the comparison. The first
// two input bytes choose the length; the rest is the document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver.h"
#include "token_decoder.h"

namespace {

// The tokens from `from` on, re-encoded with every run of adjacent Text
// tokens joined.
std::string joinedBytes(const std::vector<xyw::host::Token> &tokens, std::size_t from) {
  return xyw::host::encodeTokens(xyw::host::joinTexts(tokens, from));
}

std::string joinedBytes(const std::string &bytes) {
  const xyw::host::Decoded decoded = xyw::host::decodeTokens(bytes);
  if (!decoded.ok) {
    std::fprintf(stderr, "malformed token stream\n");
    std::abort();
  }
  return joinedBytes(decoded.tokens, 0);
}

struct Reading {
  bool ok = false;
  std::string afterFiller; // main text after the filler's ParaEnd
  std::vector<std::string> subDocuments;
};

Reading readBehind(std::size_t fillerLength, const std::string &document) {
  // The filler is one text line, so that the defaults are flushed before
  // it in every reading and the document begins in the same state.
  std::string bytes(fillerLength - 2, 'x');
  bytes += "\r\n";
  bytes += document;
  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;
  xyw::host::ReadOptions options;
  options.maxCalls = 1024 + 8 * bytes.size();
  const xyw::host::DocumentReading reading =
      xyw::host::readDocument(bytes, allocator, fonts, options);
  Reading r;
  r.ok = reading.main.ok;
  if (!r.ok)
    return r;
  const xyw::host::Decoded decoded = xyw::host::decodeTokens(reading.main.tokens);
  if (!decoded.ok) {
    std::fprintf(stderr, "malformed token stream\n");
    std::abort();
  }
  for (std::size_t i = 0; i < decoded.tokens.size(); ++i)
    if (decoded.tokens[i].is<xyw::host::token::ParaEnd>()) {
      r.afterFiller = joinedBytes(decoded.tokens, i + 1);
      break;
    }
  for (const auto &sub : reading.subDocuments)
    r.subDocuments.push_back(sub.ok ? joinedBytes(sub.tokens) : std::string("(failed)"));
  return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2)
    return 0;
  const std::size_t fillerLength = 3 + ((data[0] | data[1] << 8) % 8192);
  const std::string document(reinterpret_cast<const char *>(data) + 2, size - 2);
  const Reading alone = readBehind(3, document);
  const Reading moved = readBehind(fillerLength, document);
  if (alone.ok != moved.ok) {
    std::fprintf(stderr, "filler of %zu bytes: the reading %s\n", fillerLength,
                 moved.ok ? "no longer fails" : "now fails");
    std::abort();
  }
  if (!alone.ok)
    return 0;
  if (alone.afterFiller != moved.afterFiller) {
    std::fprintf(stderr, "filler of %zu bytes changes the main text:\nalone:\n%s\nmoved:\n%s\n",
                 fillerLength, xyw::host::describeTokens(alone.afterFiller).c_str(),
                 xyw::host::describeTokens(moved.afterFiller).c_str());
    std::abort();
  }
  if (alone.subDocuments != moved.subDocuments) {
    std::fprintf(stderr, "filler of %zu bytes changes a header or footer\n", fillerLength);
    std::abort();
  }
  return 0;
}
