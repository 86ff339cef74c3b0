// The ways of finding the stops of plain runs (eight bytes in a word, SSE2,
// AVX2) agree with the byte table; their copies write the run and nothing
// past it; and whole readings come out the same whichever way the context
// uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scanner/plain_runs.h"
#include "support/tokens.h"

namespace {

using xyw::RunScan;

// The ways this processor can run: the word way always.
std::vector<RunScan> availableScans() {
  std::vector<RunScan> scans{RunScan::Words};
  const RunScan best = xyw::runScanOfProcessor();
  if (best != RunScan::Words)
    scans.push_back(RunScan::Sse2);
  if (best == RunScan::Avx2 || best == RunScan::Avx512)
    scans.push_back(RunScan::Avx2);
  if (best == RunScan::Avx512)
    scans.push_back(RunScan::Avx512);
  return scans;
}

const char *nameOf(RunScan scan) {
  switch (scan) {
  case RunScan::Words:
    return "words";
  case RunScan::Sse2:
    return "sse2";
  case RunScan::Avx2:
    return "avx2";
  case RunScan::Avx512:
    return "avx512";
  }
  return "?";
}

// Deterministic bytes: mostly plain, with a byte that stops a run (one of
// every kind: control bytes, 0x1E and 0x7E at the edges, 0x80 and above)
// about every `spacing` bytes. A document leaves out the end-of-file byte
// and the command's 0xAE.
std::string mixedBytes(std::size_t size, std::uint32_t spacing, std::uint32_t seed,
                       bool document = false) {
  static constexpr std::uint8_t kAllStops[] = {0x00, 0x09, 0x0A, 0x0D, 0x1E, 0x7E,
                                               0x80, 0xAF, 0xFE, 0xFF, 0x1A, 0xAE};
  const std::size_t stops = document ? sizeof kAllStops - 2 : sizeof kAllStops;
  std::uint32_t state = seed;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    if (next() % spacing == 0)
      bytes += static_cast<char>(kAllStops[next() % stops]);
    else
      bytes += static_cast<char>(0x1F + next() % 0x61); // 0x1F to 0x7F
  }
  return bytes;
}

TEST(PlainRuns, EveryWayFindsTheStopsOfABlock) {
  for (std::uint32_t spacing : {2u, 5u, 17u, 90u, 1000u}) {
    const std::string source = mixedBytes(64 * 40, spacing, spacing);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(source.data());
    for (RunScan scan : availableScans()) {
      SCOPED_TRACE(nameOf(scan));
      for (std::size_t at = 0; at + 64 <= source.size(); at += 61) {
        std::uint64_t expected = 0;
        for (int i = 0; i < 64; ++i)
          if (!xyw::isPlain(bytes[at + i]))
            expected |= std::uint64_t{1} << i;
        ASSERT_EQ(xyw::stopsOf(scan, bytes + at), expected) << "block at " << at;
      }
    }
  }
  // Fewer than 64 bytes: the places past them stop too.
  const std::uint8_t tail[3] = {'a', 0x09, 'b'};
  EXPECT_EQ(xyw::tailStops(tail, 3), ~std::uint64_t{0} << 3 | 2u);
  EXPECT_EQ(xyw::tailStops(tail, 0), ~std::uint64_t{0});
}

TEST(PlainRuns, EveryWayCopiesExactlyTheRun) {
  constexpr std::uint8_t kGuard = 0xA5;
  const std::string source = mixedBytes(300, 1000, 3);
  for (RunScan scan : availableScans()) {
    SCOPED_TRACE(nameOf(scan));
    for (std::size_t length = 0; length <= 200; ++length) {
      // The source alone in a block of its size: a read past it is a read
      // past the block (the sanitizers see it).
      const auto from = std::make_unique<std::uint8_t[]>(length == 0 ? 1 : length);
      std::memcpy(from.get(), source.data(), length);
      std::vector<std::uint8_t> to(length + 64, kGuard);
      xyw::copyRun(scan, to.data(), from.get(), length);
      ASSERT_EQ(0, std::memcmp(to.data(), from.get(), length)) << length;
      for (std::size_t i = length; i < to.size(); ++i)
        ASSERT_EQ(to[i], kGuard) << "written past " << length << " bytes";
    }
  }
}

TEST(PlainRuns, ReadingsAreTheSameEveryWay) {
  // Documents of text, tabs, paragraph ends, tildes, translated bytes and
  // commands, over several blocks, so that runs of every length meet the
  // ends of windows.
  std::vector<std::string> documents;
  for (std::uint32_t spacing : {4u, 25u, 120u, 2000u})
    documents.push_back(mixedBytes(3 * 4096 + 777, spacing, 7 * spacing, true));
  std::string commands;
  for (int i = 0; i < 400; ++i)
    commands += xyw::test::doc("words and words\tmore{MDBO} bold {MDNM}text~\r\n");
  documents.push_back(commands);
  for (const std::string &document : documents) {
    std::string reference;
    bool first = true;
    for (RunScan scan : availableScans()) {
      SCOPED_TRACE(nameOf(scan));
      xyw::test::Session session(document);
      session.context()->runScan = scan;
      std::string tokens;
      const std::vector<xyw::test::Call> calls = session.fillToEnd(&tokens);
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back().percent, 100u);
      if (first)
        reference = tokens;
      else
        EXPECT_EQ(tokens, reference);
      first = false;
    }
  }
}

} // namespace
