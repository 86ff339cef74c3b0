// The ways of finding and copying plain runs (eight bytes in a word, SSE2,
// AVX2) agree with the byte table and with one another: the run's end, its
// copy, nothing read past the window's end, nothing written past the copy;
// and whole readings come out the same whichever way the context uses.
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
  if (best == RunScan::Sse2 || best == RunScan::Avx2)
    scans.push_back(RunScan::Sse2);
  if (best == RunScan::Avx2)
    scans.push_back(RunScan::Avx2);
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

TEST(PlainRuns, EveryWayFindsAndCopiesTheRunExactly) {
  constexpr std::uint8_t kGuard = 0xA5;
  for (std::uint32_t spacing : {3u, 17u, 40u, 90u, 300u}) {
    const std::string source = mixedBytes(700, spacing, spacing);
    for (RunScan scan : availableScans()) {
      SCOPED_TRACE(nameOf(scan));
      for (std::size_t from = 0; from < source.size(); from += 1 + from % 7) {
        for (std::size_t to = from; to <= source.size(); to += 1 + (to - from) / 9) {
          // The window alone, in a block of its own size, so that a read
          // past its end is a read past the block (the sanitizers see it).
          const std::size_t length = to - from;
          const auto window = std::make_unique<std::uint8_t[]>(length == 0 ? 1 : length);
          std::memcpy(window.get(), source.data() + from, length);
          const std::uint8_t *begin = window.get();
          const std::uint8_t *end = begin + length;
          const std::uint8_t *expected = begin;
          while (expected < end && xyw::isPlain(*expected))
            ++expected;
          std::vector<std::uint8_t> copy(length + 64, kGuard);
          const std::uint8_t *stop = xyw::copyPlainRun(scan, begin, end, copy.data());
          ASSERT_EQ(stop - begin, expected - begin) << "window " << from << " to " << to;
          const auto run = static_cast<std::size_t>(stop - begin);
          ASSERT_EQ(0, std::memcmp(copy.data(), begin, run)) << "window " << from << " to " << to;
          for (std::size_t i = run; i < copy.size(); ++i)
            ASSERT_EQ(copy[i], kGuard) << "written past the run: window " << from << " to " << to;
        }
      }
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
