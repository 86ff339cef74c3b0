// The whole host cycle over one document, with every rule a host relies
// on checked as it goes: the output of a call fits XYW_MIN_OUTPUT_BUFFER
// and nothing is written past it or past the length reported, percentages
// stay in 0..100 and never fall, every call's bytes are whole tokens, fonts
// named by Font tokens were registered, and after xywFreeContext nothing is
// left allocated and nothing was freed twice. Used by the fuzz targets (which
// abort on a violation) and by the regression tests (which report it).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host_kit.h"
#include "token_decoder.h"
#include "xywreader/xywreader.h"

namespace xyw::fuzz {

struct CycleOptions {
  int failAllocationAt = 0; // the nth allocation fails; 0 = none
  int failReadFrom = 0;     // the nth stream read and every later one fail; 0 = none
  bool readSubDocuments = true;
};

struct CycleStream {
  std::string tokens; // the bytes of every successful call, in order
  bool completed = false;
  bool failed = false;
};

struct CycleResult {
  std::string violation; // empty when every rule held
  bool allocated = false;
  CycleStream main;
  std::vector<CycleStream> subDocuments;
};

namespace detail {

// Bytes past the region a call may write, and the fill of the region.
inline constexpr std::size_t kGuard = 4096;
inline constexpr std::uint8_t kCanary = 0xCD;

inline std::string fillStream(const ReaderInterface &reader, ReaderContext *ctx,
                              const host::FontTable &fonts, std::uint64_t inputSize,
                              CycleStream &out) {
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER + kGuard);
  // Every call consumes input or writes output; this bound is generous.
  const std::uint64_t maxCalls = 256 + 8 * inputSize;
  std::uint32_t lastPercent = 0;
  for (std::uint64_t call = 0; call < maxCalls; ++call) {
    std::memset(buffer.data(), kCanary, buffer.size());
    std::uint32_t length = 0;
    std::uint32_t percent = 0;
    const int result = reader.fillBuffer(ctx, buffer.data(), &length, &percent, 0);
    for (std::size_t i = XYW_MIN_OUTPUT_BUFFER; i < buffer.size(); ++i)
      if (buffer[i] != kCanary)
        return "call " + std::to_string(call) + " wrote past XYW_MIN_OUTPUT_BUFFER";
    if (result == 0) {
      out.failed = true;
      return {};
    }
    if (length > XYW_MIN_OUTPUT_BUFFER)
      return "call " + std::to_string(call) + " reported length " + std::to_string(length);
    for (std::size_t i = length; i < XYW_MIN_OUTPUT_BUFFER; ++i)
      if (buffer[i] != kCanary)
        return "call " + std::to_string(call) + " wrote past the length it reported";
    if (percent > 100 || percent < lastPercent)
      return "call " + std::to_string(call) + " reported " + std::to_string(percent) +
             " per cent after " + std::to_string(lastPercent);
    lastPercent = percent;
    const std::string_view bytes(reinterpret_cast<const char *>(buffer.data()), length);
    const host::Decoded decoded = host::decodeTokens(bytes);
    if (!decoded.ok)
      return "call " + std::to_string(call) +
             " wrote a malformed token stream: " + decoded.error.message + " at " +
             std::to_string(decoded.error.offset);
    for (const host::Token &token : decoded.tokens)
      if (token.is<host::token::Font>()) {
        const std::uint32_t index = token.as<host::token::Font>().index;
        if (index != 0xFFFFFFFFu && index >= fonts.names().size())
          return "call " + std::to_string(call) + " names font index " + std::to_string(index) +
                 " that was never registered";
      }
    out.tokens.append(bytes);
    if (percent == 100) {
      out.completed = true;
      // A finished stream writes nothing more and stays at 100.
      length = 0;
      percent = 0;
      if (reader.fillBuffer(ctx, buffer.data(), &length, &percent, 0) == 0 || length != 0 ||
          percent != 100)
        return "a call after 100 per cent wrote or failed";
      return {};
    }
  }
  return "no end after " + std::to_string(maxCalls) + " calls";
}

} // namespace detail

// The cycle over any stream of inputSize bytes (which bounds the calls).
inline CycleResult runCheckedCycle(HostStream *stream, std::uint64_t inputSize,
                                   const CycleOptions &options = {}) {
  CycleResult result;
  host::Allocator allocator;
  host::FontTable fonts;
  allocator.failAt(options.failAllocationAt);
  ReaderInterface reader{};
  xywGetReaderInterface(&reader);
  std::uint32_t flag = 0;
  ReaderContext *ctx =
      reader.allocateContext(fonts.data(), fonts.callback(), &flag, allocator.services(), 0);
  std::string &violation = result.violation;
  if (ctx == nullptr) {
    if (allocator.failures() == 0)
      violation = "no context without an allocation failure";
  } else {
    result.allocated = true;
    if (reader.initDoc(ctx, 0, 0, stream) == 0)
      violation = "xywInitDoc failed";
    if (violation.empty())
      violation = detail::fillStream(reader, ctx, fonts, inputSize, result.main);
    if (violation.empty() && result.main.completed && options.readSubDocuments) {
      const host::Decoded decoded = host::decodeTokens(result.main.tokens);
      for (const host::Token &token : decoded.tokens) {
        if (!token.is<host::token::Reference>() || !token.as<host::token::Reference>().isStream())
          continue;
        CycleStream sub;
        if (reader.openStream(ctx, 0, token.as<host::token::Reference>().stream) != 0) {
          violation = detail::fillStream(reader, ctx, fonts, inputSize, sub);
          if (reader.closeStream(ctx, 0) == 0 && allocator.failures() == 0 && violation.empty())
            violation = "xywCloseStream failed without an allocation failure";
        } else if (allocator.failures() == 0) {
          violation = "announced stream " +
                      std::to_string(token.as<host::token::Reference>().stream) +
                      " could not be opened";
        }
        result.subDocuments.push_back(std::move(sub));
        if (!violation.empty())
          break;
      }
    }
    reader.freeContext(ctx);
  }
  if (violation.empty() && allocator.liveBlocks() != 0)
    violation = std::to_string(allocator.liveBlocks()) + " blocks (" +
                std::to_string(allocator.liveBytes()) + " bytes) left after xywFreeContext";
  if (violation.empty() && allocator.badFrees() != 0)
    violation = std::to_string(allocator.badFrees()) + " frees of blocks not allocated";
  if (violation.empty() && !result.main.completed && !result.main.failed && result.allocated)
    violation = "the reading neither completed nor failed";
  return result;
}

inline CycleResult runCheckedCycle(const std::string &document, const CycleOptions &options = {}) {
  host::MemoryStream stream(document);
  stream.failReadsFrom(options.failReadFrom);
  return runCheckedCycle(stream.stream(), document.size(), options);
}

} // namespace xyw::fuzz
